// The crop page of the title editor.
#include "duzovuvazazez.h"

#include "ovvideooperationviewer.h"
#include "qffpreviewwrapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

// Keeps three views of the crop rectangle in step: the working record, the four number boxes and
// the focus rectangle in the source viewer. A typed value is bounded by the picture, offered to
// the viewer and read back, and what the viewer settled on goes into the record; a rectangle
// reported by the viewer takes the opposite path into the boxes. Both paths end in on_cropChanged,
// which hands crop and zoom mode to a running preview. While m_cropUpdatesOn is false, the box
// slots change neither viewer nor record, which stops one update from setting off another.
void DuZovuvAzazez::setCropBox(QSpinBox *box, int value)
{
    const bool wasOn = m_cropUpdatesOn;
    m_cropUpdatesOn = false;
    box->setValue(value);
    m_cropUpdatesOn = wasOn;
}

void DuZovuvAzazez::on_cropLeftChanged(int value)
{
    CICrop &crop = m_record->crop;
    if (value == crop.left)
        return;
    const int width = m_record->mediaInfo.width;
    // The crop moves but keeps its width, so the left edge stops where the right edge meets the
    // picture's. With a 1920 wide picture and a 1280 wide crop, 700 would end at 1980, so the box
    // goes back to 640. Nothing is stored for the refused value.
    if (value + crop.width > width) {
        spinCropLeft->setValue(width - crop.width);
        return;
    }
    if (!m_cropUpdatesOn)
        return;
    wdgOrgVideo->onFocusLeftChanged(value);
    // The viewer has the last word, so its rectangle is read back instead of trusting value. If
    // the edge did not move, the box returns to the recorded number, which the equality test at
    // the top then ignores.
    const QRect focus = wdgOrgVideo->focusRect();
    if (focus.left() == crop.left) {
        spinCropLeft->setValue(crop.left);
        return;
    }
    crop.left = focus.left();
    on_cropChanged();
}

void DuZovuvAzazez::on_cropTopChanged(int value)
{
    CICrop &crop = m_record->crop;
    if (value == crop.top)
        return;
    const int height = m_record->mediaInfo.height;
    if (value + crop.height > height) {
        spinCropTop->setValue(height - crop.height);
        return;
    }
    if (!m_cropUpdatesOn)
        return;
    wdgOrgVideo->onFocusTopChanged(value);
    const QRect focus = wdgOrgVideo->focusRect();
    if (focus.top() == crop.top) {
        spinCropTop->setValue(crop.top);
        return;
    }
    crop.top = focus.top();
    on_cropChanged();
}

void DuZovuvAzazez::on_cropWidthChanged(int value)
{
    CICrop &crop = m_record->crop;
    if (value == crop.width)
        return;
    if (value < minCropWidth()) {
        spinCropWidth->setValue(minCropWidth());
        return;
    }
    const int width = m_record->mediaInfo.width;
    // Here the left edge stays and the width gives way: with left at 640 in a 1920 wide picture,
    // 1280 is the most the box keeps.
    if (crop.left + value > width) {
        spinCropWidth->setValue(width - crop.left);
        return;
    }
    if (!m_cropUpdatesOn)
        return;
    wdgOrgVideo->onFocusWidthChanged(value);
    const QRect focus = wdgOrgVideo->focusRect();
    if (focus.width() == crop.width) {
        spinCropWidth->setValue(crop.width);
        return;
    }
    crop.width = focus.width();
    // The viewer may change the height along with the width to hold a proportion. The record takes
    // the new height before the box does, so the height slot finds nothing to change.
    if (focus.height() != crop.height) {
        crop.height = focus.height();
        setCropBox(spinCropHeight, crop.height);
    }
    on_cropChanged();
}

void DuZovuvAzazez::on_cropHeightChanged(int value)
{
    CICrop &crop = m_record->crop;
    if (value == crop.height)
        return;
    if (value < minCropHeight()) {
        spinCropHeight->setValue(minCropHeight());
        return;
    }
    const int height = m_record->mediaInfo.height;
    if (crop.top + value > height) {
        spinCropHeight->setValue(height - crop.top);
        return;
    }
    if (!m_cropUpdatesOn)
        return;
    wdgOrgVideo->onFocusHeightChanged(value);
    const QRect focus = wdgOrgVideo->focusRect();
    if (focus.height() == crop.height) {
        spinCropHeight->setValue(crop.height);
        return;
    }
    crop.height = focus.height();
    if (focus.width() != crop.width) {
        crop.width = focus.width();
        setCropBox(spinCropWidth, crop.width);
    }
    on_cropChanged();
}

