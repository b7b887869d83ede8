// The edit commands of the title list page: adding audio and subtitle files to a title, the
// track dialog, the title editor on its four tabs and the properties dialog.

#include "ffvideoform.h"

#include "ffvideoeditdlg.h"
#include "ffvideoitempropertydlg.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ffvideoview.h"
#include "optiontables.h"
#include "ovfiledialog.h"
#include "ovsettings.h"
#include "scribbit.h"
#include "tracksconstants.h"
#include "trackviewdialog.h"
#include "trackviewform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// Reads a remembered path from the application settings under one of the TrackEditorKey names. A
// key that was never stored gives an empty string, so callers need no separate check for the first
// use.
QString storedText(const char *key)
{
    return OvSettings::applicationParam(QLatin1String(key), QString()).toString();
}

const char *const kLogCategory = "Discwright";

} // namespace

// Adds files below the container row the user triggered. The container type decides which file
// dialog opens and which append call is used; a row of another type stops the preview and does
// nothing more.
void FFVideoForm::onViewTriggerCurItemAddTrack(const QModelIndex &index)
{
    // These three lines run before the item is looked up, so the preview stops and
    // trackParentIndex changes even when the index resolves to no item.
    previewStop();
    addingTitles = false;
    trackParentIndex = index;
    FfVideoModelItem *item = m_videoModel ? m_videoModel->itemByModelIndex(index) : nullptr;
    if (!item)
        return;
    if (item->itemType() == FfVideoModelItem::Type_SubtitleItemContainer) {
        const QStringList files = OvFileDialog::getOpenFileNames(
            this, tr("Select Subtitle File"), storedText(TrackEditorKey::LastSubtitleSelection),
            OptionTables::subtitleFileFilter());
        if (files.isEmpty())
            return;
        if (m_videoModel->appendSubtitleFiles(files, false, QModelIndex(), this, item, true))
            view()->expand(index);
        // Stored whatever the append call returned: the key remembers what the user picked, not
        // what was accepted. A cancelled dialog returns earlier and leaves the old value.
        OvSettings::setApplicationParam(QLatin1String(TrackEditorKey::LastSubtitleSelection),
                                        files.first());
    } else if (item->itemType() == FfVideoModelItem::Type_AudioTrackItemContainer) {
        // The audio dialog opens in the folder of the last file, so a stored /music/a.mp3 gives
        // /music. The subtitle branch passes the stored file path itself.
        const QString folder =
            QFileInfo(storedText(TrackEditorKey::LastAudioTrackSelection)).dir().path();
        const QStringList files = OvFileDialog::getOpenFileNames(
            this, tr("Select Audio File"), folder, OptionTables::audioTrackFileFilter());
        if (files.isEmpty())
            return;
        if (m_videoModel->appendFiles(files, false, QModelIndex(), this, item, true))
            view()->expand(index);
        OvSettings::setApplicationParam(QLatin1String(TrackEditorKey::LastAudioTrackSelection),
                                        files.first());
    }
}

void FFVideoForm::onViewTriggerCurItemEditTrack(const QModelIndex &index)
{
    previewStop();
    FfVideoModelItem *item = m_videoModel ? m_videoModel->itemByModelIndex(index) : nullptr;
    if (!item)
        return;
    if (item->itemType() == FfVideoModelItem::Type_SubtitleTrackItem)
        openTrackDialog(index, false);
    else if (item->itemType() == FfVideoModelItem::Type_AudioTrackItem)
        openTrackDialog(index, true);
}

// Differs from onViewTriggerCurItemEditTrack in its order: the row type is tested before
// previewStop, so a title row leaves without touching the preview.
void FFVideoForm::onSubtitleAudioEdit(const QModelIndex &index)
{
    FfVideoModelItem *item = m_videoModel ? m_videoModel->itemByModelIndex(index) : nullptr;
    // A double click on a title leaves its preview running.
    if (!item || item->itemType() == FfVideoModelItem::Type_VideoItem)
        return;
    previewStop();
    if (item->itemType() == FfVideoModelItem::Type_SubtitleTrackItem)
        openTrackDialog(index, false);
    else if (item->itemType() == FfVideoModelItem::Type_AudioTrackItem)
        openTrackDialog(index, true);
}

void FFVideoForm::onEditAudioTrack()
{
    const QModelIndex index = view()->currentIndex();
    if (!index.isValid() || !m_videoModel || !m_videoModel->itemByModelIndex(index))
        return;
    previewStop();
    openTrackDialog(index, true);
}

// The row type is not tested here. The false flag alone asks for the subtitle side of the track
// dialog, just as onEditAudioTrack passes true for the audio side.
void FFVideoForm::onEditSubtitleTrack()
{
    const QModelIndex index = view()->currentIndex();
    if (!index.isValid() || !m_videoModel || !m_videoModel->itemByModelIndex(index))
        return;
    previewStop();
    openTrackDialog(index, false);
}

