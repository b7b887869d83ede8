// portico: the splash shown while the application starts. The application passes the texts
// and kills the program once its window is up; on its own it goes after a while, or as soon as
// the application that started it is gone.

#include "porticoargs.h"
#include "porticowindow.h"

#include <QApplication>
#include <QSaveFile>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr int kMessageStepMs = 600;
constexpr int kParentCheckMs = 250;
constexpr int kLifetimeMs = 30000;

// For tests: the decoded texts and the process id, written where $PORTICO_RECORD says. The file
// appears whole or not at all, so a reader never sees it half written.
void record(const PorticoTexts &texts)
{
    const QString path = qEnvironmentVariable("PORTICO_RECORD");
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QStringList lines{QStringLiteral("pid=%1").arg(QCoreApplication::applicationPid()),
                      QStringLiteral("l=") + texts.language, QStringLiteral("c=") + texts.notice,
                      QStringLiteral("v=") + texts.version};
    for (const QString &message : texts.messages)
        lines << QStringLiteral("m=") + message;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const PorticoTexts texts = decodePorticoArgs(app.arguments().mid(1));
    record(texts);

    PorticoWindow window(texts);
    window.show();

    QTimer messages;
    QObject::connect(&messages, &QTimer::timeout, &window, &PorticoWindow::showNextMessage);
    messages.start(kMessageStepMs);

    const pid_t parent = getppid();
    QTimer parentCheck;
    QObject::connect(&parentCheck, &QTimer::timeout, &app, [parent] {
        if (getppid() != parent)
            QCoreApplication::quit();
    });
    parentCheck.start(kParentCheckMs);
    QTimer::singleShot(kLifetimeMs, &app, &QCoreApplication::quit);
    return app.exec();
}
