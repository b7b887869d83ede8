#pragma once

#include "discwright_global.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <trackinfo.h>

#include <functional>

class FfMediaInputItem;
class FfVideoModelItem;
class FfVideoModelItemContainer;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class TrackViewForm;

//! Common part of the Audio Track and Subtitle tabs of the track dialog: the list of one title's
//! tracks with its add, remove and move buttons. Every row holds a temporary copy of one track's
//! record, which the tab's controls edit; the title's own list changes only when the tab rebuilds
//! it from the rows (rebuildTrackList).
class DISCWRIGHT_EXPORT TrackListForm : public QFrame
{
    Q_OBJECT

public:
    //! previewSlot is the preview pane's track slot the tab fills; maxRows the most tracks a title
    //! may have of this kind.
    TrackListForm(int previewSlot, int maxRows, QWidget *parent);
    //! Frees the row copies, and the tracks added in the dialog that were not applied.
    ~TrackListForm() override;

    void setPreviewForm(TrackViewForm *form);
    //! The copy the controls edit, null without a current track.
    TrackInfo *currentTrack() const { return m_currentTrack; }
    //! The copy of list row row, null for the placeholder row.
    TrackInfo *rowTrack(int row) const;

public slots:
    void onMoveUp();
    void onMoveDown();
    void on_StopPreview();

protected:
    struct RowRecord
    {
        FfVideoModelItem *item = nullptr;
        TrackInfo info;
        //! The track was added in the dialog: the row owns it until it is applied.
        bool ownsItem = false;
    };

    //! Builds the track list and its four buttons into a new frame of the tab; the object names
    //! are the ones the skin's style sheet uses.
    QFrame *buildTrackList(const char *frameName,
                           const char *containerName,
                           const char *listName,
                           const char *controlName);
    //! The row's caption: the language and the file the track comes from.
    virtual QString rowCaption(const TrackInfo &info) const = 0;
    virtual FfVideoModelItem *titleItem() const = 0;

    RowRecord *rowRecord(QListWidgetItem *item) const;
    //! Appends a row holding a copy of track's record, ticked as the track is.
    QListWidgetItem *appendTrackRow(FfVideoModelItem *track, bool owned);
    //! The row shown while the title has no track of this kind.
    void appendPlaceholderRow(const QString &text);
    //! Rows that hold a track (the placeholder row holds none).
    int trackRowCount() const;
    //! The items a model hands over that fit into the free rows; the others, and items without a
    //! track record, are freed here (they are ours).
    QList<FfVideoModelItem *> acceptAddedItems(const QList<FfVideoModelItem *> &items);
    //! Asks for files to add, starting where the last choice was, and remembers the first one
    //! chosen under lastChoiceKey; empty when the user cancels.
    QStringList
    chooseFiles(const QString &caption, const char *lastChoiceKey, const QString &filter);
    //! Makes row the current, selected and focused row without the selection slot running.
    void makeCurrentRow(QListWidgetItem *row);
    //! The buttons after tracks were appended (the last row is current).
    void updateButtonsAfterAdding();
    //! Asks whether to remove the current row, which holds a track of the kind the user may
    //! remove; true only for Yes.
    bool confirmRemoval(int removableKind);
    //! Removes row and frees its copy; the row current afterwards, null when the list is empty.
    QListWidgetItem *removeRow(QListWidgetItem *row);
    void releaseRecord(RowRecord *record);
    void releaseRows();
    void updateMoveButtons();
    //! Hands the current track to the preview pane.
    void previewCurrentTrack();
    //! Plays the preview shortly after a double click on a ticked row.
    void playSoon(QListWidgetItem *row);
    //! Remembers the rows and their tick states, the state rowsChanged() compares with.
    void rememberInitialRows();
    //! Whether rows were added, removed, moved, ticked or unticked since rememberInitialRows().
    bool rowsChanged() const;
    //! Up to the first count rows of the initial list, the copies and the records they came from.
    QList<QPair<const TrackInfo *, const TrackInfo *>> initialRowPairs() const;
    //! Replaces the children of container by copies of the rows' tracks made by createItem, in
    //! the list's order and with the rows' tick states. Every row is checked before anything is
    //! written: false, and nothing changed, when a row has no track. A track that cannot be
    //! copied is kept itself.
    bool rebuildTrackList(FfVideoModelItemContainer *container,
                          const std::function<FfMediaInputItem *()> &createItem,
                          const char *logCategory);

    QListWidget *m_list = nullptr;
    QToolButton *m_btnAdd = nullptr;
    QToolButton *m_btnDelete = nullptr;
    QToolButton *m_btnUp = nullptr;
    QToolButton *m_btnDown = nullptr;
    TrackInfo *m_currentTrack = nullptr;
    QPointer<TrackViewForm> m_previewForm;
    const int m_maxRows;

private:
    void moveCurrentRow(int step);

    const int m_previewSlot;
    bool m_orderChanged = false;
    QList<int> m_initialCheckStates;
    int m_initialRowCount = 0;
};
