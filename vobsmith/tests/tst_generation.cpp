/*
 * Builds a two-title project with menus out of small generated clips, turns it into a DVD folder
 * and reads that folder back with independent tools. The generator runs twice, once in menu mode
 * and once in title mode, and the author then assembles the result. The three stages share one
 * work folder and one project object, so their order matters: each relies on the VOB files the
 * stage before left there. The finished disc is checked with lsdvd for its streams, with a
 * navigation walker for its menu and with ffmpeg for the menu picture.
 */
#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "dvdnavwalker.h"
#include "generateitem.h"
#include "generationfixture.h"

#include <dvdmenupictureinfo.h>
#include <ovsettings.h>

#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace GenerationFixture;

namespace {

// One track as lsdvd reports it: length in seconds, audio as language and format such as
// "en/mpeg1", subpictures as bare language codes, both in disc order.
struct LsdvdTitle
{
    double length = 0;
    QStringList audio;
    QStringList subpictures;
};

// Gives an empty list when lsdvd does not run or its output does not parse, so the caller has to
// check the size before indexing.
QList<LsdvdTitle> readBack(const QString &folder)
{
    QProcess process;
    process.start(QStringLiteral("lsdvd"), {"-x", "-Ox", folder});
    process.waitForFinished(60000);
    const QByteArray text = process.readAllStandardOutput();
    QList<LsdvdTitle> titles;
    QDomDocument document;
    // Text ahead of the XML declaration would break parsing and is cut off. Without a declaration
    // indexOf gives -1, and mid then returns the whole text.
    if (!document.setContent(text.mid(text.indexOf("<?xml"))))
        return titles;
    for (QDomElement track = document.documentElement().firstChildElement("track"); !track.isNull();
         track = track.nextSiblingElement("track")) {
        LsdvdTitle title;
        title.length = track.firstChildElement("length").text().toDouble();
        for (QDomElement audio = track.firstChildElement("audio"); !audio.isNull();
             audio = audio.nextSiblingElement("audio"))
            title.audio << audio.firstChildElement("langcode").text() + "/" +
                               audio.firstChildElement("format").text();
        for (QDomElement sub = track.firstChildElement("subp"); !sub.isNull();
             sub = sub.nextSiblingElement("subp"))
            title.subpictures << sub.firstChildElement("langcode").text();
        titles << title;
    }
    return titles;
}

//! Runs one phase over items; true when it finished. The spies stay for the caller.
struct PhaseRun
{
    // Members are initialised in declaration order, so generate must stay declared before the
    // spies that connect to it. The spies listen before init() runs and so record its errors too.
    explicit PhaseRun(int mode, const QList<CDVDBaseElement *> &items, const QString &tempDir)
        : generate(nullptr, nullptr), finished(&generate, &CDVDGenerate::finished),
          canceled(&generate, &CDVDGenerate::canceled), errors(&generate, &CDVDGenerate::error),
          progress(&generate, &CDVDGenerate::progressChanged),
          todo(&generate, &CDVDGenerate::currentToDo)
    {
        generate.setMode(mode);
        for (CDVDBaseElement *item : items)
            generate.addItem(item);
        // The result is stored because a constructor cannot return it; run() turns it into a
        // failure.
        initialised = generate.init(QStringLiteral("/usr/bin"), tempDir);
    }

    // False after a failed init, a timeout, a cancel or a second end signal. waitEnd() accepts a
    // cancel as an end, hence the extra test on finished.
    bool run(int timeoutMs = 120000)
    {
        if (!initialised)
            return false;
        generate.generateNext();
        return waitEnd(timeoutMs) && finished.count() == 1;
    }

    bool waitEnd(int timeoutMs = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        // qWait keeps the event loop turning, which queued signals and process notifications need;
        // a plain sleep would stall the phase.
        while (finished.isEmpty() && canceled.isEmpty() && timer.elapsed() < timeoutMs)
            QTest::qWait(20);
        QTest::qWait(50); // nothing may follow the end
        // A timeout gives 0 and a finish followed by a cancel gives 2; both count as failure.
        return finished.count() + canceled.count() == 1;
    }

    QStringList errorTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &arguments : errors)
            texts << arguments.first().toString();
        return texts;
    }

    CDVDGenerate generate;
    QSignalSpy finished;
    QSignalSpy canceled;
    QSignalSpy errors;
    QSignalSpy progress;
    QSignalSpy todo;
    bool initialised = false;
};

// Repeated values are allowed, falling ones are not: 0, 400, 400, 1000 passes, while 0, 400, 390
// fails and logs the whole sequence. An empty spy passes.
bool progressIsMonotonic(const QSignalSpy &spy)
{
    int last = -1;
    for (const QList<QVariant> &arguments : spy) {
        const int value = arguments.first().toInt();
        if (value < last || value < 0 || value > 1000) {
            QStringList values;
            for (const QList<QVariant> &all : spy)
                values << all.first().toString();
            qWarning() << "progress" << values.join(' ');
            return false;
        }
        last = value;
    }
    return true;
}

