/*
 * Runs a console program through QProcess, delivering its output line by line and letting it be
 * paused, resumed and stopped. start() resets the line state and launches the child, the read
 * slots pass chunks through splitLines(), and procFinished() drains the rest before stopped() goes
 * out. The process id and the paused flag are atomic, so pause() and resume() can signal the child
 * from another thread. Stopping is handed to the object's own thread, since it uses QProcess and a
 * timer.
 */
#include "ovconsoleprocess.h"

#include "vobsmithconstants.h"

#include <QMetaObject>
#include <QProcessEnvironment>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

OVConsoleProcess::OVConsoleProcess(QObject *parent, int channelMode)
    : QProcess(parent), m_nChannelMode(channelMode),
      m_nStopGraceMs(VobsmithParam::StopGracePeriodMs)
{
    // Forwarded output never reaches this object, so nothing is connected for it. Merged output
    // arrives through standard output alone.
    setProcessChannelMode(static_cast<QProcess::ProcessChannelMode>(channelMode));
    if (channelMode != ForwardedChannels)
        connect(this, &QProcess::readyReadStandardOutput, this, &OVConsoleProcess::readStdOut);
    if (channelMode == SeparateChannels)
        connect(this, &QProcess::readyReadStandardError, this, &OVConsoleProcess::readStdErr);
    // Until this runs the id is 0, and pause() and resume() return false.
    connect(this, &QProcess::started, this, [this] { m_nPid.storeRelaxed(processId()); });
    connect(this, &QProcess::finished, this, &OVConsoleProcess::procFinished);
}

OVConsoleProcess::~OVConsoleProcess()
{
    // QProcess would wait for the child inside its own destructor and deliver finished() to a
    // half-destroyed object; end the child here instead.
    if (state() != QProcess::NotRunning) {
        blockSignals(true);
        // Cleared before the kill, so another thread does not signal an id the system may already
        // have given to another process.
        m_nPid.storeRelaxed(0);
        kill();
        waitForFinished(VobsmithParam::ChildWaitMs);
    }
}

void OVConsoleProcess::appendArgument(const QString &argument)
{
    if (m_strProgram.isEmpty())
        m_strProgram = argument;
    else
        m_listArgs.append(argument);
}

void OVConsoleProcess::appendArguments(const QStringList &arguments)
{
    if (m_strProgram.isEmpty()) {
        if (!arguments.isEmpty())
            m_strProgram = arguments.first();
        return;
    }
    m_listArgs.append(arguments);
}

void OVConsoleProcess::setLineOutput(bool lineOutput)
{
    m_bLineOutput = lineOutput;
}

void OVConsoleProcess::setStopGracePeriod(int ms)
{
    m_nStopGraceMs = ms;
}

void OVConsoleProcess::start()
{
    // Text left from an earlier run would otherwise be joined to the first line of this one.
    m_baOutPending.clear();
    m_baErrPending.clear();
    m_bOutSkipLf = m_bErrSkipLf = false;
    m_bPaused.storeRelaxed(0);

    QProcessEnvironment environment = processEnvironment();
    // An empty environment means the child inherits ours. Inserting one variable into it would
    // leave the child with that variable alone, without PATH.
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QLatin1String(VobsmithParam::ChildLocale));
    setProcessEnvironment(environment);

    QProcess::start(m_strProgram, m_listArgs, QIODevice::ReadWrite);
}

bool OVConsoleProcess::signalChild(int signalNumber)
{
    const qint64 pid = m_nPid.loadRelaxed();
    // kill() with id 0 would signal our whole process group, and a negative id other groups, hence
    // the test for a positive one.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), signalNumber) == 0;
}

bool OVConsoleProcess::pause()
{
    if (m_nPid.loadRelaxed() <= 0 || isPaused())
        return false;
    if (!signalChild(SIGSTOP))
        return false;
    m_bPaused.storeRelaxed(1);
    emit paused();
    return true;
}

bool OVConsoleProcess::resume()
{
    if (m_nPid.loadRelaxed() <= 0 || !isPaused())
        return false;
    if (!signalChild(SIGCONT))
        return false;
    m_bPaused.storeRelaxed(0);
    emit resumed();
    return true;
}

void OVConsoleProcess::stop()
{
    // The queued call returns at once, so the child may still be running when stop() comes back.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &OVConsoleProcess::stopInOwnThread, Qt::QueuedConnection);
        return;
    }
    stopInOwnThread();
}

