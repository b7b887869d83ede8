/*
 * Authors small DVDs with the real tools and reads the finished discs back. initTestCase() makes a
 * one-second title and two menu pages with ffmpeg, mplex and spumux; the tests combine these files
 * into discs through DiscFixture and author them into temporary folders. The results are checked
 * through lsdvd's listing, through raw bytes of the IFO files and by a walker that presses menu
 * buttons. Several tests of failures, pausing and deletion swap in a fake dvdauthor through the
 * settings and watch the signals of a SmallRun.
 */
#include "discfixture.h"
#include "dvdauthorthread.h"
#include "dvdnavwalker.h"
#include "folderfunctions.h"

#include <ovsettings.h>

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include <csignal>

namespace {

// Runs a tool to its end and is true only for a normal exit with code 0. A tool that cannot start,
// crashes or needs more than 60 seconds gives false, with its standard error in the log. An empty
// input or output leaves that channel unredirected.
bool run(const QString &program,
         const QStringList &arguments,
         const QString &input = {},
         const QString &output = {},
         const QStringList &environment = {})
{
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    // Starts from the system's environment so that PATH and the rest stay; the entries only add to
    // it or override it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Splits at the first equals sign only: "A=b=c" sets A to "b=c".
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

// Does not look at the exit code: a program that fails or is missing gives whatever it wrote,
// perhaps nothing, and the caller judges by the text.
QByteArray output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// A picture of outlined rectangles in one opaque colour on transparency, as spumux wants.
bool writeButtonPicture(const QString &path, const QList<QRect> &rects, QRgb colour)
{
    QImage image(720, 576, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Antialiasing stays off, as is QPainter's default, so the edges add no further colours to the
    // picture.
    QPainter painter(&image);
    painter.setPen(QPen(QColor(colour), 2));
    // Drawn two pixels inside the button on every side, so that the two-pixel pen does not reach
    // beyond the button's area.
    for (const QRect &rect : rects)
        painter.drawRect(rect.adjusted(2, 2, -2, -2));
    // The painter has to let go of the image before it is saved.
    painter.end();
    return image.save(path);
}

//! The prohibited user operations word of every program chain of a title-set IFO file.
QList<quint32> userOperationWords(const QString &path)
{
    QFile file(path);
    QList<quint32> words;
    // A file that cannot be opened gives an empty list, not a failure of its own.
    if (!file.open(QIODevice::ReadOnly))
        return words;
    const QByteArray data = file.readAll();
    // IFO files store their numbers with the high byte first, whatever the machine's own order.
    const auto be32 = [&data](qsizetype at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + at));
    };
    // The number at 0xCC is the sector where the table of program chains starts. Sectors have 2048
    // bytes, so sector 2 means byte 4096.
    const qsizetype table = qsizetype(be32(0xCC)) * 2048;
    const int count =
        qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(data.constData() + table));
    // The table has an 8-byte head and then 8 bytes per chain, whose second half is the chain's
    // offset from the start of the table. For k = 1 that offset is read at 12 + 8 = 20, and the
    // wanted word lies 8 bytes into the chain.
    for (int k = 0; k < count; ++k)
        words << be32(table + be32(table + 12 + 8 * k) + 8);
    return words;
}

// One title as lsdvd reports it; the lists keep the order in which lsdvd names the streams.
struct LsdvdTitle
{
    double length = 0;
    QString format;    // "PAL", "NTSC"
    QString aspect;    // "4/3", "16/9"
    QStringList audio; // "lang/format"
    QStringList subpictures;
};

QList<LsdvdTitle> readBack(const QString &folder)
{
    QDomDocument document;
    QList<LsdvdTitle> titles;
    // libdvdread prints a banner on standard output before the XML, and lsdvd writes the
    // display format of wide titles as "P&S + Letter", unescaped.
    QByteArray text = output(QStringLiteral("lsdvd"), {"-x", "-Ox", folder});
    // Cuts the banner off at the XML declaration and escapes the ampersands, since a bare one
    // would make the parser reject the whole document.
    text = text.mid(text.indexOf("<?xml")).replace("&", "&amp;");
    // Text that does not parse gives an empty list, so the callers' check of the number of titles
    // fails.
    if (!document.setContent(text))
        return titles;
    for (QDomElement track = document.documentElement().firstChildElement(QStringLiteral("track"));
         !track.isNull(); track = track.nextSiblingElement(QStringLiteral("track"))) {
        LsdvdTitle title;
        // A missing element reads as empty text, which makes the length 0 and leaves the other
        // fields empty.
        title.length = track.firstChildElement(QStringLiteral("length")).text().toDouble();
        title.format = track.firstChildElement(QStringLiteral("format")).text();
        title.aspect = track.firstChildElement(QStringLiteral("aspect")).text();
        for (QDomElement audio = track.firstChildElement(QStringLiteral("audio")); !audio.isNull();
             audio = audio.nextSiblingElement(QStringLiteral("audio")))
            title.audio << audio.firstChildElement(QStringLiteral("langcode")).text() + "/" +
                               audio.firstChildElement(QStringLiteral("format")).text();
        for (QDomElement sub = track.firstChildElement(QStringLiteral("subp")); !sub.isNull();
             sub = sub.nextSiblingElement(QStringLiteral("subp")))
            title.subpictures << sub.firstChildElement(QStringLiteral("langcode")).text();
        titles << title;
    }
    return titles;
}

