#include "mainentry.h"

#include "mainwindow.h"
#include "mainwindowbase.h"
#include "porticoarguments.h"

#include "groundwork.h"
#include "ovproductinfo.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"
#include "ovsingleinstance.h"
#include "scribbit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace {

// The splash stays at least this long from its start, so it can be read.
constexpr qint64 kSplashMinimumMs = 2700;
// How long the GUI thread may wait for a killed splash to be gone.
constexpr int kSplashReapMs = 50;

// "isAboutIconShow": a text that is set and reads as 0 (or as no number) hides the About entry.
void applyAboutIconParam()
{
    const QString shown = OvProductInfo::extendParam(OvProductParam::IsAboutIconShow, QString());
    if (!shown.isEmpty() && shown.toInt(nullptr, 10) == 0)
        Groundwork::setAboutIcnShow(false);
}

QProcess *startSplash(const QString &language)
{
    auto *splash = new QProcess(nullptr);
    // A splash that is missing or fails only goes unseen; start-up goes on.
    QObject::connect(splash, &QProcess::errorOccurred, splash, [splash](QProcess::ProcessError) {
        Log("Discwright", 2, "splash program: %s", splash->errorString().toLocal8Bit().constData());
    });
    splash->start(porticoProgram(), buildPorticoArgs(language), QIODevice::ReadWrite);
    if (splash->state() != QProcess::NotRunning)
        Log("Discwright", 1, "splash started, pid %lld", qlonglong(splash->processId()));
    return splash;
}

// Kills the splash without waiting on it: the object goes once the process is reaped.
void stopSplash(QProcess *splash)
{
    if (!splash)
        return;
    if (splash->state() == QProcess::NotRunning) {
        splash->deleteLater();
        return;
    }
    // The kill is ours: its "crashed" report is no failure.
    QObject::disconnect(splash, &QProcess::errorOccurred, nullptr, nullptr);
    QObject::connect(splash, &QProcess::finished, splash, &QObject::deleteLater);
    splash->kill();
    Log("Discwright", 1, "splash stopped");
}

// After the event loop: the splash must be gone before the process ends. A killed process is
// reaped in a moment; one that is not within the bound is left to the system.
void reapSplash(QProcess *splash)
{
    if (!splash)
        return;
    if (splash->state() != QProcess::NotRunning) {
        QObject::disconnect(splash, &QProcess::errorOccurred, nullptr, nullptr);
        splash->kill();
        if (!splash->waitForFinished(kSplashReapMs)) {
            Log("Discwright", 2, "splash still running after kill");
            splash->setParent(nullptr);
            return; // deleting it would wait for it
        }
    }
    delete splash;
}

} // namespace

int main_entry(int argc, char *argv[])
{
    QElapsedTimer startClock;
    startClock.start();

    Groundwork::init(0, argc, argv);
    if (Groundwork::isAppUsedToPopUrl())
        return 0;

    OvSingleInstance *single = OvSingleInstance::instance();
    if (!single->isAppRunnabled()) {
        single->release();
        return 0;
    }

    applyAboutIconParam();
    const QIcon windowIcon(OvResourceMgr::applicationIconPath());
    QApplication::setWindowIcon(windowIcon);

    const QString language = OvSettings::currentLanguage(OvProductInfo::defaultLanguage());
    OvResourceMgr::setCurrentLanguage(language);

    if (!Groundwork::forceUpdatedCheck(nullptr)) {
        single->release();
        Groundwork::uninit();
        return 0;
    }

    // The splash colours come from OvPortico's accessors, read while the arguments are built.
    QPointer<QProcess> splash = startSplash(language);
    QElapsedTimer splashClock;
    splashClock.start();

    OvResourceMgr::setCurrentSkin(OvSettings::currentSkin(OvProductInfo::defaultSkin()));
    Groundwork::startService(true, false);

    auto frame = std::make_unique<MainWindowBase>(nullptr);
    Groundwork::customStyleNoEtchWin8(frame.get());
    frame->setLargeIcon(OvResourceMgr::applicationLargeIconPath());
    frame->loadDefaultWindowPos(0, 0, false);
    frame->show();
    single->setTopLevelWidget(frame.get());
    Log("Discwright", 1, "main window shown after %lld ms", qlonglong(startClock.elapsed()));

    // The splash minimum is kept by a timer, not by a sleep: the window paints meanwhile.
    const qint64 remaining = kSplashMinimumMs - splashClock.elapsed();
    QTimer::singleShot(int(qMax<qint64>(0, remaining)), frame.get(),
                       [splash] { stopSplash(splash.data()); });

    frame->setAppEventLoopStarted();
    const int result = QApplication::exec();

    frame->saveWindowPos();
    single->release();
    // The window may close before the splash minimum ends.
    reapSplash(splash.data());
    Groundwork::uninit();
    Log("Discwright", 1, "*************discwright exit*************");
    frame.reset();
    return result;
}
