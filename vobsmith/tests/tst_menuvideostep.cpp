#include "dvdmediaelements.h"
#include "generationfixture.h"
#include "stillmenuloop.h"
#include "streamconvert.h"

#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <ovsettings.h>
#include <qffconverterwrapper.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace GenerationFixture;

namespace {

//! The names the step gives the threads that draw a menu page and probe the menu's music.
const QString kRendererThread = QStringLiteral("menu renderer");
const QString kMusicProbeThread = QStringLiteral("music probe");

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

bool threadRuns(const QString &name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromLatin1(comm.readAll()).trimmed() == name)
            return true;
    }
    return false;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

//! A named pipe in place of a picture file: whoever reads it is held until release() (or a
//! time-out, so that a test of code that waits for it on the GUI thread fails instead of
//! hanging), then gets a small PNG picture.
class HeldPicture
{
public:
    explicit HeldPicture(const QString &path) : m_path(path)
    {
        QImage picture(32, 24, QImage::Format_ARGB32);
        picture.fill(QColor(30, 90, 160));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] { feed(); });
    }
    ~HeldPicture()
    {
        release();
        if (m_writer.joinable())
            m_writer.join();
    }
    bool isMade() const { return m_made; }
    //! Whether the reader has been let through (by release() or the time-out).
    bool isReleased() const { return m_released.load(); }
    void release() { m_gate.release(); }

private:
    void feed()
    {
        m_gate.tryAcquire(1, 20000);
        m_released = true;
        // Without a reader the pipe cannot be opened for writing; a reader may never come.
        QElapsedTimer timer;
        timer.start();
        int fd = -1;
        while (fd < 0 && timer.elapsed() < 20000) {
            fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                QThread::msleep(5);
        }
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, 0);
        qsizetype written = 0;
        while (written < m_png.size()) {
            const ssize_t n = ::write(fd, m_png.constData() + written, m_png.size() - written);
            if (n <= 0)
                break;
            written += n;
        }
        ::close(fd);
    }

    QString m_path;
    QByteArray m_png;
    bool m_made = false;
    QSemaphore m_gate;
    std::atomic<bool> m_released{false};
    std::thread m_writer;
};

//! The step's signals, in the order they came.
struct StepRecorder
{
    explicit StepRecorder(CSeprateVideoStreams *step)
    {
        QObject::connect(step, &PipelineStep::started, [this] { events << "started"; });
        QObject::connect(step, &PipelineStep::paused, [this] { events << "paused"; });
        QObject::connect(step, &PipelineStep::continued, [this] { events << "continued"; });
        QObject::connect(step, &PipelineStep::canceled, [this] { events << "canceled"; });
        QObject::connect(step, &PipelineStep::updateSteps, [this] { events << "updateSteps"; });
        QObject::connect(step, &PipelineStep::error, [this](const QString &text) {
            events << "error";
            errorText = text;
        });
        QObject::connect(step, qOverload<int>(&CSeprateVideoStreams::finished),
                         [this](int) { events << "finished"; });
        QObject::connect(step, &CSeprateVideoStreams::notice, [this](const QString &text) {
            events << "notice";
            noticeText = text;
        });
    }
    bool ended() const { return events.contains("finished") || events.contains("canceled"); }

    QStringList events;
    QString errorText;
    QString noticeText;
};

//! A step paused before its conversion started: the conversion starts held, goes on when
//! continued, and writes made.
void startsHeldThenGoesOn(CSeprateVideoStreams *step, StepRecorder &record, const QString &made)
{
    QTRY_COMPARE_WITH_TIMEOUT(record.events, QStringList({"started", "paused"}), 20000);
    QVERIFY(step->converter());
    QCOMPARE(step->converter()->ffConverterState(), int(QFFConverterWrapper::Paused));
    step->resume();
    QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 60000);
    QVERIFY2(record.errorText.isEmpty(), qPrintable(record.errorText));
    QCOMPARE(record.events,
             QStringList({"started", "paused", "continued", "updateSteps", "finished"}));
    QVERIFY(QFileInfo(made).size() > 0);
}

} // namespace