// A raw PAL MPEG-2 stream as a DVD wants it: closed GOPs of 12 frames, VBV within the limit.
const QStringList kDvdVideo{
    "-c:v",          "mpeg2video", "-pix_fmt", "yuv420p", "-b:v", "3000k",     "-maxrate", "8000k",
    "-bufsize",      "1835k",      "-g",       "12",      "-bf",  "2",         "-flags",   "+cgop",
    "-sc_threshold", "1000000000", "-aspect",  "4:3",     "-f",   "mpeg2video"};

//! Puts the recording fake dvdauthor in place of the real one while it lives.
struct FakeDvdauthor
{
    // The mode and the record path reach the fake as environment variables, which a child process
    // inherits. The object therefore has to exist before the run starts.
    FakeDvdauthor(const QByteArray &mode, const QString &record = {})
    {
        OvSettings::setApplicationParam(kProgramKey,
                                        QStringLiteral(DW_TEST_SOURCE_DIR "/fakes/dvdauthor"));
        qputenv("FAKE_DVDAUTHOR_MODE", mode);
        qputenv("FAKE_DVDAUTHOR_RECORD", record.toUtf8());
    }
    // Undone in the destructor, so that the real dvdauthor is back even when a failed check leaves
    // the test early.
    ~FakeDvdauthor()
    {
        OvSettings::removeApplicationParam(kProgramKey);
        qunsetenv("FAKE_DVDAUTHOR_MODE");
        qunsetenv("FAKE_DVDAUTHOR_RECORD");
    }
    // Usable in the constructor although it is declared last, because member initializers run
    // before the constructor's body.
    const QString kProgramKey = QStringLiteral("Programs/dvdauthor");
};

//! A run of one title without menu, with spies on its signals.
struct SmallRun
{
    SmallRun(const QString &titleVob, const QString &outputDir)
    {
        disc.addTitle({1, {}, {}, false, 15, titleVob});
        disc.setNoMenu();
        authoring.setDVDElement(&disc.dvd);
        // A failed check in here could not end the calling test, so the outcome is kept for the
        // test to verify before it starts the run.
        ready = authoring.init(QStringLiteral("/app"), temp.path()) &&
                authoring.setOutputDir(outputDir);
    }
    // The order of the members matters: they are destroyed from the last to the first, so the
    // spies go first, then the run, and only then the folder and the disc that the run works with.
    DiscFixture disc;
    QTemporaryDir temp;
    CDVDAuthorThread authoring;
    bool ready = false;
    // The spies are connected before the constructor's body runs, so they also record signals sent
    // during the setup.
    QSignalSpy started{&authoring, &CDVDAuthorThread::started};
    QSignalSpy paused{&authoring, &CDVDAuthorThread::paused};
    QSignalSpy continued{&authoring, &CDVDAuthorThread::continued};
    QSignalSpy canceled{&authoring, &CDVDAuthorThread::canceled};
    QSignalSpy finished{&authoring, &CDVDAuthorThread::finished};
    QSignalSpy error{&authoring, &CDVDAuthorThread::error};
    QSignalSpy progress{&authoring, &CDVDAuthorThread::progressChanged};
    QSignalSpy todo{&authoring, &CDVDAuthorThread::currentToDo};
};

const QRect kTitleRects[] = {QRect(40, 100, 160, 120), QRect(240, 100, 160, 120)};
// The two navigation places lie side by side without overlapping: x from 300 to 359 and from 400
// to 459.
const QRect kNavigationRect(300, 480, 60, 40);
const QRect kNavigationRect2(400, 480, 60, 40);

} // namespace

