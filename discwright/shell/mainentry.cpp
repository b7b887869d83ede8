#include "mainentry.h"

#include "ovresourcemgr.h"
#include "scribbit.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

int main_entry(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Discwright");
    QApplication::setOrganizationName("Discwright");
    Scribbit::setLogFile(QDir(OvResourceMgr::productDataDir()).filePath("discwright.log"));
    Scribbit::setLogLevel(1);
    Log("Discwright", 1, "Discwright starts");

    QMainWindow window;
    window.setWindowTitle(QObject::tr("Discwright"));
    window.resize(960, 640);
    window.show();

    const int result = QApplication::exec();
    Log("Discwright", 1, "Discwright exits with %d", result);
    return result;
}
