/*
 * Keeps one title's tracks as rows of a list widget, so that the tabs built on it can edit them
 * without touching the title. appendTrackRow gives a row a heap record with a temporary copy of
 * the track's data, and the pointer to that record travels in the item's UserRole. The controls
 * write through m_currentTrack, which points into such a record and is cleared when that record is
 * freed. buildTrackList has to run before any row is used, and rememberInitialRows once the rows
 * are filled. rebuildTrackList finally writes the copies back and refills the container.
 */
#include "tracklistform.h"

#include "trackviewform.h"

#include <ffmediainputitem.h>
#include <ffvideomodelitemcontainer.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <scribbit.h>

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TrackListForm::TrackListForm(int previewSlot, int maxRows, QWidget *parent)
    : QFrame(parent), m_maxRows(maxRows), m_previewSlot(previewSlot)
{
}

// The list widget is a child of this form and outlives this body, so its rows can still be read
// here. It is null if buildTrackList was never called.
TrackListForm::~TrackListForm()
{
    if (m_list)
        releaseRows();
}

// Only the two move buttons are connected here; connecting m_btnAdd and m_btnDelete is left to the
// tab, which knows the kind of track.
QFrame *TrackListForm::buildTrackList(const char *frameName,
                                      const char *containerName,
                                      const char *listName,
                                      const char *controlName)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QLatin1String(frameName));
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(0);
    auto *container = new QFrame(frame);
    container->setObjectName(QLatin1String(containerName));
    container->setFrameShape(QFrame::NoFrame);
    container->setFrameShadow(QFrame::Plain);
    auto *containerLayout = new QHBoxLayout(container);
    containerLayout->setSpacing(0);
    m_list = new QListWidget(container);
    m_list->setObjectName(QLatin1String(listName));
    containerLayout->addWidget(m_list);
    auto *control = new QFrame(container);
    control->setObjectName(QLatin1String(controlName));
    auto *controlLayout = new QVBoxLayout(control);
    controlLayout->setSpacing(0);
    auto makeButton = [control](const char *name) {
        auto *button = new QToolButton(control);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    m_btnAdd = makeButton("BtnAddTrack");
    m_btnDelete = makeButton("BtnDeleteTrack");
    m_btnUp = makeButton("BtnMoveTrackUp");
    m_btnDown = makeButton("BtnMoveTrackDown");
    m_btnAdd->setText(QStringLiteral("+"));
    m_btnDelete->setText(QStringLiteral("-"));
    m_btnUp->setArrowType(Qt::UpArrow);
    m_btnDown->setArrowType(Qt::DownArrow);
    controlLayout->addWidget(m_btnAdd);
    controlLayout->addWidget(m_btnDelete);
    controlLayout->addStretch();
    controlLayout->addWidget(m_btnUp);
    controlLayout->addWidget(m_btnDown);
    containerLayout->addWidget(control);
    frameLayout->addWidget(container);

    connect(m_btnUp, &QToolButton::clicked, this, &TrackListForm::onMoveUp);
    connect(m_btnDown, &QToolButton::clicked, this, &TrackListForm::onMoveDown);
    return frame;
}

void TrackListForm::setPreviewForm(TrackViewForm *form)
{
    if (form)
        m_previewForm = form;
}

TrackListForm::RowRecord *TrackListForm::rowRecord(QListWidgetItem *item) const
{
    if (!item)
        return nullptr;
    // The pointer is stored as a 64-bit integer. A 0 and a missing value both read back as null,
    // which is how a placeholder row shows that it has no record.
    return reinterpret_cast<RowRecord *>(quintptr(item->data(Qt::UserRole).toLongLong()));
}

TrackInfo *TrackListForm::rowTrack(int row) const
{
    RowRecord *record = rowRecord(m_list->item(row));
    return record ? &record->info : nullptr;
}

// track must not be null, as it is read without a check. Deleting the list item alone does not
// free the record behind the stored integer; releaseRecord has to do that.
QListWidgetItem *TrackListForm::appendTrackRow(FfVideoModelItem *track, bool owned)
{
    auto *record = new RowRecord;
    record->item = track;
    record->ownsItem = owned;
    CTrackInfo::GenerateTempTrackInfo(&record->info, track->trackInfo());
    auto *row = new QListWidgetItem(rowCaption(record->info));
    row->setData(Qt::CheckStateRole, int(track->checkState()));
    row->setData(Qt::UserRole, qlonglong(quintptr(record)));
    m_list->addItem(row);
    return row;
}

void TrackListForm::appendPlaceholderRow(const QString &text)
{
    auto *row = new QListWidgetItem(text);
    row->setData(Qt::UserRole, qlonglong(0));
    m_list->addItem(row);
}

