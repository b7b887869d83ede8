#pragma once

#include "cliploom_global.h"

#include <QImage>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QVariant>

#include "trackinfo.h"

struct CIInput;
struct COOutput;
struct CI_AudioInfo;
struct CI_Subtitle;
struct FfCropHelper;
struct FfWatermarkHelper;
class FfVideoModel;
class ProfilaryItem;
class QWidget;

//! One row of the title list, or an object a row holds. The virtual operations have neutral
//! answers; the concrete items override what they need.
class CLIPLOOM_EXPORT FfVideoModelItem : public QObject
{
    Q_OBJECT
public:
    enum ProcessState {
        State_Undef = 0,
        State_Prepare = 1,
        State_Process = 2,
        State_Paused = 3,
        State_Finish = 4,
        State_Error = 5,
    };
    Q_ENUM(ProcessState)

    enum ItemType {
        Type_ModelItem = 1,
        Type_MediaInput = 2,
        Type_MediaItem = 3,
        Type_DVDChapter = 4,
        Type_DVDTitle = 5,
        Type_VideoItem = 6,
        Type_MediaOutput = 7,
        Type_ModelItemContainer = 8,
        Type_DVDChapterItemContainer = 9,
        Type_DVDItem = 10,
        Type_MediaOutputItemContainer = 11,
        Type_MergedItem = 12,
        Type_BDItem = 13,
        Type_BDMediaItem = 14,
        Type_AudioTrackItemContainer = 15,
        Type_AudioTrackItem = 16,
        Type_SubtitleItemContainer = 17,
        Type_SubtitleTrackItem = 18,
    };
    Q_ENUM(ItemType)

    //! Preview state, set by the preview player.
    enum PlayState {
        PlayState_Stopped = 0,
        PlayState_Playing = 1,
        PlayState_Paused = 2,
    };
    Q_ENUM(PlayState)

    // Column keys: at once the column identifiers and the untranslated column titles.
    static const char *const ffvideo_column_name;
    static const char *const ffvideo_column_resolution;
    static const char *const ffvideo_column_duration;
    static const char *const ffvideo_column_trimmed_length;
    static const char *const ffvideo_column_profile;
    static const char *const ffvideo_column_status;
    static const char *const ffvideo_column_output;
    static const char *const ffvideo_column_estimated_size;
    static const char *const ffvideo_column_filepath;
    static const char *const ffvideo_columnname_context;
    static const char *const ffvideo_columntooltip_context;
    //! Null-terminated lists of the texts translated in the two contexts.
    static const char *const ffvideo_columnname_translate[];
    static const char *const ffvideo_columntooltip_translate[];

    FfVideoModelItem(FfVideoModel *model, QObject *parent);
    ~FfVideoModelItem() override;

