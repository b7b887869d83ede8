/*
 * Builds a title by converting its video streams, then its audio, joining them with mplex and
 * adding subtitles with spumux. onFinished() receives the end of a step and starts the next,
 * passing over phases without streams. The audio can also be converted beside the video, against a
 * predicted video length; its reports are kept back until the video ends, and then
 * continueAfterVideo() either takes the result over or has it made again. When the title is
 * stopped or fails meanwhile, its end waits in m_afterEarlyAudio until that second conversion has
 * ended.
 */
#include "generatetitle.h"

#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "mplexthread.h"
#include "spumuxthread.h"
#include "streamconvert.h"

#include <scribbit.h>

#include <QMetaObject>

#include <ciinput.h>
#include <cooutput.h>
#include <trackinfo.h>

#include <cmath>
#include <utility>

namespace {
constexpr char kLogCategory[] = "Discwright";

template <class T>
QList<CDVDBaseElement *> elements(const QList<T *> &list)
{
    QList<CDVDBaseElement *> result;
    for (T *element : list)
        result.append(element);
    return result;
}
} // namespace

CGenerateTitle::CGenerateTitle(QObject *parent, QObject *owner) : CDVDItemGenerate(parent, owner) {}

void CGenerateTitle::setTitle(CDVDTitle *title, int index)
{
    if (!title || title->getType() != DVDElementType::Title)
        return;
    m_pTitle = title;
    m_nIndex = index;
    const int videos = title->getVideoCount();
    const int audios = title->getAudioCount();
    const int subtitles = title->getSubpictureCount();
    // Phases count the finished() signals to wait for, m_nTotal the pieces that move the progress
    // bar. One video, two audio and one subtitle stream give 4 phases and 1 + 2 + 1 + 1 = 5
    // pieces, mplex being the extra one.
    m_nPhaseCount = (videos > 0 ? 1 : 0) + (audios > 0 ? 1 : 0) + 1 + (subtitles > 0 ? 1 : 0);
    m_nTotal = videos + audios + subtitles + 1;
    emit currentToDo(
        tr("Title contians %1 video streams, %2 audio streams and %3 subtitle streams.")
            .arg(videos)
            .arg(audios)
            .arg(subtitles));
}

void CGenerateTitle::start()
{
    if (!m_pTitle) {
        failToStart(tr("Generating title %1 failed: there is no title.").arg(m_nIndex + 1));
        return;
    }
    m_nState = Running;
    if (startConversion(0)) {
        Log(kLogCategory, 1, "After converting video");
        setStep(VideoStep);
        startEarlyAudio();
    } else if (startConversion(1)) {
        Log(kLogCategory, 1, "After converting audio");
        setStep(AudioStep);
    } else {
        failToStart(tr("Title %1 has neither video nor audio streams.").arg(m_nIndex + 1));
    }
}

void CGenerateTitle::stop()
{
    if (m_afterEarlyAudio) {
        // The audio beside the video is ending; the title ends with it.
        m_bStopRequested = true;
        return;
    }
    if (earlyAudioRunning())
        m_pEarlyAudio->stop();
    if (!m_bWaitingForSubtitles) {
        CDVDItemGenerate::stop();
        return;
    }
    // Nothing runs: the title ends from the event loop, after stop() returned.
    m_bWaitingForSubtitles = false;
    m_nState = NotRunning;
    QMetaObject::invokeMethod(
        this, [this] { emit canceled(); }, Qt::QueuedConnection);
}

// Holding keeps the title from starting spumux after mplex. Releasing it starts spumux if the
// title already waits at that point; otherwise onFinished() later goes on without waiting.
void CGenerateTitle::setSubtitlesHeld(bool held)
{
    m_bSubtitlesHeld = held;
    if (held || !m_bWaitingForSubtitles)
        return;
    m_bWaitingForSubtitles = false;
    if (startSpumux())
        setStep(SpumuxStep);
}

void CGenerateTitle::pauseStep(bool pause)
{
    CDVDItemGenerate::pauseStep(pause);
    if (earlyAudioRunning()) {
        if (pause)
            m_pEarlyAudio->pause();
        else
            m_pEarlyAudio->resume();
    }
}