void OVConsoleProcess::stopInOwnThread()
{
    // A suspended child does not act on SIGTERM until it continues, and would sit out the whole
    // grace period.
    if (isPaused())
        resume();
    if (state() == QProcess::NotRunning)
        return;
    terminate();
    QTimer::singleShot(m_nStopGraceMs, this, &OVConsoleProcess::checkToKill);
}

void OVConsoleProcess::cancel()
{
    stop();
    // Says only that the stop was requested; stopped() tells when the child has ended.
    emit canceled();
}

void OVConsoleProcess::discard(OVConsoleProcess *process)
{
    if (!process)
        return;
    // Earlier receivers hear nothing more, and without a parent the runner is not destroyed, and
    // made to wait, along with its old owner.
    process->disconnect();
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A child that fails to start never emits finished(), so the runner is deleted from here.
    // Errors while the child still runs are ignored.
    connect(process, &QProcess::errorOccurred, process, [process] {
        if (process->state() == QProcess::NotRunning)
            process->deleteLater();
    });
    // A held child would not die before it runs again.
    process->signalChild(SIGCONT);
    process->kill();
}

void OVConsoleProcess::checkToKill()
{
    if (isPaused() || state() != QProcess::NotRunning)
        kill();
}

// With pending "ab" and chunk "c\rd\n\ne" the lines are "abc" and "d", and "e" stays pending. Two
// CRs in a row do give an empty line, as only an LF is swallowed after a break.
QList<QByteArray>
OVConsoleProcess::splitLines(QByteArray &pending, bool &skipLeadingLf, const QByteArray &chunk)
{
    QList<QByteArray> lines;
    QByteArray data = pending + chunk;
    qsizetype start = 0;
    // After a chunk "50%\r", a next chunk "\nDone" loses its LF and yields no empty line. An empty
    // chunk leaves the flag set.
    if (skipLeadingLf && !data.isEmpty()) {
        if (data.at(0) == '\n')
            start = 1;
        skipLeadingLf = false;
    }
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        if (end == data.size())
            break;
        lines.append(data.mid(start, end - start));
        start = end + 1;
        if (start < data.size()) {
            if (data.at(start) == '\n')
                ++start;
        } else {
            skipLeadingLf = true;
        }
    }
    pending = data.mid(start);
    return lines;
}

void OVConsoleProcess::splitOutputLines(const QByteArray &chunk, int channel)
{
    const bool isOut = channel == StandardOutput;
    const QList<QByteArray> lines = splitLines(isOut ? m_baOutPending : m_baErrPending,
                                               isOut ? m_bOutSkipLf : m_bErrSkipLf, chunk);
    for (const QByteArray &line : lines) {
        if (isOut)
            emit outLineAvailable(line);
        else
            emit errLineAvailable(line);
    }
}

void OVConsoleProcess::flushPendingLine(int channel)
{
    QByteArray &pending = channel == StandardOutput ? m_baOutPending : m_baErrPending;
    if (pending.isEmpty())
        return;
    // Copied and cleared before the signal, so a slot that calls back in finds the buffer empty.
    const QByteArray line = pending;
    pending.clear();
    if (channel == StandardOutput)
        emit outLineAvailable(line);
    else
        emit errLineAvailable(line);
}

void OVConsoleProcess::readStdOut()
{
    // Without line output the data stays in QProcess for the caller to read.
    if (m_bLineOutput)
        splitOutputLines(readAllStandardOutput(), StandardOutput);
}

void OVConsoleProcess::readStdErr()
{
    if (m_bLineOutput)
        splitOutputLines(readAllStandardError(), StandardError);
}

void OVConsoleProcess::procFinished()
{
    // The child is gone and its id may be reused, so signalling is shut off before any slot runs.
    m_nPid.storeRelaxed(0);
    m_bPaused.storeRelaxed(0);
    // Both channels are drained whatever is left on the other one: dvdauthor writes only to
    // standard error, and its last lines are the ones that say why it failed. A last line
    // without a line break is delivered too.
    if (m_bLineOutput) {
        if (m_nChannelMode != ForwardedChannels) {
            splitOutputLines(readAllStandardOutput(), StandardOutput);
            flushPendingLine(StandardOutput);
        }
        if (m_nChannelMode == SeparateChannels) {
            splitOutputLines(readAllStandardError(), StandardError);
            flushPendingLine(StandardError);
        }
    }
    // Sent after the last lines, and for every finish, not just after stop().
    emit stopped();
}
