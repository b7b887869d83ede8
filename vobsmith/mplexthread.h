#pragma once

#include "vobsmith_global.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CDVDBaseElement;
class OVConsoleProcess;

//! Multiplexes the converted streams of one title or one menu page into one VOB with mplex. On
//! success the VOB is recorded on the structure and the stream files that went into it are
//! deleted.
//!
//! Ends with finished(2) when mplex wrote the VOB; otherwise with canceled(), after error() with
//! the reason when it failed (non-zero exit, an error line, no output, a missing input, or a
//! program that cannot start). A stop ends with canceled() alone.
class VOBSMITH_EXPORT CMplexThread : public QObject
{
    Q_OBJECT
public:
    enum Kind { Title = 0, Menu = 1 };
    enum State { Running = 0, Paused = 1, NotRunning = 2 };

    explicit CMplexThread(QObject *parent = nullptr);
    ~CMplexThread() override;

    void setElement(CDVDBaseElement *element, int kind);
    //! False, keeping nothing, when either folder is empty.
    bool setDirs(const QString &appDir, const QString &tempDir);
    //! Starts mplex; every outcome, also a failure to start, is reported by the signals.
    void start();
    void pause();
    void resume();
    void stop();

    int state() const { return m_nState; }
    QString outputPath() const { return m_strOutputPath; }
    //! The mplex arguments for the element, with the inputs; false (with the reason) when an
    //! input a title needs is missing or empty.
    bool buildArguments(QStringList *arguments, QString *reason);

signals:
    void started();
    void paused();
    void continued();
    void canceled();
    void finished(int kind);
    void error(const QString &text);
    void currentToDo(const QString &text);
    void updateSteps();

private slots:
    void onStarted();
    void onPaused();
    void onContinued();
    void onCanceled();
    void onFinished();

private:
    void fail(const QString &text);
    void onErrLine(const QByteArray &line);

    CDVDBaseElement *m_pElement = nullptr;
    int m_nKind = Title;
    QString m_strAppDir;
    QString m_strTempDir;
    int m_nState = NotRunning;
    OVConsoleProcess *m_pProcess = nullptr;
    QString m_strOutputPath;
    bool m_bStopping = false;
    bool m_bEnded = false;
    bool m_bChildStarted = false;   // the child runs and can be paused
    bool m_bPauseRequested = false; // a pause asked for before it ran
    QStringList m_listErrLines;
};
