#pragma once

#include "childprogramstep.h"

#include <QString>
#include <QStringList>

class CDVDBaseElement;

//! Multiplexes the converted streams of one title or one menu page into one VOB with mplex. On
//! success the VOB is recorded on the structure and the stream files that went into it are
//! deleted.
//!
//! Ends with finished(2) when mplex wrote the VOB; otherwise with canceled(), after error() with
//! the reason when it failed (non-zero exit, an error line, no output, a missing input, or a
//! program that cannot start). A stop ends with canceled() alone.
class VOBSMITH_EXPORT CMplexThread : public ChildProgramStep
{
    Q_OBJECT
public:
    enum Kind { Title = 0, Menu = 1 };

    explicit CMplexThread(QObject *parent = nullptr);
    ~CMplexThread() override;

    void setElement(CDVDBaseElement *element, int kind);
    //! False, keeping nothing, when either folder is empty.
    bool setDirs(const QString &appDir, const QString &tempDir);

    QString outputPath() const { return m_strOutputPath; }
    //! The mplex arguments for the element, with the inputs; false (with the reason) when an
    //! input a title needs is missing or empty.
    bool buildArguments(QStringList *arguments, QString *reason);

signals:
    void finished(int kind);

protected:
    QString prepareChild(ChildCommand &command, Preparation &work) override;
    QString checkChildResult(int exitCode, bool normalExit) override;
    void succeeded() override;

    QString failureHeadline() const override { return failedHeadline(); }

private:
    QString failedHeadline() const;
    void recordResult();

    CDVDBaseElement *m_pElement = nullptr;
    int m_nKind = Title;
    QString m_strOutputPath;
};
