/*
 * Declares the title item that joins one input with one or more outputs behind the common model
 * item interface. The list reaches the track containers as child rows through item() and
 * itemIndex(), while the input and the outputs are reached through accessors. The four members are
 * set in the constructor and stay the same objects until the destructor deletes them, so the
 * methods use them without null tests.
 */
#pragma once

#include "ffvideomodelitem.h"

// Forward declarations are enough, since the class just stores and returns pointers; code that
// calls into these types has to include their headers itself.
class FfAudioTrackItemContainer;
class FfMediaInputItem;
class FfMediaOutputItem;
class FfMediaOutputItemContainer;
class FfSubtitleItemContainer;

//! One source with its results: it owns an input item, an outputs container and its two rows,
//! the audio track and subtitle containers. Most operations go to the input or the first output.
class CLIPLOOM_EXPORT FfMediaItem : public FfVideoModelItem
{
    Q_OBJECT
public:
    FfMediaItem(FfVideoModel *model, QObject *parent);
    ~FfMediaItem() override;

    // The accessors lend their pointers: the title keeps ownership, so callers must not delete
    // them or use them once the title is gone.
    FfMediaInputItem *inputItem() const { return m_input; }
    FfMediaOutputItemContainer *outputs() const { return m_outputs; }
    FfAudioTrackItemContainer *audioTrackItemContainer() const { return m_audioTracks; }
    FfSubtitleItemContainer *subtitleItemContainer() const { return m_subtitles; }
    //! A further output. The outputs are not rows of the list, so the model is not told.
    bool addOutput();

    int itemCount() const override;
    FfVideoModelItem *item(int row) const override;
    int itemIndex(const FfVideoModelItem *item) const override;
    void onItemCheckStateChanged(FfVideoModelItem *child, Qt::CheckState state) override;
    int itemType() const override;
    void setCheckState(Qt::CheckState state) override;
    QImage decorationThumbnail() const override;
    QImage thumbnail() const override;
    //! The pictures are the input item's: both setters go to it.
    void setDecorationThumbnailByFile(const QString &path) override;
    void setThumbnailByFile(const QString &path) override;
    // Gives a valid index just while there is one output and that output has a profile.
    QModelIndex profileIndex() const override;
    bool checkProfileUsablity(ProfilaryItem *profile,
                              bool adjust,
                              bool showMessage,
                              QString &reason) override;
    bool
    setProfileIndex(const QModelIndex &index, bool skipCheck, bool quiet, QString &reason) override;
    CIInput *input() override;
    FfWatermarkHelper *ffWatermarkHelper() override;
    FfCropHelper *ffCropHelper() override;
    int inputList(CIInput *out, int max) override;
    int outputCount(bool checkedOnly) const override;
    // The record belongs to the output item, so it must not be freed; null when there is no n-th
    // output.
    COOutput *output(int n, bool checkedOnly) override;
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
    bool checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name) override;
    bool isConvertExecutable(QString &reason) override;
    bool prepareConvert(const QString &folder, QWidget *parent) override;
    double calcConvertTime(bool flag) override;

    virtual void setInputDecorationThumbnailByFile(const QString &file);
    virtual void setInputThumbnailByFile(const QString &file);

protected:
    // Row 0 of the outputs, filled in the constructor; the container's removeItemNotify refuses to
    // take the last one.
    FfMediaOutputItem *firstOutput() const;

private:
    FfMediaInputItem *m_input = nullptr;
    // Not a child row, so a new output here does not change itemCount().
    FfMediaOutputItemContainer *m_outputs = nullptr;
    FfAudioTrackItemContainer *m_audioTracks = nullptr;
    FfSubtitleItemContainer *m_subtitles = nullptr;
};