//! The first picture of a VOB as the player shows it in frame pixels, decoded by ffmpeg.
QImage firstFrame(const QString &vob, const QString &png)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {"-v", "error", "-y", "-i", vob, "-frames:v", "1", "-pix_fmt", "rgb24", png});
    // The null image returned here has size 0x0, so the caller's size comparison reports the
    // failure.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Sum of the three channel differences, from 0 to 765, ignoring alpha: (10,20,30) against
// (13,18,30) gives 5.
int colourDistance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

class TestGeneration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeDisc();

private:
    QTemporaryDir m_dir;
    QString m_clip1;
    QString m_clip2;
    QString m_srt;
    QString m_music;
};

void TestGeneration::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the project exists, so that data looked up through this variable comes from the
    // temporary folder and not from the user's own.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_srt = m_dir.filePath("file.srt");
    // The last cue ends at 2.4 s, inside the three-second title that uses this file.
    QVERIFY(writeSrt(m_srt, "1\n00:00:00,200 --> 00:00:01,200\nHello disc\n\n"
                            "2\n00:00:01,400 --> 00:00:02,400\nSecond line\n\n"));
    const QString inner = m_dir.filePath("inner.srt");
    QVERIFY(writeSrt(inner, "1\n00:00:00,500 --> 00:00:01,500\nInside the file\n\n"));
    m_clip1 = m_dir.filePath("one.mkv");
    m_clip2 = m_dir.filePath("two.mkv");
    QVERIFY(makeClip(m_clip1, 2, 2, "320x240"));
    QVERIFY(makeClip(m_clip2, 3, 1, "352x288", inner));
    m_music = m_dir.filePath("music.wav");
    QVERIFY(
        ffmpeg({"-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=3", m_music}));
}