void FFVideoForm::openTrackDialog(const QModelIndex &index, bool audio)
{
    FfVideoModelItem *item = m_videoModel ? m_videoModel->itemByModelIndex(index) : nullptr;
    if (!item)
        return;
    // The parent row and the row number bring the user back to the same place afterwards; the
    // dialog rebuilds the track lists, so items are not held across it.
    QPointer<FfVideoModelItem> parent = m_videoModel->itemByModelIndex(m_videoModel->parent(index));
    const int row = index.row();
    // The dialog is a child of this form and exec runs a nested event loop, so it could be
    // destroyed before exec returns. QPointer then reads null, and the delete at the end does
    // nothing.
    QPointer<TrackViewDialog> dialog = new TrackViewDialog(this);
    dialog->initTrackView(item, audio);
    dialog->setModal(true);
    dialog->show();
    QCoreApplication::processEvents();
    dialog->exec();
    emitEstimateSize();
    if (parent && m_videoModel->isItemValid(parent)) {
        const QModelIndex parentIndex = m_videoModel->itemIndex(parent, 0);
        // If the track lists shrank, the old row number may no longer exist. With three tracks and
        // row 2 current, removing one leaves rows 0 and 1, the lookup is invalid, and the
        // container row becomes current instead.
        QModelIndex target = m_videoModel->index(row, 0, parentIndex);
        if (!target.isValid())
            target = parentIndex;
        view()->setCurrentIndex(target);
        view()->update(target);
    }
    delete dialog;
}

// Opens the title editor on the given tab and writes its result back to the current row. Sound
// state and volume travel from the preview pane to the editor and back again, also when the user
// cancels.
void FFVideoForm::openEditDialog(int tab)
{
    const QModelIndex index = view()->currentIndex();
    if (!index.isValid() || !m_videoModel)
        return;
    // A plain QModelIndex must not be kept across an event loop. The persistent one follows its
    // row when the model moves it and turns invalid when the row is removed, which is tested
    // before any result is written.
    const QPersistentModelIndex kept(index);
    bool soundOn = true;
    int volume = 100;
    if (previewForm) {
        previewStop();
        soundOn = previewForm->previewVolume(volume);
    }
    Log(kLogCategory, 1, "ready to build FfVideoEditDlg");
    QPointer<FfVideoEditDlg> dialog = new FfVideoEditDlg(this);
    dialog->setPreviewVolume(soundOn, volume);
    Log(kLogCategory, 1, "ready to Init");
    dialog->Init(index, tab);
    Log(kLogCategory, 1, "ready to setModal");
    dialog->setModal(true);
    Log(kLogCategory, 1, "ready to show");
    dialog->show();
    Log(kLogCategory, 1, "ready to exec FfVideoEditDlg");
    const int result = dialog->exec();
    // A null pointer means the dialog was destroyed during exec, perhaps together with this form,
    // its parent. Leaving here avoids using either of them.
    if (!dialog)
        return;
    // The editor's volume comes back to the pane whatever the answer.
    soundOn = dialog->previewVolume(volume);
    if (previewForm)
        previewForm->setVolume(soundOn, volume);
    if (result == QDialog::Accepted && kept.isValid() && m_videoModel->isIndexValid(kept)) {
        bool applyToAll = false;
        // The order matters: the edited row takes the new values first, applyEffect2All is then
        // called with that row, and the change notice goes out last.
        dialog->GetEditParams(kept, applyToAll);
        if (applyToAll)
            m_videoModel->applyEffect2All(kept);
        m_videoModel->notifyModelIndexChanged(kept);
    }
    delete dialog;
}

// The tab numbers used by these commands are 0 for effect, 1 for trim, 2 for crop and 3 for
// watermark. onVideoEdit opens tab 0 as well.
void FFVideoForm::onActEffect()
{
    openEditDialog(0);
}

void FFVideoForm::onActTrim()
{
    openEditDialog(1);
}

void FFVideoForm::onActCrop()
{
    openEditDialog(2);
}

void FFVideoForm::onActWatermark()
{
    openEditDialog(3);
}

void FFVideoForm::onVideoEdit()
{
    openEditDialog(0);
}

void FFVideoForm::onActProperty()
{
    if (!view()->selectionModel() || view()->selectionModel()->selectedRows().size() != 1)
        return;
    FfVideoItemPropertyDlg dialog(this);
    if (!dialog.init(view()->selectionModel()->selectedRows().first()))
        return;
    // Polishing applies the style sheet and fonts now, so adjustSize measures the dialog as it
    // will be shown.
    dialog.ensurePolished();
    dialog.adjustSize();
    dialog.exec();
}