// Qt Test runs no test function when initTestCase() fails, so the tests can count on the shared
// streams. The slots that only need a title all use the same title VOB.
class TestDvdAuthorRun : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_streams;
    QString m_titleVob;
    QStringList m_menuVobs;
    QList<DVDMenuPageLayout> m_pages;

    QString streamPath(const QString &name) const { return m_streams.filePath(name); }

    //! A menu page VOB with the buttons of `layout` highlighted by spumux.
    bool makeMenuVob(const DVDMenuPageLayout &layout, int number)
    {
        // Each stage reads the file of the one before: menu1.m2v becomes menu1_mplex.vob, and that
        // becomes menu1.vob once the buttons are in.
        const QString video = streamPath(QStringLiteral("menu%1.m2v").arg(number));
        const QString muxed = streamPath(QStringLiteral("menu%1_mplex.vob").arg(number));
        const QString vob = streamPath(QStringLiteral("menu%1.vob").arg(number));
        // Titles come first and navigation after them, which fixes the button numbers. On the
        // first page 1 and 2 are titles, 3 is Play and 4 is Next; the walker tests press these
        // numbers.
        QList<QRect> rects = layout.titleRects;
        rects += layout.navigationButtons.values();
        QString buttons;
        for (int i = 0; i < rects.size(); ++i) {
            const QRect &r = rects.at(i);
            // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the
            // edge just outside. QRect(40, 100, 160, 120) has right() 199 and bottom() 219 and is
            // written as x1 = 200 and y1 = 220.
            buttons += QStringLiteral("<button name=\"Button_%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" "
                                      "y1=\"%5\"/>")
                           .arg(i + 1)
                           .arg(r.left())
                           .arg(r.top())
                           .arg(r.right() + 1)
                           .arg(r.bottom() + 1);
        }
        const QString highlight = streamPath(QStringLiteral("highlight%1.png").arg(number));
        const QString select = streamPath(QStringLiteral("select%1.png").arg(number));
        const QString xmlPath = streamPath(QStringLiteral("menu%1_spumux.xml").arg(number));
        QFile xml(xmlPath);
        if (!writeButtonPicture(highlight, rects, qRgb(0, 0, 255)) ||
            !writeButtonPicture(select, rects, qRgb(255, 0, 0)) || !xml.open(QIODevice::WriteOnly))
            return false;
        // force="yes" shows the picture even though the viewer has switched no subtitle on, as
        // menu buttons need. Giving the three texts to one arg() call fills them in together, so a
        // percent sign in a path is not taken for a placeholder.
        xml.write(QStringLiteral("<subpictures><stream><spu start=\"00:00:00.00\" highlight=\"%1\" "
                                 "select=\"%2\" force=\"yes\">%3</spu></stream></subpictures>")
                      .arg(highlight, select, buttons)
                      .toUtf8());
        // The file has to be complete on disk before spumux opens it by name.
        xml.close();
        // The chain stops at the first tool that fails, since each needs the file of the one
        // before. spumux reads the muxed VOB on standard input and writes the new one to standard
        // output.
        return run(QStringLiteral("ffmpeg"),
                   QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                               "color=c=navy:size=720x576:rate=25:duration=1"} +
                       kDvdVideo + QStringList{video}) &&
               run(QStringLiteral("mplex"), {"-v", "0", "-f", "8", "-o", muxed, video}) &&
               run(QStringLiteral("spumux"), {"-s", "0", xmlPath}, muxed, vob,
                   {"VIDEO_FORMAT=PAL"});
    }

    //! Four titles (English MP2, German AC-3, a Japanese subtitle) on two menu pages of two
    //! titles; page 1 has Play and Next, page 2 Prior.
    void buildMenuDisc(DiscFixture &disc)
    {
        // All four titles share one VOB, so they look alike in length and streams; on the finished
        // disc only the title number tells them apart.
        for (int i = 0; i < 4; ++i) {
            disc.addTitle(
                {1, {{29, "mp2", true}, {27, "ac3", true}}, {{55, true}}, false, 15, m_titleVob});
        }
        disc.setMenuLayouts(m_pages, m_menuVobs);
    }

    // Authors `disc` into `outputDir` and waits for the end. True means exactly one finished
    // signal and no canceled one. If `progress` is given, the reported values are appended to it,
    // after a failed run as well.
    bool author(DiscFixture &disc, const QString &outputDir, QList<int> *progress = nullptr)
    {
        // Declared before the run, so the folder with its working files is still there when the
        // run is destroyed.
        QTemporaryDir temp;
        CDVDAuthorThread authoring;
        authoring.setDVDElement(&disc.dvd);
        if (!authoring.init(QCoreApplication::applicationDirPath(), temp.path()) ||
            !authoring.setOutputDir(outputDir))
            return false;
        QSignalSpy finished(&authoring, &CDVDAuthorThread::finished);
        QSignalSpy canceled(&authoring, &CDVDAuthorThread::canceled);
        QSignalSpy error(&authoring, &CDVDAuthorThread::error);
        QSignalSpy progressSpy(&authoring, &CDVDAuthorThread::progressChanged);
        authoring.start();
        // Waits for either end signal, so a failed run is noticed at once and not after the whole
        // minute. The wait also runs the event loop.
        if (!QTest::qWaitFor([&] { return finished.count() + canceled.count() > 0; }, 60000))
            return false;
        if (!error.isEmpty())
            qWarning() << error.first().first().toString();
        if (progress) {
            for (const QList<QVariant> &value : progressSpy)
                progress->append(value.first().toInt());
        }
        return finished.count() == 1 && canceled.isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_streams.isValid());
        // A settings file of its own keeps programs chosen in the user's settings out of these
        // runs.
        OvSettings::setSettingsFile(m_streams.filePath(QStringLiteral("settings.ini")));
        const QString video = streamPath(QStringLiteral("title.m2v"));
        const QString mp2 = streamPath(QStringLiteral("title.mp2"));
        const QString ac3 = streamPath(QStringLiteral("title.ac3"));
        const QString muxed = streamPath(QStringLiteral("title_mplex.vob"));
        m_titleVob = streamPath(QStringLiteral("title.vob"));
        QVERIFY(
            run(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                                      "testsrc=size=720x576:rate=25:duration=1"} +
                                              kDvdVideo + QStringList{video}));
        QVERIFY(
            run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=440:sample_rate=48000:duration=1", "-ac",
                                           "2", "-c:a", "mp2", "-b:a", "192k", "-f", "mp2", mp2}));
        QVERIFY(
            run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=660:sample_rate=48000:duration=1", "-ac",
                                           "2", "-c:a", "ac3", "-b:a", "192k", "-f", "ac3", ac3}));
        // Joins the picture and both sound tracks. The subtitle is added by spumux further down,
        // which turns title_mplex.vob into the title.vob that the tests use.
        QVERIFY(run(QStringLiteral("mplex"), {"-v", "0", "-f", "8", "-o", muxed, video, mp2, ac3}));

        // One subtitle picture over the first part of the title.
        const QString subtitle = streamPath(QStringLiteral("subtitle.png"));
        QImage picture(720, 576, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // The painter is a temporary and ends with this statement, so the picture is finished
        // before it is saved.
        QPainter(&picture).fillRect(QRect(200, 480, 320, 40), Qt::white);
        QVERIFY(picture.save(subtitle));
        QFile subtitleXml(streamPath(QStringLiteral("subtitle.xml")));
        QVERIFY(subtitleXml.open(QIODevice::WriteOnly));
        // The subtitle ends at 0.80 seconds, inside the one second of video.
        subtitleXml.write(
            QStringLiteral("<subpictures><stream><spu start=\"00:00:00.00\" "
                           "end=\"00:00:00.80\" image=\"%1\"/></stream></subpictures>")
                .arg(subtitle)
                .toUtf8());
        subtitleXml.close();
        QVERIFY(run(QStringLiteral("spumux"), {"-s", "0", subtitleXml.fileName()}, muxed,
                    m_titleVob, {"VIDEO_FORMAT=PAL"}));

        // The two pages differ in their number of buttons, four and three, and that is how the
        // walker tests recognize them.
        DVDMenuPageLayout first;
        first.titleRects = {kTitleRects[0], kTitleRects[1]};
        first.navigationButtons = {{CDVDElement::Play, kNavigationRect},
                                   {CDVDElement::Next, kNavigationRect2}};
        DVDMenuPageLayout second;
        second.titleRects = {kTitleRects[0], kTitleRects[1]};
        second.navigationButtons = {{CDVDElement::Prior, kNavigationRect}};
        m_pages = {first, second};
        // Pages are counted from 0 here, but the file names from 1: page 0 is menu1.vob.
        for (int page = 0; page < m_pages.size(); ++page) {
            QVERIFY(makeMenuVob(m_pages.at(page), page + 1));
            m_menuVobs << streamPath(QStringLiteral("menu%1.vob").arg(page + 1));
        }
    }

    void menuDiscPlaysAndNavigates()
    {
        QTemporaryDir outside;
        QTemporaryDir target;
        // The user's folder keeps everything but the old DVD folders; a linked folder is removed
        // as a link, its files stay.
        QVERIFY(QDir(target.path()).mkpath(QStringLiteral("VIDEO_TS")));
        // Four titles cannot fill a seventh title set, so this file is not overwritten by the new
        // disc; it disappears only if the old folder is really cleared.
        QFile stale(target.filePath(QStringLiteral("VIDEO_TS/VTS_07_0.IFO")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
        stale.close();
        QFile keep(target.filePath(QStringLiteral("keep.txt")));
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.close();
        // Reached through the AUDIO_TS link below. Clearing that folder through the link would
        // delete this file.
        QFile outsideFile(outside.filePath(QStringLiteral("precious.txt")));
        QVERIFY(outsideFile.open(QIODevice::WriteOnly));
        outsideFile.close();
        QVERIFY(QFile::link(outside.path(), target.filePath(QStringLiteral("AUDIO_TS"))));

        DiscFixture disc;
        buildMenuDisc(disc);
        // Four titles and two menu VOBs make six steps on a scale of 1000, rounded down: the first
        // gives 166, the fourth 666 and the last 1000.
        QList<int> progress;
        QVERIFY(author(disc, target.path(), &progress));

        QVERIFY(QFile::exists(target.filePath(QStringLiteral("keep.txt"))));
        QVERIFY(QFile::exists(outside.filePath(QStringLiteral("precious.txt"))));
        QVERIFY(!QFile::exists(target.filePath(QStringLiteral("VIDEO_TS/VTS_07_0.IFO"))));
        // One progress step per title and menu VOB, never beyond the end.
        QCOMPARE(progress, (QList<int>{0, 166, 333, 500, 666, 833, 1000}));

        const QList<LsdvdTitle> titles = readBack(target.path());
        QCOMPARE(titles.size(), 4);
        for (const LsdvdTitle &title : titles) {
            // The tolerance allows for streams that do not come out at exactly one second.
            QVERIFY2(qAbs(title.length - 1.0) < 0.3, qPrintable(QString::number(title.length)));
            QCOMPARE(title.format, QStringLiteral("PAL"));
            QCOMPARE(title.aspect, QStringLiteral("4/3"));
            // lsdvd calls the MP2 track "mpeg1".
            QCOMPARE(title.audio, (QStringList{"en/mpeg1", "de/ac3"}));
            QCOMPARE(title.subpictures, QStringList{"ja"});
        }
        // With a menu the menu keys stay allowed.
        for (quint32 word : userOperationWords(target.filePath("VIDEO_TS/VTS_01_0.IFO")))
            QCOMPARE(word & 0x0C00u, 0u);

        DvdNavWalker walker(target.filePath(QStringLiteral("VIDEO_TS")));
        QVERIFY2(walker.isOpen(), qPrintable(walker.error()));
        // The first run starts at the disc's first play. It has to reach the menu without passing
        // through a title.
        DvdNavWalker::Stop stop = walker.run();
        QVERIFY(stop.ok);
        QVERIFY2(stop.inMenu, "first play does not show the menu");
        QCOMPARE(stop.titles, QList<int>{});
        // The pages tell apart by their buttons: page 1 has four, page 2 three.
        const int firstPage = 4;
        const int secondPage = 3;
        QCOMPARE(stop.buttons, firstPage);

        // A title button plays its title and the jump pad returns to its page.
        QVERIFY(walker.press(2));
        // The walker goes on from the pressed button, and the stop lists the titles of this
        // stretch only, here just title 2.
        stop = walker.run();
        QVERIFY(stop.inMenu);
        QCOMPARE(stop.titles, QList<int>{2});
        QCOMPARE(stop.buttons, firstPage);

        // Next, then title 3 on page 2, back to page 2.
        QVERIFY(walker.press(4));
        stop = walker.run();
        QVERIFY(stop.inMenu);
        QCOMPARE(stop.buttons, secondPage);
        // The first page holds titles 1 and 2, so the first button here is title 3.
        QVERIFY(walker.press(1));
        stop = walker.run();
        QCOMPARE(stop.titles, QList<int>{3});
        QCOMPARE(stop.buttons, secondPage);

        // Prior, then Play: all titles one after another, then the first page.
        QVERIFY(walker.press(3));
        // Button 3 is Prior on the second page but Play on the first, so the same press means
        // different things before and after this stop.
        stop = walker.run();
        QCOMPARE(stop.buttons, firstPage);
        QVERIFY(walker.press(3));
        stop = walker.run();
        QVERIFY(stop.inMenu);
        QCOMPARE(stop.titles, (QList<int>{1, 2, 3, 4}));
        QCOMPARE(stop.buttons, firstPage);
    }

    void thirtyTitlesUseTheSecondJumpPad()
    {
        // Pages of seven titles: 7, 7, 7, 7 and 2; the last page tells apart by its 4 buttons.
        const auto layout = [](int slotCount, QList<int> navigation) {
            // Slots are 80 wide and start 95 apart, so the seventh runs from x = 610 to 690 and
            // still fits the 720 pixels. A navigation button's place depends on its type alone;
            // types that differ by one lie 100 apart and, being 60 wide, do not overlap.
            DVDMenuPageLayout page;
            for (int i = 0; i < slotCount; ++i)
                page.titleRects << QRect(40 + 95 * i, 100, 80, 60);
            for (int type : navigation)
                page.navigationButtons.insert(type, QRect(100 * type - 400, 480, 60, 40));
            return page;
        };
        const DVDMenuPageLayout first = layout(7, {CDVDElement::Play, CDVDElement::Next});
        const DVDMenuPageLayout middle =
            layout(7, {CDVDElement::Prior, CDVDElement::Play, CDVDElement::Next});
        const DVDMenuPageLayout last = layout(2, {CDVDElement::Prior, CDVDElement::Play});
        // Numbers from 11 up keep these files apart from menu1 and menu2, which initTestCase()
        // made for the other tests.
        QVERIFY(makeMenuVob(first, 11));
        QVERIFY(makeMenuVob(middle, 12));
        QVERIFY(makeMenuVob(last, 13));
        const QString middleVob = streamPath(QStringLiteral("menu12.vob"));

        QTemporaryDir target;
        DiscFixture disc;
        for (int i = 0; i < 30; ++i)
            disc.addTitle({1, {{29, "mp2", true}}, {}, false, 15, m_titleVob});
        // Layouts and VOBs are paired by position. Pages 2 to 4 look the same and so share one
        // file.
        disc.setMenuLayouts({first, middle, middle, middle, last},
                            {streamPath(QStringLiteral("menu11.vob")), middleVob, middleVob,
                             middleVob, streamPath(QStringLiteral("menu13.vob"))});
        QVERIFY(author(disc, target.path()));
        QCOMPARE(readBack(target.path()).size(), 30);

        DvdNavWalker walker(target.filePath(QStringLiteral("VIDEO_TS")));
        QVERIFY(walker.isOpen());
        DvdNavWalker::Stop stop = walker.run();
        // Seven titles, Play and Next.
        QCOMPARE(stop.buttons, 9);
        // The number of buttons is also the number of the last one: 9 on page 1, and 10 on pages 2
        // to 4, which have Prior as well.
        for (int page = 2; page <= 5; ++page) {
            QVERIFY(walker.press(stop.buttons)); // Next is the last button of pages 1 to 4
            stop = walker.run();
            QVERIFY(stop.inMenu);
        }
        QCOMPARE(stop.buttons, 4);
        // Title 29 is the first slot of page 5; its end test lies in the second pad.
        QVERIFY(walker.press(1));
        stop = walker.run();
        QCOMPARE(stop.titles, QList<int>{29});
        QCOMPARE(stop.buttons, 4);
        QVERIFY(walker.press(4)); // Play
        stop = walker.run(2000000);
        // The complete list shows that Play goes through all thirty titles in order, across both
        // jump pads, with none left out or repeated.
        QList<int> all;
        for (int title = 1; title <= 30; ++title)
            all << title;
        QCOMPARE(stop.titles, all);
        QCOMPARE(stop.buttons, 9); // back on page 1
    }

    void ntscWideDisc()
    {
        const QString video = streamPath(QStringLiteral("ntsc.m2v"));
        const QString ac3 = streamPath(QStringLiteral("ntsc.ac3"));
        const QString vob = streamPath(QStringLiteral("ntsc.vob"));
        // A copy, so that the other tests keep their 4:3 streams. The line below finds the entry
        // by its text, so "4:3" has to stay in kDvdVideo as it is; otherwise indexOf() gives -1
        // and there is no element to replace.
        QStringList encoder = kDvdVideo;
        encoder[encoder.indexOf(QStringLiteral("4:3"))] = QStringLiteral("16:9");
        // 480 lines at 30000/1001 frames per second is the NTSC picture, matching the format given
        // to the disc below.
        QVERIFY(run(QStringLiteral("ffmpeg"),
                    QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=size=720x480:rate=30000/1001:duration=1"} +
                        encoder + QStringList{video}));
        QVERIFY(
            run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                           "sine=frequency=440:sample_rate=48000:duration=1", "-ac",
                                           "2", "-c:a", "ac3", "-b:a", "192k", "-f", "ac3", ac3}));
        QVERIFY(run(QStringLiteral("mplex"), {"-v", "0", "-f", "8", "-o", vob, video, ac3}));

        QTemporaryDir target;
        DiscFixture disc(DVDFormat::Ntsc, DVDFormat::Aspect16x9);
        disc.addTitle({1, {{35, "ac3", true}}, {}, false, 15, vob});
        disc.setNoMenu();
        QVERIFY(author(disc, target.path()));
        const QList<LsdvdTitle> titles = readBack(target.path());
        QCOMPARE(titles.size(), 1);
        QCOMPARE(titles.first().format, QStringLiteral("NTSC"));
        QCOMPARE(titles.first().aspect, QStringLiteral("16/9"));
        QCOMPARE(titles.first().audio, QStringList{"fr/ac3"});
    }

    void discWithoutMenuPlaysFilmThenTitles()
    {
        QTemporaryDir target;
        DiscFixture disc;
        for (int i = 0; i < 2; ++i)
            disc.addTitle({1, {{29, "mp2", true}}, {}, false, 15, m_titleVob});
        // Added after the two titles, the film becomes title 3 on the disc, and yet it has to play
        // first.
        disc.addOpeningFilm({1, {{29, "mp2", true}}, {}, false, 15, m_titleVob});
        disc.setNoMenu();
        QVERIFY(author(disc, target.path()));

        // The opening film counts as a title of its own: two titles and the film make 3.
        QCOMPARE(readBack(target.path()).size(), 3);
        // The menu keys are refused in the two titles, IFO and backup alike; the film is left.
        for (const QString name :
             {"VTS_01_0.IFO", "VTS_01_0.BUP", "VTS_02_0.IFO", "VTS_02_0.BUP"}) {
            const QList<quint32> words = userOperationWords(target.filePath("VIDEO_TS/" + name));
            QVERIFY2(!words.isEmpty(), qPrintable(name));
            // The whole word is compared, so nothing but the two menu key bits may be set.
            for (quint32 word : words)
                QCOMPARE(word, 0x00000C00u);
        }
        for (quint32 word : userOperationWords(target.filePath("VIDEO_TS/VTS_03_0.IFO")))
            QCOMPARE(word & 0x0C00u, 0u);

        DvdNavWalker walker(target.filePath(QStringLiteral("VIDEO_TS")));
        QVERIFY(walker.isOpen());
        // With no menu to stop in, this single run covers the disc from first play to its end.
        const DvdNavWalker::Stop stop = walker.run();
        QVERIFY(stop.ok);
        QVERIFY(!stop.inMenu);
        QCOMPARE(stop.titles, (QList<int>{3, 1, 2}));
    }

    void failuresAreNeverFinished_data()
    {
        // `mode` tells the fake dvdauthor how to behave. `message` is only a part of the expected
        // text, as the test looks for it with contains().
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit code 1") << "fail"
                                     << "That form of jumping is not allowed";
        QTest::newRow("no output") << "nothing"
                                   << "did not write";
        QTest::newRow("unknown") << "other"
                                 << "exit code 2";
        // A disc without menu must not keep menu keys that lead nowhere.
        QTest::newRow("menu keys stay") << "tiny"
                                        << "menu keys of the disc cannot be switched off";
    }

    void failuresAreNeverFinished()
    {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        QTemporaryDir target;
        const QString record = target.filePath(QStringLiteral("arguments.txt"));
        // Declared before the run and therefore destroyed after it, so the fake stays in place as
        // long as the run exists.
        FakeDvdauthor fake(mode.toUtf8(), record);
        // The space in the folder name shows that the path reaches the program as one argument.
        SmallRun run(m_titleVob, target.filePath(QStringLiteral("dvd folder")));
        QVERIFY(run.ready);
        run.authoring.start();
        QTRY_COMPARE_WITH_TIMEOUT(run.canceled.count(), 1, 20000);
        QCOMPARE(run.finished.count(), 0);
        QCOMPARE(run.error.count(), 1);
        const QString text = run.error.first().first().toString();
        QVERIFY2(text.contains(message), qPrintable(text));
        QCOMPARE(run.todo.last().first().toString(), QStringLiteral("DVD author failed."));
        // The canceled signal can come before the run has wound down, hence the wait.
        QTRY_VERIFY(!run.authoring.isRunning());

        QFile arguments(record);
        // The fake writes one argument per line, so splitting at line ends keeps "dvd folder"
        // whole. The list also fixes the order of the options and the place of the XML file in the
        // temporary folder.
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(arguments.readAll()).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"-o", target.filePath("dvd folder"), "-x",
                              run.temp.filePath("dvdauthor.xml")}));
    }

    void missingProgramFailsAtOnce()
    {
        const QByteArray path = qgetenv("PATH");
        // With no setting for dvdauthor left behind by a fake, an empty search path leaves the
        // program nowhere to be found.
        qputenv("PATH", "/nonexistent");
        QTemporaryDir target;
        SmallRun run(m_titleVob, target.path());
        QVERIFY(run.ready);
        run.authoring.start();
        QTRY_COMPARE_WITH_TIMEOUT(run.canceled.count(), 1, 5000);
        // Put back before the checks below, because a failing check returns from the test at once.
        qputenv("PATH", path);
        QCOMPARE(run.error.count(), 1);
        QVERIFY(run.error.first().first().toString().contains(QStringLiteral("not found")));
        // The lookup fails before a child exists, so the run ends with an error and canceled but
        // never reports a start.
        QCOMPARE(run.started.count(), 0);
    }

    void structureThatCannotBeAuthoredFailsWithoutRunning()
    {
        QTemporaryDir target;
        SmallRun run(m_titleVob, target.path());
        QVERIFY(run.ready);
        // Added once the setup has been accepted, so it is start() that has to run into the bad
        // structure.
        run.disc.dvd.createTitle(1); // a title set holding two titles
        run.authoring.start();
        QTRY_COMPARE_WITH_TIMEOUT(run.canceled.count(), 1, 5000);
        QCOMPARE(run.error.count(), 1);
        QCOMPARE(run.started.count(), 0);
        QTRY_VERIFY(!run.authoring.isRunning());
    }

    void pauseContinueAndStop()
    {
        FakeDvdauthor fake("slow");
        QTemporaryDir target;
        SmallRun run(m_titleVob, target.path());
        QVERIFY(run.ready);
        run.authoring.pause(); // nothing runs yet
        QCOMPARE(run.paused.count(), 0);
        run.authoring.start();
        QTRY_COMPARE_WITH_TIMEOUT(run.started.count(), 1, 10000);
        // Two reports show that the child is at work and its output is being read; only then does
        // the silence after pausing mean something.
        QTRY_VERIFY_WITH_TIMEOUT(run.progress.count() >= 2, 10000);
        run.authoring.pause();
        QCOMPARE(run.paused.count(), 1);
        QCOMPARE(run.authoring.state(), int(CDVDAuthorThread::Paused));
        // The first wait lets output that was already under way arrive. The second one measures:
        // no report may be added during it.
        QTest::qWait(300);
        const qsizetype whilePaused = run.progress.count();
        QTest::qWait(300);
        QCOMPARE(run.progress.count(), whilePaused);
        QCOMPARE(run.progress.last().first().toInt(), 1000); // clamped, never beyond
        run.authoring.resume();
        QCOMPARE(run.continued.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(run.progress.count() > whilePaused, 10000);
        run.authoring.stop();
        QTRY_COMPARE_WITH_TIMEOUT(run.canceled.count(), 1, 10000);
        // A stop asked for by the user has its own closing text, unlike the "DVD author failed."
        // of an error.
        QCOMPARE(run.todo.last().first().toString(), QStringLiteral("DVD author is canceled."));
        QTRY_VERIFY_WITH_TIMEOUT(!run.authoring.isRunning(), 10000);
        QCOMPARE(run.finished.count(), 0);
        // Checked again after the run has wound down, to see that the child's end brings no second
        // canceled signal.
        QCOMPARE(run.canceled.count(), 1);
    }

    void stopBeforeTheChildStartsCancels()
    {
        FakeDvdauthor fake("slow");
        QTemporaryDir target;
        SmallRun run(m_titleVob, target.path());
        QVERIFY(run.ready);
        run.authoring.start();
        // No event loop runs between the two calls, so the run has not yet heard that its child
        // started. The stop must still lead to exactly one canceled signal and must not be lost.
        run.authoring.stop();
        QTRY_COMPARE_WITH_TIMEOUT(run.canceled.count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!run.authoring.isRunning(), 10000);
        QCOMPARE(run.finished.count(), 0);
    }

    void deletingRightAfterStartLeavesNoChild()
    {
        QTemporaryDir target;
        const QString record = target.filePath(QStringLiteral("arguments.txt"));
        FakeDvdauthor fake("slow", record);
        // Held by a pointer so that the test itself chooses the moment of deletion, while the fake
        // stays in place.
        auto run = std::make_unique<SmallRun>(m_titleVob, target.filePath("out"));
        QVERIFY(run->ready);
        run->authoring.start();
        run.reset(); // before the run heard that its child started
        // A child that outlived the run would write its process id at once and keep running.
        QTest::qWait(300);
        QFile pidFile(record + QStringLiteral(".pid"));
        // A missing file is fine as well: then no child got far enough to write its process id.
        if (pidFile.open(QIODevice::ReadOnly)) {
            const pid_t pid = pidFile.readAll().trimmed().toInt();
            // Text that is no number becomes 0, and kill() with 0 would ask about the test's own
            // process group and succeed.
            QVERIFY(pid > 0);
            // Signal 0 sends nothing and only asks whether the process exists. One that has ended
            // but was not waited for would still be found, and the call would return 0.
            QCOMPARE(::kill(pid, 0), -1); // ended and reaped
        }
    }

    void deletingARunningRunEndsIt()
    {
        FakeDvdauthor fake("slow");
        QTemporaryDir target;
        auto run = std::make_unique<SmallRun>(m_titleVob, target.path());
        QVERIFY(run->ready);
        run->authoring.start();
        // Waiting for the start makes sure that the deletion below meets a running child, unlike
        // in the test before.
        QTRY_COMPARE_WITH_TIMEOUT(run->started.count(), 1, 10000);
        QElapsedTimer timer;
        timer.start();
        run.reset();
        // Limits how long the destructor may block while it ends the child.
        QVERIFY(timer.elapsed() < 5000);
    }
};

QTEST_MAIN(TestDvdAuthorRun)
#include "tst_dvdauthorrun.moc"