// Predicts the length in seconds, or gives 0 when it cannot: it takes exactly one video with a
// positive trimLength. At 30000/1001 frames a second, 10 s is 299.7 frames, rounded to 300, which
// gives 10.01 s; at 25 the result stays 10 s.
double CGenerateTitle::expectedVideoDuration() const
{
    if (!m_pTitle || m_pTitle->getVideoCount() != 1)
        return 0;
    const CDVDVideo *video = m_pTitle->getVideoList()->first();
    const TrackInfo *track = video ? video->getTrackInfo() : nullptr;
    if (!track || !track->input || !track->output || track->input->trimLength <= 0)
        return 0;
    // The converter writes the asked length in whole frames of the output rate.
    const bool pal = track->output->height == 576 || track->output->height == 288;
    const double frameRate = pal ? 25.0 : 30000 / 1001.0;
    return double(std::llround(track->input->trimLength * frameRate)) / frameRate;
}

// Starts the audio conversion while the video still runs, if that is switched on and the video
// length can be predicted. It is not the current step, so what it reports is stored as closures
// and not sent, and its error() is not connected.
void CGenerateTitle::startEarlyAudio()
{
    if (!m_bAudioBesideVideo || !m_pTitle || m_pTitle->getAudioCount() == 0)
        return;
    m_dEarlyVideoDuration = expectedVideoDuration();
    if (m_dEarlyVideoDuration <= 0)
        return;
    const QList<CDVDBaseElement *> list = elements(*m_pTitle->getAudioList());
    auto *conversion = new CSeprateVideoStreams(this, nullptr);
    m_pEarlyAudio = conversion;
    conversion->init(m_strAppDir, m_strTempDir);
    conversion->setStreams(list, 1);
    conversion->setRealVideoDuration(m_dEarlyVideoDuration);
    conversion->setCpuLimit(m_nCpuLimit);
    // What it reports waits for the video to be done, in the order it came.
    auto keep = [this](std::function<void()> report) { m_earlyReports.append(std::move(report)); };
    keep([this, count = list.size()] {
        emit currentToDo(
            tr("Convert audio streams of title %1 (count:%2):").arg(m_nIndex + 1).arg(count));
    });
    connect(conversion, &CSeprateVideoStreams::currentToDo, this,
            [this, keep](const QString &t) { keep([this, t] { emit currentToDo(t); }); });
    connect(conversion, &CSeprateVideoStreams::progressChanged, this,
            [this, keep](int value) { keep([this, value] { onProgressChanged(value); }); });
    connect(conversion, &CSeprateVideoStreams::updateSteps, this,
            [this, keep] { keep([this] { onUpdateSteps(); }); });
    connect(conversion, &CSeprateVideoStreams::notice, this,
            [this, keep](const QString &t) { keep([this, t] { emit notice(t); }); });
    connect(conversion, &CSeprateVideoStreams::started, this, [this] {
        // A pause can come before this conversion has started; it is caught up here.
        if (m_nState == Paused)
            m_pEarlyAudio->pause();
    });
    connect(conversion, qOverload<int>(&CSeprateVideoStreams::finished), this, [this, keep] {
        m_bEarlyAudioEnded = true;
        keep([this] { onFinished(1); });
        // The callback is cleared before it runs, because stop() takes a set m_afterEarlyAudio as
        // the sign that an end is already under way.
        if (m_afterEarlyAudio)
            std::exchange(m_afterEarlyAudio, nullptr)();
    });
    connect(conversion, &PipelineStep::canceled, this, [this] {
        // A failure here does not end the title: it makes continueAfterVideo() convert the audio
        // again, and a failure of that run is reported like that of any step.
        m_bEarlyAudioEnded = m_bEarlyAudioFailed = true;
        if (m_afterEarlyAudio)
            std::exchange(m_afterEarlyAudio, nullptr)();
    });
    Log(kLogCategory, 1, "The audio converts beside the video, to %d ms",
        int(m_dEarlyVideoDuration * 1000));
    conversion->start();
}