//! The menu steps of the menu phase: the page picture is drawn on a worker, comes out as it did
//! on the GUI thread, and a stop or a pause while it is drawn is handled without waiting for it;
//! the menu's music is probed on a worker too, with the same reports as before.
class TestMenuVideoStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pictureAsDrawnOnTheGuiThread();
    void stopWhileThePageIsDrawn_data();
    void stopWhileThePageIsDrawn();
    void pauseWhileThePageIsDrawn();
    void pictureThatCannotBeWritten();
    void stillPageLoopRepeatsOneGop();
    void actionWhileTheLoopIsMade_data();
    void actionWhileTheLoopIsMade();
    void musicStepReports_data();
    void musicStepReports();
    void actionWhileTheMusicIsProbed_data();
    void actionWhileTheMusicIsProbed();

private:
    //! A two-title project whose menu page has title texts and a caption, looped for the given
    //! seconds, with that background music when it is not empty.
    std::unique_ptr<Project> project(int loopSeconds = 1, const QString &music = QString());
    CDVDPgc *firstPgc(Project &project) const
    {
        return static_cast<CDVDPgc *>(project.menuPgcs().first());
    }
    std::unique_ptr<CSeprateVideoStreams>
    menuStep(CDVDPgc *pgc, const QString &temp, int mode = CSeprateVideoStreams::MenuVideo) const;
    QString tempDir() const { return m_dir.filePath(QStringLiteral("work%1").arg(m_run)); }

    QTemporaryDir m_dir;
    QString m_clip;
    QString m_wav;
    QString m_compressed;
    int m_run = 0;
};

void TestMenuVideoStep::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(makeClip(m_clip, 1, 1, "160x120"));
    m_wav = m_dir.filePath("music.wav");
    QVERIFY(
        ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=48000:duration=2", m_wav}));
    m_compressed = m_dir.filePath("music.m4a");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=550:sample_rate=44100:duration=2", "-c:a",
                    "aac", m_compressed}));
    QFile noise(m_dir.filePath("noise.wav"));
    QVERIFY(noise.open(QIODevice::WriteOnly));
    QCOMPARE(noise.write(QByteArray(4096, 'x')), qint64(4096));
}

void TestMenuVideoStep::cleanup()
{
    // Nothing of a test's worker may reach the next test.
    QTRY_VERIFY_WITH_TIMEOUT(!threadRuns(kRendererThread), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!threadRuns(kMusicProbeThread), 20000);
    ++m_run;
}

std::unique_ptr<Project> TestMenuVideoStep::project(int loopSeconds, const QString &music)
{
    auto made = std::make_unique<Project>();
    TitleSpec spec;
    spec.clip = m_clip;
    if (!made->addTitle(spec) || !made->addTitle(spec))
        return nullptr;
    if (!made->setMenu(m_dir.filePath(QStringLiteral("online%1").arg(m_run)), 2, 2, loopSeconds,
                       music))
        return nullptr;
    made->menu->setTitleText(QStringLiteral("Harbour at dawn"), 0, 0);
    made->menu->setTitleText(QStringLiteral("Lighthouse"), 0, 1);
    made->menu->setCaptionText(QStringLiteral("Summer by the sea"));
    return made;
}

std::unique_ptr<CSeprateVideoStreams>
TestMenuVideoStep::menuStep(CDVDPgc *pgc, const QString &temp, int mode) const
{
    auto step = std::make_unique<CSeprateVideoStreams>(nullptr, nullptr);
    step->init(QStringLiteral("/usr/bin"), temp);
    step->setMenu(pgc, mode);
    return step;
}

