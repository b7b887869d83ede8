#include "streamconvert.h"

#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"

#include <ciinput.h>
#include <cooutput.h>
#include <dvdmenuinfo.h>
#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <fixedtext.h>
#include <ovsettings.h>
#include <qffconverterwrapper.h>
#include <qffpreviewwrapper.h>
#include <scribbit.h>
#include <trackinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>

#include <atomic>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// PNG "quality" 100: no compression, the fastest save.
constexpr int kFastestPngQuality = 100;
constexpr char kLogCategory[] = "Discwright";
//! The name of the thread that draws a menu page (at most 15 characters: the system's limit).
constexpr char kMenuRendererName[] = "menu renderer";
//! A converted video shorter or longer than asked by more than this is taken as it came out.
constexpr double kRealDurationTolerance = 0.3;
//! Length differences an external audio track tolerates before it is padded or converted twice.
constexpr double kAudioLengthTolerance = 0.05;
//! The frames of a GOP as the converter codes a DVD stream, and of a second in its time codes.
constexpr int kPalGopFrames = 15;
constexpr int kNtscGopFrames = 18;
constexpr int kPalTimeCodeRate = 25;
constexpr int kNtscTimeCodeRate = 30;
//! The name of the thread that repeats a still menu page's coded part to the loop's length.
constexpr char kMenuLoopName[] = "menu loop";
//! The name of the thread that probes the menu's background music.
constexpr char kMusicProbeName[] = "music probe";

//! What making a still page's loop from its coded part gave.
enum MenuLoop { LoopWritten, LoopUnusable, LoopNotWritten, LoopCanceled };

bool isPal(const COOutput &output)
{
    return output.height == 576 || output.height == 288;
}

double frameRate(const COOutput &output)
{
    return isPal(output) ? 25.0 : 30000 / 1001.0;
}

struct AudioExtension
{
    const char *codec;
    const char *extension;
};
constexpr AudioExtension kAudioExtensions[] = {{"mp2", ".mp2"}, {"ac3", ".ac3"}};

int ms(double seconds)
{
    return int(seconds * 1000);
}

//! "ufile:" + the path into a fixed field; false when it does not fit.
template <std::size_t N>
bool writeFilePath(char (&field)[N], const QString &path)
{
    return FixedText::write(field, QByteArray("ufile:") + path.toUtf8());
}
} // namespace

CSeprateVideoStreams::CSeprateVideoStreams(QObject *parent, QObject *owner)
    : PipelineStep(parent, owner)
{
}

CSeprateVideoStreams::~CSeprateVideoStreams()
{
    if (m_pRenderCanceled)
        m_pRenderCanceled->store(true);
    if (m_pConverter) {
        m_pConverter->disconnect(this);
        // Its worker runs from Start() on, before the step hears that it started.
        const int converterState = m_pConverter->ffConverterState();
        if (m_nState != Idle || converterState == QFFConverterWrapper::Converting ||
            converterState == QFFConverterWrapper::Paused)
            retireConverter(m_pConverter);
        else
            delete m_pConverter;
        m_pConverter = nullptr;
    }
    releaseInput();
}

