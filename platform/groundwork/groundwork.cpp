#include "groundwork.h"

#include "ovproductinfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace {

int s_argc = 0;
bool s_initialized = false;
bool s_popUrl = false;
bool s_aboutIconShown = true;

} // namespace

bool Groundwork::init(int flags, int &argc, char **argv)
{
    Q_UNUSED(flags)
    if (!QCoreApplication::instance()) {
        // QApplication keeps a reference to argc; it must outlive the caller's copy.
        s_argc = argc;
        new QApplication(s_argc, argv);
    }
    // No organisation name: data and cache folders are then <location>/Discwright, not
    // <location>/Discwright/Discwright.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(OvProductInfo::productName());
    QCoreApplication::setApplicationVersion(OvProductInfo::productVersion());

    s_popUrl = false;
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (qstrcmp(argv[i], "--open-url") != 0)
            continue;
        s_popUrl = true;
        const QUrl url(QString::fromLocal8Bit(i + 1 < argc ? argv[i + 1] : ""), QUrl::StrictMode);
        // Only web pages: a file: or other scheme could start a program.
        if (url.isValid() && (url.scheme() == "https" || url.scheme() == "http"))
            QDesktopServices::openUrl(url);
        break;
    }
    s_initialized = true;
    return true;
}

void Groundwork::uninit()
{
    s_initialized = false;
}

bool Groundwork::isInitialized()
{
    return s_initialized;
}

bool Groundwork::isAppUsedToPopUrl()
{
    return s_popUrl;
}

void Groundwork::setAboutIcnShow(bool show)
{
    s_aboutIconShown = show;
}

bool Groundwork::isAboutIcnShow()
{
    return s_aboutIconShown;
}

bool Groundwork::forceUpdatedCheck(void (*callback)())
{
    Q_UNUSED(callback)
    return true;
}

void Groundwork::startService(bool updateService, bool statisticsService)
{
    // No update or statistics services exist; nothing reaches the network.
    Q_UNUSED(updateService)
    Q_UNUSED(statisticsService)
}

void Groundwork::customStyleNoEtchWin8(QWidget *widget)
{
    Q_UNUSED(widget)
}
