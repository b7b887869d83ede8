#pragma once

#include "vobsmith_global.h"

#include <QAtomicInteger>
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

//! Runs one console program (dvdauthor, mplex, spumux) as a child and hands its output on as
//! whole lines. The child gets an argument list (never a shell) and a UTF-8 C locale. It can be
//! paused (SIGSTOP) and resumed (SIGCONT), and stopped: SIGTERM, then SIGKILL after a grace
//! period when it is still running.
//!
//! The runner lives in its caller's worker thread; pause(), resume(), stop() and cancel() may be
//! called from another thread.
class VOBSMITH_EXPORT OVConsoleProcess : public QProcess
{
    Q_OBJECT
public:
    enum ChannelMode { SeparateChannels = 0, MergedChannels = 1, ForwardedChannels = 2 };
    enum Channel { StandardOutput = 0, StandardError = 1 };

    OVConsoleProcess(QObject *parent, int channelMode);
    ~OVConsoleProcess() override;

    //! The first string given becomes the program, later ones are arguments.
    void appendArgument(const QString &argument);
    //! Without a program, the first string becomes the program and the rest is dropped.
    void appendArguments(const QStringList &arguments);
    void setLineOutput(bool lineOutput);
    //! Grace period between SIGTERM and SIGKILL when stopping.
    void setStopGracePeriod(int ms);

    QString program() const { return m_strProgram; }
    QStringList arguments() const { return m_listArgs; }

    //! Starts the program with the arguments, opened for reading and writing.
    void start();
    bool pause();
    bool resume();
    bool isPaused() const { return m_bPaused.loadRelaxed() != 0; }
    void stop();
    //! stop(), then canceled(), also when the child had already ended.
    void cancel();
    //! The reaper: takes a runner nobody needs any more. A child still running is killed and the
    //! runner deletes itself once the child is gone; nothing waits for it.
    static void discard(OVConsoleProcess *process);

    //! Splits `chunk`, following what `pending` holds of an unfinished line, into lines. A line
    //! ends at CR or LF; an LF right after the break belongs to it (CR LF and LF LF are one
    //! break). What follows the last break is left in `pending`. `skipLeadingLf` carries a CR at
    //! the very end of one chunk over to the next, so that a CR LF split between two chunks is
    //! still one break.
    static QList<QByteArray>
    splitLines(QByteArray &pending, bool &skipLeadingLf, const QByteArray &chunk);

signals:
    void paused();
    void resumed();
    void stopped();
    void canceled();
    void outLineAvailable(QByteArray line);
    void errLineAvailable(QByteArray line);

protected slots:
    void readStdOut();
    void readStdErr();
    void procFinished();
    void checkToKill();

private:
    void splitOutputLines(const QByteArray &chunk, int channel);
    void flushPendingLine(int channel);
    bool signalChild(int signalNumber);
    void stopInOwnThread();

    QString m_strProgram;
    QStringList m_listArgs;
    QAtomicInteger<int> m_bPaused{0};
    bool m_bLineOutput = false;
    QByteArray m_baOutPending;
    QByteArray m_baErrPending;
    bool m_bOutSkipLf = false;
    bool m_bErrSkipLf = false;
    int m_nChannelMode = SeparateChannels;
    int m_nStopGraceMs;
    //! The child's process id while it runs, for signalling it from any thread.
    QAtomicInteger<qint64> m_nPid{0};
};