// Stopping a converter waits for its encoder to end its current picture: a step that goes
// while it converts hands its converter to a thread of its own, which stops and deletes it.
void CSeprateVideoStreams::retireConverter(QFFConverterWrapper *converter)
{
    converter->setParent(nullptr);
    auto *reaper = new QThread;
    reaper->setObjectName(QStringLiteral("converter reaper"));
    converter->moveToThread(reaper);
    QObject::connect(reaper, &QThread::finished, reaper, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        converter,
        [converter] {
            converter->Stop();
            delete converter;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    reaper->start();
}

QString CSeprateVideoStreams::audioExtension(const char *codec)
{
    for (const AudioExtension &row : kAudioExtensions) {
        if (codec && std::strcmp(codec, row.codec) == 0)
            return QLatin1String(row.extension);
    }
    return QString();
}

void CSeprateVideoStreams::setStreams(const QList<CDVDBaseElement *> &streams, int kind)
{
    m_listStreams = streams;
    m_nCount = streams.size();
    m_nMode = kind;
}

void CSeprateVideoStreams::setMenu(CDVDPgc *pgc, int mode)
{
    m_pPgc = pgc;
    m_nMode = mode;
}

void CSeprateVideoStreams::releaseInput()
{
    if (!m_pInput)
        return;
    CTrackInfo::ReleaseTempCIInput(m_pInput);
    delete m_pInput;
    m_pInput = nullptr;
}

bool CSeprateVideoStreams::createConverter()
{
    delete m_pConverter;
    m_pConverter = new QFFConverterWrapper(this);
    connect(m_pConverter, &QFFConverterWrapper::convertStarted, this,
            &CSeprateVideoStreams::onConvertStarted);
    connect(m_pConverter, &QFFConverterWrapper::convertPaused, this,
            &CSeprateVideoStreams::onConvertPaused);
    connect(m_pConverter, &QFFConverterWrapper::convertStopped, this,
            &CSeprateVideoStreams::onConvertStopped);
    connect(m_pConverter, &QFFConverterWrapper::progressChanged, this,
            &CSeprateVideoStreams::onProgressChanged);
    connect(m_pConverter, &QFFConverterWrapper::gotOutputLog, this,
            [this](const QString &text) { m_strConverterLog = text; });
    return m_pConverter->Init(OvSettings::instance()->ffpresetDir(), true, QSize(0, 0), 1);
}

// A step that cannot start ends the object as a failure, from the event loop, so that the
// caller has connected and returned first.
bool CSeprateVideoStreams::startFailed(const QString &reason)
{
    Log(kLogCategory, 2, "Conversion cannot start: %s", qUtf8Printable(reason));
    delete m_pConverter;
    m_pConverter = nullptr;
    m_nState = Idle;
    if (!hasEnded())
        emit currentToDo(reason);
    endStep(Outcome::Failed, reason);
    return false;
}

bool CSeprateVideoStreams::convertNext()
{
    delete m_pConverter;
    m_pConverter = nullptr;
    m_nLastPercent = -1;

    if (m_nMode == MenuVideo || m_nMode == MenuAudio) {
        Log(kLogCategory, 1, "Convert AV for menu");
        if (!m_pPgc || !m_pPgc->getMenuPage())
            return startFailed(tr("Generating menu failed: the menu page is missing."));
        m_nIndex = 0;
        m_nCount = 1;
        if (!createConverter())
            return startFailed(tr("Generating menu failed: the converter cannot start."));
        return m_nMode == MenuVideo ? convertMenuVideo() : convertMenuAudio();
    }
    if (m_nMode != TitleVideo && m_nMode != TitleAudio)
        return startFailed(tr("Unknown conversion."));

    Log(kLogCategory, 1, "Convert AV for titleset, current index is %d", m_nIndex);
    if (m_bSecondStepPending && m_bFirstPass) {
        m_bFirstPass = false;
    } else {
        ++m_nIndex;
        m_bFirstPass = true;
    }
    CDVDBaseElement *stream = m_listStreams.value(m_nIndex);
    TrackInfo *track = stream ? stream->getTrackInfo() : nullptr;
    const QString streamFailed = m_nMode == TitleVideo
                                     ? tr("Converting video stream %1 failed.").arg(m_nIndex + 1)
                                     : tr("Converting audio stream %1 failed.").arg(m_nIndex + 1);
    if (!track)
        return startFailed(streamFailed + QLatin1Char(' ') + tr("The stream has no track."));
    if (!createConverter())
        return startFailed(streamFailed + QLatin1Char(' ') + tr("The converter cannot start."));
    if (!convertTitleStream(stream, track))
        return startFailed(streamFailed);
    return true;
}

bool CSeprateVideoStreams::convertMenuVideo()
{
    CDVDSingleMenuInfo *page = m_pPgc->getMenuPage();
    CDVDMenuInfo *menu = page->getManager();
    const QString failed = tr("Generating menu failed.");
    if (!menu || !menu->getVideoOutput())
        return startFailed(failed + QLatin1Char(' ') + tr("The menu has no video profile."));

    const QString picturePath = m_strTempDir + QStringLiteral("/menu.png");
    auto input = std::make_unique<CIInput>();
    std::memset(input.get(), 0, sizeof(CIInput));
    if (!writeFilePath(input->path, picturePath))
        return startFailed(failed + QLatin1Char(' ') +
                           tr("The temporary folder path is too long."));
    input->trimLength = menu->loopDuration();
    input->zoomMode = ZoomLetterbox;
    input->secondPass = 1;
    m_dExpectedDuration = menu->loopDuration();

    auto output = std::make_unique<COOutput>(*menu->getVideoOutput());
    const QString outputPath = m_strTempDir + QStringLiteral("/menu.vob");
    QFile::remove(outputPath);
    m_pPgc->setMenuVideoFile(outputPath);
    if (!writeFilePath(output->outputFile, outputPath))
        return startFailed(failed + QLatin1Char(' ') +
                           tr("The temporary folder path is too long."));
    FixedText::write(output->formatName, "mpeg2video");
    output->streamSelection = OutputStreams::VideoOnly;
    // The page is a still picture: its loop is one coded GOP repeated (and the shorter last
    // one), when the loop is longer than those.
    const bool pal = isPal(*output);
    m_menuLoop = StillMenuLoop::plan(int(std::llround(menu->loopDuration() * frameRate(*output))),
                                     pal ? kPalGopFrames : kNtscGopFrames,
                                     pal ? kPalTimeCodeRate : kNtscTimeCodeRate);
    m_strMenuPartFile = m_strTempDir + QStringLiteral("/menu_part.m2v");
    m_nCodedMenuFrames = 0;

    // Drawing and saving the page takes longer than the GUI thread may wait: a worker draws a
    // copy of the page (the step and the menu may go while it runs) and hands back whether the
    // picture was saved.
    QFile::remove(picturePath);
    std::shared_ptr<const CDVDSingleMenuInfo> pageCopy(page->copy());
    auto canceled = std::make_shared<std::atomic<bool>>(false);
    auto saved = std::make_shared<bool>(false);
    QThread *worker = QThread::create([pageCopy, picturePath, canceled, saved] {
        *saved = saveMenuPicture(*pageCopy, picturePath, *canceled);
    });
    worker->setObjectName(QLatin1String(kMenuRendererName));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this,
            [this, canceled, saved, input = std::shared_ptr<CIInput>(std::move(input)),
             output = std::shared_ptr<COOutput>(std::move(output))] {
                if (canceled->load() || canceled != m_pRenderCanceled)
                    return;
                m_pRenderCanceled.reset();
                onMenuPictureSaved(*saved, *output, input.get());
            });
    m_pRenderCanceled = canceled;
    worker->start();
    return true;
}

bool CSeprateVideoStreams::saveMenuPicture(const CDVDSingleMenuInfo &page,
                                           const QString &path,
                                           const std::atomic<bool> &canceled)
{
    // The renderer only reads the page; it takes a pointer to a non-const one.
    CDVDMenuPictureInfo renderer(const_cast<CDVDSingleMenuInfo *>(&page), -1);
    std::unique_ptr<QImage, void (*)(QImage *)> picture(renderer.getImage(),
                                                        &CDVDMenuPictureInfo::releaseImage);
    // A stopped step's picture is not written: nobody would read it, and the next run may be
    // writing its own.
    if (!picture || picture->isNull() || canceled.load())
        return false;
    return picture->save(path, "PNG", kFastestPngQuality);
}

void CSeprateVideoStreams::onMenuPictureSaved(bool saved, const COOutput &output, CIInput *input)
{
    if (!saved) {
        startFailed(tr("Generating menu failed.") + QLatin1Char(' ') +
                    tr("The menu picture cannot be written."));
        return;
    }
    m_pMenuOutput = std::make_shared<COOutput>(output);
    m_pMenuInput = std::make_shared<CIInput>(*input);
    startMenuVideo(m_menuLoop.codedFrames == 0);
}

void CSeprateVideoStreams::startMenuVideo(bool wholeLoop)
{
    COOutput output = *m_pMenuOutput;
    CIInput input = *m_pMenuInput;
    if (!wholeLoop && writeFilePath(output.outputFile, m_strMenuPartFile)) {
        QFile::remove(m_strMenuPartFile);
        input.trimLength = m_menuLoop.codedFrames / frameRate(output);
        m_nCodedMenuFrames = m_menuLoop.codedFrames;
    } else {
        m_nCodedMenuFrames = m_menuLoop.totalFrames;
        m_menuLoop.codedFrames = 0;
    }
    m_dExpectedDuration = input.trimLength;
    m_pConverter->AddTask(&output, &input);
    m_pConverter->Start();
}

int CSeprateVideoStreams::writeMenuLoop(const QString &partPath,
                                        const QString &loopPath,
                                        const StillMenuLoop::Plan &plan,
                                        const std::atomic<bool> &canceled,
                                        QString *problem)
{
    QFile part(partPath);
    const QByteArray coded = part.open(QIODevice::ReadOnly) ? part.readAll() : QByteArray();
    part.close();
    QFile::remove(partPath);
    const QByteArray loop = StillMenuLoop::expand(coded, plan, problem);
    if (loop.isEmpty())
        return LoopUnusable;
    if (canceled.load())
        return LoopCanceled;
    QSaveFile file(loopPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(loop) != loop.size())
        return LoopNotWritten;
    if (canceled.load()) {
        file.cancelWriting();
        return LoopCanceled;
    }
    return file.commit() ? LoopWritten : LoopNotWritten;
}

void CSeprateVideoStreams::makeMenuLoop()
{
    m_bMakingMenuLoop = true;
    auto canceled = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<int>(LoopNotWritten);
    auto problem = std::make_shared<QString>();
    QThread *worker = QThread::create(
        [part = m_strMenuPartFile, loop = m_pPgc->getMenuVideoFile(), plan = m_menuLoop, canceled,
         result, problem] { *result = writeMenuLoop(part, loop, plan, *canceled, problem.get()); });
    worker->setObjectName(QLatin1String(kMenuLoopName));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, canceled, result, problem] {
        if (canceled->load() || canceled != m_pRenderCanceled)
            return;
        m_pRenderCanceled.reset();
        m_bMakingMenuLoop = false;
        m_strMenuLoopProblem = *problem;
        if (m_nState == Paused)
            m_nHeldMenuLoop = *result; // taken up when the step continues
        else
            onMenuLoopMade(*result);
    });
    m_pRenderCanceled = canceled;
    worker->start();
}