void TestMenuVideoStep::pictureAsDrawnOnTheGuiThread()
{
    auto made = project();
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));

    // The page as the step drew it when it drew on the GUI thread.
    const QString reference = m_dir.filePath(QStringLiteral("reference%1.png").arg(m_run));
    {
        CDVDMenuPictureInfo renderer(pgc->getMenuPage(), -1);
        std::unique_ptr<QImage> picture(renderer.getImage());
        QVERIFY(picture && !picture->isNull());
        QVERIFY(renderer.shownTexts().contains(QStringLiteral("Lighthouse")));
        QVERIFY(!renderer.shownCaption().isEmpty());
        QVERIFY(picture->save(reference, "PNG", 100));
    }

    auto step = menuStep(pgc, temp);
    StepRecorder record(step.get());
    step->start();
    QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 60000);
    QVERIFY2(record.errorText.isEmpty(), qPrintable(record.errorText));
    QCOMPARE(record.events, QStringList({"started", "updateSteps", "finished"}));

    const QString picture = temp + QStringLiteral("/menu.png");
    QCOMPARE(fileBytes(picture), fileBytes(reference));
    QCOMPARE(QImage(picture), QImage(reference));
    QCOMPARE(pgc->getMenuVideoFile(), temp + QStringLiteral("/menu.vob"));
    QVERIFY(QFileInfo(pgc->getMenuVideoFile()).size() > 0);
}

void TestMenuVideoStep::stopWhileThePageIsDrawn_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("deleteStep");
    QTest::newRow("stopped") << true << false;
    QTest::newRow("stopped, then deleted") << true << true;
    QTest::newRow("deleted while drawing") << false << true;
}

void TestMenuVideoStep::stopWhileThePageIsDrawn()
{
    QFETCH(bool, stop);
    QFETCH(bool, deleteStep);
    auto made = project();
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    // The page's background picture cannot be read until the test lets it: the drawing is
    // held for as long as the test needs.
    HeldPicture background(m_dir.filePath(QStringLiteral("held%1.png").arg(m_run)));
    QVERIFY(background.isMade());
    pgc->getMenuPage()->setBackgroundImage(m_dir.filePath(QStringLiteral("held%1.png").arg(m_run)),
                                           true);

    auto step = menuStep(pgc, temp);
    StepRecorder record(step.get());
    step->start();
    QVERIFY2(!background.isReleased(), "start() waited for the page to be drawn");
    QTRY_VERIFY_WITH_TIMEOUT(threadRuns(kRendererThread), 10000);

    if (stop) {
        step->stop();
        QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 10000);
        QVERIFY2(!background.isReleased(), "the stop waited for the page to be drawn");
        QCOMPARE(record.events, QStringList{"canceled"});
        QCOMPARE(step->state(), int(CSeprateVideoStreams::Idle));
    }
    if (deleteStep)
        step.reset();
    QVERIFY(!background.isReleased());

    // The worker ends on its own once the picture comes; nothing of it reaches anyone.
    background.release();
    QTRY_VERIFY_WITH_TIMEOUT(!threadRuns(kRendererThread), 20000);
    QTest::qWait(50); // a late queued report would come in now
    QCOMPARE(record.events, stop ? QStringList{"canceled"} : QStringList());
    QVERIFY(!QFileInfo::exists(temp + QStringLiteral("/menu.png")));
    QVERIFY(!QFileInfo::exists(temp + QStringLiteral("/menu.vob")));
}

void TestMenuVideoStep::pauseWhileThePageIsDrawn()
{
    auto made = project();
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    const QString held = m_dir.filePath(QStringLiteral("held%1.png").arg(m_run));
    HeldPicture background(held);
    QVERIFY(background.isMade());
    pgc->getMenuPage()->setBackgroundImage(held, true);

    auto step = menuStep(pgc, temp);
    StepRecorder record(step.get());
    step->start();
    QTRY_VERIFY_WITH_TIMEOUT(threadRuns(kRendererThread), 10000);
    step->pause();
    QTest::qWait(50);
    QVERIFY(record.events.isEmpty()); // nothing runs yet that a pause could report

    background.release();
    startsHeldThenGoesOn(step.get(), record, temp + QStringLiteral("/menu.vob"));
}

void TestMenuVideoStep::pictureThatCannotBeWritten()
{
    auto made = project();
    QVERIFY(made);
    // The temporary folder is not there: the picture cannot be saved.
    auto step = menuStep(firstPgc(*made), m_dir.filePath(QStringLiteral("missing%1").arg(m_run)));
    StepRecorder record(step.get());
    step->start();
    QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 20000);
    QCOMPARE(record.events, QStringList({"error", "canceled"}));
    QVERIFY2(record.errorText.contains(QStringLiteral("The menu picture cannot be written.")),
             qPrintable(record.errorText));
}

