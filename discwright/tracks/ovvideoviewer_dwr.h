#pragma once

#include "discwright_global.h"

#include <ovvideoviewer.h>
#include <subtitletrackopt.h>

#include <QColor>
#include <QFont>
#include <QFutureWatcher>
#include <QImage>
#include <QMutex>
#include <QPointF>
#include <QRect>
#include <QString>

struct TrackInfo;

//! The picture of the track preview pane: the frame, the current subtitle of the chosen track
//! drawn over it (a picture or a line of text), and a thin red line at the subtitle's bottom
//! that the user can drag; the dragged position is reported in output pixels.
class DISCWRIGHT_EXPORT OvVideoViewer_dwr : public OvVideoViewer
{
    Q_OBJECT

public:
    enum SubtitleMode { PictureMode = 1, TextMode = 2 };

    explicit OvVideoViewer_dwr(QWidget *parent = nullptr);
    ~OvVideoViewer_dwr() override;

    //! Shows the subtitles of track over the frames; an audio track switches the overlay off.
    //! The subtitles are read on a worker: none shows until subtitlesRead. The subtitles set
    //! last are kept when they are set again.
    void setSubtitleTrack(TrackInfo *track);
    //! True from setSubtitleTrack until the track's subtitles have been read (false at once when
    //! they were held already).
    bool isReadingSubtitles() const { return m_cueRead != nullptr; }
    void clearSubtitle();
    //! Lets go of the track (its title is going): no overlay until the next one.
    void forgetTrack();
    void setPositionLineVisible(bool visible);
    bool isPositionLineVisible() const { return m_lineVisible; }
    //! False from a drag step until the mouse is released: the editor's controls must not move
    //! the line meanwhile.
    bool followsPositionUpdates() const { return m_followsPositionUpdates; }
    //! The next frame's time becomes the start of the subtitles' timeline.
    void resetTimeBase() { m_resetTimeBase = true; }
    //! Milliseconds at which the track's last subtitle ends.
    qint64 subtitleEndTime() const { return m_subtitleEndTime; }
    //! The size of the disc's picture, which positions and font sizes are given in.
    void setOutputFrameSize(int width, int height);
    int outputWidth() const { return m_outputWidth; }
    int outputHeight() const { return m_outputHeight; }
    //! Puts the line at the vertical position (output pixels from the top) in the picture.
    void updatePositionLine();

    bool isOverlayActive() const { return m_overlayActive; }
    int subtitleMode() const { return m_subtitleMode; }
    int verticalPosition() const { return m_verticalPosition; }
    QRect positionLineRect() const { return m_lineRect; }
    QRect subtitleRect() const { return m_subtitleRect; }
    QString subtitleText() const;
    bool hasSubtitlePicture() const;

public slots:
    //! A new frame and its time in seconds of the source.
    void onUpdateVideo(const QImage &image, double seconds);
    void onTextFontChanged(QFont &font);
    void onPenColorChanged(QColor &color);
    void onVerticalPosChanged(int &position);

signals:
    //! The user dragged the line; position in output pixels from the top.
    void VerticalPosChanged(int &position);
    //! For every subtitle rendered: true for text, false for a picture.
    void enableTextFontChanged(bool textSubtitle);
    //! The subtitles of the track set last have been read and show from now on (none when they
    //! could not be read).
    void subtitlesRead();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubtitleRect(int lineTop);
    void dragPositionLine(const QPointF &point);
    int trackOutputHeight() const;
    void startReadingSubtitles(const SubtitleTrackOpt::Source &source);
    //! Gives up the cues and any read of them.
    void forgetSubtitles();
    void onSubtitlesRead(QFutureWatcher<SubtitleCues> *read);
    void showSubtitleAt(double seconds);

    TrackInfo *m_track = nullptr;
    bool m_overlayActive = false;
    bool m_lineVisible = false;
    bool m_followsPositionUpdates = true;
    int m_subtitleMode = PictureMode;
    QRect m_lineRect;
    QRect m_linePicture; // the picture area the line was placed in
    QRect m_subtitleRect;
    QImage m_subtitlePicture;
    bool m_noPicture = true;
    QString m_subtitleText;
    mutable QMutex m_lock; // the picture, the no-picture flag and the text
    QFont m_font;
    QColor m_penColor;
    int m_verticalPosition = 0;
    int m_dragMode = 0;
    QPointF m_lastDragPoint;
    SubtitleTrackOpt m_renderer;
    QFutureWatcher<SubtitleCues> *m_cueRead = nullptr; // the read for m_cueSource, or null
    SubtitleTrackOpt::Source m_cueSource;              // where the held or awaited cues come from
    bool m_cuesHeld = false;                           // the renderer holds what m_cueSource gave
    bool m_frameShown = false;                         // a frame came since the track was set
    double m_frameSeconds = 0;
    qint64 m_subtitleEndTime = 0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    double m_timeBase = 0;
    bool m_resetTimeBase = true;
};