void CGenerateTitle::continueAfterVideo()
{
    CSeprateVideoStreams *early = std::exchange(m_pEarlyAudio, nullptr);
    // streams() is still the video conversion here. The two lengths have to be exactly equal, as
    // the audio was made to fit the predicted one.
    const double made = streams() ? streams()->convertedDuration() : 0;
    if (!m_bEarlyAudioFailed && made == m_dEarlyVideoDuration) {
        // The audio was made to the right length: it becomes the step, and what it reported
        // so far comes now.
        m_dRealVideoDuration = made;
        // Cuts it from the closures that store reports; connected afresh below, its further
        // signals go straight out.
        early->disconnect(this);
        // The step is set before the replay, since the stored progress values are placed on the
        // bar by m_nStep.
        setStep(AudioStep);
        adoptStreams(early);
        connect(early, &CSeprateVideoStreams::progressChanged, this,
                &CGenerateTitle::onProgressChanged);
        connect(early, &CSeprateVideoStreams::updateSteps, this, &CGenerateTitle::onUpdateSteps);
        if (m_nState == Paused)
            early->pause();
        const QList<std::function<void()>> reports = std::exchange(m_earlyReports, {});
        for (const std::function<void()> &report : reports)
            report(); // the last may be its end, which moves the title on
        return;
    }
    // Made again after the video, to the length it came out: the files are the same, so the
    // one beside it ends first.
    Log(kLogCategory, 1, "The video came out %d ms long: its audio is converted again",
        int(made * 1000));
    m_earlyReports.clear();
    auto again = [this, early] {
        early->disconnect(this);
        early->deleteLater();
        if (m_bStopRequested) {
            m_nState = NotRunning;
            setStep(NoStep);
            emit canceled();
            return;
        }
        if (startConversion(1)) {
            setStep(AudioStep);
        } else {
            setStep(MplexStep);
            startMplex();
        }
    };
    if (m_bEarlyAudioEnded) {
        again();
        return;
    }
    // Set again while the audio is being stopped: its slots are still connected and run
    // m_afterEarlyAudio at its end. That callback is set before stop() is called, in case the end
    // comes during the call.
    m_pEarlyAudio = early;
    m_afterEarlyAudio = [this, again] {
        m_pEarlyAudio = nullptr;
        again();
    };
    early->stop();
}

void CGenerateTitle::endEarlyAudio(const std::function<void()> &then)
{
    m_earlyReports.clear();
    m_afterEarlyAudio = then;
    m_pEarlyAudio->stop();
}

void CGenerateTitle::onStepError(const QString &text)
{
    // Sent with the end, which waits for the audio beside the video.
    if (earlyAudioRunning())
        m_heldErrors << text;
    else
        emit error(text);
}

// If the audio beside the video still runs, it is stopped first and the end of the title waits in
// a callback. Held errors go out before canceled(), the order the base class lays down for a
// failure.
void CGenerateTitle::onCanceled()
{
    if (earlyAudioRunning()) {
        endEarlyAudio([this] {
            for (const QString &text : std::exchange(m_heldErrors, {}))
                emit error(text);
            CDVDItemGenerate::onCanceled();
        });
        return;
    }
    for (const QString &text : std::exchange(m_heldErrors, {}))
        emit error(text);
    CDVDItemGenerate::onCanceled();
}

// Starts converting the video (kind 0) or audio (kind 1) streams. It returns false when the title
// has none of that kind, which the callers use to go on to the next phase.
bool CGenerateTitle::startConversion(int kind)
{
    // After the video, streams() is still its conversion; the length must be read before
    // newStreams() replaces it.
    if (streams() && kind == 1)
        m_dRealVideoDuration = streams()->convertedDuration();
    if (!m_pTitle || (kind != 0 && kind != 1))
        return false;
    const QList<CDVDBaseElement *> list =
        kind == 0 ? elements(*m_pTitle->getVideoList()) : elements(*m_pTitle->getAudioList());
    if (list.isEmpty())
        return false;
    Log(kLogCategory, 1, "Ready to convert video/audio, size = %d, type = %d", int(list.size()),
        kind);
    emit currentToDo(
        kind == 0
            ? tr("Convert video streams of title %1 (count:%2):").arg(m_nIndex + 1).arg(list.size())
            : tr("Convert audio streams of title %1 (count:%2):")
                  .arg(m_nIndex + 1)
                  .arg(list.size()));
    CSeprateVideoStreams *conversion = newStreams();
    conversion->setStreams(list, kind);
    if (kind == 1)
        conversion->setRealVideoDuration(m_dRealVideoDuration);
    conversion->setCpuLimit(m_nCpuLimit);
    connect(conversion, &CSeprateVideoStreams::progressChanged, this,
            &CGenerateTitle::onProgressChanged);
    connect(conversion, &CSeprateVideoStreams::updateSteps, this, &CGenerateTitle::onUpdateSteps);
    conversion->start();
    return true;
}

void CGenerateTitle::startMplex()
{
    CMplexThread *mplex = newMplexThread(m_pTitle, CMplexThread::Title);
    connect(mplex, &CMplexThread::updateSteps, this, &CGenerateTitle::onUpdateSteps);
    emit currentToDo(
        tr("Combine multiple video streams and audio streams into title %1...").arg(m_nIndex + 1));
    mplex->start();
}