void CSeprateVideoStreams::onMenuLoopMade(int result)
{
    switch (result) {
    case LoopWritten:
        m_nState = Idle;
        endStep(Outcome::Succeeded);
        return;
    case LoopUnusable:
        // Coded whole, as any other picture would be.
        Log(kLogCategory, 1, "The menu loop is coded whole: %s",
            qUtf8Printable(m_strMenuLoopProblem));
        if (!createConverter()) {
            startFailed(tr("Generating menu failed: the converter cannot start."));
            return;
        }
        m_bQuietStart = true;
        startMenuVideo(true);
        return;
    default: {
        const QString text = tr("Generating menu failed.") + QLatin1Char(' ') +
                             tr("The menu video stream cannot be written.");
        emit currentToDo(tr("    Generating menu failed."));
        m_nState = Idle;
        endStep(Outcome::Failed, text);
        return;
    }
    }
}

bool CSeprateVideoStreams::convertMenuAudio()
{
    CDVDSingleMenuInfo *page = m_pPgc->getMenuPage();
    CDVDMenuInfo *menu = page->getManager();
    const QString failed = tr("Generating menu failed.");
    const QString music = page->getBackgroundMusic();
    if (music.isEmpty() || !QFileInfo::exists(music))
        return startFailed(failed + QLatin1Char(' ') + tr("The background music is missing."));
    if (!menu || !menu->getAudioOutput())
        return startFailed(failed + QLatin1Char(' ') + tr("The menu has no audio profile."));

    auto input = std::make_shared<CIInput>();
    std::memset(input.get(), 0, sizeof(CIInput));
    input->trimLength = menu->loopDuration();
    input->effect.volume = 256;
    input->effect.externalAudio = 1;
    input->zoomMode = ZoomLetterbox;
    input->watermark.transparency = 50;
    input->subtitleStreamId = -1;
    input->secondPass = 1;
    if (!writeFilePath(input->path, music))
        return startFailed(failed + QLatin1Char(' ') + tr("The music file path is too long."));
    m_dExpectedDuration = menu->loopDuration();

    auto output = std::make_shared<COOutput>(*menu->getAudioOutput());
    const QString outputPath =
        m_strTempDir + QStringLiteral("/menu") + audioExtension(output->audioCodec);
    QFile::remove(outputPath);
    m_pPgc->setMenuAudioFile(outputPath);
    if (!writeFilePath(output->outputFile, outputPath))
        return startFailed(failed + QLatin1Char(' ') +
                           tr("The temporary folder path is too long."));
    output->streamSelection = OutputStreams::AudioOnly;

    // The probe reads the music file, longer than the GUI thread may wait for a large or slow
    // one: a worker probes it and hands back what it found (an empty record for a file it
    // cannot read, whose loop the converter then makes of silence).
    auto canceled = std::make_shared<std::atomic<bool>>(false);
    auto info = std::make_shared<AVFileMediaInfo>(); // zeroed
    QThread *worker =
        QThread::create([music, info] { QFFPreviewWrapper::GetFileInfo(music, info.get()); });
    worker->setObjectName(QLatin1String(kMusicProbeName));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, canceled, music, info, input, output] {
        if (canceled->load() || canceled != m_pRenderCanceled)
            return;
        m_pRenderCanceled.reset();
        onMusicProbed(music, *info, input.get(), *output);
    });
    m_pRenderCanceled = canceled;
    worker->start();
    return true;
}

