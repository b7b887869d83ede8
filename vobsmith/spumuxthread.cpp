/*
 * Adds subtitle pictures or menu highlights to a multiplexed VOB by running spumux, once per
 * subtitle stream or once for a menu page. For each pass prepareChild() sets up the command and
 * the worker's job, afterPreparation() decides whether spumux is needed, checkChildResult() takes
 * over the output and runAgain() asks for another pass. The worker uses a shared Prepared object
 * or captured copies, never the step itself. Between passes the state lives in m_nIndex, m_nAdded
 * and m_bRetry, and in the title's VOB path, which each successful run replaces. setElement() and
 * setDirs() have to come before start().
 */
#include "spumuxthread.h"

#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "folderfunctions.h"
#include "toolmessages.h"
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
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamWriter>

#include <cstring>
#include <memory>

namespace {
constexpr char kLogCategory[] = "Discwright";
constexpr char kProgressMarker[] = "STAT: ";
//! Buttons of one DVD menu page, and of a 16:9 page whose buttons exist per display mode.
constexpr int kMaxButtons = 36;
constexpr int kMaxWideButtons = 18;

bool isNonEmptyFile(const QString &path)
{
    // The size is checked too, because a redirected standard output can leave a file that exists
    // but holds nothing.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.size() > 0;
}

//! Writes a spumux project: one stream, with the spu elements given as attribute/value pairs.
bool writeSpumuxXml(const QString &path,
                    const QList<QStringList> &spus,
                    const QList<QList<QStringList>> &buttons)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a half-written
    // project never appears under the final name.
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
        // Names and values alternate in the list; the bound a + 1 ignores a last name without a
        // value instead of reading past the end.
        for (int a = 0; a + 1 < attributes.size(); a += 2)
            xml.writeAttribute(attributes.at(a), attributes.at(a + 1));
        // value() gives an empty list for a missing index, so subtitle streams can pass no buttons
        // at all.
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
    // After an XML error commit() is not reached, and the QSaveFile drops what was written when it
    // goes out of scope.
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
        // place() fills in the start and end of the copy; a cue for which it returns false is
        // dropped from the result.
        if (timing.place(cue.startMs, cue.endMs, placed.startMs, placed.endMs))
            result.append(placed);
    }
    return result;
}

//! Files of this job only are deleted.
void removeJobFile(const QString &tempDir, const QString &path)
{
    // The slash keeps folders with a common beginning apart: with the job folder /tmp/job1, a file
    // in /tmp/job10 is left alone. A VOB that lies outside the job folder is kept as well.
    if (path.startsWith(tempDir + QLatin1Char('/')))
        QFile::remove(path);
}
} // namespace

//! What the preparation of one subtitle stream gives back, and what it works from: copies of the
//! track and its records, so that it never reaches the step or the title list.
struct CSpumuxThread::Prepared
{
    // In
    TrackInfo track;
    QString tempDir;
    QString xmlPath;
    QString imageFolder;
    // Shared with the step, which asks for pause and stop through it while the worker looks at it
    // between pictures.
    std::shared_ptr<PreparationControl> control;
    // Out
    QString leftOutReason; //!< the stream cannot be prepared and is passed over
    // Pictures that made it into the project, set at the end of run(). Zero without a reason in
    // leftOutReason means that the stream has nothing to show.
    int pictures = 0;

    // While working
    int imageCount = 0;
    // Start of the last accepted picture in milliseconds; -1 lets a first picture at 0 pass the
    // test in onPicture().
    qint64 lastStart = -1;
    QList<QStringList> spus;

    // The step and the work closure share this object, so the copied track records are released
    // when the later of the two lets go, even if the step was deleted first.
    ~Prepared() { CTrackInfo::ReleaseTempTrackInfo(&track); }
    QString run();
    int onPicture(INTERNALSUBINFO *info);
    static int pictureCallback(INTERNALSUBINFO *info, int, void *context)
    {
        return static_cast<Prepared *>(context)->onPicture(info);
    }
};

