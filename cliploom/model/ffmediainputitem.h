#pragma once

#include "ffvideomodelitem.h"
#include "ffwatermarkhelper.h"

#include "ciinput.h"

//! Per-stream details of the media library, carried along with an input item.
struct CI_AudioInfo
{
};
struct CI_Subtitle
{
};

//! The source side of a title or track: the media file with its input settings record, crop
//! and watermark settings. Never a row of the model on its own.
class CLIPLOOM_EXPORT FfMediaInputItem : public FfVideoModelItem
{
    Q_OBJECT
public:
    FfMediaInputItem(FfVideoModel *model, QObject *parent);
    ~FfMediaInputItem() override;

    int itemType() const override;
    QString name() const override;
    bool checkProfileUsablity(ProfilaryItem *profile,
                              bool adjust,
                              bool showMessage,
                              QString &reason) override;
    CIInput *input() override;
    FfWatermarkHelper *ffWatermarkHelper() override;
    FfCropHelper *ffCropHelper() override;
    int inputList(CIInput *out, int max) override;
    bool onPrevOutputItemChanged(FfVideoModelItem *output,
                                 ProfilaryItem *profile,
                                 bool adjust,
                                 bool quiet,
                                 QString &reason) override;
    void saveSnapshotPicture(const QImage &image, bool setAsThumbnail) override;
    bool setAudioTrack(int streamId) override;
    bool setSubtitleTrack(int streamId) override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;
    void getAudioInputsEx(QMap<int, CI_AudioInfo> **out) override;
    void getSubtitleEx(QMap<int, CI_Subtitle> **out) override;

    //! Takes the source, settings and pictures of another input item; false when other has no
    //! input record or settings.
    virtual bool copyFrom(FfVideoModelItem *other);
    //! Frames per second x 1000; 0 when the source gives no rate.
    virtual int frameRate();

    //! Probes path itself; false with the reason when the file cannot be a source.
    bool load(const QString &path, QString &reason, bool needAudio);
    //! Takes a probe result made elsewhere; false only when the path does not fit the record.
    bool setFileInfo(const QString &path,
                     const AVFileMediaInfo *info,
                     const QImage &thumbnail,
                     bool thumbnailValid);
    //! Whether the source can be converted into output's record, with the reason when not.
    bool isConvertExecutable(FfVideoModelItem *output, QString &reason);
    using FfVideoModelItem::isConvertExecutable;

    QString sourcePath() const { return m_sourcePath; }

    //! "hh:mm:ss" of whole seconds (hours may take more digits).
    static QString timeText(double seconds);
    //! A byte count as megabytes, e.g. "117.73MB".
    static QString sizeText(quint64 bytes);
    //! The record's path without its "ufile:" prefix.
    static QString localPath(const CIInput &record);

protected:
    //! The audio entry with the record's chosen id, or the first entry; null without audio.
    const AVAudioStreamInfo *chosenAudioStream() const;

private:
    struct ProfileFacts;
    bool checkRules(const ProfileFacts &profile, bool adjust, QString &reason);
    //! Fills the record's path and load values from its mediaInfo; false when path is too long.
    bool fillRecord(const QString &path, bool chooseSubtitle);
    void takeThumbnails(const QImage &probed, bool useProbed);

    QString m_sourcePath;
    CIInput m_input;
    QMap<int, CI_AudioInfo> m_audioInfo;
    QMap<int, CI_Subtitle> m_subtitleInfo;
    FfCropHelper m_crop;
    FfWatermarkHelper m_watermark;
};
