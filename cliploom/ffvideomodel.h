#pragma once

#include "cliploom_global.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

struct AVFileMediaInfo;
struct COOutput;
class FfAudioTrackItemContainer;
class FfFileInputFilter;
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

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section,
                        Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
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

private:
    friend class FfVideoModelItem;

    //! True when item is the root or reachable from it through rows.
    bool isItemInTree(const FfVideoModelItem *item) const;
    //! The index under which rows of parent are announced; false when parent's rows are not
    //! shown (it is not in the tree, or no column is shown below the root).
    bool rowParentIndex(const FfVideoModelItem *parent, QModelIndex &index) const;
    int moveInContainer(const QModelIndex &index, int (FfVideoModelItemContainer::*move)(FfVideoModelItem *));

    FfVideoModelItemContainer *m_root = nullptr;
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
};