void TestGeneration::wholeDisc()
{
    Project project;
    TitleSpec first;
    first.clip = m_clip1;
    first.audioLanguages = {29, 27}; // English, German
    // Mixes both subtitle sources, one stream inside the clip and one separate file, so their
    // order on the disc can be checked.
    TitleSpec second;
    second.clip = m_clip2;
    second.audioLanguages = {35};            // French
    second.internalSubtitleLanguages = {29}; // English, from the clip
    second.subtitleFileLanguages = {27};     // German, from the file
    second.subtitleFile = m_srt;
    QVERIFY(project.addTitle(first, 2000));
    QVERIFY(project.addTitle(second, 3000));
    QVERIFY(project.setMenu(m_dir.filePath("online"), 1, 2, 2, m_music));
    QCOMPARE(project.menuPgcs().size(), 2);

    const QString temp = m_dir.filePath("work");
    PhaseRun menus(CDVDGenerate::Menus, project.menuPgcs(), temp);
    QVERIFY2(menus.run(), qPrintable(menus.errorTexts().join('\n')));
    QVERIFY(progressIsMonotonic(menus.progress));
    QCOMPARE(menus.progress.last().first().toInt(), 1000);
    for (CDVDBaseElement *element : project.menuPgcs()) {
        const auto *pgc = static_cast<CDVDPgc *>(element);
        const QString vob = pgc->getVobList()->first()->getVobFile();
        // The ID in the name keeps the two menus from overwriting each other in the shared folder.
        QCOMPARE(vob, QStringLiteral("%1/menu_spumux_%2.vob").arg(temp).arg(pgc->getID()));
        QVERIFY(QFileInfo(vob).size() > 0);
    }
    QVERIFY(!QFileInfo::exists(temp + "/menu_mplex.vob"));
    QVERIFY(!QFileInfo::exists(temp + "/menu.vob"));
    // The first menu's generator, with its steps, went once the second one started.
    QCOMPARE(menus.generate.findChildren<CDVDItemGenerate *>().size(), 1);

    PhaseRun titles(CDVDGenerate::Titles, project.titles(), temp);
    QVERIFY2(titles.run(), qPrintable(titles.errorTexts().join('\n')));
    QVERIFY(progressIsMonotonic(titles.progress));
    QCOMPARE(titles.progress.last().first().toInt(), 1000);
    const auto *title1 = static_cast<CDVDTitle *>(project.titles().at(0));
    const auto *title2 = static_cast<CDVDTitle *>(project.titles().at(1));
    // Without subtitles the multiplexed file is the end result; the second title goes on through
    // spumux, and its multiplexed file must be gone afterwards.
    QCOMPARE(title1->getVobFile(), temp + "/titleset1_title0_mplex.vob");
    QCOMPARE(title2->getVobFile(), temp + "/titleset2_title0_spumux3.vob");
    for (const CDVDSubpicture *subpicture : *title2->getSubpictureList())
        QVERIFY(subpicture->isSubtitleReady());
    // The stream files went into the multiplexed VOBs and are gone.
    QVERIFY(!QFileInfo::exists(temp + "/Titleset1_Title0_Video0.vob"));
    QVERIFY(!QFileInfo::exists(temp + "/Titleset1_Title0_Audio1.mp2"));
    QVERIFY(!QFileInfo::exists(temp + "/titleset2_title0_mplex.vob"));

    CDVDAuthorThread author;
    author.setDVDElement(&project.dvd);
    QVERIFY(author.init(QStringLiteral("/usr/bin"), temp));
    const QString out = m_dir.filePath("disc");
    QVERIFY(author.setOutputDir(out));
    QSignalSpy authored(&author, &CDVDAuthorThread::finished);
    QSignalSpy authorErrors(&author, &CDVDAuthorThread::error);
    author.start();
    // Waiting for either signal lets an error end the test at once instead of after the full
    // minute.
    QTRY_VERIFY_WITH_TIMEOUT(!authored.isEmpty() || !authorErrors.isEmpty(), 60000);
    // value() yields an empty default on an empty list, so building the message is harmless when
    // there was no error.
    QVERIFY2(authorErrors.isEmpty(), qPrintable(authorErrors.value(0).value(0).toString()));

    const QList<LsdvdTitle> read = readBack(out);
    // Guards the at() calls below, since a failed comparison leaves the function.
    QCOMPARE(read.size(), 2);
    QVERIFY2(qAbs(read.at(0).length - 2.0) < 0.3, qPrintable(QString::number(read.at(0).length)));
    QVERIFY2(qAbs(read.at(1).length - 3.0) < 0.3, qPrintable(QString::number(read.at(1).length)));
    QCOMPARE(read.at(0).audio, QStringList({"en/mpeg1", "de/mpeg1"}));
    QCOMPARE(read.at(1).audio, QStringList({"fr/mpeg1"}));
    QCOMPARE(read.at(0).subpictures, QStringList());
    // The clip's own stream comes first, then the one from the file.
    QCOMPARE(read.at(1).subpictures, QStringList({"en", "de"}));

    DvdNavWalker walker(out);
    QVERIFY2(walker.isOpen(), qPrintable(walker.error()));
    const DvdNavWalker::Stop stop = walker.run();
    QVERIFY(stop.ok);
    QVERIFY(stop.inMenu);
    QVERIFY(stop.buttons >= 2); // the title slot and the navigation buttons

    // The menu a viewer sees is the page as it was drawn, pixel for pixel, so that the button
    // highlights, placed in frame pixels, fall on the buttons drawn in the picture.
    const auto *firstPgc = static_cast<CDVDPgc *>(project.menuPgcs().first());
    CDVDMenuPictureInfo renderer(firstPgc->getMenuPage(), -1);
    QImage *drawnPicture = renderer.getImage();
    QVERIFY(drawnPicture);
    const QImage drawn = drawnPicture->convertToFormat(QImage::Format_RGB32);
    // Must follow the conversion, which still reads the picture.
    CDVDMenuPictureInfo::releaseImage(drawnPicture);
    const QImage shown = firstFrame(out + "/VIDEO_TS/VIDEO_TS.VOB", m_dir.filePath("shown.png"));
    // The loop takes its bounds from shown but also indexes drawn, so the sizes must match first.
    QCOMPARE(shown.size(), drawn.size());
    qint64 difference = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            difference += colourDistance(shown.pixel(x, y), drawn.pixel(x, y));
    const double meanDifference = double(difference) / (shown.width() * shown.height());
    // Lossy MPEG coding rules out exact equality; 15 allows about 5 per channel on average.
    QVERIFY2(meanDifference < 15, qPrintable(QString::number(meanDifference)));
    const QList<QRect> areas = walker.buttonAreas();
    QCOMPARE(areas.size(), stop.buttons);
    for (const QRect &area : areas) {
        // The full PAL frame; QRect edges are inclusive, so 719 and 575 are the last valid
        // coordinates.
        QVERIFY(QRect(0, 0, 720, 576).contains(area));
        const QPoint centre = area.center();
        // A single pixel can stray further than the mean, hence the looser limit of about 20 per
        // channel.
        QVERIFY2(colourDistance(shown.pixel(centre), drawn.pixel(centre)) < 60,
                 qPrintable(QString("button at %1,%2").arg(centre.x()).arg(centre.y())));
    }
}

QTEST_MAIN(TestGeneration)
#include "tst_generation.moc"