namespace {

//! The time codes of a stream's GOP headers (with their closed and broken-link bits) and its
//! picture count, read from its start codes.
struct StreamShape
{
    QList<quint32> gops;
    int pictures = 0;
};

StreamShape streamShape(const QByteArray &bytes)
{
    StreamShape shape;
    const QByteArray prefix("\0\0\1", 3);
    for (qsizetype at = bytes.indexOf(prefix); at >= 0 && at + 8 <= bytes.size();
         at = bytes.indexOf(prefix, at + 3)) {
        if (bytes.at(at + 3) == char(0xB8)) {
            quint32 value = 0;
            for (int i = 0; i < 4; ++i)
                value = (value << 8) | quint8(bytes.at(at + 4 + i));
            shape.gops << (value & 0xFFFFFFE0u);
        } else if (bytes.at(at + 3) == 0) {
            ++shape.pictures;
        }
    }
    return shape;
}

//! Frames a decoder reads from a stream.
int decodedFrames(const QString &path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-f", "mpegvideo", "-count_frames", "-select_streams", "v:0",
                 "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0", path});
    probe.waitForFinished(60000);
    return probe.exitCode() == 0 ? QString::fromLatin1(probe.readAllStandardOutput())
                                       .section(QLatin1Char(','), 0, 0)
                                       .trimmed()
                                       .toInt()
                                 : -1;
}

} // namespace

void TestMenuVideoStep::stillPageLoopRepeatsOneGop()
{
    // Four seconds of PAL: six GOPs of 15 frames and one of 10. Only one of each is coded.
    auto made = project(4);
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    auto step = menuStep(pgc, temp);
    StepRecorder record(step.get());
    step->start();
    QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 60000);
    QVERIFY2(record.errorText.isEmpty(), qPrintable(record.errorText));
    QCOMPARE(record.events, QStringList({"started", "updateSteps", "finished"}));
    QCOMPARE(step->codedMenuFrames(), 25);

    const QString loop = pgc->getMenuVideoFile();
    QCOMPARE(loop, temp + QStringLiteral("/menu.vob"));
    const StreamShape shape = streamShape(fileBytes(loop));
    QCOMPARE(shape.pictures, 100);
    QCOMPARE(shape.gops.size(), 7);
    for (int i = 0; i < shape.gops.size(); ++i)
        QCOMPARE(shape.gops.at(i), StillMenuLoop::gopHeaderBits(qint64(i) * 15, 25));
    QCOMPARE(decodedFrames(loop), 100);
    // The coded part is not left behind.
    QCOMPARE(QDir(temp).entryList({QStringLiteral("*.m2v")}), QStringList());
}

void TestMenuVideoStep::actionWhileTheLoopIsMade_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("pause") << false;
    QTest::newRow("stop") << true;
}

void TestMenuVideoStep::actionWhileTheLoopIsMade()
{
    QFETCH(bool, stop);
    auto made = project(4);
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    auto step = menuStep(pgc, temp);
    StepRecorder record(step.get());
    // Queued: it comes once the coded part's end has been handled, while the loop is made.
    CSeprateVideoStreams *raw = step.get();
    QObject::connect(
        raw, &PipelineStep::updateSteps, raw,
        [raw, stop] {
            if (stop)
                raw->stop();
            else
                raw->pause();
        },
        Qt::QueuedConnection);
    step->start();
    if (stop) {
        QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 60000);
        QCOMPARE(record.events, QStringList({"started", "updateSteps", "canceled"}));
        QTest::qWait(200);
        QCOMPARE(record.events, QStringList({"started", "updateSteps", "canceled"}));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(record.events, QStringList({"started", "updateSteps", "paused"}),
                              60000);
    // Made meanwhile, the loop ends the step only once it continues.
    QTest::qWait(300);
    QCOMPARE(record.events, QStringList({"started", "updateSteps", "paused"}));
    step->resume();
    QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 10000);
    QCOMPARE(record.events,
             QStringList({"started", "updateSteps", "paused", "continued", "finished"}));
    QCOMPARE(streamShape(fileBytes(pgc->getMenuVideoFile())).pictures, 100);
}