bool CGenerateTitle::startSpumux()
{
    if (m_pTitle->getSubpictureCount() == 0)
        return false;
    CSpumuxThread *spumux = newSpumuxThread(m_pTitle, CSpumuxThread::Title);
    connect(spumux, &CSpumuxThread::updateSteps, this, &CGenerateTitle::onUpdateSteps);
    connect(spumux, &CSpumuxThread::progressChanged, this, &CGenerateTitle::onProgressChanged);
    emit currentToDo(tr("Combine multiple subtitle streams into title %1...").arg(m_nIndex + 1));
    spumux->start();
    return true;
}

void CGenerateTitle::onFinished(int kind)
{
    if (m_nState == NotRunning)
        return;
    // A title with one video and nothing else has 2 phases: the end of the video finds 1 < 2 and
    // goes on to mplex, whose end makes 2 and finishes the title.
    ++m_nPhasesDone;
    if (m_nPhasesDone < m_nPhaseCount) {
        Log(kLogCategory, 1, "Finished one, id = %d, type = %d", m_nPhasesDone, kind);
        switch (kind) {
        case 0:
            emit currentToDo(tr("Convert video streams of title %1 completed.").arg(m_nIndex + 1));
            if (m_pEarlyAudio) {
                continueAfterVideo();
            } else if (startConversion(1)) {
                setStep(AudioStep);
            } else {
                setStep(MplexStep);
                startMplex();
            }
            break;
        case 1:
            emit currentToDo(tr("Convert audio streams of title %1 completed.").arg(m_nIndex + 1));
            setStep(MplexStep);
            startMplex();
            break;
        case 2:
            emit currentToDo(
                tr("Combine multiple video streams and audio streams into title %1 completed.")
                    .arg(m_nIndex + 1));
            if (m_bSubtitlesHeld) {
                m_bWaitingForSubtitles = true;
                emit waitingForSubtitles();
            } else if (startSpumux()) {
                setStep(SpumuxStep);
            }
            break;
        default:
            m_nState = NotRunning;
            emit finished();
            break;
        }
        return;
    }
    if (kind == 3)
        emit currentToDo(
            tr("Combine multiple subtitle streams into title %1 completed.").arg(m_nIndex + 1));
    // Set before the report of 1000: onProgressChanged() turns that value into a full bar when the
    // title no longer runs.
    m_nState = NotRunning;
    setStep(NoStep);
    onProgressChanged(1000);
    emit finished();
}

void CGenerateTitle::onUpdateSteps()
{
    m_nDone = qMin(m_nDone + 1, m_nTotal);
    onProgressChanged(0);
}

// Places a step's own thousandths on the bar of the title: video fills 0 to 900, audio goes up to
// 950, mplex up to 975 and spumux takes the rest. With two videos, one done and the second at 500,
// the value is 450 + 500 * 450 / 1000 = 675.
void CGenerateTitle::onProgressChanged(int progress)
{
    const int videos = qMax(1, m_pTitle ? m_pTitle->getVideoCount() : 1);
    const int audios = qMax(1, m_pTitle ? m_pTitle->getAudioCount() : 1);
    const int subtitles = qMax(1, m_pTitle ? m_pTitle->getSubpictureCount() : 1);
    // The plain counts, without the minimum of 1 that guards the divisions, since they are
    // subtracted from m_nDone: a title with one audio stream and no video starts at 900, where a
    // count of 1 would give 850.
    const int videoCount = m_pTitle ? m_pTitle->getVideoCount() : 0;
    const int audioCount = m_pTitle ? m_pTitle->getAudioCount() : 0;
    int value = 0;
    if (progress == 1000 && m_nState == NotRunning) {
        value = 1000;
    } else {
        switch (m_nStep) {
        case VideoStep:
            value = m_nDone * (900 / videos) + progress * (900 / videos) / 1000;
            break;
        case AudioStep:
            value = 900 + (m_nDone - videoCount) * (50 / audios) + progress * (50 / audios) / 1000;
            break;
        case MplexStep:
            value = 950 + progress * 25 / 1000;
            break;
        case SpumuxStep:
            // The extra 1 is mplex: with one video, two audio streams and mplex counted, m_nDone
            // is 4, and 4 - 1 - 2 - 1 = 0 starts the subtitles at 975.
            value = 975 + (m_nDone - videoCount - audioCount - 1) * (25 / subtitles) +
                    progress * (25 / subtitles) / 1000;
            break;
        default:
            value = m_nTotal > 0 ? m_nDone * 1000 / m_nTotal : 0;
            break;
        }
    }
    setProgress(qBound(0, value, 1000));
}
