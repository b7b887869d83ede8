#pragma once

#include "cliploom_global.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

struct AVFileMediaInfo;
struct CIInput;
struct COOutput;
class FfAudioTrackItemContainer;
class FfAddFileProcessingDlg;
class FfFileInputFilter;
class FfLoadFilesThread;
class FfMergedItem;
class QWidget;
class FfVideoModelItem;
class FfVideoItem;
class FfVideoModelItemContainer;
class FfVideoView;
class ProfilaryModel;

//! The title list: a tree under a hidden root. Titles are the rows of the root; each title has
//! two rows, its audio track list and its subtitle list, whose children are the tracks. Cells
//! are served by column key.
class CLIPLOOM_EXPORT FfVideoModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    //! Limits of the list: titles (hidden ones counted), audio tracks and subtitles of a title.
    static constexpr int kMaxTitles = 99;
    static constexpr int kMaxAudioTracks = 8;
    static constexpr int kMaxSubtitles = 32;

    explicit FfVideoModel(QObject *parent = nullptr);
    ~FfVideoModel() override;

    QModelIndex
    index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    //! Shows the columns of a null-terminated list of column keys, in that order.
    void setShownColumns(const char *const *keys);
    const char *columnKey(int column) const;
    int keyColumn(const char *key) const;

    FfVideoModelItem *itemByModelIndex(const QModelIndex &index) const;
    //! Invalid for null, for the root and for an item that is not shown in the tree.
    QModelIndex itemIndex(const FfVideoModelItem *item, int column = 0) const;
    FfVideoModelItemContainer *virtualRoot() const { return m_root; }
    bool isItemValid(const FfVideoModelItem *item) const;
    bool isIndexValid(const QModelIndex &index) const;
    bool isItemVirtualRootItem(const QModelIndex &index) const;
    bool isItemFirstLevelItem(const QModelIndex &index) const;
    bool isItemSecondLevelItem(const QModelIndex &index) const;
    bool isItemFirstChild(const QModelIndex &index) const;
    bool isItemLastChild(const QModelIndex &index) const;
    bool isAncestorItem(const FfVideoModelItem *a, const FfVideoModelItem *b) const;
    bool isDescendantItem(const FfVideoModelItem *a, const FfVideoModelItem *b) const;
    qint64 getItemOrder(const FfVideoModelItem *item) const;
    int compareOrder(const FfVideoModelItem *a, const FfVideoModelItem *b) const;

    void checkAll();
    void uncheckAll();
    void checkIndex(const QModelIndex &index);
    void uncheckIndex(const QModelIndex &index);
    bool isAllFirstLevelItemStatus(Qt::CheckState state) const;
    bool isVirtualRootChecked() const;
    bool isVirtualRootUnchecked() const;

    int moveTop(const QModelIndex &index);
    int moveUp(const QModelIndex &index);
    int moveDown(const QModelIndex &index);
    int moveBottom(const QModelIndex &index);
    bool isMoveCanPerformed(const QModelIndex &index) const;

    //! The titles of the next file run become hidden rows at the top (the opening film).
    void startAppendHiddenItem();
    int getHiddenItemsCount() const { return m_hiddenCount; }
    bool hasItemToShow() const;
    void removeHiddenItems();
    //! Removes and deletes every title below the hidden rows.
    bool removeAll();

    //! A title built from a probe result with one track per audio stream and one subtitle per
    //! subtitle stream of the file; not yet in the tree. Null when the record cannot be taken.
    FfVideoItem *createTitleItem(const QString &path,
                                 const AVFileMediaInfo *info,
                                 const QImage &thumbnail,
                                 bool thumbnailValid);
    //! The most children parent may hold: 99 titles under the root, 8 audio tracks, 32
    //! subtitles; -1 for no limit.
    int itemLimit(const FfVideoModelItem *parent) const;
    //! Inserts items at row (-1: the end) as far as parent's limit allows, with notification;
    //! the items beyond it are deleted. Hidden titles must go in at row 0, where they are
    //! counted as hidden rows. Returns how many were inserted.
    int insertItemsWithinLimit(FfVideoModelItemContainer *parent,
                               QList<FfVideoModelItem *> items,
                               int row);

    //! Adds video files and folders (a null target: titles; an audio track list: tracks of its
    //! title) in a run that starts from the event loop; false, with nothing done, while another
    //! run is in hand.
    bool appendFiles(const QStringList &files,
                     bool requireAudio,
                     const QModelIndex &index,
                     QWidget *parent,
                     FfVideoModelItem *target,
                     bool insert);
    bool appendFile(const QString &path,
                    bool requireAudio,
                    const QModelIndex &index,
                    QWidget *parent,
                    FfVideoModelItem *target,
                    bool insert);
    bool loadFolder(const QString &path,
                    bool requireAudio,
                    const QModelIndex &index,
                    QWidget *parent,
                    FfVideoModelItem *target);
    //! Adds subtitle files to a title's subtitle list at once; false while a file run is in hand.
    bool appendSubtitleFiles(const QStringList &files,
                             bool requireAudio,
                             const QModelIndex &index,
                             QWidget *parent,
                             FfVideoModelItem *target,
                             bool insert);
    bool appendSubtitleFile(const QString &path,
                            bool requireAudio,
                            const QModelIndex &index,
                            QWidget *parent,
                            FfVideoModelItem *target,
                            bool insert);
    //! Whether an add run is in hand (from its request to its end).
    bool isAddRunActive() const { return m_runActive; }
    //! Synchronous loading without a thread: one file becomes a title at the end of the list.
    bool loadSingleVideoFile(FfAddFileProcessingDlg *dialog,
                             const QString &path,
                             QString &reason,
                             bool requireAudio);
    bool loadSubDirFiles(FfAddFileProcessingDlg *dialog,
                         const QString &folder,
                         bool requireAudio,
                         int &succeeded,
                         int &failed,
                         QStringList &failedFiles,
                         QStringList &reasons);

    //! The indexes a removal really touches: titles unless hidden, other rows unless one of
    //! their ancestors is listed too.
    QModelIndexList filterRemoveIndexList(const QModelIndexList &indexes) const;
    //! False for an empty selection and for a source's own tracks and the track lists.
    bool isRemoveCanPerformed(const QModelIndexList &indexes) const;
    //! Removes and deletes the items; next receives the item to focus afterwards (or null).
    bool removeIndexes(const QModelIndexList &indexes, FfVideoModelItem *&next);
    bool removeIndex(const QModelIndex &index, FfVideoModelItem *&next);

    bool isMergeCanPerformed(const QModelIndexList &indexes) const;
    QString buildUsableMergeItemName() const;
    //! Joins the selected titles (and merged titles) into a new merged title at the end.
    bool appendMergedItem(const QModelIndexList &indexes);

    //! Whether any item of the tree is checked or partially checked.
    bool canPerformConvert() const;
    //! Whether every checked item with outputs can be converted; otherwise lists the others in
    //! the cannot-convert dialog.
    bool isAllItemsConvertable(QWidget *parent);
    //! Prepares every checked item with outputs for a conversion into folder; false as soon as
    //! one refuses (the list is then to be discarded).
    bool createConvertItemList(
        QModelIndexList &list, double &time, QWidget *parent, const QString &folder, bool flag);
    bool addItemOutput(const QModelIndex &index);
    //! Gives every item the profile; the refusals are listed in one dialog.
    void applyProfile2All(const QModelIndex &profileIndex, QWidget *parent);
    //! Copies the picture and sound effects of the index's title to every item.
    void applyEffect2All(const QModelIndex &index);

    //! Estimated bytes on the disc: every title with its checked tracks.
    quint64 totalEstimateSize() const;

    void setFfVideoView(FfVideoView *view);
    FfVideoView *view() const;
    void setFileInputFilter(FfFileInputFilter *videoFilter, FfFileInputFilter *trackFilter);
    FfFileInputFilter *fileInputFilter() const { return m_videoFileFilter; }
    FfFileInputFilter *trackFileInputFilter() const { return m_trackFileFilter; }
    void setVideoProfile(COOutput *profile) { m_videoProfile = profile; }
    COOutput *videoOutputProfile() const { return m_videoProfile; }
    void setAudioDefaultProfile(COOutput *profile) { m_audioDefaultProfile = profile; }
    COOutput *audioDefualtProfile() const { return m_audioDefaultProfile; }
    void setProfileModel(ProfilaryModel *profileModel);
    ProfilaryModel *profileModel() const { return m_profileModel; }
    void setCurrentRows(const int &rows) { m_currentRows = rows; }
    int audioTrackItemRows() const { return m_trackRows; }
    bool loadResult() const { return m_loadResult; }
    QImage imgThumbVideoImage() const;
    QImage imgThumbVideoImageSmall() const;
    //! While UpdateThumbnails is being emitted: the item whose thumbnail changed; else null.
    FfVideoModelItem *thumbnailChangedItem() const;

    //! base when base + suffix is free among the other outputs, else "base-n" with the smallest
    //! free n; without the suffix.
    QString buildUsableOutputBaseName(FfVideoModelItem *item,
                                      const QString &base,
                                      const QString &suffix) const;
    bool useGlobalOutputConflictMethod(bool &overwrite) const;
    //! Appends, depth first, every descendant of item that has outputs; false for null.
    bool getSubItemWithOutput(FfVideoModelItem *item, QList<FfVideoModelItem *> &out) const;
    void setGlobalOutputConflictMethod(bool use, bool overwrite);

