#pragma once

#include "vobsmith_global.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class CDVDElement;
class CDVDRoot;
class OVConsoleProcess;
class QThread;

//! Writes the dvdauthor project file of a DVD structure and runs dvdauthor into the output
//! folder on a worker thread, reporting progress from dvdauthor's own messages. Before dvdauthor
//! runs, the old VIDEO_TS and AUDIO_TS of the output folder are removed (nothing else of it).
//! On success, a disc without menu gets its menu keys disabled in the title sets' IFO files.
//!
//! Ends with finished() on success; on failure with error(text) and then canceled(); on a stop
//! with canceled(). The object may be deleted in a slot of those signals.
class VOBSMITH_EXPORT CDVDAuthorThread : public QObject
{
    Q_OBJECT
public:
    enum State { Running = 0, Paused = 1, NotRunning = 2 };

    explicit CDVDAuthorThread(QObject *parent = nullptr);
    ~CDVDAuthorThread() override;

    void setDVDElement(CDVDElement *element);
    //! False, keeping nothing, when either folder is empty.
    bool init(const QString &appDir, const QString &tempDir);
    //! The folder that receives VIDEO_TS; false for an empty path.
    bool setOutputDir(const QString &outputDir);
    //! Starts the run on its worker thread.
    void start();
    bool isRunning() const;

    void pause();
    void resume();
    void stop();

    int state() const { return m_nState; }
    QString xmlPath() const { return m_strXmlPath; }
    //! The arguments dvdauthor is given.
    QStringList dvdauthorArguments() const;

    //! Writes the project file of `root` into the temporary folder. False, with errorString(),
    //! when the structure cannot make a project or the file cannot be written.
    bool buildDvdAuthorXml(CDVDRoot *root);
    QString errorString() const { return m_strError; }

signals:
    void started();
    void paused();
    void continued();
    void canceled();
    void finished();
    void currentToDo(QString text);
    void progressChanged(int progress);
    void error(QString text);

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished();
    void on_errLineAvailable(QByteArray line);

private:
    void runInWorker();
    void onChildStarted(OVConsoleProcess *process);
    void failRun(const QString &text);
    void endWorker();
    bool outputLooksComplete() const;

    CDVDElement *m_pDVDElement = nullptr;
    QString m_strAppDir;
    QString m_strTempDir;
    QString m_strOutputDir;
    QString m_strXmlPath;
    int m_nState = NotRunning;
    OVConsoleProcess *m_pProcess = nullptr;
    bool m_bCanceled = false;
    int m_nStatCount = -1;
    //! Title and menu VOBs dvdauthor processes; each gives one "STAT: Processing" line.
    int m_nTotalVobs = 0;
    bool m_bHasMenu = false;
    int m_nTitlesetCount = 0;
    QString m_strError;
    //! The last error lines of dvdauthor, for the failure message.
    QStringList m_listErrLines;
    QThread *m_pWorker = nullptr;
    QObject *m_pWorkerContext = nullptr;
};