int TrackListForm::trackRowCount() const
{
    if (m_list->count() == 1 && !rowRecord(m_list->item(0)))
        return 0;
    return m_list->count();
}

QList<FfVideoModelItem *> TrackListForm::acceptAddedItems(const QList<FfVideoModelItem *> &items)
{
    // With m_maxRows at 8 and 6 tracks listed, room is 2: of three usable items the first two are
    // taken and the third is deleted. qMax keeps room from going below zero.
    const int room = qMax(0, m_maxRows - trackRowCount());
    QList<FfVideoModelItem *> taken;
    for (FfVideoModelItem *item : items) {
        if (!item)
            continue;
        if (taken.size() >= room || !item->trackInfo()) {
            delete item;
            continue;
        }
        taken << item;
    }
    return taken;
}

QStringList
TrackListForm::chooseFiles(const QString &caption, const char *lastChoiceKey, const QString &filter)
{
    const QString last =
        OvSettings::applicationParam(QLatin1String(lastChoiceKey), QString()).toString();
    const QStringList files = OvFileDialog::getOpenFileNames(this, caption, last, filter);
    if (!files.isEmpty())
        OvSettings::setApplicationParam(QLatin1String(lastChoiceKey), files.first());
    return files;
}

// The blocked selection model reports no change of the current row and m_currentTrack is not
// touched here, so the caller has to set it and load the controls.
void TrackListForm::makeCurrentRow(QListWidgetItem *row)
{
    row->setSelected(true);
    {
        QSignalBlocker blocker(m_list->selectionModel());
        m_list->setCurrentItem(row);
    }
    m_list->setFocus();
}

void TrackListForm::updateButtonsAfterAdding()
{
    m_btnAdd->setEnabled(m_list->count() < m_maxRows);
    m_btnUp->setEnabled(m_list->count() > 1);
    m_btnDown->setEnabled(false);
}

bool TrackListForm::confirmRemoval(int removableKind)
{
    RowRecord *record = rowRecord(m_list->currentItem());
    if (!record || record->info.kind != removableKind)
        return false;
    // Escape or closing the box gives Cancel: only Yes removes.
    return OvMessageBox::question(this, window()->windowTitle(), tr("Are you sure to remove?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                  QMessageBox::Cancel) == QMessageBox::Yes;
}

QListWidgetItem *TrackListForm::removeRow(QListWidgetItem *row)
{
    // The record has to be fetched before the item is deleted, because the item holds the pointer
    // to it.
    RowRecord *record = rowRecord(row);
    {
        QSignalBlocker blocker(m_list->selectionModel());
        delete m_list->takeItem(m_list->row(row));
    }
    // The current track pointed into the freed record: no slot may write through it now.
    releaseRecord(record);
    m_currentTrack = nullptr;
    m_btnAdd->setEnabled(true);
    if (m_list->count() == 0)
        return nullptr;
    // Qt may already have made a neighbour current; if not, the last row becomes it. The change
    // was not signalled, so the caller has to load the returned row.
    QListWidgetItem *current = m_list->currentItem();
    if (!current) {
        current = m_list->item(m_list->count() - 1);
        QSignalBlocker blocker(m_list->selectionModel());
        m_list->setCurrentItem(current);
    }
    return current;
}

void TrackListForm::releaseRecord(RowRecord *record)
{
    if (!record)
        return;
    if (m_currentTrack == &record->info)
        m_currentTrack = nullptr;
    CTrackInfo::ReleaseTempTrackInfo(&record->info);
    if (record->ownsItem)
        delete record->item;
    delete record;
}

void TrackListForm::releaseRows()
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (RowRecord *record = rowRecord(m_list->item(i)))
            releaseRecord(record);
        // Zeroing the role keeps a second call from freeing the same records again, as the rows
        // themselves stay in the list.
        m_list->item(i)->setData(Qt::UserRole, qlonglong(0));
    }
    m_currentTrack = nullptr;
}

// Without a current row, currentRow is -1 and both buttons go off. In a list of three, row 0 can
// only go down, row 1 both ways and row 2 only up.
void TrackListForm::updateMoveButtons()
{
    const int row = m_list->currentRow();
    m_btnUp->setEnabled(row > 0);
    m_btnDown->setEnabled(row >= 0 && row < m_list->count() - 1);
}

void TrackListForm::onMoveUp()
{
    moveCurrentRow(-1);
}

void TrackListForm::onMoveDown()
{
    moveCurrentRow(1);
}

void TrackListForm::moveCurrentRow(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count() || !rowRecord(m_list->item(row)))
        return;
    m_orderChanged = true;
    // The clone takes over the item's data, including the tick state and the record pointer, so
    // the record stays alive when the old item is deleted.
    QListWidgetItem *clone = m_list->item(row)->clone();
    {
        QSignalBlocker blocker(m_list->selectionModel());
        delete m_list->takeItem(row);
        // target is the index after the removal: moving B down in A, B, C takes out row 1, leaving
        // A, C, and inserts at 2, giving A, C, B.
        m_list->insertItem(target, clone);
    }
    m_list->setCurrentItem(clone);
    updateMoveButtons();
}

