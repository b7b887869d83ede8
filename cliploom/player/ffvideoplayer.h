#pragma once

#include "cliploom_global.h"

#include "ciinput.h"
#include "qffpreviewwrapper.h"

#include <QFrame>
#include <QModelIndex>
#include <QPointer>
#include <QSize>

#include <memory>

class FfVideoControlBar;
class FfVideoModelItem;
class OvPlaySeekingBar;
class OvVideoFullScreenViewer;
class OvVideoViewer;
class QComboBox;

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;

//! A preview player of one title with its edits applied: play, pause, step, stop, seek, sound,
//! snapshots (optionally as the title's thumbnail) and a full-screen view with a control bar of
//! its own.
class CLIPLOOM_EXPORT FfVideoPlayer : public QFrame
{
    Q_OBJECT

public:
    enum PlayerState { Stopped = 0, Playing = 1, Paused = 2 };

    explicit FfVideoPlayer(QWidget *parent = nullptr);
    ~FfVideoPlayer() override;

    //! Makes the title behind index current, stopping what played; false when the index has a
    //! model but no item (the previous preview is stopped all the same).
    bool SetCurrentItem(const QModelIndex &index);
    PlayerState playerState() const;
    //! The volume (0 to 100) into volume; whether sound is on.
    bool previewVolume(int &volume) const;
    void setPreviewVolume(bool soundOn, int volume);
    //! The position bars' range from the current title's trim; false without an input record.
    bool updatePlayRangeState();
    bool eventFilter(QObject *watched, QEvent *event) override;

    FfVideoControlBar *controlBar() const { return m_bar; }
    OvVideoFullScreenViewer *fullScreenViewer() const { return m_fullScreen; }
    QFFPreviewWrapper *preview() const { return m_preview; }

signals:
    void viewPrevVideo();
    void viewNextVideo();
    void previewStarted();
    void previewPaused();
    void previewStopped(bool atEnd);

public slots:
    void on_play();
    void on_pause();
    void on_stepFrame();
    void on_stop();
    void on_speakerOn();
    void on_speakerOff();
    void on_effectChanged();
    void on_openSnapshotFolder();
    void on_snap();
    void on_thumbnail();
    void on_playPosPreChanged(int);
    void on_playPosChanged(int seconds);
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool atEnd);
    void onProgressChanged(int seconds);
    void onGotOutputPicture(double);
    void onGotOutputOriginal(double);
    void onGotOutputRender(double);

protected slots:
    void hideFullScreenViewer();
    void on_showSourceClicked(bool on);
    void on_showRenderClicked(bool on);
    void on_showAudioClicked(bool);
    void on_aspectRatioChanged(int index);

protected:
    void retranslateUi();
    void UpdatePlayPos(int position, int total);
    void createFullScreenViewer();
    void destroyFullScreenViewer();
    void showSourceVideoFullScreen();
    void showRenderVideoFullScreen();
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void applyTexts();
    //! The current title while it is still one of its model's.
    FfVideoModelItem *liveTitle() const;
    void releasePreview();
    //! The controls of a player that plays nothing.
    void showStopped();
    void showStillPictures(const QString &path);
    void setSoundControls(bool soundOn);
    int previewVolumeOf(int recordVolume) const;

    QFrame *frmVideoPlayerHeader = nullptr;
    QPushButton *btnViewPrev = nullptr;
    QPushButton *btnViewNext = nullptr;
    QPushButton *btnShowSource = nullptr;
    QPushButton *btnShowRender = nullptr;
    QPushButton *btnShowAudio = nullptr;
    QComboBox *cmbAspectRatio = nullptr;
    QLabel *labelPreview = nullptr;
    OvVideoViewer *wdgRender = nullptr;
    OvVideoViewer *wdgSource = nullptr;
    QLabel *labelCurrentTime = nullptr;
    OvPlaySeekingBar *sliderPlayPos = nullptr;
    QLabel *labelTotalTime = nullptr;
    QToolButton *btnPlay = nullptr;
    QToolButton *btnPause = nullptr;
    QToolButton *btnStepFrame = nullptr;
    QToolButton *btnStop = nullptr;
    QToolButton *btnSnap = nullptr;
    QToolButton *btnSnapFolder = nullptr;
    QToolButton *btnThumbnail = nullptr;
    QToolButton *btnSpeakerOn = nullptr;
    QToolButton *btnSpeakerOff = nullptr;
    QSlider *previewVolumeSlider = nullptr;

    QPointer<QFFPreviewWrapper> m_preview;
    QPointer<FfVideoModelItem> m_title;
    bool m_seeking = false;
    bool m_thumbnailRequest = false;
    OvVideoFullScreenViewer *m_fullScreen = nullptr;
    FfVideoControlBar *m_bar = nullptr;
    QSize m_sourceSize{-1, -1};
    QSize m_renderSize{-1, -1};
    std::unique_ptr<CIInput> m_record;
    bool m_fullScreenSource = false;
    bool m_fullScreenRender = false;
};