void CSeprateVideoStreams::onMusicProbed(const QString &music,
                                         const AVFileMediaInfo &info,
                                         CIInput *input,
                                         const COOutput &output)
{
    input->mediaInfo = info;
    input->effect.deinterlace = info.interlaced;
    input->crop = {0, 0, info.width, info.height};
    input->videoStreamId = info.hasVideo ? info.videoStreamId : -1;
    input->audioStreamId = info.audioCount > 0 ? info.audio[0].streamId : -1;
    // The converter makes the loop of silence then; the disc can still be made, but the user
    // chose music and is told why there is none.
    if (input->audioStreamId < 0) {
        Log(kLogCategory, 2, "The background music has no sound to convert: %s",
            qUtf8Printable(music));
        emit notice(tr("The background music %1 holds no sound that can be read; the menu is "
                       "silent.")
                        .arg(QDir::toNativeSeparators(music)));
    }
    m_pConverter->AddTask(&output, input);
    m_pConverter->Start();
}

bool CSeprateVideoStreams::convertTitleStream(CDVDBaseElement *stream, TrackInfo *track)
{
    CDVDBaseElement *title = stream->getParent();
    CDVDBaseElement *titleset = title ? title->getParent() : nullptr;
    if (!titleset || !track->input)
        return false;
    const QString prefix = QStringLiteral("%1/Titleset%2_Title%3_")
                               .arg(m_strTempDir)
                               .arg(titleset->getID())
                               .arg(title->getID());
    CIInput *source = track->input;
    Log(kLogCategory, 1, "Ready to convert video using ffmpeg for file: %s",
        FixedText::read(source->path).constData());
    releaseInput();
    m_pInput = new CIInput;
    std::memset(m_pInput, 0, sizeof(CIInput));
    COOutput output;
    std::memset(&output, 0, sizeof(output));
    QString outputPath;

    if (m_nMode == TitleVideo) {
        Log(kLogCategory, 1, "Ready to convert AV using ffmpeg for file: %s",
            FixedText::read(source->path).constData());
        if (!track->output)
            return false;
        CTrackInfo::BuildTempCIInput(m_pInput, source, QString());
        output = *track->output;
        m_pInput->audioStreamId = -1;
        m_pInput->subtitleStreamId = -1;
        outputPath = prefix + QStringLiteral("Video%1.vob").arg(stream->getID());
        FixedText::write(output.formatName, "mpeg2video");
        output.streamSelection = OutputStreams::VideoOnly;
        // The watermark was placed on the source picture; the converter wants output pixels.
        const int sourceWidth = m_pInput->mediaInfo.width;
        const int sourceHeight = m_pInput->mediaInfo.height;
        if (sourceWidth > 0 && sourceHeight > 0) {
            AVWaterMark &mark = m_pInput->watermark;
            mark.x = int(double(mark.x) * output.width / sourceWidth);
            mark.width = int(double(mark.width) * output.width / sourceWidth);
            mark.y = int(double(mark.y) * output.height / sourceHeight);
            mark.height = int(double(mark.height) * output.height / sourceHeight);
        }
    } else {
        CIInput *audioSource = nullptr;
        COOutput *audioOutput = nullptr;
        QString extension;
        if (track->audioKind == TrackOwnAudio) {
            audioSource = track->ownAudioInput ? track->ownAudioInput : source;
            audioOutput = track->ownAudioOutput;
            if (!audioOutput)
                return false;
            const double videoLength = source->mediaInfo.duration;
            const double audioLength = audioSource->mediaInfo.duration;
            Log(kLogCategory, 1, "Ready to convert internal audio using ffmpeg for file: %s",
                FixedText::read(source->path).constData());
            CTrackInfo::BuildTempCIInput(m_pInput, audioSource, QString());
            if (!track->ownAudioInput || m_pInput->audioStreamId < 0)
                m_pInput->audioStreamId = track->ownAudioStreamId;
            m_pInput->timeOffset = source->timeOffset;
            m_pInput->trimLength = source->trimLength;
            if (m_dRealVideoDuration != 0) {
                if (std::fabs(m_pInput->trimLength - m_dRealVideoDuration) > kRealDurationTolerance)
                    Log(kLogCategory, 1, "use the real video duration");
                m_pInput->trimLength = m_dRealVideoDuration;
            }
            m_pInput->trimStart = source->trimStart;
            double &trimStart = m_pInput->trimStart;
            double &trimLength = m_pInput->trimLength;
            double &delay = m_pInput->effect.audio_delay;
            double &padding = m_pInput->effect.audio_padding;
            delay = track->ownAudioDelay;
            padding = 0;
            Log(kLogCategory, 1,
                "videoLength=%d, audioLength=%d, timeOffset=%d,  trimLength=%d,  trimStart=%d,  "
                "audio_delay=%d, ",
                ms(videoLength), ms(audioLength), ms(m_pInput->timeOffset), ms(trimLength),
                ms(trimStart), ms(delay));
            trimStart -= delay;
            if (audioLength < trimStart) {
                trimStart = trimLength = delay = 0;
            } else if (trimStart < 0) {
                trimLength += trimStart;
                delay = -trimStart;
                trimStart = 0;
            } else if (trimStart + trimLength > audioLength) {
                padding = trimStart + trimLength - audioLength;
                trimLength = audioLength - trimStart;
                delay = 0;
            } else {
                delay = 0;
            }
            trimLength = std::max(0.0, trimLength);
            Log(kLogCategory, 1,
                "videoLength=%d, audioLength=%d, timeOffset=%d,  trimLength=%d,  trimStart=%d,  "
                "audio_delay=%d, audio_padding=%d",
                ms(videoLength), ms(audioLength), ms(m_pInput->timeOffset), ms(trimLength),
                ms(trimStart), ms(delay), ms(padding));
        } else if (track->audioKind == TrackAddedAudio) {
            audioSource = track->addedAudioInput;
            audioOutput = track->addedAudioOutput;
            if (!audioSource || !audioOutput)
                return false;
            double videoLength = source->trimLength;
            if (m_dRealVideoDuration != 0) {
                if (std::fabs(videoLength - m_dRealVideoDuration) > kRealDurationTolerance)
                    Log(kLogCategory, 1, "use the real video duration for external audio track");
                videoLength = m_dRealVideoDuration;
            }
            const double audioLength = audioSource->mediaInfo.duration;
            Log(kLogCategory, 1, "Ready to convert external audio using ffmpeg for file: %s",
                FixedText::read(source->path).constData());
            CTrackInfo::BuildTempCIInput(m_pInput, audioSource, QString());
            double &trimStart = m_pInput->trimStart;
            double &trimLength = m_pInput->trimLength;
            double &delay = m_pInput->effect.audio_delay;
            double &padding = m_pInput->effect.audio_padding;
            trimStart = 0;
            trimLength = std::min(videoLength, audioLength);
            const bool secondPass = m_bSecondStepPending && !m_bFirstPass;
            if (!secondPass) {
                delay = track->addedAudioDelay;
                padding = 0;
                double produced = 0;
                if (delay > 0) {
                    trimLength =
                        videoLength >= delay + audioLength ? audioLength : videoLength - delay;
                    produced = trimLength + delay;
                } else {
                    const double skip = -delay;
                    if (videoLength < skip) {
                        padding = trimLength;
                        trimLength = 0;
                        trimStart = 0;
                    } else {
                        trimStart = skip;
                        if (audioLength < trimStart) {
                            trimStart = trimLength = padding = 0;
                            delay = skip;
                        } else if (trimStart + videoLength > audioLength) {
                            trimLength = audioLength - trimStart;
                            padding = delay = 0;
                        } else {
                            trimLength = videoLength;
                            padding = delay = 0;
                        }
                    }
                    produced = trimLength - delay + padding;
                }
                trimLength = std::max(0.0, trimLength);
                m_pInput->effect.externalAudio = track->addedAudioOption ? 1 : 0;
                if (track->addedAudioOption &&
                    std::fabs(videoLength - produced) > kAudioLengthTolerance) {
                    Log(kLogCategory, 1, "need the second step");
                    m_bSecondStepPending = m_bFirstPass = true;
                } else if (!track->addedAudioOption &&
                           std::fabs(produced - videoLength) > kAudioLengthTolerance) {
                    padding = std::max(0.0, videoLength - (trimLength - delay));
                }
            }
            Log(kLogCategory, 1,
                "videoLength=%d, audioLength=%d, timeOffset=%d,  trimLength=%d,  trimStart=%d,  "
                "audio_delay=%d, audio_padding=%d",
                ms(videoLength), ms(audioLength), ms(m_pInput->timeOffset), ms(trimLength),
                ms(trimStart), ms(delay), ms(padding));
            if (secondPass) {
                Log(kLogCategory, 1, "step two");
                extension = audioExtension(audioOutput->audioCodec);
                trimLength = videoLength;
                trimStart = 0;
                delay = padding = 0;
                m_pInput->effect.externalAudio = 1;
                m_pInput->secondPass = 1;
                m_pInput->audioStreamId = 0;
                m_pInput->videoStreamId = -1;
                const QString base =
                    prefix + QStringLiteral("Audio%1_base%2").arg(stream->getID()).arg(extension);
                if (!writeFilePath(m_pInput->path, base))
                    return false;
                QFFPreviewWrapper::GetFileInfo(base, &m_pInput->mediaInfo);
                m_bSecondStepPending = false;
            }
        } else {
            return false;
        }
        output = *audioOutput;
        m_pInput->videoStreamId = -1;
        m_pInput->subtitleStreamId = -1;
        extension = audioExtension(output.audioCodec);
        if (m_bSecondStepPending && m_bFirstPass) {
            outputPath =
                prefix + QStringLiteral("Audio%1_base%2").arg(stream->getID()).arg(extension);
            m_strBaseFile = outputPath;
        } else {
            outputPath = prefix + QStringLiteral("Audio%1%2").arg(stream->getID()).arg(extension);
        }
        output.streamSelection = OutputStreams::AudioOnly;
    }

    if (!writeFilePath(output.outputFile, outputPath))
        return false;
    m_pConverter->AddTask(&output, m_pInput);
    static_cast<CDVDMedia *>(stream)->setFile(outputPath);
    m_dExpectedDuration = m_pInput->trimLength;
    emit currentToDo(tr("    Convert ffav streams %1:").arg(m_nIndex + 1));
    m_pConverter->SetCpuLimit(m_nCpuLimit);
    m_pConverter->Start();
    return true;
}

