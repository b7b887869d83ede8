// The burn request of the main window: the pre-burn checks, the authoring job record, the DVD
// structure of the title list, the authoring dialog, and the work folder.

#include "mainwindow.h"

#include "mainwindowbase.h"
#include "mainwindowform.h"
#include "preferencesdlg.h"

#include "burnkeys.h"
#include "dvdauthordialog.h"
#include "dvdstructurebuilder.h"
#include "preburnchecks.h"
#include "workfolder.h"

#include <dvdauthorparams.h>
#include <dvdelement.h>
#include <ffvideomodel.h>
#include <ovmessagebox.h>
#include <ovproductinfo.h>
#include <ovsettings.h>
#include <scribbit.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>

void MainWindow::onDVDAuthor()
{
    MainWindowForm *ui = m_ui;
    if (ui->leDVDVolume->text().isEmpty()) {
        ui->leDVDVolume->setText(tr("My DVD"));
        ui->frmdestination->setVolumeLabel(ui->leDVDVolume->text());
    }

    // Something to burn: a ticked title, and not only the opening film.
    if (!ui->ffVideoForm->canPerformConvert()) {
        if (ui->ffVideoForm->titleCount() == 0)
            OvMessageBox::information(this, OvProductInfo::productName(),
                                      tr("Please add video file(s)."), QMessageBox::Ok,
                                      QMessageBox::Ok, QMessageBox::Cancel);
        return;
    }
    FfVideoModel *model = ui->ffVideoForm->videoModel();
    if (!model || !model->hasItemToShow()) {
        OvMessageBox::information(this, OvProductInfo::productName(),
                                  tr("Please add video file(s)."), QMessageBox::Ok,
                                  QMessageBox::NoButton, QMessageBox::Cancel);
        return;
    }
    ui->frmMenuSelAndPreviewContainer->stopPreview();

    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    // "Again" is answered only for a destination the checks could not read; a second such
    // answer ends the request instead of asking without end.
    int answer = fillDVDAuthorParams(&record);
    if (answer == 0)
        answer = fillDVDAuthorParams(&record);
    if (answer != 1)
        return;
    // The folder to remove afterwards is the one the checks made, never a path read back.
    const QString temporaryFolder = m_burnTemporaryFolder;
    const bool deleteTemp = OvSettings::applicationParam(QLatin1String(BurnKey::DeleteTempFiles),
                                                         BurnParam::DeleteTempFilesDefault)
                                .toBool();

    CDVDElement structure;
    buildDVDStructure(&structure);
    Log("Discwright", 1, "ready to burn");

    if (m_frameWindow)
        m_frameWindow->hide();
    {
        DVDAuthorDialog dialog(nullptr);
        dialog.SetDVDAuthorParams(&record);
        dialog.SetDVDStructure(&structure);
        dialog.setShutDownWhenBurnDone(PreferencesDlg::isShutDownWhenBurnDone());
        dialog.runModal();
        if (m_frameWindow)
            m_frameWindow->show();
        if (deleteTemp && !temporaryFolder.isEmpty() && QFileInfo(temporaryFolder).isDir()) {
            clearDirRecursively(temporaryFolder);
            QDir().rmdir(temporaryFolder);
        }
    }
}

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
    MainWindowForm *ui = m_ui;
    PreBurnChecks::Choices choices;
    choices.destination = ui->frmdestination->destinationType();
    choices.destinationPath = ui->frmdestination->destinationPath();
    choices.label = ui->leDVDVolume->text();
    choices.tempRoot = OvSettings::outputDocumentDir();
    FfVideoModel *model = ui->ffVideoForm->videoModel();
    choices.estimate = model ? model->totalEstimateSize() : 0;
    choices.mediaSize = m_mediaSize;
    choices.writerIndex = ui->frmdestination->currentWriterIndex();
    choices.writeSpeed =
        ui->cmbWriteSpeed->currentIndex() >= 0 ? ui->cmbWriteSpeed->currentData().toInt() : 0;
    choices.copies = ui->spinCopies->value();
    choices.dualLayer = ui->cmbCDType->currentIndex() != 0;
    choices.burner = m_burner;

    PreBurnChecks checks(this);
    const int answer = checks.fillDVDAuthorParams(params, choices);
    m_burnTemporaryFolder = checks.temporaryFolder();
    return answer;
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