// On the worker: the pictures of one stream and its spumux project.
QString CSpumuxThread::Prepared::run()
{
    // The returned text is empty on purpose: a non-empty one stands for a failure of the whole
    // step, while leftOutReason only makes afterPreparation() pass over this stream.
    const auto leaveOut = [this](const QString &reason) {
        leftOutReason = reason;
        return QString();
    };
    // The image folder has the same name for every stream of the job and the pictures are numbered
    // from 1 each time, so what the previous stream left must go first. The separate remove covers
    // a plain file that bears the folder's name.
    QFile::remove(xmlPath);
    QDir(imageFolder).removeRecursively();
    QFile::remove(imageFolder);
    if (!QDir().mkpath(imageFolder))
        return leaveOut(CSpumuxThread::tr("The folder %1 cannot be made.").arg(imageFolder));
    QVector<FfSubtitleReader::TextCue> cues;
    if (track.kind == TrackOwnSubtitle) {
        InternalSubtitleTrackOpt extractor;
        const QString unreadable = CSpumuxThread::tr("The subtitle stream of %1 cannot be read.")
                                       .arg(track.subtitleSourceFile);
        if (!extractor.setTrackInfo(&track))
            return leaveOut(unreadable);
        if (extractor.getSubtitleConvertType() == InternalSubtitleTrackOpt::PictureSubtitles) {
            Log(kLogCategory, 1, "Internel subtitle is image");
            // Pictures from the file go straight to onPicture(), so cues stays empty and the
            // drawing loop further down has nothing to do.
            if (!extractor.startSubtitleConvert(&Prepared::pictureCallback, this))
                return leaveOut(unreadable);
        } else {
            // Text carried by the file is drawn like a subtitle file.
            Log(kLogCategory, 1, "Internel subtitle is text");
            QVector<FfSubtitleReader::TextCue> sourceCues;
            if (!FfSubtitleReader::textCues(track.subtitleSourceFile, track.subtitleSourceStreamId,
                                            sourceCues))
                return leaveOut(unreadable);
            cues = cuesOfTitle(sourceCues, track);
        }
        extractor.Release();
    } else if (track.kind == TrackSubtitleFile) {
        const QString srtPath = tempDir + QStringLiteral("/title.srt");
        QFile::remove(srtPath);
        ExternalSubtitleTrackOpt reader;
        ExteralSubtitleInfo info;
        std::memset(&info, 0, sizeof(info));
        // The output path goes into a field of fixed size; one that does not fit is refused here
        // rather than cut to a different path.
        if (!FixedText::write(info.outputFile, srtPath.toUtf8()))
            return leaveOut(CSpumuxThread::tr("The temporary folder path is too long."));
        if (!reader.setTrackInfo(&track))
            return leaveOut(
                CSpumuxThread::tr("The subtitle file %1 cannot be read.").arg(track.subtitleFile));
        // The SRT holds the cues of the title's part, already moved by the delay; none left
        // means none shows during the title.
        if (reader.getSingleSubtitleInfo(&info, 0))
            FfSubtitleReader::textCues(srtPath, -1, cues);
        reader.Release();
    } else {
        return leaveOut(CSpumuxThread::tr("Unknown subtitle kind %1.").arg(track.kind));
    }
    // Without a usable output size the text is laid out for a PAL frame of 720 x 576.
    const QSize frame = track.output && track.output->width > 0 && track.output->height > 0
                            ? QSize(track.output->width, track.output->height)
                            : QSize(720, 576);
    for (const FfSubtitleReader::TextCue &cue : std::as_const(cues)) {
        QPoint offset;
        const QImage drawn =
            SubtitlePicture::renderText(cue.text, track.subtitleFont, track.subtitleColor,
                                        track.subtitleVerticalPosition, frame, &offset);
        if (drawn.isNull())
            continue;
        // onPicture() deletes the picture it is given, so it gets its own QImage on the heap and
        // not the address of the local one.
        INTERNALSUBINFO picture{new QImage(drawn), offset.x(), offset.y(), cue.startMs, cue.endMs};
        if (!onPicture(&picture))
            break;
    }
    // This test comes before the project is written, so that a stopped job leaves neither a
    // project nor pictures behind.
    if (control->abortRequested.load()) {
        // Nobody will use what was made.
        QFile::remove(xmlPath);
        QDir(imageFolder).removeRecursively();
        return QString();
    }
    // Counts the accepted entries and not imageCount, which also includes pictures that were saved
    // but then refused for their times.
    pictures = spus.size();
    if (!spus.isEmpty() && !writeSpumuxXml(xmlPath, spus, {}))
        return leaveOut(CSpumuxThread::tr("The spumux project %1 cannot be written.").arg(xmlPath));
    return QString();
}