void DuZovuvAzazez::onOrgVideoFocusRectChanged(const QRect &rect)
{
    // The record gets the whole rectangle before any box moves, so a slot called on the way
    // compares with the final numbers. Updates are on afterwards whatever they were before, unlike
    // in setCropBox, which restores the earlier state.
    m_cropUpdatesOn = false;
    CICrop &crop = m_record->crop;
    crop = CICrop{rect.left(), rect.top(), rect.width(), rect.height()};
    // The box whose range the other one narrows goes first.
    if (rect.left() < spinCropLeft->value()) {
        spinCropLeft->setValue(crop.left);
        spinCropWidth->setValue(crop.width);
    } else {
        spinCropWidth->setValue(crop.width);
        spinCropLeft->setValue(crop.left);
    }
    if (rect.top() < spinCropTop->value()) {
        spinCropTop->setValue(crop.top);
        spinCropHeight->setValue(crop.height);
    } else {
        spinCropHeight->setValue(crop.height);
        spinCropTop->setValue(crop.top);
    }
    m_cropUpdatesOn = true;
    on_cropChanged();
}

void DuZovuvAzazez::on_cropChanged()
{
    // The mode is the item's data, not its row, and 0 when nothing is selected. Without a preview
    // the record alone changes; InitFFPreview passes that record on later.
    const int index = cmbZoomMode->currentIndex();
    m_record->zoomMode = index >= 0 ? cmbZoomMode->itemData(index).toInt() : 0;
    if (m_preview)
        m_preview->SetCropAndZoom(&m_record->crop, m_record->zoomMode);
}

void DuZovuvAzazez::onKeepAspectRatioStateChanged(int state)
{
    const bool keep = state == Qt::Checked;
    if (keep == m_keepAspectRatio)
        return;
    cmbAspectRatioMode->setEnabled(keep);
    m_keepAspectRatio = keep;
    onProcKeepAspectRatio(false);
}

void DuZovuvAzazez::onAspectRatioModeCurrentIndexChanged(int index)
{
    const int mode = index >= 0 ? cmbAspectRatioMode->itemData(index).toInt() : 0;
    if (mode == m_aspectMode)
        return;
    m_aspectMode = mode;
    onProcKeepAspectRatio(false);
}

// Modes 0 and 1 give proportions in source pixels, modes 2 and 3 a fixed ratio for the picture as
// viewed. Mode 1 takes the crop as it is at this call, so a 1280 by 720 crop passes 1280 and 720.
// The flag is passed even when it is off, so that clearing the check box reaches the viewer too.
void DuZovuvAzazez::onProcKeepAspectRatio(bool keepCurrent)
{
    const CIInput &r = *m_record;
    switch (m_aspectMode) {
    case 0:
        wdgOrgVideo->setFocusZoneKeepAspectRatioByLogic(m_keepAspectRatio, r.mediaInfo.width,
                                                        r.mediaInfo.height, keepCurrent);
        break;
    case 1:
        wdgOrgVideo->setFocusZoneKeepAspectRatioByLogic(m_keepAspectRatio, r.crop.width,
                                                        r.crop.height, keepCurrent);
        break;
    case 2:
        wdgOrgVideo->setFocusZoneKeepAspectRatioByView(m_keepAspectRatio, 16, 9, keepCurrent);
        break;
    case 3:
        wdgOrgVideo->setFocusZoneKeepAspectRatioByView(m_keepAspectRatio, 4, 3, keepCurrent);
        break;
    default:
        break;
    }
}

void DuZovuvAzazez::on_cropReset()
{
    chkKeepAspectRatio->setChecked(true);
    for (int i = 0; i < cmbAspectRatioMode->count(); ++i) {
        if (cmbAspectRatioMode->itemData(i).toInt() == 0)
            cmbAspectRatioMode->setCurrentIndex(i);
    }
    // Back to the whole picture: the rectangle first, so that no box refuses on the way.
    const int width = m_record->mediaInfo.width;
    const int height = m_record->mediaInfo.height;
    onOrgVideoFocusRectChanged(QRect(0, 0, width, height));
    wdgOrgVideo->setLogicVideo(QSize(width, height), QRect(0, 0, width, height),
                               QSize(minCropWidth(), minCropHeight()));
    // Called directly because the check box and mode slots return early when their setting was
    // already the default.
    onProcKeepAspectRatio(true);
    for (int i = 0; i < cmbZoomMode->count(); ++i) {
        if (cmbZoomMode->itemData(i).toInt() == ZoomLetterbox)
            cmbZoomMode->setCurrentIndex(i);
    }
    // The rectangle update above already ran this, but with the old zoom mode; the second call
    // records the letterbox choice.
    on_cropChanged();
}
