#pragma once

#include "discwright_global.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <memory>

class FfVideoModelItem;
class OvPlaySeekingBar;
class OvSlider;
class OvVideoViewer_dwr;
class QAbstractButton;
class QFFPreviewWrapper;
class QLabel;
class QSpacerItem;
class QToolButton;
class QPushButton;
class QVBoxLayout;
class Streamsel;
struct CIInput;
struct TrackInfo;

//! The preview player pane: plays a title of the title list with a chosen audio track and, when
//! a subtitle is chosen, draws it over the picture. It previews a record of its own built from
//! the title's input and the audio track, so the title list items never change.
class DISCWRIGHT_EXPORT TrackViewForm : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString previewPicture READ previewPicture WRITE setPreviewPicture)

public:
    //! What playState() answers.
    enum PlayState { PlayStopped = 0, PlayPlaying = 1, PlayPaused = 2, PlayStartPending = 3 };

    explicit TrackViewForm(QWidget *parent = nullptr);
    ~TrackViewForm() override;

    //! Previews the title of a title list row (a row below a title counts for the title);
    //! another title stops the preview first. Always true.
    bool setPreviewIndex(const QModelIndex &index);
    //! 0 stopped, 1 playing, 2 paused, 3 a start asked for in the audio slot not yet reported.
    int playState() const;
    //! Writes the volume slider's value (0 to 100); true when the sound is on.
    bool previewVolume(int &volume) const;
    void setVolume(bool soundOn, int volume);
    //! The track dialog's pane: no step or thumbnail buttons, no spacers around the picture.
    void setTrackMode(bool trackMode);
    //! 0: setTrack fills the audio slot, otherwise the subtitle slot.
    void setTrackSlot(int slot);
    void setTrack(TrackInfo *track, FfVideoModelItem *title);
    //! 1 empties the subtitle slot (0 the audio slot); the other track becomes current.
    void dropTrack(int which);
    //! 256 is 100 %.
    void setTrackVolume(int volume);
    void setAudioDelay(double seconds);
    void setLoop(bool loop);
    //! Showing is refused unless a preview runs or is starting.
    void setPositionLineVisible(bool visible);
    void setSubtitleTabShown(bool shown);
    void setVerticalPos(int &position);
    void setTextFont(QFont &font);
    void setPenColor(QColor &color);
    qint64 subtitleEndTime() const;
    //! True while the pane reads the current track's subtitles (subtitlesRead follows).
    bool isReadingSubtitles() const;
    //! Both time labels, from seconds.
    void showTimes(int current, int total);
    void showIdle();
    QString idlePicturePath() const;
    QString previewPicture() const { return m_previewPicture; }
    void setPreviewPicture(const QString &path);

    OvVideoViewer_dwr *viewer() const { return m_viewer; }
    QFFPreviewWrapper *preview() const { return m_preview; }
    FfVideoModelItem *title() const;
    TrackInfo *currentTrack() const { return m_currentTrack; }

public slots:
    void on_play();
    void on_pause();
    void on_stop();
    void on_speakerOn();
    void on_speakerOff();
    void on_effectChanged();
    void on_openSnapshotFolder();
    void on_snap();
    void on_thumbnail();
    void on_stepFrame();
    void on_playPosPreChanged(int action);
    void on_playPosChanged(int seconds);
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool atEnd);
    void onProgressChanged(int seconds);
    void onGotOutputPicture(double seconds);
    void onGotOutputOriginal(double seconds);
    void onGotOutputRender(double seconds);

signals:
    void VerticalPosChanged(int &position);
    void enableTextFontChanged(bool textSubtitle);
    void PenColorChanged(QColor &color);
    void TextFontChanged(QFont &font);
    //! The current track's subtitles have been read: subtitleEndTime() holds.
    void subtitlesRead();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The pane's own steps of a preview's life; playState() answers in other numbers.
    enum State {
        StateStopped = 0,
        StatePaused = 1,
        StatePlaying = 2,
        StateStopRequested = 4,
        StateStartRequested = 5,
        StatePauseRequested = 6,
    };

    void buildForm();
    void retranslateUi();
    void selectTitleTracks(FfVideoModelItem *title);
    bool loadTrack();
    void stopForChange();
    void updatePlayRange();
    void releasePreviewInput();
    void releasePreview();
    void forgetTracks();
    void onTitleDestroyed();
    CIInput *playedInput() const;

    // The widget tree.
    QVBoxLayout *m_verticalLayout = nullptr;
    QSpacerItem *m_topSpacer = nullptr;
    QSpacerItem *m_bottomSpacer = nullptr;
    QFrame *m_frmTopPadding = nullptr;
    OvVideoViewer_dwr *m_viewer = nullptr;
    QLabel *m_labelCurrentTime = nullptr;
    OvPlaySeekingBar *m_sliderPlayPos = nullptr;
    QLabel *m_labelTotalTime = nullptr;
    QPushButton *m_btnPlay = nullptr;
    QPushButton *m_btnPause = nullptr;
    QPushButton *m_btnStepFrame = nullptr;
    QPushButton *m_btnStop = nullptr;
    QToolButton *m_btnSpeakerOn = nullptr;
    QToolButton *m_btnSpeakerOff = nullptr;
    OvSlider *m_previewVolume = nullptr;
    QPushButton *m_btnSnapshot = nullptr;
    QPushButton *m_btnSnapshotFolder = nullptr;
    QPushButton *m_btnThumbnail = nullptr;

    QFFPreviewWrapper *m_preview = nullptr;
    QPointer<FfVideoModelItem> m_titleItem;
    QPointer<FfVideoModelItem> m_previewTitle; // the title the preview object plays
    int m_trackSlot = -1;
    TrackInfo *m_currentTrack = nullptr;
    TrackInfo *m_audioTrack = nullptr;
    TrackInfo *m_subtitleTrack = nullptr;
    bool m_seeking = false;
    bool m_thumbnailSnapshot = false;
    int m_outputWidth = 100;
    int m_outputHeight = 100;
    CIInput *m_previewInput = nullptr;
    std::unique_ptr<Streamsel> m_streamsel;
    bool m_startPending = false;
    int m_state = StateStopped;
    int m_trackVolume = 256;
    bool m_trackMode = false;
    bool m_subtitleTabShown = false;
    QString m_previewPicture;
};
