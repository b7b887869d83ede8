// The burn settings row of the main window: destination, writing speed, copies, disc type,
// volume label and capacity bar kept in step with the burner and the title list.

#include "mainwindow.h"

#include "mainwindowform.h"
#include "preferencesdlg.h"

#include "cooutput.h"
#include "disckiln.h"
#include "dvdmenuinfo.h"
#include "ffvideomodel.h"
#include "outputprofiles.h"
#include "ovsettings.h"

#include <QComboBox>
#include <QCursor>
#include <QIcon>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>

namespace {

// A disc at least this large fixes the disc type: single layer, then dual layer.
const unsigned long long kSingleLayerBytes = 4700000000ULL;
const unsigned long long kDualLayerBytes = 8500000000ULL;
// An estimate above this needs the dual-layer scale of the capacity bar.
const quint64 kSingleLayerScaleBytes = 5368709120ULL;
const int kVolumeLabelLength = 33;
const int kDiscTypeD5 = 0;
const int kDiscTypeD9 = 1;
// The drive list's reasons for a change of the medium only: the drives are the same.
const int kReasonMediaGrew = 3;
const int kReasonMediaShrank = 4;

const bool kDefaultPreviewVolumeEnabled = true;
const int kDefaultPreviewVolume = 100;

} // namespace

void MainWindow::onDeviceChanged(const QList<dvd_device> *devices, int reason, QString drive)
{
    Q_UNUSED(drive)
    if (reason == kReasonMediaGrew || reason == kReasonMediaShrank)
        return;
    m_ui->frmdestination->setDeviceList(devices);
}

void MainWindow::onWriteSpeedList(const QList<SpeedData *> *speeds)
{
    QComboBox *combo = m_ui->cmbWriteSpeed;
    combo->clear();
    combo->setEnabled(true);
    if (speeds) {
        for (const SpeedData *speed : *speeds)
            if (speed)
                combo->addItem(QIcon(), QString::fromStdString(speed->label), speed->speed);
    }
    if (combo->count() == 0)
        combo->setEnabled(false);
}

void MainWindow::onParseDisc()
{
    m_mediaSize = 0;
}

void MainWindow::onMediaSize(unsigned long long bytes)
{
    QComboBox *discType = m_ui->cmbCDType;
    if (bytes >= kDualLayerBytes) {
        discType->setCurrentIndex(kDiscTypeD9);
        discType->setEnabled(false);
    } else if (bytes >= kSingleLayerBytes) {
        discType->setCurrentIndex(kDiscTypeD5);
        discType->setEnabled(false);
    } else {
        discType->setCurrentIndex(kDiscTypeD5);
        discType->setEnabled(true);
        m_ui->cmbWriteSpeed->clear();
    }
    m_mediaSize = bytes;
}

void MainWindow::onDestinationChanged(int kind)
{
    MainWindowForm *ui = m_ui;
    ui->cmbWriteSpeed->clear();
    if (kind == ovDestinationChoose::KindDisc) {
        ui->spinCopies->setEnabled(true);
        // The burner answers with the writer's speeds, first with an empty list.
        if (m_burner)
            m_burner->setWriter(ui->frmdestination->currentWriterIndex());
        return;
    }
    ui->cmbWriteSpeed->setEnabled(false);
    ui->spinCopies->setEnabled(false);
    ui->spinCopies->setValue(1);
    ui->cmbCDType->setEnabled(false);
    ui->cmbCDType->setCurrentIndex(kDiscTypeD5);
}

void MainWindow::onEstimateSize(quint64 size)
{
    if (size > kSingleLayerScaleBytes)
        m_ui->frmCapacityBar->setDispType(1);
    else if (m_ui->cmbCDType->currentIndex() == kDiscTypeD5)
        m_ui->frmCapacityBar->setDispType(0);
    emit estimateSize(size);
}

void MainWindow::onCDTypeChanged(int index)
{
    m_ui->frmCapacityBar->setDispType(index);
}

void MainWindow::onVolumeTextChanged(const QString &text)
{
    QLineEdit *edit = m_ui->leDVDVolume;
    QString label = text;
    static const QChar forbidden[] = {u'\\', u'/', u'?', u'*', u'"', u'<', u'>', u'|', u':'};
    // Putting the cleaned text back runs this slot again; that run finds nothing to remove.
    for (const QChar character : forbidden) {
        if (!text.contains(character))
            continue;
        label.remove(character);
        QToolTip::showText(QCursor::pos(),
                           tr("Volume label can't contain any of the following characters:\n"
                              " / \\ \" : * ? < > |"));
        edit->setText(label);
    }
    if (label.size() > kVolumeLabelLength) {
        label.truncate(kVolumeLabelLength);
        edit->setText(label);
    }
    m_ui->frmdestination->setVolumeLabel(label);
}

void MainWindow::applyPreviewVolume()
{
    const bool enabled = OvSettings::applicationParam(PreferencesKey::PreviewEnableVolume,
                                                      kDefaultPreviewVolumeEnabled)
                             .toBool();
    const int volume =
        OvSettings::applicationParam(PreferencesKey::PreviewVolume, kDefaultPreviewVolume).toInt();
    m_ui->frmMenuSelAndPreviewContainer->setPreviewVolume(enabled, volume);
}

void MainWindow::onSettings()
{
    PreferencesDlg dialog(window());
    dialog.loadSettings();
    connect(&dialog, &PreferencesDlg::aspectRatio, this, &MainWindow::onAspectRatio);
    dialog.exec();

    // Whatever the dialog's result: a Yes to its question saves and still reports a cancel.
    // Only whole records are taken; anything else leaves the window's record as it was.
    if (m_videoOutput)
        readStoredOutput(OutputProfileKey::VideoOutput, m_videoOutput);
    if (m_menuAudioOutput)
        readStoredOutput(OutputProfileKey::MenuAudioOutput, m_menuAudioOutput);
    if (m_menuInfo && m_videoOutput) {
        m_menuInfo->setResolution(m_videoOutput->width, m_videoOutput->height);
        m_menuInfo->setAspectRatio(m_videoOutput->aspectNumerator == 16 ? 1 : 0);
    }
    FfVideoModel *model = m_ui->ffVideoForm->videoModel();
    m_ui->frmCapacityBar->on_setPos(model ? model->totalEstimateSize() : 0);
}
