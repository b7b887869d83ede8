#pragma once

#include "childprogramstep.h"

class CDVDElement;
class CDVDRoot;

//! Writes the dvdauthor project file of a DVD structure and runs dvdauthor into the output
//! folder on a worker thread, reporting progress from dvdauthor's own messages. Before dvdauthor
//! runs, the old VIDEO_TS and AUDIO_TS of the output folder are removed (nothing else of it).
//! On success, a disc without menu gets its menu keys disabled in the title sets' IFO files;
//! a disc whose IFO files cannot be patched so fails.
//!
//! Ends with finished() on success; on failure with error(text) and then canceled(); on a stop
//! with canceled(). The object may be deleted in a slot of those signals.
class VOBSMITH_EXPORT CDVDAuthorThread : public ChildProgramStep
{
    Q_OBJECT
public:
    explicit CDVDAuthorThread(QObject *parent = nullptr);
    ~CDVDAuthorThread() override;

    void setDVDElement(CDVDElement *element);
    //! False, keeping nothing, when either folder is empty.
    bool init(const QString &appDir, const QString &tempDir) override;
    //! The folder that receives VIDEO_TS; false for an empty path.
    bool setOutputDir(const QString &outputDir);

    QString xmlPath() const { return m_strXmlPath; }
    //! The arguments dvdauthor is given.
    QStringList dvdauthorArguments() const;

    //! Writes the project file of `root` into the temporary folder. False, with errorString(),
    //! when the structure cannot make a project or the file cannot be written.
    bool buildDvdAuthorXml(CDVDRoot *root);
    QString errorString() const { return m_strError; }

protected:
    QString prepareChild(ChildCommand &command, Preparation &work) override;
    void childLine(const QByteArray &line, int channel) override;
    QString checkChildResult(int exitCode, bool normalExit) override;
    void succeeded() override;
    QString startingText() const override;
    QString failedText() const override;
    QString canceledText() const override;

private:
    bool outputLooksComplete() const;
    QString checkExit(int exitCode, bool normalExit) const;

    CDVDElement *m_pDVDElement = nullptr;
    QString m_strOutputDir;
    QString m_strXmlPath;
    int m_nStatCount = -1;
    //! Title and menu VOBs dvdauthor processes; each gives one "STAT: Processing" line.
    int m_nTotalVobs = 0;
    bool m_bHasMenu = false;
    int m_nTitlesetCount = 0;
    QString m_strError;
};