signals:
    void filesAppended();
    void editDataChanged(const QModelIndex &index);
    void Update(QImage *image);
    void ActAddAudioTrackItem(QList<FfVideoModelItem *> items);
    void AudioTrackItemNumber(int number);
    void ActAddSubtitleTrackItem(QList<FfVideoModelItem *> items);
    void UpdateThumbnails(QImage *image);

public slots:
    void itemDataChanged(FfVideoModelItem *item, const char *key);
    void itemDataChanged(FfVideoModelItem *item, int column);
    void itemChanged(FfVideoModelItem *item);
    void itemProfileDelete(const QModelIndex &profileIndex);
    bool notifyModelIndexChanged(const QModelIndex &index);
    bool notifyIndexEditDataChanged(const QModelIndex &index);
    void onUpdateThumbnails(QImage *image);
    void appendFilesImpl();
    void onLoadSingleFileStarted(const QString &path);
    void onGotSingleFileInfo(const QString &path,
                             bool loaded,
                             const QString &reason,
                             AVFileMediaInfo *info,
                             QImage *thumbnail,
                             bool thumbnailValid,
                             FfVideoModelItem *target = nullptr);
    void onLoadFileThreadFinished();
    void onUserCancelAddFileProcess();

protected:
    //! Counts the files below folder for the progress bar; false when it does not exist or the
    //! user cancelled.
    bool scanSubDirFolder(FfAddFileProcessingDlg *dialog,
                          const QString &folder,
                          bool requireAudio,
                          int &count);
    void loadSubtitleFinish(FfVideoModelItem *container);

    void appendAncestorItem(QList<FfVideoModelItem *> &list, FfVideoModelItem *item) const;
    void combineRemoveItemIfWhole(QList<FfVideoModelItem *> &list) const;
    void combineRemoveMergeItemIfWhole(QList<FfVideoModelItem *> &list) const;
    void removeChildren(QList<FfVideoModelItem *> &list, const FfVideoModelItem *parent) const;
    bool isAllSubItemInList(const QList<FfVideoModelItem *> &list,
                            const FfVideoModelItem *parent) const;
    FfVideoModelItem *getLastItemInRemoveLst(const QList<FfVideoModelItem *> &list) const;
    void getNextFocusItem(const QList<FfVideoModelItem *> &list,
                          FfVideoModelItem *entry,
                          FfVideoModelItem *&next) const;
    bool retrieveNextFocusItem(const QList<FfVideoModelItem *> &list,
                               FfVideoModelItem *item,
                               FfVideoModelItem *&next) const;
    bool filterVirtualNode(const QModelIndexList &indexes, QList<FfVideoModelItem *> &items) const;
    bool filterMergeInputItemIfParentIn(QList<FfVideoModelItem *> &items) const;
    bool isSubItemsNeedConvert(const QModelIndex &index) const;
    bool
    checkSubItemConvertable(const QModelIndex &index, QStringList &names, QStringList &reasons);
    bool createConvertSubItemList(const QModelIndex &index,
                                  QModelIndexList &list,
                                  double &time,
                                  QWidget *parent,
                                  const QString &folder,
                                  bool flag);
    void applyProfile2Child(FfVideoModelItem *item,
                            const QModelIndex &profileIndex,
                            QStringList &names,
                            QStringList &reasons);
    void applyEffect2Child(FfVideoModelItem *item, const CIInput *source);