void TrackListForm::on_StopPreview()
{
    if (m_previewForm)
        m_previewForm->on_stop();
}

void TrackListForm::previewCurrentTrack()
{
    if (!m_previewForm)
        return;
    m_previewForm->setTrackSlot(m_previewSlot);
    m_previewForm->setTrack(m_currentTrack, titleItem());
}

void TrackListForm::playSoon(QListWidgetItem *row)
{
    if (row->checkState() == Qt::Unchecked || !m_previewForm)
        return;
    // The timer is dropped if this form is destroyed first, but the pane may go on its own within
    // the 100 ms, so the lambda holds a guarded pointer.
    QPointer<TrackViewForm> pane = m_previewForm;
    QTimer::singleShot(100, this, [pane]() {
        if (pane)
            pane->on_play();
    });
}

void TrackListForm::rememberInitialRows()
{
    m_initialCheckStates.clear();
    for (int i = 0; i < m_list->count(); ++i)
        m_initialCheckStates << m_list->item(i)->data(Qt::CheckStateRole).toInt();
    m_initialRowCount = m_list->count();
}

// A move counts as a change even if the row was moved back, because m_orderChanged stays set. Tick
// states are compared by position: 2, 0 at the start and 2, 2 now differ at row 1. Edited track
// settings are not looked at here.
bool TrackListForm::rowsChanged() const
{
    if (m_orderChanged || m_list->count() != m_initialRowCount)
        return true;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::CheckStateRole).toInt() != m_initialCheckStates.value(i))
            return true;
    return false;
}

// Each copy is paired through its own record, so a pair still belongs together after rows were
// moved. The pointers hold only until the records are released.
QList<QPair<const TrackInfo *, const TrackInfo *>> TrackListForm::initialRowPairs() const
{
    QList<QPair<const TrackInfo *, const TrackInfo *>> pairs;
    for (int i = 0; i < m_initialRowCount && i < m_list->count(); ++i) {
        RowRecord *record = rowRecord(m_list->item(i));
        if (record && record->item && record->item->trackInfo())
            pairs.append(qMakePair(static_cast<const TrackInfo *>(&record->info),
                                   static_cast<const TrackInfo *>(record->item->trackInfo())));
    }
    return pairs;
}

bool TrackListForm::rebuildTrackList(FfVideoModelItemContainer *container,
                                     const std::function<FfMediaInputItem *()> &createItem,
                                     const char *logCategory)
{
    QList<RowRecord *> records;
    for (int i = 0; i < m_list->count(); ++i) {
        RowRecord *record = rowRecord(m_list->item(i));
        if (!record || !record->item) {
            Log(logCategory, 2, "row %d has no track record; nothing applied", i);
            return false;
        }
        records << record;
    }
    FfVideoModelItem *title = titleItem();
    QList<FfVideoModelItem *> collected;
    for (int i = 0; i < records.size(); ++i) {
        RowRecord *record = records[i];
        const auto state = Qt::CheckState(m_list->item(i)->data(Qt::CheckStateRole).toInt());
        // The edits have to reach the source track before copyFrom, since the fresh item is filled
        // from it.
        record->item->setTrackInfo(&record->info);
        FfMediaInputItem *fresh = createItem();
        if (fresh && fresh->copyFrom(record->item)) {
            fresh->setCheckState(state);
            collected << fresh;
            continue;
        }
        Log(logCategory, 2, "could not copy track %d; the track is kept", i);
        delete fresh;
        // The kept track itself is about to enter the container, so the row gives up ownership;
        // otherwise releaseRecord would delete it while the title still uses it.
        if (record->ownsItem) {
            record->ownsItem = false;
            record->item->setParent(title);
            record->item->setParentItem(container);
        }
        record->item->setCheckState(state);
        collected << record->item;
    }
    // The previous children are not deleted: a preview may still read their track records.
    // They stay children of the title object and go with it.
    QList<FfVideoModelItem *> old;
    // The children are gathered first, because removing them changes the container's count and
    // indexes.
    for (int i = 0; i < container->itemCount(); ++i)
        old << container->item(i);
    for (FfVideoModelItem *child : std::as_const(old)) {
        container->removeItemNotify(child, false);
        // A child that is also in collected was kept for want of a copy and goes back in below.
        if (!collected.contains(child) && title)
            child->setParent(title);
    }
    for (FfVideoModelItem *item : std::as_const(collected))
        container->insertItemNotify(item, -1);
    return true;
}
