/*
 * Keeps one log state for the whole process behind a mutex and appends lines to a file, or to
 * standard error if no file is open and the environment switch is set. Log() checks level and
 * target under the lock, formats without it, and locks again to write the finished line.
 */
#include "scribbit.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdarg>
#include <cstdio>

namespace {

struct LogState
{
    QMutex mutex;
    QString path;
    QFile file;
    int level = 1;
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState &state()
{
    static LogState s;
    return s;
}

} // namespace

namespace Scribbit {

void setLogFile(const QString &path)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.file.isOpen())
        s.file.close();
    s.path = path;
    if (!path.isEmpty()) {
        s.file.setFileName(path);
        if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            std::fprintf(stderr, "Cannot open log file %s\n", qPrintable(path));
    }
}

QString logFile()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.path;
}

void setLogLevel(int level)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.level = level;
}

int logLevel()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.level;
}

} // namespace Scribbit

void Log(const char *category, int level, const char *format, ...)
{
    LogState &s = state();
    bool toFile;
    {
        QMutexLocker lock(&s.mutex);
        if (level < s.level)
            return;
        toFile = s.file.isOpen();
    }
    // Without a file or the stderr switch a line goes nowhere: it is not even formatted.
    if (!toFile && !qEnvironmentVariableIsSet("DISCWRIGHT_LOG_STDERR"))
        return;
    // vsnprintf cuts longer messages to 4095 bytes and the closing null.
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8()
                            + " [" + QByteArray(category ? category : "") + "] "
                            + (level >= Scribbit::Error ? "error: " : "info: ") + buffer + '\n';
    // The file is checked again, because setLogFile() may have closed or replaced it during
    // formatting.
    QMutexLocker lock(&s.mutex);
    if (s.file.isOpen()) {
        s.file.write(line);
        // Hands each line to the system at once, so it outlives a crash of the program.
        s.file.flush();
    } else if (qEnvironmentVariableIsSet("DISCWRIGHT_LOG_STDERR")) {
        std::fputs(line.constData(), stderr);
    }
}