// On the worker, once per picture in time order.
int CSpumuxThread::Prepared::onPicture(INTERNALSUBINFO *info)
{
    // Returning 0 asks for no more pictures; the text loop in run() breaks on it.
    if (!info || !info->picture)
        return 0;
    ++imageCount;
    const QString path = QStringLiteral("%1/%2.png").arg(imageFolder).arg(imageCount);
    const bool saved = info->picture->save(path);
    // The picture belongs to this method from here on, whether or not it could be saved. Clearing
    // the pointer keeps the caller from using or deleting it again.
    delete info->picture;
    info->picture = nullptr;
    if (!saved)
        return 0;
    // A picture starting with or before the last one would overlap it.
    if (info->start < info->end && info->start >= 0 && info->start > lastStart) {
        spus.append({QStringLiteral("image"), path, QStringLiteral("start"),
                     timeText(quint32(info->start)), QStringLiteral("end"),
                     timeText(quint32(info->end)), QStringLiteral("xoffset"),
                     QString::number(info->xOffset), QStringLiteral("yoffset"),
                     QString::number(info->yOffset)});
        lastStart = info->start;
    }
    // The point between two pictures where a pause or a stop takes effect; a false answer becomes
    // 0 and ends the work.
    return control->holdWhilePaused() ? 1 : 0;
}

CSpumuxThread::CSpumuxThread(QObject *parent) : ChildProgramStep(parent) {}

CSpumuxThread::~CSpumuxThread() = default;

