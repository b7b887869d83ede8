// The burn request of the main window: the pre-burn checks, the authoring job record, the DVD
// structure of the title list, and the work folder.

#include "mainwindow.h"

void MainWindow::onDVDAuthor() {}

quint64 MainWindow::diskFreeSpace(const QString &path)
{
    Q_UNUSED(path)
    return 0;
}

QString MainWindow::makeTempFolderPath(const QString &base)
{
    Q_UNUSED(base)
    return QString();
}

int MainWindow::fillDVDAuthorParams(DVDAUTHORPARAMS *params)
{
    Q_UNUSED(params)
    return -1;
}

bool MainWindow::buildDVDStructure(CDVDElement *element)
{
    Q_UNUSED(element)
    return false;
}

void MainWindow::chooseWorkFolder() {}

bool MainWindow::clearDirRecursively(const QString &path)
{
    Q_UNUSED(path)
    return false;
}
