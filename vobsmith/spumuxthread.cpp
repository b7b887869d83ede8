#include "spumuxthread.h"

#include "childprogram.h"
#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "folderfunctions.h"
#include "ovconsoleprocess.h"
#include "vobsmithconstants.h"

#include <ciinput.h>
#include <cooutput.h>
#include <dvdmenuinfo.h>
#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <externalsubtitletrackopt.h>
#include <ffsubtitlereader.h>
#include <fixedtext.h>
#include <internalsubtitletrackopt.h>
#include <scribbit.h>
#include <subtitlepicture.h>
#include <subtitletiming.h>
#include <trackinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QThread>
#include <QTime>
#include <QXmlStreamWriter>

#include <cstring>
#include <memory>

namespace {
constexpr char kLogCategory[] = "Discwright";
constexpr char kErrorMarker[] = "ERR:";
constexpr char kProgressMarker[] = "STAT: ";
constexpr int kErrLinesKept = 5;
//! Buttons of one DVD menu page, and of a 16:9 page whose buttons exist per display mode.
constexpr int kMaxButtons = 36;
constexpr int kMaxWideButtons = 18;
//! Polling interval of a paused picture extraction.
constexpr int kPausePollMs = 200;

bool isNonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() > 0;
}

//! Writes a spumux project: one stream, with the spu elements given as attribute/value pairs.
bool writeSpumuxXml(const QString &path,
                    const QList<QStringList> &spus,
                    const QList<QList<QStringList>> &buttons)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("subpictures"));
    xml.writeStartElement(QStringLiteral("stream"));
    for (int i = 0; i < spus.size(); ++i) {
        xml.writeStartElement(QStringLiteral("spu"));
        const QStringList &attributes = spus.at(i);
        for (int a = 0; a + 1 < attributes.size(); a += 2)
            xml.writeAttribute(attributes.at(a), attributes.at(a + 1));
        for (const QStringList &button : buttons.value(i)) {
            xml.writeStartElement(QStringLiteral("button"));
            for (int a = 0; a + 1 < button.size(); a += 2)
                xml.writeAttribute(button.at(a), button.at(a + 1));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && file.commit();
}

//! Text cues of a title's own file in the times of the disc's title.
QVector<FfSubtitleReader::TextCue> cuesOfTitle(const QVector<FfSubtitleReader::TextCue> &cues,
                                               const TrackInfo &track)
{
    const SubtitleTiming timing(track);
    QVector<FfSubtitleReader::TextCue> result;
    for (const FfSubtitleReader::TextCue &cue : cues) {
        FfSubtitleReader::TextCue placed = cue;
        if (timing.place(cue.startMs, cue.endMs, placed.startMs, placed.endMs))
            result.append(placed);
    }
    return result;
}

//! Files of this job only are deleted.
void removeJobFile(const QString &tempDir, const QString &path)
{
    if (path.startsWith(tempDir + QLatin1Char('/')))
        QFile::remove(path);
}
} // namespace

//! What the preparation of one subtitle stream gave.
struct CSpumuxThread::Prepared
{
    bool ok = false;
    bool aborted = false;
    int pictures = 0;
    QString reason;
};

CSpumuxThread::CSpumuxThread(QObject *parent) : QObject(parent) {}

CSpumuxThread::~CSpumuxThread()
{
    m_bAbortRequested.storeRelaxed(1);
    m_bPauseRequested.storeRelaxed(0);
    if (m_pWorker) {
        m_pWorker->wait();
        delete m_pWorker;
    }
    delete m_pProcess;
}