QString CSpumuxThread::timeText(quint32 ms)
{
    // The hours are not reduced, so they may grow past two digits. Example: 3723004 ms gives
    // 01:02:03.004.
    return QString::asprintf("%02u:%02u:%02u.%03u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                             ms % 1000);
}

// Works with exclusive right and lower edges. A plain button with left 100, top 51, right 149 and
// bottom 70 starts as x 100 to 150, y 51 to 71 and ends as y 50 to 72, because the top is rounded
// down and the bottom up to an even line.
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
    // Bounding the start to two below the frame size leaves room for the smallest area, so the
    // lower limits of x1 and y1 below stay within the frame.
    y0 = qBound(0, y0, frame.height() - 2) & ~1;
    x1 = qBound(x0 + 1, x1, frame.width());
    y1 = qBound(y0 + 2, y1 + (y1 & 1), frame.height() & ~1);
    // This QRect carries the exclusive edges in right() and bottom(). Read these two and not
    // width() or height(), which would be one too large.
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

int CSpumuxThread::maxButtons(int aspectRatio)
{
    return aspectRatio == DVDFormat::Aspect16x9 ? kMaxWideButtons : kMaxButtons;
}

// Has to be called before start(). For Menu the element must be a CDVDPgc, since the cast later on
// is not checked.
void CSpumuxThread::setElement(CDVDBaseElement *element, int kind)
{
    m_pElement = element;
    m_nKind = kind;
    m_nCount = 0;
    // An element that is no title keeps a count of 0, so prepareChild() finds nothing left and
    // returns before it uses the title pointer.
    if (kind == Title && element && element->getType() == DVDElementType::Title)
        m_nCount = static_cast<CDVDTitle *>(element)->getSubpictureCount();
}

bool CSpumuxThread::setDirs(const QString &appDir, const QString &tempDir)
{
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    return init(appDir, tempDir);
}

int CSpumuxThread::mode() const
{
    if (!isBusy())
        return Idle;
    // m_pPrepared is set only for a subtitle stream whose pictures are being made, and
    // afterPreparation() takes it away. A menu has none, so a busy menu step reports Muxing
    // throughout.
    return m_pPrepared && isRunning() && state() != NotRunning ? Preparing : Muxing;
}

void CSpumuxThread::start()
{
    if (isBusy())
        return;
    // prepareChild() moves the index before using it, so -1 leads to stream 0. A retry mark left
    // from an earlier run would suppress that move, which is why it is cleared too.
    m_nIndex = -1;
    m_nAdded = 0;
    m_bRetry = false;
    ChildProgramStep::start();
}

QString CSpumuxThread::failedHeadline() const
{
    if (m_nKind == Menu)
        return tr("Generating menu failed.");
    // The IDs fall back to 0, as a failure can be reported before a subpicture was chosen or for
    // an element without a parent.
    return tr("Failed to add subtitles %1 to title set %2.")
        .arg(m_pCurrent ? m_pCurrent->getID() : 0)
        .arg(m_pElement && m_pElement->getParent() ? m_pElement->getParent()->getID() : 0);
}

// Returns the error text, or an empty string when the pass may go on. It leaves work empty when a
// second try can use the pictures already made.
QString CSpumuxThread::prepareChild(ChildCommand &command, Preparation &work)
{
    command.programName = QLatin1String(VobsmithParam::SpumuxProgram);
    m_pPrepared.reset();
    m_bNothingLeft = false;
    if (!m_pElement || m_strTempDir.isEmpty())
        return tr("Nothing to add subpictures to.");
    QString input;
    const CDVDBaseElement *formatted = nullptr;
    if (m_nKind == Menu) {
        QString reason;
        if (!prepareMenu(&reason, &work))
            return tr("Generating menu failed.") + QLatin1Char('\n') + reason;
        auto *pgc = static_cast<CDVDPgc *>(m_pElement);
        // prepareMenu() must have succeeded before this: it is what makes sure that the list holds
        // exactly one VOB, so first() is valid.
        input = pgc->getVobList()->first()->getVobFile();
        formatted = pgc->getVobList()->first();
        command.arguments = {QStringLiteral("-s"), QStringLiteral("1")};
    } else {
        auto *title = static_cast<CDVDTitle *>(m_pElement);
        // Reads and clears the retry mark in one step. With the mark set, index and retry count
        // stay as they are; otherwise the next stream begins with a fresh count.
        if (!std::exchange(m_bRetry, false)) {
            ++m_nIndex;
            m_nRetries = 0;
        }
        // runAgain() stops before the last index is passed, so this is reached when the title has
        // no subtitle streams. It is no error: the flag makes afterPreparation() skip spumux.
        if (m_nIndex >= m_nCount) {
            m_bNothingLeft = true;
            return QString();
        }
        m_pCurrent = title->getSubpictureList()->value(m_nIndex);
        if (!m_pCurrent || !m_pCurrent->getTrackInfo())
            return failedHeadline() + QLatin1Char('\n') + tr("The subtitle stream has no track.");
        m_strXmlPath =
            QStringLiteral("%1/title_subtitle%2.xml").arg(m_strTempDir).arg(m_pCurrent->getID());
        m_strImageFolder = m_strTempDir + QStringLiteral("/title_subtitle");
        const CDVDBaseElement *titleset = title->getParent();
        // The subpicture's ID in the name keeps the output apart from the input, which is the file
        // the previous stream's run wrote under its own ID.
        m_strOutputPath = QStringLiteral("%1/titleset%2_title%3_spumux%4.vob")
                              .arg(m_strTempDir)
                              .arg(titleset ? titleset->getID() : 0)
                              .arg(title->getID())
                              .arg(m_pCurrent->getID());
        input = title->getVobFile();
        formatted = m_pCurrent;
        // The stream number counts the streams added, not the list position. If stream 0 was added
        // and stream 1 left out, stream 2 gets number 1.
        command.arguments = {QStringLiteral("-s"), QString::number(m_nAdded)};
        if (m_nRetries == 0) {
            // The pictures are made once per stream; a second try reuses them.
            auto prepared = std::make_shared<Prepared>();
            // The copy is made here on the step's thread, before the worker exists, so the worker
            // never reads the title's records while they may change.
            CTrackInfo::GenerateTempTrackInfo(&prepared->track, m_pCurrent->getTrackInfo());
            prepared->tempDir = m_strTempDir;
            prepared->xmlPath = m_strXmlPath;
            prepared->imageFolder = m_strImageFolder;
            prepared->control = preparationControl();
            m_pPrepared = prepared;
            Log(kLogCategory, 1, "Ready to spumux subtitle stream %d, id = %d", m_nIndex,
                m_pCurrent->getID());
            // The closure holds the shared object and not this, so it stays valid when the step is
            // deleted during the work.
            work = [prepared] { return prepared->run(); };
        }
    }
    command.arguments += {QStringLiteral("-P"), m_strXmlPath};
    // Separate channels: standard output goes to the new VOB, standard error is read for
    // spumux's "ERR:" lines, which it prints also when it exits with 0.
    command.standardInputFile = input;
    command.standardOutputFile = m_strOutputPath;
    // Without it spumux guesses no video format and misplaces the subpictures.
    command.environment = {QStringLiteral("VIDEO_FORMAT=") +
                           (formatted->getTVFormat() == DVDFormat::Ntsc ? QStringLiteral("NTSC")
                                                                        : QStringLiteral("PAL"))};
    if (!isNonEmptyFile(input))
        return failedHeadline() + QLatin1Char('\n') + tr("The VOB %1 is missing.").arg(input);
    return QString();
}

// True lets spumux run for this stream; false skips it, and runAgain() then decides whether
// another stream follows.
bool CSpumuxThread::afterPreparation()
{
    if (m_bNothingLeft)
        return false;
    // Taking the object out of the member ends the Preparing mode and leaves the local pointer as
    // the step's only hold on it.
    const std::shared_ptr<Prepared> prepared = std::exchange(m_pPrepared, nullptr);
    if (!prepared)
        return true; // a menu, or a second try
    if (!prepared->leftOutReason.isEmpty()) {
        // A stream that cannot be prepared is passed over; the disc keeps the others.
        Log(kLogCategory, 2, "Subtitle stream %d is left out: %s", m_nIndex,
            qUtf8Printable(prepared->leftOutReason));
        emit currentToDo(tr("    Subtitle stream %1 is left out: %2")
                             .arg(m_nIndex + 1)
                             .arg(prepared->leftOutReason));
        // A stream without a spumux run still counts as a unit of work, so the step count is sent
        // here because checkChildResult() does not do it.
        emit updateSteps();
        return false;
    }
    if (prepared->pictures == 0) {
        // No subtitle in the title's part: the stream is declared but carries nothing, which
        // keeps the numbering of the streams after it.
        Log(kLogCategory, 1, "No subtitle during the playing time, stream %d", m_nIndex);
        // Unlike a stream that is left out, this one uses up a number: if stream 0 was added and
        // stream 1 is empty, stream 2 is passed to spumux as number 2.
        m_pCurrent->setSubtitleFile(m_strXmlPath, true);
        ++m_nAdded;
        emit updateSteps();
        return false;
    }
    return true;
}

bool CSpumuxThread::runAgain()
{
    // A menu needs a single pass. For a title, a pending retry counts even on the last stream,
    // where m_nIndex + 1 equals m_nCount.
    return m_nKind == Title && (m_bRetry || m_nIndex + 1 < m_nCount);
}

// Runs on the step's thread and does only the checks and the calculation of the areas. On false,
// reason is set and work is left alone.
bool CSpumuxThread::prepareMenu(QString *reason, Preparation *work)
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
    // These names are the same for every menu page, so two menu steps must not work in one folder
    // at the same time.
    const QString base = m_strTempDir + QStringLiteral("/menu_img.png");
    const QString highlight = m_strTempDir + QStringLiteral("/menu_highlight.png");
    const QString selected = m_strTempDir + QStringLiteral("/menu_selected.png");
    const QSize frame(page->getWidth() > 0 ? page->getWidth() : 720,
                      page->getHeight() > 0 ? page->getHeight() : 576);
    QList<QStringList> buttonAttributes;
    for (int i = 0; i < buttons.size(); ++i) {
        // The title buttons come first in the list: with 6 buttons and a title count of 4, those
        // with index 0 to 3 get the larger area.
        const QRect area = buttonArea(buttons.at(i)->getRect(), i < page->getTitleCount(), frame);
        buttonAttributes.append({QStringLiteral("name"), buttons.at(i)->getName(),
                                 QStringLiteral("x0"), QString::number(area.left()),
                                 QStringLiteral("x1"), QString::number(area.right()),
                                 QStringLiteral("y0"), QString::number(area.top()),
                                 QStringLiteral("y1"), QString::number(area.bottom())});
    }
    m_strXmlPath = m_strTempDir + QStringLiteral("/menu_spumux.xml");
    // Done before the worker starts, so that spumux cannot pick up the project of an earlier page.
    QFile::remove(m_strXmlPath);
    const QStringList spu{QStringLiteral("image"),       base,
                          QStringLiteral("highlight"),   highlight,
                          QStringLiteral("select"),      selected,
                          QStringLiteral("transparent"), QStringLiteral("080808"),
                          QStringLiteral("force"),       QStringLiteral("yes"),
                          QStringLiteral("start"),       QStringLiteral("00:00:00.00")};
    // Drawn and saved on the preparation's worker, with the spumux project: drawing takes longer
    // than the GUI thread may wait, and a saved file waits for the disk. The worker draws a copy
    // of the page, which stays valid whatever happens to the menu and the step meanwhile.
    std::shared_ptr<CDVDSingleMenuInfo> pageCopy(page->copy());
    *work = [pageCopy, base, highlight, selected, spu, buttonAttributes, xmlPath = m_strXmlPath] {
        const QString failed = CSpumuxThread::tr("Generating menu failed.") + QLatin1Char('\n');
        CDVDMenuPictureInfo renderer(pageCopy.get(), -1);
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
        if (!saved)
            return failed + CSpumuxThread::tr("The menu highlight pictures cannot be written.");
        if (!writeSpumuxXml(xmlPath, {spu}, {buttonAttributes}))
            return failed +
                   CSpumuxThread::tr("The spumux project %1 cannot be written.").arg(xmlPath);
        return QString();
    };
    m_strOutputPath = QStringLiteral("%1/menu_spumux_%2.vob").arg(m_strTempDir).arg(pgc->getID());
    return true;
}