    FfVideoModel *model() const { return m_model; }
    void setModel(FfVideoModel *model) { m_model = model; }
    FfVideoModelItem *parentItem() const { return m_parentItem; }
    void setParentItem(FfVideoModelItem *parent) { m_parentItem = parent; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    virtual int itemCount() const;
    virtual FfVideoModelItem *item(int row) const;
    virtual int itemIndex(const FfVideoModelItem *item) const;
    virtual void setItemIndex(FfVideoModelItem *item, int row);
    virtual void onItemCheckStateChanged(FfVideoModelItem *child, Qt::CheckState state);
    virtual void appendItem(const QList<FfVideoModelItem *> &items);
    virtual void appendItem(FfVideoModelItem *item);
    //! False (nothing inserted, the items stay the caller's) for a row outside 0 .. count.
    virtual bool insertItem(int row, const QList<FfVideoModelItem *> &items);
    virtual bool insertItem(int row, FfVideoModelItem *item);
    //! Removes the item when it is a child; deletes it only then. False when it was not found.
    virtual bool removeItem(FfVideoModelItem *item, bool deleteItem);
    virtual bool removeItem(int row);
    virtual void removeAll(bool deleteItems);

    virtual int itemType() const;
    virtual int index() const;
    virtual void setIndex(int row);
    virtual Qt::CheckState checkState() const;
    virtual void setCheckState(Qt::CheckState state);
    virtual QString name() const;
    virtual void setName(const QString &name);
    virtual bool isDecorationThumbnailValid() const;
    virtual QImage decorationThumbnail() const;
    virtual void setDecorationThumbnail(const QImage &image);
    virtual void setDecorationThumbnailByFile(const QString &path);
    virtual QImage thumbnail() const;
    virtual void setThumbnail(const QImage &image);
    virtual void setThumbnailByFile(const QString &path);
    virtual QModelIndex profileIndex() const;
    virtual bool
    checkProfileUsablity(ProfilaryItem *profile, bool adjust, bool showMessage, QString &reason);
    virtual bool
    setProfileIndex(const QModelIndex &index, bool skipCheck, bool quiet, QString &reason);
    virtual CIInput *input();
    virtual FfWatermarkHelper *ffWatermarkHelper();
    virtual FfCropHelper *ffCropHelper();
    //! Copies up to max input records into out; returns how many the item has.
    virtual int inputList(CIInput *out, int max);
    virtual int outputCount(bool checkedOnly) const;
    virtual COOutput *output(int n, bool checkedOnly);
    virtual bool initTrackInfo(int kind, COOutput *first, COOutput *second, const QString &path);
    virtual TrackInfo *trackInfo();
    virtual bool setTrackInfo(TrackInfo *info);
    virtual bool onPrevOutputItemChanged(
        FfVideoModelItem *output, ProfilaryItem *profile, bool adjust, bool quiet, QString &reason);
    virtual void saveSnapshotPicture(const QImage &image, bool setAsThumbnail);
    virtual ProcessState processState() const;
    virtual void setProcessState(ProcessState state);
    virtual int processPercentage() const;
    virtual void setProcessPercentage(int percent);
    virtual PlayState playState() const;
    virtual void setPlayState(PlayState state);
    virtual bool setAudioTrack(int streamId);
    virtual bool setSubtitleTrack(int streamId);
    virtual QVariant data(const QString &key, int role) const = 0;
    virtual bool setData(const QString &key, const QVariant &value, int role) = 0;
    virtual Qt::ItemFlags flags(const QString &key) const = 0;
    virtual void getAudioInputsEx(QMap<int, CI_AudioInfo> **out);
    virtual void getSubtitleEx(QMap<int, CI_Subtitle> **out);
    virtual bool checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name);
    virtual bool isConvertExecutable(QString &reason);
    virtual bool prepareConvert(const QString &folder, QWidget *parent);
    virtual double calcConvertTime(bool flag);
    virtual quint64 calcEstimateSize();
    virtual int type() const;

signals:
    //! A new thumbnail; the image lives only during the emission, so receivers copy it.
    void UpdateThumbnails(QImage *image);

protected:
    // Bracket a change of parent's child list; the model hears of it only when parent is shown
    // in it. Each end takes what its begin returned.
    bool modelBeginInsertRows(FfVideoModelItem *parent, int first, int last);
    void modelEndInsertRows(bool begun);
    bool modelBeginRemoveRows(FfVideoModelItem *parent, int first, int last);
    void modelEndRemoveRows(bool begun);

    //! Stores the state, notifies the name cell and tells the parent item.
    void applyCheckState(Qt::CheckState state);
    void notifyDataChanged(const char *key);
    //! A title's or merged title's check state: checked and unchecked go to its outputs first.
    void setCheckStateWithOutputs(Qt::CheckState state, FfVideoModelItem *outputs);
    //! The name cell of an item named by its name field: the name (also as tool tip), the
    //! thumbnail, left alignment and the check state.
    QVariant nameCellData(int role) const;
    //! The name cell's check box: sets the check state for key "File Name" with the check-state
    //! role and returns true; false for anything else.
    bool setCheckStateData(const QString &key, const QVariant &value, int role);
    //! A check box that may also show the partial state, in the name column only.
    static Qt::ItemFlags checkableNameFlags(const QString &key);
    //! The picture scaled to the size of a row's small thumbnail.
    static QImage scaledToDecoration(const QImage &image);

    TrackInfo m_trackInfo;

private:
    FfVideoModel *m_model = nullptr;
    FfVideoModelItem *m_parentItem = nullptr;
    Qt::CheckState m_checkState = Qt::Checked;
    QString m_name;
    QImage m_thumbnail;
    QImage m_decorationThumbnail;
    PlayState m_playState = PlayState_Stopped;
    bool m_hidden = false;
};
