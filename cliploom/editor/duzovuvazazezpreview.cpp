// The live preview of the title editor.
#include "duzovuvazazez.h"

#include "outputprofiles.h"
#include "ovresourcemgr.h"
#include "ovslider.h"
#include "ovtrimseekingbar.h"
#include "ovvideooperationviewer.h"
#include "qffpreviewwrapper.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QTime>
#include <QToolButton>

namespace {

// Runs the preview from creation to release and keeps the buttons, position bar and viewers in
// step with it. The first play builds a wrapper from the working record, which is altered for the
// length of its Init call and then put back. From then on the wrapper's signals drive the
// controls, and pictures are fetched from it when it reports them. A stop report releases the
// wrapper, so m_preview is null between runs and the slots test it before use.
QString timeText(int seconds)
{
    // 3725 seconds give 01:02:05. QTime wraps at midnight, so 86400 seconds show as 00:00:00.
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

void DuZovuvAzazez::setPreviewVolume(bool soundOn, int volume)
{
    previewVolumeSlider->setValue(volume);
    btnSpeakerOff->setVisible(!soundOn);
    btnSpeakerOn->setVisible(soundOn);
    previewVolumeSlider->setEnabled(soundOn);
    on_effectChanged();
}

bool DuZovuvAzazez::previewVolume(int &volume) const
{
    volume = previewVolumeSlider->value();
    // Whether sound is on is kept in the slider's enabled state, which setPreviewVolume and the
    // two speaker slots set.
    return previewVolumeSlider->isEnabled();
}

void DuZovuvAzazez::on_speakerOn()
{
    // The visible button shows the present state, so pressing the "on" button turns the sound off.
    // The slider keeps its value for when sound returns.
    btnSpeakerOn->hide();
    btnSpeakerOff->show();
    previewVolumeSlider->setEnabled(false);
    on_effectChanged();
}

void DuZovuvAzazez::on_speakerOff()
{
    btnSpeakerOff->hide();
    btnSpeakerOn->show();
    previewVolumeSlider->setEnabled(true);
    on_effectChanged();
}

bool DuZovuvAzazez::InitFFPreview(bool withTrim)
{
    // An existing preview is kept as it is, and withTrim then has no effect.
    if (m_preview)
        return true;
    if (!m_loaded)
        return false;
    auto *preview = new QFFPreviewWrapper(this);
    m_preview = preview;
    // Connected before Init, so reports sent while it runs are handled as well.
    connect(preview, &QFFPreviewWrapper::gotOutputOriginal, this,
            &DuZovuvAzazez::onGotOutputOriginal);
    connect(preview, &QFFPreviewWrapper::gotOutputRender, this, &DuZovuvAzazez::onGotOutputRender);
    connect(preview, &QFFPreviewWrapper::previewStarted, this, &DuZovuvAzazez::onPreviewStarted);
    connect(preview, &QFFPreviewWrapper::previewPaused, this, &DuZovuvAzazez::onPreviewPaused);
    connect(preview, &QFFPreviewWrapper::previewStopped, this, &DuZovuvAzazez::onPreviewStopped);
    connect(preview, &QFFPreviewWrapper::progressChanged, this, &DuZovuvAzazez::onProgressChanged);

    CIInput &r = *m_record;
    // From here to the end of Init the record holds preview values: no trim unless asked for, the
    // preview volume, and a scaled watermark. The user's values are saved first, since this same
    // record is what gets written back to the title.
    const double trimStart = r.trimStart;
    const double trimLength = r.trimLength;
    if (!withTrim) {
        r.trimStart = 0;
        r.trimLength = 0;
    }
    const int volume = r.effect.volume;
    r.effect.volume = previewEffect().volume;

    QSize sourceDisplay(100, 100);
    QSize outputDisplay(100, 100);
    QSize decode(100, 100);
    const bool hasVideo = r.mediaInfo.hasVideo != 0;
    const int width = r.mediaInfo.width;
    const int height = r.mediaInfo.height;
    const AVWaterMark mark = r.watermark;
    if (hasVideo && width > 0 && height > 0) {
        // The record keeps the sample aspect; the viewers take the display aspect.
        const int sarNum = r.mediaInfo.sampleAspectNum > 0 ? r.mediaInfo.sampleAspectNum : 1;
        const int sarDen = r.mediaInfo.sampleAspectDen > 0 ? r.mediaInfo.sampleAspectDen : 1;
        // Multiplying the pixel size by the sample aspect gives the display proportion: 720 by 576
        // with samples of 16:15 makes 11520 to 8640, which is 4:3.
        sourceDisplay =
            wdgOrgVideo->calcVideoHintEx(QSize(width, height), width * sarNum, height * sarDen);
        wdgOrgVideo->setInputVideo(sourceDisplay);
        wdgOrgVideo->setLogicVideo(QSize(width, height),
                                   QRect(r.crop.left, r.crop.top, r.crop.width, r.crop.height),
                                   QSize(minCropWidth(), minCropHeight()));
        onProcKeepAspectRatio(true);

        // The profile's picture size stands unless it keeps the source's (audio only).
        const bool profileSize = m_output.streamSelection != OutputStreams::AudioOnly &&
                                 m_output.width != 0 && m_output.height != 0;
        if (profileSize)
            outputDisplay =
                wdgOutVideo->calcVideoHintEx(QSize(m_output.width, m_output.height),
                                             m_output.aspectNumerator, m_output.aspectDenominator);
        else
            outputDisplay =
                wdgOutVideo->calcVideoHintEx(QSize(width, height), width * sarNum, height * sarDen);
        // The disc's shape decides the output's: a stored profile shorter than a whole record
        // is taken as none.
        if (COOutput profile; OutputProfiles::readWholeVideoProfile(&profile))
            outputDisplay.setHeight(OutputProfiles::screenHeight(outputDisplay.width(), profile));
        wdgOutVideo->setInputVideo(outputDisplay);
        // The output viewer's logical size is the source picture, so the watermark rectangle is
        // set in source pixels, whatever size the output is shown at.
        wdgOutVideo->setLogicVideo(QSize(width, height),
                                   QRect(mark.x, mark.y, mark.width, mark.height), QSize(1, 1));
        // Rounds the width down to a multiple of 4 and the height to an even number: 1366 by 767
        // becomes 1364 by 766.
        decode = QSize(width & ~3, height & ~1);
    }
    wdgOutVideo->setMaskUnfocusZone(false);
    wdgOutVideo->setShowFocusZone(m_watermark.enabled);
    if (hasVideo && width > 0 && height > 0) {
        // The factors must be set before previewWatermark, which scales the mark to the output
        // display. A 1920 by 1080 source shown at 960 by 540 gives 0.5 both ways; the cast to
        // double keeps that from becoming 0.
        m_previewScaleX = double(outputDisplay.width()) / width;
        m_previewScaleY = double(outputDisplay.height()) / height;
        r.watermark = previewWatermark();
    }
    const bool ready =
        preview->Init(hasVideo, sourceDisplay, outputDisplay, decode, false, window()->winId(), &r);
    // Must come before the trim is restored: the bar then starts at 0 for a full play and at the
    // trim start for a trim play.
    UpdatePlayPos(int(r.trimStart), int(r.mediaInfo.duration));
    // Restored before ready is tested, so a failed start leaves the edits intact too.
    r.trimStart = trimStart;
    r.trimLength = trimLength;
    r.effect.volume = volume;
    r.watermark = mark;
    if (!ready) {
        // A preview that cannot play is not kept: the next play tries again.
        releasePreview();
        return false;
    }
    return true;
}

void DuZovuvAzazez::releasePreview()
{
    if (!m_preview)
        return;
    QFFPreviewWrapper *preview = m_preview;
    // Clearing the pointer and cutting the connections first means that no later report from this
    // wrapper reaches the editor, although the object lives on for a while.
    m_preview = nullptr;
    disconnect(preview, nullptr, this, nullptr);
    // It may be the sender of the report being handled: it goes once control is back.
    preview->deleteLater();
}

void DuZovuvAzazez::on_play()
{
    if (!m_preview && !InitFFPreview(false))
        return;
    // Sent on each play, so a paused preview resumes with the present effect and volume settings.
    CIEffect effect = previewEffect();
    m_preview->SetEffect(&effect);
    m_preview->Play();
}

void DuZovuvAzazez::on_playTrim()
{
    if (!m_preview && !InitFFPreview(true))
        return;
    m_preview->Play();
}

void DuZovuvAzazez::on_pause()
{
    if (m_preview)
        m_preview->Pause();
}

void DuZovuvAzazez::on_stepFrame()
{
    if (m_preview)
        m_preview->SeekNext();
}

void DuZovuvAzazez::on_stop()
{
    if (m_preview)
        m_preview->Stop();
}

void DuZovuvAzazez::onPreviewStarted()
{
    if (!m_loaded || !m_preview)
        return;
    BtnPlay->hide();
    BtnPause->show();
    btnStepFrame->setEnabled(m_record->mediaInfo.hasVideo != 0);
    btnPlayTrim->setEnabled(false);
    BtnStop->setEnabled(true);
    int position = 0;
    m_preview->GetProgress(&position);
    const int start = int(m_record->trimStart);
    // A trim edge can be set at the current position only if the range stays longer than nothing.
    // With a trim from 10 to 30, position 10 allows only a new start, 15 allows both, and 30 only
    // a new end.
    btnTrimEnd->setEnabled(start < position);
    btnTrimStart->setEnabled(int(m_record->trimStart + m_record->trimLength) > position);
}

void DuZovuvAzazez::onPreviewPaused()
{
    BtnPause->hide();
    BtnPlay->show();
}

void DuZovuvAzazez::onPreviewStopped(bool)
{
    // m_preview is still set here, so this call can enable the trim buttons; they have to be
    // disabled after it.
    UpdatePlayPos(0, int(m_record->mediaInfo.duration));
    BtnPause->hide();
    BtnPlay->show();
    btnStepFrame->setEnabled(false);
    btnPlayTrim->setEnabled(true);
    BtnStop->setEnabled(false);
    btnTrimStart->setEnabled(false);
    btnTrimEnd->setEnabled(false);
    if (!wdgOrgVideo->isShowStaticPicture()) {
        wdgOrgVideo->ClearVideo();
        wdgOutVideo->ClearVideo();
    }
    // Every stop report ends this preview: the next play makes a new one.
    releasePreview();
}

void DuZovuvAzazez::onProgressChanged(int seconds)
{
    // While the user is moving the bar, progress reports are dropped so that they do not pull it
    // back.
    if (!m_seeking)
        UpdatePlayPos(seconds, int(m_record->mediaInfo.duration));
}

void DuZovuvAzazez::on_playPosPreChanged(int)
{
    if (m_preview)
        m_seeking = true;
}

void DuZovuvAzazez::on_playPosChanged(int seconds)
{
    // A position change that on_playPosPreChanged did not announce causes no seek.
    if (!m_preview || !m_seeking)
        return;
    m_preview->SeekPos(seconds);
    m_seeking = false;
}

void DuZovuvAzazez::onGotOutputOriginal(double)
{
    QImage picture;
    // The signal only tells that a picture is ready; it is fetched here, and if that fails the
    // viewer keeps what it shows.
    if (m_preview && m_preview->retrieveOutputOriginal(picture))
        wdgOrgVideo->onUpdateVideo(picture);
}

void DuZovuvAzazez::onGotOutputRender(double)
{
    QImage picture;
    if (m_preview && m_preview->retrieveOutputRender(picture))
        wdgOutVideo->onUpdateVideo(picture);
}

void DuZovuvAzazez::UpdatePlayPos(int position, int total)
{
    trimSeekingBar->setValue(position);
    labelCurrentTime->setText(tr("%1").arg(timeText(position)));
    labelTotalTime->setText(tr("%1").arg(timeText(total)));
    btnTrimEnd->setEnabled(m_preview && int(m_record->trimStart) < position);
    btnTrimStart->setEnabled(m_preview &&
                             int(m_record->trimStart + m_record->trimLength) > position);
}

void DuZovuvAzazez::on_showSourceClicked(bool on)
{
    wdgOrgVideo->setVisible(on);
}

void DuZovuvAzazez::on_showRenderClicked(bool on)
{
    wdgOutVideo->setVisible(on);
}

void DuZovuvAzazez::on_showAudioClicked(bool) {}

void DuZovuvAzazez::on_aspectRatioChanged(int index)
{
    // This shapes the two viewers only; the record and the crop proportions stay as they are.
    const int aspect = index >= 0 ? cmbAspectRatio->itemData(index).toInt() : 0;
    wdgOrgVideo->setAspectRatio(OvVideoViewer::AspectRatio(aspect));
    wdgOutVideo->setAspectRatio(OvVideoViewer::AspectRatio(aspect));
    if (layout())
        layout()->update();
}