void CSeprateVideoStreams::pause()
{
    // While the loop is made from the coded part nothing runs that could be held: the step is
    // paused at once, and its end waits for it to continue.
    if (m_bMakingMenuLoop) {
        if (m_nState == Converting) {
            m_nState = Paused;
            emit paused();
        }
        return;
    }
    // Before the conversion has reported its start (the menu page may still be drawn, or the
    // music probed), the pause is kept and applied once it has.
    if (m_pRenderCanceled || (m_pConverter && m_nState == Idle))
        m_bPauseRequested = true;
    else if (m_pConverter)
        m_pConverter->Pause();
}

void CSeprateVideoStreams::resume()
{
    m_bPauseRequested = false;
    if ((m_bMakingMenuLoop || m_nHeldMenuLoop >= 0) && m_nState == Paused) {
        m_nState = Converting;
        emit continued();
        if (m_nHeldMenuLoop >= 0)
            onMenuLoopMade(std::exchange(m_nHeldMenuLoop, -1));
        return;
    }
    if (m_pConverter)
        m_pConverter->Continue();
}

void CSeprateVideoStreams::stop()
{
    if (m_pRenderCanceled) {
        // The page is still being drawn or the music probed: the worker is left to end on its
        // own, and nothing of this run is reported done.
        m_pRenderCanceled->store(true);
        m_pRenderCanceled.reset();
        m_bPauseRequested = false;
        m_bMakingMenuLoop = false;
        delete m_pConverter;
        m_pConverter = nullptr;
        m_nState = Idle;
        endStep(Outcome::Canceled);
        return;
    }
    if (m_nHeldMenuLoop >= 0) {
        // The loop was made while paused: nothing runs any more.
        m_nHeldMenuLoop = -1;
        m_nState = Idle;
        endStep(Outcome::Canceled);
        return;
    }
    if (m_pConverter)
        m_pConverter->Stop();
}