// Lines without the marker are ignored, and a menu reports no progress.
void CSpumuxThread::childLine(const QByteArray &line, int)
{
    if (!line.startsWith(kProgressMarker) || m_nKind != Title)
        return;
    // "STAT: h:mm:ss.mmm", the time of the VOB spumux has reached.
    const QTime time = QTime::fromString(
        QString::fromLatin1(line.mid(int(std::strlen(kProgressMarker)))).trimmed(),
        QStringLiteral("h:mm:ss.zzz"));
    const CDVDVideo *video =
        static_cast<CDVDTitle *>(m_pElement)->getVideoList()->value(0, nullptr);
    const TrackInfo *track = video ? video->getTrackInfo() : nullptr;
    // The length is in seconds; 0 stands for unknown and sends no progress, which also avoids a
    // division by zero.
    const double seconds = track && track->input ? track->input->trimLength : 0;
    if (time.isValid() && seconds > 0)
        emit progressChanged(qBound(0, int(time.msecsSinceStartOfDay() / seconds), 1000));
}

// Returns an error text to fail the step, or an empty string when the result was taken over or a
// second try is due.
QString CSpumuxThread::checkChildResult(int exitCode, bool normalExit)
{
    emit updateSteps();
    const QStringList errors = lastErrorLines();
    // Any error line fails the run even with exit code 0. This is tested before the size of the
    // output, so a run with a stated error is not tried again.
    if (exitCode != 0 || !normalExit || !errors.isEmpty()) {
        Log(kLogCategory, 2, "Failed to spumux, exit code %d", exitCode);
        // The output may be incomplete, and nothing refers to it yet, as the title or menu still
        // points to its previous VOB.
        QFile::remove(m_strOutputPath);
        QString text = ToolMessages::describe(failedHeadline(), toolName(), errors);
        if (errors.isEmpty())
            text += QLatin1Char('\n') + tr("spumux ended with exit code %1.").arg(exitCode);
        return text;
    }
    if (!isNonEmptyFile(m_strOutputPath)) {
        // One more try, then a failure: an output that never comes must not loop for ever.
        if (m_nRetries++ < 1 && m_nKind == Title) {
            Log(kLogCategory, 2, "spumux wrote nothing, trying stream %d again", m_nIndex);
            m_bRetry = true;
            return QString();
        }
        QFile::remove(m_strOutputPath);
        return failedHeadline() + QLatin1Char('\n') + tr("spumux wrote no output.");
    }
    if (m_nKind == Menu) {
        CDVDVob *vob = static_cast<CDVDPgc *>(m_pElement)->getVobList()->first();
        // The old VOB has to be removed before setVobFile(), which replaces the only path used
        // here to find it.
        removeJobFile(m_strTempDir, vob->getVobFile());
        vob->setVobFile(m_strOutputPath);
        return QString();
    }
    auto *title = static_cast<CDVDTitle *>(m_pElement);
    removeJobFile(m_strTempDir, title->getVobFile());
    // This path becomes the input of the next stream's run, so the subtitles pile up in one VOB
    // from run to run.
    title->setVobFile(m_strOutputPath);
    m_pCurrent->setSubtitleFile(m_strXmlPath, true);
    // Counted only after the output was taken over, so a failed or repeated run does not use up a
    // stream number.
    ++m_nAdded;
    return QString();
}
