// The burn request of the main window: the pre-burn checks, the authoring job record, the DVD
// structure of the title list, the authoring dialog, and the work folder.

#include "mainwindow.h"

#include "mainwindowform.h"

#include "dvdstructurebuilder.h"
#include "preburnchecks.h"
#include "workfolder.h"

void MainWindow::onDVDAuthor() {}

quint64 MainWindow::diskFreeSpace(const QString &path)
{
    return PreBurnChecks::diskFreeSpace(path);
}

QString MainWindow::makeTempFolderPath(const QString &base)
{
    return PreBurnChecks::makeTempFolderPath(base);
}

int MainWindow::fillDVDAuthorParams(DVDAUTHORPARAMS *params)
{
    Q_UNUSED(params)
    return -1;
}

bool MainWindow::buildDVDStructure(CDVDElement *element)
{
    DVDStructureBuilder::Project project;
    project.videoOutput = m_videoOutput;
    project.hasMenu = m_ui->frmMenuSelAndPreviewContainer->hasMenu();
    project.menu = m_menuInfo;
    project.model = m_ui->ffVideoForm->videoModel();
    return DVDStructureBuilder::buildDVDStructure(element, project);
}

void MainWindow::chooseWorkFolder()
{
    WorkFolder::chooseWorkFolder();
}

bool MainWindow::clearDirRecursively(const QString &path)
{
    return WorkFolder::clearDirRecursively(path);
}