void CSeprateVideoStreams::onProgressChanged(int seconds)
{
    if (m_dExpectedDuration <= 0 || m_nCount <= 0)
        return;
    const int percent = qBound(0, int(seconds * 100 / m_dExpectedDuration), 100);
    if (percent != m_nLastPercent) {
        m_nLastPercent = percent;
        switch (m_nMode) {
        case TitleVideo:
            emit currentToDo(tr("        Video stream %1 conversion progress %2%.")
                                 .arg(m_nIndex + 1)
                                 .arg(percent));
            break;
        case TitleAudio:
            emit currentToDo(tr("        Audio stream %1 conversion progress %2%.")
                                 .arg(m_nIndex + 1)
                                 .arg(percent));
            break;
        case MenuVideo:
            emit currentToDo(tr("        Menu video stream conversion progress %1%.").arg(percent));
            break;
        default:
            emit currentToDo(tr("        Menu audio stream conversion progress %1%.").arg(percent));
            break;
        }
    }
    const int streamPart =
        qMin(1000 / m_nCount, int(seconds * 1000 / (m_nCount * m_dExpectedDuration)));
    const int overall = streamPart + (m_nIndex * 1000) / m_nCount;
    // A menu loop coded again whole after its part goes on from where the part ended.
    if (m_nMode == MenuVideo && overall < m_nLastProgress)
        return;
    if (overall != m_nLastProgress) {
        m_nLastProgress = overall;
        emit progressChanged(overall);
    }
}