private:
    friend class FfVideoModelItem;

    //! True when item is the root or reachable from it through rows.
    bool isItemInTree(const FfVideoModelItem *item) const;
    //! The index under which rows of parent are announced; false when parent's rows are not
    //! shown (it is not in the tree, or no column is shown below the root).
    bool rowParentIndex(const FfVideoModelItem *parent, QModelIndex &index) const;
    int moveInContainer(const QModelIndex &index,
                        int (FfVideoModelItemContainer::*move)(FfVideoModelItem *));

    struct AddRequest
    {
        QStringList files;
        bool requireAudio = false;
        QModelIndex index;
        QPointer<QWidget> parent;
        QPointer<FfVideoModelItem> target;
    };
    bool scanFolder(FfAddFileProcessingDlg *dialog,
                    const QString &folder,
                    int &count,
                    QSet<QString> &visited);
    void recordFailure(const QString &file, const QString &reason);
    //! Forgets the counts and failures of the last run.
    void resetRunCounts();
    struct LimitCut
    {
        QList<FfVideoModelItem *> kept;
        int allowed = 0;
        bool overLimit = false;
    };
    //! Takes the new items that fit beside existing rows under limit and frees the rest.
    LimitCut cutNewItemsToLimit(int existing, int limit);
    //! The result dialog; existing + pending over the limit without failures reports the drop.
    void showLoadResult(int allowed);
    //! Ends a run: frees what was not taken, forgets the run's state.
    void clearRun();
    bool isAudioTrackTarget() const;
    bool isCheckedBelow(const FfVideoModelItem *item) const;
    //! Hidden titles are the leading rows of the root; counts them again after a removal.
    void recountHiddenRows();

    FfVideoModelItemContainer *m_root = nullptr;
    AddRequest m_request;
    bool m_insertFiles = true;
    bool m_insertSubtitles = true;
    bool m_runActive = false;
    int m_succeeded = 0;
    int m_failed = 0;
    QStringList m_failedFiles;
    QStringList m_failureReasons;
    FfAddFileProcessingDlg *m_processingDlg = nullptr;
    FfLoadFilesThread *m_loadThread = nullptr;
    QList<FfVideoModelItem *> m_newItems;
    QImage m_lastThumbnail;
    QMap<int, const char *> m_shownColumns;
    ProfilaryModel *m_profileModel = nullptr;
    FfFileInputFilter *m_videoFileFilter = nullptr;
    FfFileInputFilter *m_trackFileFilter = nullptr;
    QPointer<FfVideoView> m_view;
    bool m_useGlobalOutputConflict = false;
    bool m_globalOverwrite = false;
    COOutput *m_videoProfile = nullptr;
    COOutput *m_audioDefaultProfile = nullptr;
    int m_hiddenCount = 0;
    bool m_appendHidden = false;
    int m_trackRows = 0;
    int m_currentRows = 0;
    bool m_loadResult = false;
    QPointer<FfVideoModelItem> m_thumbnailItem;
};
