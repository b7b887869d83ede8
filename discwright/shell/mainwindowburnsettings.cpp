// The burn settings row of the main window: destination, writing speed, copies, disc type,
// volume label and capacity bar kept in step with the burner and the title list.

#include "mainwindow.h"

#include "mainwindowform.h"

#include "disckiln.h"

void MainWindow::onDeviceChanged(const QList<dvd_device> *devices, int reason, QString drive)
{
    Q_UNUSED(devices)
    Q_UNUSED(reason)
    Q_UNUSED(drive)
}

void MainWindow::onWriteSpeedList(const QList<SpeedData *> *speeds)
{
    Q_UNUSED(speeds)
}

void MainWindow::onParseDisc()
{
    m_mediaSize = 0;
}

void MainWindow::onMediaSize(unsigned long long bytes)
{
    m_mediaSize = bytes;
}

void MainWindow::onEstimateSize(quint64 size)
{
    emit estimateSize(size);
}

void MainWindow::onCDTypeChanged(int index)
{
    Q_UNUSED(index)
}

void MainWindow::onDestinationChanged(int kind)
{
    Q_UNUSED(kind)
}

void MainWindow::onVolumeTextChanged(const QString &text)
{
    Q_UNUSED(text)
}

void MainWindow::applyPreviewVolume() {}

void MainWindow::onSettings() {}