void CSeprateVideoStreams::onConvertStarted()
{
    if (!m_pConverter || m_pConverter->ffConverterState() != QFFConverterWrapper::Converting)
        return;
    if (std::exchange(m_bQuietStart, false)) {
        // The menu loop coded again whole, in a step that has reported its start.
    } else if (m_nState == Paused) {
        emit continued();
    } else {
        emit started();
    }
    m_nState = Converting;
    if (std::exchange(m_bPauseRequested, false))
        m_pConverter->Pause();
}

void CSeprateVideoStreams::onConvertPaused()
{
    if (!m_pConverter || m_pConverter->ffConverterState() != QFFConverterWrapper::Paused)
        return;
    m_nState = Paused;
    emit paused();
}

void CSeprateVideoStreams::onConvertStopped(bool failed, bool stopped)
{
    emit updateSteps();
    if (m_pConverter) {
        m_dConvertedDuration = m_pConverter->GetDuration();
        const QString shortened = m_pConverter->GetNotice();
        if (!failed && !stopped && !shortened.isEmpty())
            emit notice(shortened);
        Log(kLogCategory, 1, "Got converted file's duration: %d", ms(m_dConvertedDuration));
        m_pConverter->deleteLater();
        m_pConverter = nullptr;
    }
    if (failed) {
        Log(kLogCategory, 2, "Convert AV failed. Type is %d", m_nMode);
        QString text;
        if (m_nMode == TitleVideo) {
            text = tr("Converting video stream %1 failed.").arg(m_nIndex + 1);
            emit currentToDo(text);
        } else if (m_nMode == TitleAudio) {
            text = tr("Converting audio stream %1 failed.").arg(m_nIndex + 1);
            emit currentToDo(text);
        } else {
            text = tr("Generating menu failed.");
            emit currentToDo(tr("    Generating menu failed."));
        }
        // Which file, and why, as the converter said it.
        const CDVDBaseElement *stream = m_listStreams.value(m_nIndex);
        const TrackInfo *track = stream ? stream->getTrackInfo() : nullptr;
        if (track && track->input && !m_strConverterLog.isEmpty()) {
            text += QLatin1Char('\n') +
                    tr("Converting \"%1\" failed: %2")
                        .arg(QFileInfo(QString::fromUtf8(FixedText::read(track->input->path))
                                           .remove(QRegularExpression(QStringLiteral("^ufile:"))))
                                 .fileName(),
                             m_strConverterLog.section(QStringLiteral(": "), 1));
        }
        m_nState = Idle;
        endStep(Outcome::Failed, text);
        return;
    }
    if (stopped) {
        m_nState = Idle;
        endStep(Outcome::Canceled);
        return;
    }
    if (m_nMode == MenuVideo && m_menuLoop.codedFrames > 0) {
        makeMenuLoop();
        return;
    }
    if (m_nIndex + 1 >= m_nCount && !(m_bSecondStepPending && m_bFirstPass)) {
        m_nState = Idle;
        if (!m_strBaseFile.isEmpty())
            QFile::remove(m_strBaseFile);
        endStep(Outcome::Succeeded);
        return;
    }
    if (m_nMode == TitleVideo)
        emit currentToDo(tr("    Convert video stream %1 completed.").arg(m_nIndex + 1));
    else
        emit currentToDo(tr("    Convert audio stream %1 completed.").arg(m_nIndex + 1));
    convertNext();
}