QString CSpumuxThread::timeText(quint32 ms)
{
    return QString::asprintf("%02u:%02u:%02u.%03u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                             ms % 1000);
}

QRect CSpumuxThread::buttonArea(const QRect &rect, bool titleButton, QSize frame)
{
    int x0 = rect.left(), y0 = rect.top();
    int x1 = rect.right() + 1, y1 = rect.bottom() + 1;
    if (titleButton) {
        x0 -= 3;
        y0 -= 3;
        x1 += 3;
        y1 += 3;
    }
    // spumux refuses negative coordinates and areas past the frame (x1 and y1 may equal its
    // size), and wants even lines.
    x0 = qBound(0, x0, frame.width() - 2);
    y0 = qBound(0, y0, frame.height() - 2) & ~1;
    x1 = qBound(x0 + 1, x1, frame.width());
    y1 = qBound(y0 + 2, y1 + (y1 & 1), frame.height() & ~1);
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

int CSpumuxThread::maxButtons(int aspectRatio)
{
    return aspectRatio == DVDFormat::Aspect16x9 ? kMaxWideButtons : kMaxButtons;
}

void CSpumuxThread::setElement(CDVDBaseElement *element, int kind)
{
    m_pElement = element;
    m_nKind = kind;
    m_nCount = 0;
    if (kind == Title && element && element->getType() == DVDElementType::Title)
        m_nCount = static_cast<CDVDTitle *>(element)->getSubpictureCount();
}

bool CSpumuxThread::setDirs(const QString &appDir, const QString &tempDir)
{
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    m_strAppDir = appDir;
    m_strTempDir = tempDir;
    return true;
}

void CSpumuxThread::start()
{
    if (m_nState != NotRunning || m_bEnded)
        return;
    if (!m_pElement || m_strTempDir.isEmpty())
        return fail(tr("Nothing to add subpictures to."));
    m_nState = Running;
    emit started();
    if (m_nKind == Menu) {
        m_nMode = Preparing;
        QString reason;
        if (!prepareMenu(&reason))
            return fail(tr("Generating menu failed.") + QLatin1Char('\n') + reason);
        auto *pgc = static_cast<CDVDPgc *>(m_pElement);
        startSpumux(pgc->getVobList()->first()->getVobFile(), QStringLiteral("1"));
        return;
    }
    m_nIndex = -1;
    m_nAdded = 0;
    runNext();
}

void CSpumuxThread::runNext()
{
    auto *title = static_cast<CDVDTitle *>(m_pElement);
    ++m_nIndex;
    m_nRetries = 0;
    if (m_nIndex >= m_nCount) {
        end(true);
        return;
    }
    m_pCurrent = title->getSubpictureList()->value(m_nIndex);
    m_nMode = Preparing;
    m_nImageCount = 0;
    m_nLastStart = -1;
    m_listSpus.clear();
    m_strXmlPath =
        QStringLiteral("%1/title_subtitle%2.xml").arg(m_strTempDir).arg(m_pCurrent->getID());
    m_strImageFolder = m_strTempDir + QStringLiteral("/title_subtitle");
    // Shared by the worker and the report of its end, so that it goes with both, even when
    // this step is deleted before it hears the worker finish.
    const auto result = std::make_shared<Prepared>();
    if (m_pWorker) {
        m_pWorker->wait(); // it has reported; let it end before it goes
        delete m_pWorker;
    }
    m_pWorker = QThread::create([this, result] { prepareStream(result.get()); });
    connect(m_pWorker, &QThread::finished, this, [this, result] { onPrepared(result.get()); });
    m_pWorker->start();
}

// Runs on the worker thread: the pictures of the current stream and its spumux project.
void CSpumuxThread::prepareStream(Prepared *result)
{
    QFile::remove(m_strXmlPath);
    QDir(m_strImageFolder).removeRecursively();
    QFile::remove(m_strImageFolder);
    if (!QDir().mkpath(m_strImageFolder)) {
        result->reason = tr("The folder %1 cannot be made.").arg(m_strImageFolder);
        return;
    }
    TrackInfo *track = m_pCurrent ? m_pCurrent->getTrackInfo() : nullptr;
    if (!track) {
        result->reason = tr("The subtitle stream has no track.");
        return;
    }
    QVector<FfSubtitleReader::TextCue> cues;
    if (track->kind == TrackOwnSubtitle) {
        Log(kLogCategory, 1, "Ready to spumux internal subtitle, id = %d", m_pCurrent->getID());
        InternalSubtitleTrackOpt extractor;
        const QString unreadable =
            tr("The subtitle stream of %1 cannot be read.").arg(track->subtitleSourceFile);
        if (!extractor.setTrackInfo(track)) {
            result->reason = unreadable;
            return;
        }
        if (extractor.getSubtitleConvertType() == InternalSubtitleTrackOpt::PictureSubtitles) {
            Log(kLogCategory, 1, "Internel subtitle is image");
            if (!extractor.startSubtitleConvert(&CSpumuxThread::pictureCallback, this)) {
                result->reason = unreadable;
                return;
            }
        } else {
            // Text carried by the file is drawn like a subtitle file.
            Log(kLogCategory, 1, "Internel subtitle is text");
            QVector<FfSubtitleReader::TextCue> sourceCues;
            if (!FfSubtitleReader::textCues(track->subtitleSourceFile,
                                            track->subtitleSourceStreamId, sourceCues)) {
                result->reason = unreadable;
                return;
            }
            cues = cuesOfTitle(sourceCues, *track);
        }
        extractor.Release();
    } else if (track->kind == TrackSubtitleFile) {
        Log(kLogCategory, 1, "Ready to convert external subtitle, id is: %d", m_pCurrent->getID());
        const QString srtPath = m_strTempDir + QStringLiteral("/title.srt");
        QFile::remove(srtPath);
        ExternalSubtitleTrackOpt reader;
        ExteralSubtitleInfo info;
        std::memset(&info, 0, sizeof(info));
        if (!FixedText::write(info.outputFile, srtPath.toUtf8())) {
            result->reason = tr("The temporary folder path is too long.");
            return;
        }
        if (!reader.setTrackInfo(track)) {
            result->reason = tr("The subtitle file %1 cannot be read.").arg(track->subtitleFile);
            return;
        }
        // The SRT holds the cues of the title's part, already moved by the delay; none left
        // means none shows during the title.
        if (reader.getSingleSubtitleInfo(&info, 0))
            FfSubtitleReader::textCues(srtPath, -1, cues);
        reader.Release();
    } else {
        result->reason = tr("Unknown subtitle kind %1.").arg(track->kind);
        return;
    }
    const QSize frame = track->output && track->output->width > 0 && track->output->height > 0
                            ? QSize(track->output->width, track->output->height)
                            : QSize(720, 576);
    for (const FfSubtitleReader::TextCue &cue : cues) {
        QPoint offset;
        const QImage drawn =
            SubtitlePicture::renderText(cue.text, track->subtitleFont, track->subtitleColor,
                                        track->subtitleVerticalPosition, frame, &offset);
        if (drawn.isNull())
            continue;
        INTERNALSUBINFO picture{new QImage(drawn), offset.x(), offset.y(), cue.startMs, cue.endMs};
        if (!onPicture(&picture))
            break;
    }
    if (m_bAbortRequested.loadRelaxed()) {
        result->aborted = true;
        return;
    }
    result->pictures = m_listSpus.size();
    if (!m_listSpus.isEmpty() && !writeSpumuxXml(m_strXmlPath, m_listSpus, {})) {
        result->reason = tr("The spumux project %1 cannot be written.").arg(m_strXmlPath);
        return;
    }
    result->ok = true;
}

int CSpumuxThread::pictureCallback(INTERNALSUBINFO *info, int, void *context)
{
    return static_cast<CSpumuxThread *>(context)->onPicture(info);
}

// On the worker thread, once per picture in time order.
int CSpumuxThread::onPicture(INTERNALSUBINFO *info)
{
    if (!info || !info->picture)
        return 0;
    ++m_nImageCount;
    const QString path = QStringLiteral("%1/%2.png").arg(m_strImageFolder).arg(m_nImageCount);
    const bool saved = info->picture->save(path);
    delete info->picture;
    info->picture = nullptr;
    if (!saved)
        return 0;
    Log(kLogCategory, 1, "Got subp in CSpumuxThread %lld -> %lld", qlonglong(info->start),
        qlonglong(info->end));
    // A picture starting with or before the last one would overlap it.
    if (info->start < info->end && info->start >= 0 && info->start > m_nLastStart) {
        m_listSpus.append({QStringLiteral("image"), path, QStringLiteral("start"),
                           timeText(quint32(info->start)), QStringLiteral("end"),
                           timeText(quint32(info->end)), QStringLiteral("xoffset"),
                           QString::number(info->xOffset), QStringLiteral("yoffset"),
                           QString::number(info->yOffset)});
        m_nLastStart = info->start;
    }
    waitWhilePaused();
    return m_bAbortRequested.loadRelaxed() ? 0 : 1;
}

void CSpumuxThread::waitWhilePaused()
{
    bool reported = false;
    while (m_bPauseRequested.loadRelaxed() && !m_bAbortRequested.loadRelaxed()) {
        if (!reported) {
            reported = true;
            QMetaObject::invokeMethod(this, &CSpumuxThread::onPaused, Qt::QueuedConnection);
        }
        QThread::msleep(kPausePollMs);
    }
}

// Back on the object's thread once the worker ended.
void CSpumuxThread::onPrepared(Prepared *result)
{
    const Prepared prepared = *result;
    if (m_bEnded)
        return;
    if (prepared.aborted || m_bAbortRequested.loadRelaxed()) {
        QFile::remove(m_strXmlPath);
        QDir(m_strImageFolder).removeRecursively();
        end(false);
        return;
    }
    if (!prepared.ok) {
        // A stream that cannot be prepared is passed over; the disc keeps the others.
        Log(kLogCategory, 2,
            "Something wrong when spumux internal subtitle, maybe these is no subtitle during "
            "the playing time: %s",
            qUtf8Printable(prepared.reason));
        emit currentToDo(
            tr("    Subtitle stream %1 is left out: %2").arg(m_nIndex + 1).arg(prepared.reason));
        emit updateSteps();
        runNext();
        return;
    }
    if (prepared.pictures == 0) {
        // No subtitle in the title's part: the stream is declared but carries nothing, which
        // keeps the numbering of the streams after it.
        Log(kLogCategory, 1, "No subtitle during the playing time, stream %d", m_nIndex);
        m_pCurrent->setSubtitleFile(m_strXmlPath, true);
        ++m_nAdded;
        emit updateSteps();
        runNext();
        return;
    }
    auto *title = static_cast<CDVDTitle *>(m_pElement);
    const CDVDBaseElement *titleset = title->getParent();
    m_strOutputPath = QStringLiteral("%1/titleset%2_title%3_spumux%4.vob")
                          .arg(m_strTempDir)
                          .arg(titleset ? titleset->getID() : 0)
                          .arg(title->getID())
                          .arg(m_pCurrent->getID());
    startSpumux(title->getVobFile(), QString::number(m_nAdded));
}

bool CSpumuxThread::prepareMenu(QString *reason)
{
    Log(kLogCategory, 1, "Ready to spumux menu");
    auto *pgc = static_cast<CDVDPgc *>(m_pElement);
    CDVDSingleMenuInfo *page = pgc->getMenuPage();
    if (!page) {
        *reason = tr("The menu page is missing.");
        return false;
    }
    if (pgc->getVobList()->size() != 1 ||
        !isNonEmptyFile(pgc->getVobList()->first()->getVobFile())) {
        *reason = tr("The multiplexed menu is missing.");
        return false;
    }
    const QList<CDVDButton *> &buttons = *pgc->getButtonList();
    const int limit = maxButtons(pgc->getVobList()->first()->getAspectRatio());
    if (buttons.size() > limit) {
        *reason = tr("The menu page has %1 buttons, but a DVD menu page can hold at most %2.")
                      .arg(buttons.size())
                      .arg(limit);
        return false;
    }
    const QString base = m_strTempDir + QStringLiteral("/menu_img.png");
    const QString highlight = m_strTempDir + QStringLiteral("/menu_highlight.png");
    const QString selected = m_strTempDir + QStringLiteral("/menu_selected.png");
    {
        CDVDMenuPictureInfo renderer(page, -1);
        const struct
        {
            QImage *picture;
            const QString &path;
        } pictures[] = {{renderer.getVobBackImage(), base},
                        {renderer.getHighlightImage(), highlight},
                        {renderer.getSelectedImage(), selected}};
        bool saved = true;
        for (const auto &entry : pictures) {
            QFile::remove(entry.path);
            // spumux drops every highlight of a picture with more than four colours.
            saved = entry.picture && SubtitlePicture::quantize(*entry.picture).save(entry.path) &&
                    saved;
            CDVDMenuPictureInfo::releaseImage(entry.picture);
        }
        if (!saved) {
            *reason = tr("The menu highlight pictures cannot be written.");
            return false;
        }
    }
    const QSize frame(page->getWidth() > 0 ? page->getWidth() : 720,
                      page->getHeight() > 0 ? page->getHeight() : 576);
    QList<QStringList> buttonAttributes;
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect area = buttonArea(buttons.at(i)->getRect(), i < page->getTitleCount(), frame);
        buttonAttributes.append({QStringLiteral("name"), buttons.at(i)->getName(),
                                 QStringLiteral("x0"), QString::number(area.left()),
                                 QStringLiteral("x1"), QString::number(area.right()),
                                 QStringLiteral("y0"), QString::number(area.top()),
                                 QStringLiteral("y1"), QString::number(area.bottom())});
    }
    m_strXmlPath = m_strTempDir + QStringLiteral("/menu_spumux.xml");
    QFile::remove(m_strXmlPath);
    const QStringList spu{QStringLiteral("image"),       base,
                          QStringLiteral("highlight"),   highlight,
                          QStringLiteral("select"),      selected,
                          QStringLiteral("transparent"), QStringLiteral("080808"),
                          QStringLiteral("force"),       QStringLiteral("yes"),
                          QStringLiteral("start"),       QStringLiteral("00:00:00.00")};
    if (!writeSpumuxXml(m_strXmlPath, {spu}, {buttonAttributes})) {
        *reason = tr("The spumux project %1 cannot be written.").arg(m_strXmlPath);
        return false;
    }
    m_strOutputPath = QStringLiteral("%1/menu_spumux_%2.vob").arg(m_strTempDir).arg(pgc->getID());
    return true;
}

void CSpumuxThread::startSpumux(const QString &input, const QString &streamNumber)
{
    const QString program = Vobsmith::findChildProgram(QLatin1String(VobsmithParam::SpumuxProgram));
    const QString failed =
        m_nKind == Menu ? tr("Generating menu failed.")
                        : tr("Failed to add subtitles %1 to title set %2.")
                              .arg(m_pCurrent ? m_pCurrent->getID() : 0)
                              .arg(m_pElement->getParent() ? m_pElement->getParent()->getID() : 0);
    if (program.isEmpty())
        return fail(failed + QLatin1Char('\n') + tr("The program spumux was not found."));
    if (!isNonEmptyFile(input))
        return fail(failed + QLatin1Char('\n') + tr("The VOB %1 is missing.").arg(input));
    m_nMode = Muxing;
    m_listErrLines.clear();
    delete m_pProcess;
    // Separate channels: standard output goes to the new VOB, standard error is read for
    // spumux's "ERR:" lines, which it prints also when it exits with 0.
    m_pProcess = new OVConsoleProcess(nullptr, OVConsoleProcess::SeparateChannels);
    connect(m_pProcess, &OVConsoleProcess::paused, this, &CSpumuxThread::onPaused);
    connect(m_pProcess, &OVConsoleProcess::resumed, this, &CSpumuxThread::onContinued);
    connect(m_pProcess, &OVConsoleProcess::stopped, this, &CSpumuxThread::onFinished);
    connect(m_pProcess, &OVConsoleProcess::canceled, this, &CSpumuxThread::onCanceled);
    connect(m_pProcess, &OVConsoleProcess::errLineAvailable, this, &CSpumuxThread::onErrLine);
    // A pause asked for while the pictures were prepared holds the run as soon as it starts.
    connect(m_pProcess, &QProcess::started, this, [this] {
        if (m_bPauseRequested.fetchAndStoreRelaxed(0))
            m_pProcess->pause();
    });
    connect(m_pProcess, &QProcess::errorOccurred, this, [this, failed](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            fail(failed + QLatin1Char('\n') +
                 tr("spumux could not be started: %1").arg(m_pProcess->errorString()));
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without it spumux guesses no video format and misplaces the subpictures.
    const CDVDBaseElement *formatted =
        m_nKind == Menu ? static_cast<CDVDBaseElement *>(
                              static_cast<CDVDPgc *>(m_pElement)->getVobList()->first())
                        : static_cast<CDVDBaseElement *>(m_pCurrent);
    environment.insert(QStringLiteral("VIDEO_FORMAT"), formatted->getTVFormat() == DVDFormat::Ntsc
                                                           ? QStringLiteral("NTSC")
                                                           : QStringLiteral("PAL"));
    m_pProcess->setProcessEnvironment(environment);
    m_pProcess->setLineOutput(true);
    m_pProcess->setStandardInputFile(input);
    m_pProcess->setStandardOutputFile(m_strOutputPath, QIODevice::Truncate);
    m_pProcess->appendArgument(program);
    const QStringList arguments{QStringLiteral("-s"), streamNumber, QStringLiteral("-P"),
                                m_strXmlPath};
    m_pProcess->appendArguments(arguments);
    Log(kLogCategory, 1, "spumux command: %s %s <%s >%s", qUtf8Printable(program),
        qUtf8Printable(arguments.join(QLatin1Char(' '))), qUtf8Printable(input),
        qUtf8Printable(m_strOutputPath));
    m_pProcess->start();
}

void CSpumuxThread::onErrLine(const QByteArray &line)
{
    if (line.startsWith(kProgressMarker) && m_nKind == Title) {
        // "STAT: h:mm:ss.mmm", the time of the VOB spumux has reached.
        const QTime time = QTime::fromString(
            QString::fromLatin1(line.mid(int(std::strlen(kProgressMarker)))).trimmed(),
            QStringLiteral("h:mm:ss.zzz"));
        const CDVDVideo *video =
            static_cast<CDVDTitle *>(m_pElement)->getVideoList()->value(0, nullptr);
        const TrackInfo *track = video ? video->getTrackInfo() : nullptr;
        const double seconds = track && track->input ? track->input->trimLength : 0;
        if (time.isValid() && seconds > 0)
            emit progressChanged(qBound(0, int(time.msecsSinceStartOfDay() / seconds), 1000));
        return;
    }
    if (!line.startsWith(kErrorMarker))
        return;
    Log(kLogCategory, 2, "spumux: %s", line.constData());
    m_listErrLines.append(QString::fromUtf8(line).trimmed());
    if (m_listErrLines.size() > kErrLinesKept)
        m_listErrLines.removeFirst();
}

void CSpumuxThread::pause()
{
    if (m_nState != Running)
        return;
    if (m_nMode == Preparing)
        m_bPauseRequested.storeRelaxed(1);
    else if (m_pProcess)
        m_pProcess->pause();
}

void CSpumuxThread::resume()
{
    if (m_nState != Paused)
        return;
    if (m_nMode == Preparing) {
        m_bPauseRequested.storeRelaxed(0);
        onContinued();
    } else if (m_pProcess) {
        m_pProcess->resume();
    }
}

void CSpumuxThread::stop()
{
    if (m_nState == NotRunning || m_bEnded)
        return;
    m_bStopping = true;
    m_bPauseRequested.storeRelaxed(0);
    m_bAbortRequested.storeRelaxed(1);
    if (m_nMode == Muxing && m_pProcess)
        m_pProcess->cancel();
}

void CSpumuxThread::onStarted()
{
    m_nState = Running;
    emit started();
}

void CSpumuxThread::onPaused()
{
    if (m_nState != Running || m_bEnded)
        return;
    m_nState = Paused;
    emit paused();
}

void CSpumuxThread::onContinued()
{
    if (m_bEnded)
        return;
    m_nState = Running;
    emit continued();
}

void CSpumuxThread::onCanceled()
{
    end(false);
}

void CSpumuxThread::onFinished()
{
    emit updateSteps();
    if (m_bEnded)
        return;
    if (m_bStopping) {
        end(false);
        return;
    }
    const int exitCode = m_pProcess->exitCode();
    const bool normalExit = m_pProcess->exitStatus() == QProcess::NormalExit;
    const bool produced = isNonEmptyFile(m_strOutputPath);
    const QString failed =
        m_nKind == Menu ? tr("Generating menu failed.")
                        : tr("Failed to add subtitles %1 to title set %2.")
                              .arg(m_pCurrent ? m_pCurrent->getID() : 0)
                              .arg(m_pElement->getParent() ? m_pElement->getParent()->getID() : 0);
    if (exitCode != 0 || !normalExit || !m_listErrLines.isEmpty()) {
        Log(kLogCategory, 2, "Failed to spumux, exit code %d", exitCode);
        QString text = failed;
        if (!m_listErrLines.isEmpty())
            text += QLatin1Char('\n') + m_listErrLines.join(QLatin1Char('\n'));
        else
            text += QLatin1Char('\n') + tr("spumux ended with exit code %1.").arg(exitCode);
        QFile::remove(m_strOutputPath);
        fail(text);
        return;
    }
    if (!produced) {
        // One more try, then a failure: an output that never comes must not loop for ever.
        if (m_nRetries++ < 1 && m_nKind == Title) {
            Log(kLogCategory, 2, "spumux wrote nothing, trying stream %d again", m_nIndex);
            startSpumux(static_cast<CDVDTitle *>(m_pElement)->getVobFile(),
                        QString::number(m_nAdded));
            return;
        }
        QFile::remove(m_strOutputPath);
        fail(failed + QLatin1Char('\n') + tr("spumux wrote no output."));
        return;
    }
    if (m_nKind == Menu) {
        CDVDVob *vob = static_cast<CDVDPgc *>(m_pElement)->getVobList()->first();
        removeJobFile(m_strTempDir, vob->getVobFile());
        vob->setVobFile(m_strOutputPath);
        end(true);
        return;
    }
    auto *title = static_cast<CDVDTitle *>(m_pElement);
    removeJobFile(m_strTempDir, title->getVobFile());
    title->setVobFile(m_strOutputPath);
    m_pCurrent->setSubtitleFile(m_strXmlPath, true);
    ++m_nAdded;
    m_pCurrent = nullptr;
    runNext();
}

void CSpumuxThread::fail(const QString &text)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_nState = NotRunning;
    Log(kLogCategory, 2, "spumux step failed: %s", qUtf8Printable(text));
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            emit error(text);
            emit canceled();
        },
        Qt::QueuedConnection);
}

void CSpumuxThread::end(bool success)
{
    if (m_bEnded)
        return;
    m_bEnded = true;
    m_nState = NotRunning;
    m_nMode = Idle;
    if (success)
        emit finished(3);
    else
        emit canceled();
}