void TestMenuVideoStep::musicStepReports_data()
{
    QTest::addColumn<QString>("music"); // a name in the test's folder
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("errorText");
    const QStringList made{"started", "updateSteps", "finished"};
    QTest::newRow("WAV") << "music.wav" << made << QString();
    QTest::newRow("compressed") << "music.m4a" << made << QString();
    QTest::newRow("missing") << "gone.wav" << QStringList{"error", "canceled"}
                             << "Generating menu failed. The background music is missing.";
    // Nothing of it can be chosen: the loop is made of silence, as the converter makes it for
    // a stream it is given no source for, and the user is told.
    QTest::newRow("not media") << "noise.wav"
                               << QStringList{"notice", "started", "updateSteps", "finished"}
                               << QString();
}

void TestMenuVideoStep::musicStepReports()
{
    QFETCH(QString, music);
    QFETCH(QStringList, events);
    QFETCH(QString, errorText);
    auto made = project(1, m_dir.filePath(music));
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    auto step = menuStep(pgc, temp, CSeprateVideoStreams::MenuAudio);
    StepRecorder record(step.get());
    step->start();
    QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 60000);
    QTest::qWait(50); // nothing follows the end
    QCOMPARE(record.events, events);
    QCOMPARE(record.errorText, errorText);
    if (events.contains("notice")) {
        QVERIFY2(record.noticeText.contains(QDir::toNativeSeparators(m_dir.filePath(music))) &&
                     record.noticeText.contains("silent"),
                 qPrintable(record.noticeText));
    }
    const QString audio = temp + QStringLiteral("/menu.mp2");
    if (events.contains("finished")) {
        QCOMPARE(pgc->getMenuAudioFile(), audio);
        QVERIFY(QFileInfo(audio).size() > 0);
    } else {
        QVERIFY(!QFileInfo::exists(audio));
    }
}

void TestMenuVideoStep::actionWhileTheMusicIsProbed_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("pause") << "pause";
    QTest::newRow("stop") << "stop";
    QTest::newRow("stop, then delete") << "stop, delete";
    QTest::newRow("delete") << "delete";
}

void TestMenuVideoStep::actionWhileTheMusicIsProbed()
{
    QFETCH(QString, action);
    auto made = project(1, m_wav);
    QVERIFY(made);
    CDVDPgc *pgc = firstPgc(*made);
    const QString temp = tempDir();
    QVERIFY(QDir().mkpath(temp));
    const QString audio = temp + QStringLiteral("/menu.mp2");
    auto step = menuStep(pgc, temp, CSeprateVideoStreams::MenuAudio);
    StepRecorder record(step.get());
    const int threadsBefore = threadCount();
    step->start();
    // The probe's result comes from the event loop: the music is still being probed here, and
    // nothing converts before it is known.
    QVERIFY(step->converter());
    QCOMPARE(step->converter()->ffConverterState(), int(QFFConverterWrapper::Idle));

    if (action == "pause") {
        step->pause();
        startsHeldThenGoesOn(step.get(), record, audio);
        return;
    }
    const bool stop = action.startsWith("stop");
    if (stop) {
        step->stop();
        QTRY_VERIFY_WITH_TIMEOUT(record.ended(), 10000);
        QCOMPARE(record.events, QStringList{"canceled"});
        QCOMPARE(step->state(), int(CSeprateVideoStreams::Idle));
    }
    if (action.endsWith("delete"))
        step.reset();

    // The probe ends on its own; nothing of it reaches anyone, and no conversion ran.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, 20000);
    QTest::qWait(100); // a late queued report would come in now
    QCOMPARE(record.events, stop ? QStringList{"canceled"} : QStringList());
    QVERIFY(!QFileInfo::exists(audio));
}

QTEST_MAIN(TestMenuVideoStep)
#include "tst_menuvideostep.moc"
