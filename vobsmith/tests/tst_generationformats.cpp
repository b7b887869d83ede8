// Whole discs of the other television format and display aspect, and titles whose sound comes
// from an added audio file of another length than the video, through both generation phases and
// dvdauthor, read back as a player and the probing programs see them.

#include "dvdauthorthread.h"
#include "dvdgenerate.h"
#include "dvdmenupictureinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menupictures.h"
#include "dvdnavwalker.h"
#include "generationfixture.h"
#include "qffpreviewwrapper.h"

#include <ovsettings.h>
#include <scribbit.h>

#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace GenerationFixture;

namespace {

//! Runs one generation phase over items; an empty text when it finished, else what went wrong.
QString runPhase(int mode, const QList<CDVDBaseElement *> &items, const QString &tempDir)
{
    CDVDGenerate generate(nullptr, nullptr);
    QSignalSpy finished(&generate, &CDVDGenerate::finished);
    QSignalSpy canceled(&generate, &CDVDGenerate::canceled);
    QSignalSpy errors(&generate, &CDVDGenerate::error);
    generate.setMode(mode);
    for (CDVDBaseElement *item : items)
        generate.addItem(item);
    if (!generate.init(QStringLiteral("/usr/bin"), tempDir))
        return QStringLiteral("init failed");
    generate.generateNext();
    QElapsedTimer timer;
    timer.start();
    while (finished.isEmpty() && canceled.isEmpty() && timer.elapsed() < 120000)
        QTest::qWait(20);
    if (finished.count() == 1 && canceled.isEmpty())
        return QString();
    QStringList texts{QStringLiteral("phase %1 did not finish").arg(mode)};
    for (const QList<QVariant> &arguments : errors)
        texts << arguments.first().toString();
    return texts.join('\n');
}

//! Authors the generated project into out; an empty text when dvdauthor made the disc.
QString author(CDVDElement &dvd, const QString &tempDir, const QString &out)
{
    CDVDAuthorThread thread;
    thread.setDVDElement(&dvd);
    if (!thread.init(QStringLiteral("/usr/bin"), tempDir) || !thread.setOutputDir(out))
        return QStringLiteral("authoring could not start");
    QSignalSpy authored(&thread, &CDVDAuthorThread::finished);
    QSignalSpy errors(&thread, &CDVDAuthorThread::error);
    thread.start();
    QElapsedTimer timer;
    timer.start();
    while (authored.isEmpty() && errors.isEmpty() && timer.elapsed() < 60000)
        QTest::qWait(20);
    if (!errors.isEmpty())
        return errors.first().first().toString();
    return authored.isEmpty() ? QStringLiteral("authoring did not end") : QString();
}

QByteArray output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

//! What lsdvd reads from the disc's first title.
struct DiscTitle
{
    QString format;
    QString aspect;
    double fps = 0;
    double length = 0;
    int width = 0;
    int height = 0;
    QStringList audio;
    int titles = 0;
};

DiscTitle readFirstTitle(const QString &disc)
{
    // lsdvd writes texts such as "P&S + Letter" into its XML as they are.
    QByteArray text = output(QStringLiteral("lsdvd"), {"-x", "-Ox", disc});
    text.replace("&", "&amp;");
    DiscTitle read;
    QDomDocument document;
    if (!document.setContent(text.mid(text.indexOf("<?xml"))))
        return read;
    const QDomElement track = document.documentElement().firstChildElement("track");
    for (QDomElement t = track; !t.isNull(); t = t.nextSiblingElement("track"))
        ++read.titles;
    read.format = track.firstChildElement("format").text();
    read.aspect = track.firstChildElement("aspect").text();
    read.fps = track.firstChildElement("fps").text().toDouble();
    read.length = track.firstChildElement("length").text().toDouble();
    read.width = track.firstChildElement("width").text().toInt();
    read.height = track.firstChildElement("height").text().toInt();
    for (QDomElement audio = track.firstChildElement("audio"); !audio.isNull();
         audio = audio.nextSiblingElement("audio"))
        read.audio << audio.firstChildElement("langcode").text();
    return read;
}

//! One stream of a file as ffprobe sees it; key=value lines of -show_streams.
QMap<QString, QString>
probeStream(const QString &file, const QString &selector, bool countPackets = false)
{
    QStringList arguments{"-v", "error", "-select_streams", selector, "-show_streams"};
    if (countPackets)
        arguments << "-count_packets";
    arguments << file;
    QMap<QString, QString> values;
    for (const QByteArray &line : output(QStringLiteral("ffprobe"), arguments).split('\n')) {
        const int equals = line.indexOf('=');
        // Only the first stream of the kind: the key of a later one is not taken again.
        if (equals > 0 && !values.contains(QString::fromUtf8(line.left(equals))))
            values.insert(QString::fromUtf8(line.left(equals)),
                          QString::fromUtf8(line.mid(equals + 1)));
    }
    return values;
}

//! Seconds of the file's first stream of the kind, from the frames it holds: DVD streams carry
//! time stamps on few packets, so the count of frames is the measure a player goes by.
double streamSeconds(const QString &file, const QString &selector)
{
    const QMap<QString, QString> stream = probeStream(file, selector, true);
    const double frames = stream.value("nb_read_packets").toDouble();
    if (stream.value("codec_type") == QLatin1String("audio")) {
        const double samplesPerFrame =
            stream.value("codec_name") == QLatin1String("ac3") ? 1536 : 1152;
        return frames * samplesPerFrame / stream.value("sample_rate").toDouble();
    }
    const QStringList rate = stream.value("r_frame_rate").split('/');
    return frames * rate.value(1).toDouble() / rate.value(0).toDouble();
}

//! The loudest sample of the file's first audio stream in its first second, in dB (0 = full
//! scale); -1000 when ffmpeg cannot tell.
double firstSecondPeak(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  {"-hide_banner", "-nostats", "-i", file, "-map", "0:a:0", "-t", "1", "-af",
                   "volumedetect", "-f", "null", "-"});
    process.waitForFinished(60000);
    const QString text = QString::fromUtf8(process.readAllStandardError());
    const QRegularExpressionMatch match =
        QRegularExpression("max_volume: (-?[0-9.]+) dB").match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : -1000;
}

//! A 2 s clip stored turned back a quarter, with a display matrix telling players to turn it
//! clockwise: upright it shows red above blue, taller than wide, as a phone records portrait.
bool phoneClip(const QString &path)
{
    const QString stored = path + ".stored.mp4";
    if (!ffmpeg({"-f", "lavfi", "-i",
                 "color=c=red:s=180x160:r=25:d=2[a];color=c=blue:s=180x160:r=25:d=2[b];"
                 "[a][b]vstack,transpose=cclock",
                 "-f", "lavfi", "-i", "sine=d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                 "-c:a", "mp2", stored}))
        return false;
    QFile file(stored);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    const int box = bytes.indexOf("tkhd");
    if (box < 0 || bytes.at(box + 4) != 0)
        return false;
    // Version 0 track header: the matrix follows 40 bytes of times, ids, layer and volume.
    const int matrix = box + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 8 + 2 + 2 + 2 + 2;
    const qint32 one = 1 << 16;
    const qint32 turn[9] = {0, one, 0, -one, 0, 0, 0, 0, 1 << 30};
    for (int i = 0; i < 9; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[matrix + 4 * i + b] = char(quint32(turn[i]) >> (24 - 8 * b));
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

//! The first picture of a file's video, scaled to width x height.
QImage firstPicture(const QString &file, int width, int height)
{
    const QByteArray rgb =
        output(QStringLiteral("ffmpeg"),
               {"-v", "error", "-i", file, "-frames:v", "1", "-vf",
                QStringLiteral("scale=%1:%2").arg(width).arg(height), "-f", "rawvideo",
                "-pix_fmt", "rgb24", "-"});
    if (rgb.size() != width * height * 3)
        return QImage();
    return QImage(reinterpret_cast<const uchar *>(rgb.constData()), width, height, width * 3,
                  QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

QColor meanColour(const QImage &picture, const QRect &rect)
{
    double sum[3] = {};
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            sum[0] += qRed(pixel), sum[1] += qGreen(pixel), sum[2] += qBlue(pixel);
        }
    }
    const double count = double(rect.width()) * rect.height();
    return QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
}

using MenuPictures::contrast;

} // namespace

class TestGenerationFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void addedAudio_data();
    void addedAudio();
    void phoneVideoIsUpright();
    void cutOffCopyMakesWhatItHolds();
    void wideMenuAsAPlayerShowsIt();

private:
    QTemporaryDir m_dir;
    QString m_clip;
};

void TestGenerationFormats::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(makeClip(m_clip, 2, 1, "320x240"));
}

void TestGenerationFormats::formats_data()
{
    QTest::addColumn<int>("tvFormat");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("aspectText");
    QTest::addColumn<double>("fps");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("frameRate");
    QTest::addColumn<QString>("displayAspect");

    QTest::newRow("NTSC 4:3") << int(DVDFormat::Ntsc) << int(DVDFormat::Aspect4x3) << "NTSC"
                              << "4/3" << 29.97 << 480 << "30000/1001"
                              << "4:3";
    QTest::newRow("NTSC 16:9") << int(DVDFormat::Ntsc) << int(DVDFormat::Aspect16x9) << "NTSC"
                               << "16/9" << 29.97 << 480 << "30000/1001"
                               << "16:9";
    QTest::newRow("PAL 16:9") << int(DVDFormat::Pal) << int(DVDFormat::Aspect16x9) << "PAL"
                              << "16/9" << 25.0 << 576 << "25/1"
                              << "16:9";
}

void TestGenerationFormats::formats()
{
    QFETCH(int, tvFormat);
    QFETCH(int, aspect);
    QFETCH(QString, format);
    QFETCH(QString, aspectText);
    QFETCH(double, fps);
    QFETCH(int, height);
    QFETCH(QString, frameRate);
    QFETCH(QString, displayAspect);

    const QString root =
        m_dir.filePath(QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_"));
    Project project(tvFormat, aspect);
    TitleSpec spec;
    spec.clip = m_clip;
    spec.audioLanguages = {29};
    QVERIFY(project.addTitle(spec, 2000));
    QVERIFY(project.setMenu(root + "/online", 1, 1, 2));
    QCOMPARE(project.menuPgcs().size(), 1);

    const QString temp = root + "/work";
    QString failure = runPhase(CDVDGenerate::Menus, project.menuPgcs(), temp);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = runPhase(CDVDGenerate::Titles, project.titles(), temp);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString out = root + "/disc";
    failure = author(project.dvd, temp, out);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const DiscTitle read = readFirstTitle(out);
    QCOMPARE(read.titles, 1);
    QCOMPARE(read.format, format);
    QCOMPARE(read.aspect, aspectText);
    QCOMPARE(read.fps, fps);
    QCOMPARE(read.width, 720);
    QCOMPARE(read.height, height);
    QVERIFY2(qAbs(read.length - 2.0) < 0.3, qPrintable(QString::number(read.length)));
    QCOMPARE(read.audio, QStringList{"en"});

    DvdNavWalker walker(out);
    QVERIFY2(walker.isOpen(), qPrintable(walker.error()));
    DvdNavWalker::Stop stop = walker.run();
    QVERIFY(stop.ok);
    QVERIFY(stop.inMenu);
    QVERIFY(stop.buttons >= 1);
    QVERIFY(stop.titles.isEmpty());
    for (const QRect &area : walker.buttonAreas())
        QVERIFY(QRect(0, 0, 720, height).contains(area));
    QVERIFY(walker.press(1)); // the title's slot
    stop = walker.run();
    QVERIFY(stop.ok);
    QCOMPARE(stop.titles.value(0), 1);

    const QStringList vobs{out + "/VIDEO_TS/VIDEO_TS.VOB", out + "/VIDEO_TS/VTS_01_1.VOB"};
    for (const QString &vob : vobs) {
        const QMap<QString, QString> video = probeStream(vob, "v:0");
        QCOMPARE(video.value("codec_name"), QStringLiteral("mpeg2video"));
        QCOMPARE(video.value("width"), QStringLiteral("720"));
        QCOMPARE(video.value("height"), QString::number(height));
        QCOMPARE(video.value("r_frame_rate"), frameRate);
        QCOMPARE(video.value("display_aspect_ratio"), displayAspect);
    }
}

void TestGenerationFormats::addedAudio_data()
{
    QTest::addColumn<double>("audioSeconds");
    QTest::addColumn<bool>("twoPass");    // the track's option
    QTest::addColumn<bool>("secondPass"); // a second pass runs
    // A longer sound is cut to the picture in one pass, whatever the option says.
    QTest::newRow("longer, two passes") << 3.5 << true << false;
    QTest::newRow("shorter, two passes") << 1.2 << true << true;
    // Without the option the shorter sound is padded with silence in one pass.
    QTest::newRow("shorter, one pass") << 1.2 << false << false;
}

void TestGenerationFormats::addedAudio()
{
    QFETCH(double, audioSeconds);
    QFETCH(bool, twoPass);
    QFETCH(bool, secondPass);

    const QString root =
        m_dir.filePath(QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_"));
    QVERIFY(QDir().mkpath(root));
    const QString sound = root + "/sound.wav";
    QVERIFY(ffmpeg(
        {"-f", "lavfi", "-i",
         QStringLiteral("sine=frequency=660:sample_rate=44100:duration=%1").arg(audioSeconds),
         sound}));

    Project project;
    TitleSpec spec;
    spec.clip = m_clip;
    spec.addedAudioFile = sound;
    spec.addedAudioTwoPass = twoPass;
    CDVDTitle *title = project.addTitle(spec, 2000);
    QVERIFY(title);
    QCOMPARE(title->getAudioList()->size(), 1);

    const QString temp = root + "/work";
    const QString log = root + "/log.txt";
    Scribbit::setLogFile(log);
    Scribbit::setLogLevel(Scribbit::Information);
    QString failure = runPhase(CDVDGenerate::Titles, project.titles(), temp);
    Scribbit::setLogFile(QString());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QFile logFile(log);
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    QCOMPARE(logFile.readAll().contains("step two"), secondPass);
    // The first pass's file served the second and is gone.
    QCOMPARE(QDir(temp).entryList({"*_base*"}, QDir::Files), QStringList());

    const QString vob = title->getVobFile();
    const double videoSeconds = streamSeconds(vob, "v:0");
    const double audioLength = streamSeconds(vob, "a:0");
    QVERIFY2(qAbs(videoSeconds - 2.0) < 0.001, qPrintable(QString::number(videoSeconds)));
    // Within one video frame and one audio frame of the picture, whichever way the file's
    // length differed.
    QVERIFY2(qAbs(audioLength - videoSeconds) < 0.04 + 0.024,
             qPrintable(QString("audio %1 s, video %2 s").arg(audioLength).arg(videoSeconds)));
    QCOMPARE(probeStream(vob, "a:0").value("codec_name"), QStringLiteral("mp2"));
    // The file's tone (a sine at -18 dB), not silence put in its place.
    const double peak = firstSecondPeak(vob);
    QVERIFY2(peak > -30, qPrintable(QString::number(peak)));

    const QString out = root + "/disc";
    failure = author(project.dvd, temp, out);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const DiscTitle read = readFirstTitle(out);
    QCOMPARE(read.audio, QStringList{"en"});
    QVERIFY2(qAbs(read.length - 2.0) < 0.3, qPrintable(QString::number(read.length)));
}

void TestGenerationFormats::phoneVideoIsUpright()
{
    const QString root = m_dir.filePath("phone");
    QVERIFY(QDir().mkpath(root));
    const QString clip = root + "/portrait.mp4";
    QVERIFY(phoneClip(clip));
    Project project;
    TitleSpec spec;
    spec.clip = clip;
    spec.audioLanguages = {29};
    CDVDTitle *title = project.addTitle(spec, 2000);
    QVERIFY(title);
    const QString temp = root + "/work";
    QString failure = runPhase(CDVDGenerate::Titles, project.titles(), temp);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString out = root + "/disc";
    failure = author(project.dvd, temp, out);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const DiscTitle read = readFirstTitle(out);
    QCOMPARE(read.width, 720);
    QCOMPARE(read.height, 576);
    QVERIFY2(qAbs(read.length - 2.0) < 0.3, qPrintable(QString::number(read.length)));
    // Upright in the 4:3 frame: red above blue, as tall as the frame, dark at the sides.
    const QImage picture = firstPicture(out + "/VIDEO_TS/VTS_01_1.VOB", 720, 576);
    QVERIFY(!picture.isNull());
    const QColor top = meanColour(picture, QRect(350, 80, 20, 60));
    const QColor bottom = meanColour(picture, QRect(350, 430, 20, 60));
    const QColor side = meanColour(picture, QRect(20, 250, 40, 60));
    QVERIFY2(top.red() > 170 && top.blue() < 90, qPrintable(top.name()));
    QVERIFY2(bottom.blue() > 170 && bottom.red() < 90, qPrintable(bottom.name()));
    QVERIFY2(side.value() < 40, qPrintable(side.name()));
}

void TestGenerationFormats::cutOffCopyMakesWhatItHolds()
{
    const QString root = m_dir.filePath("cutoff");
    QVERIFY(QDir().mkpath(root));
    // A 10 s clip of which only the first two thirds were copied: its header still says 10 s.
    const QString whole = root + "/whole.mkv";
    QVERIFY(makeClip(whole, 10, 1, "320x240"));
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString clip = root + "/holiday.mkv";
    QFile cut(clip);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    QVERIFY(cut.write(bytes.left(bytes.size() * 65 / 100)) > 0);
    cut.close();

    Project project;
    TitleSpec spec;
    spec.clip = clip;
    spec.audioLanguages = {29};
    CDVDTitle *title = project.addTitle(spec, 2000);
    QVERIFY(title);
    AVFileMediaInfo probed{};
    QVERIFY(QFFPreviewWrapper::GetFileInfo(clip, &probed));
    QVERIFY(probed.duration > 9.5);
    const QString temp = root + "/work";
    QString failure = runPhase(CDVDGenerate::Titles, project.titles(), temp);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString vob = title->getVobFile();
    const double videoSeconds = streamSeconds(vob, "v:0");
    const double audioSeconds = streamSeconds(vob, "a:0");
    // What could be decoded, picture and sound of equal length.
    QVERIFY2(videoSeconds > 3 && videoSeconds < 8.5, qPrintable(QString::number(videoSeconds)));
    QVERIFY2(qAbs(audioSeconds - videoSeconds) < 0.04 + 0.024,
             qPrintable(QString("audio %1 s, video %2 s").arg(audioSeconds).arg(videoSeconds)));
    const QString out = root + "/disc";
    failure = author(project.dvd, temp, out);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const DiscTitle read = readFirstTitle(out);
    QVERIFY2(qAbs(read.length - videoSeconds) < 0.5, qPrintable(QString::number(read.length)));
}

void TestGenerationFormats::wideMenuAsAPlayerShowsIt()
{
    const QString root = m_dir.filePath("widemenu");
    Project project(DVDFormat::Pal, DVDFormat::Aspect16x9);
    TitleSpec spec;
    spec.clip = m_clip;
    for (int i = 0; i < 2; ++i)
        QVERIFY(project.addTitle(spec, 2000));
    // One of our own templates, as a user would pick it.
    project.menu = std::make_unique<CDVDMenuInfo>();
    CDVDMenuInfo &menu = *project.menu;
    menu.setResolution(720, 576);
    menu.setAspectRatio(1);
    menu.setTemplate(QStringLiteral("Scenery/Seaside"));
    for (int i = 0; i < 2; ++i) {
        QImage picture(192, 108, QImage::Format_ARGB32);
        picture.fill(QColor(200, 60 + 60 * i, 90));
        menu.addTitleThumbnails(&picture);
    }
    menu.setTitleText(QStringLiteral("Beach"), 0, 0);
    menu.setTitleText(QStringLiteral("Dunes at sunset, the long way round the bay"), 0, 1);
    menu.setLoopDuration(1);
    menu.setOutput(&project.video, &project.audio);
    QCOMPARE(project.dvd.createVmgmMenus(project.vmgm, &menu), 1);

    const QString temp = root + "/work";
    QString failure = runPhase(CDVDGenerate::Menus, project.menuPgcs(), temp);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = runPhase(CDVDGenerate::Titles, project.titles(), temp);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString out = root + "/disc";
    failure = author(project.dvd, temp, out);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    DvdNavWalker walker(out);
    QVERIFY2(walker.isOpen(), qPrintable(walker.error()));
    const DvdNavWalker::Stop stop = walker.run();
    QVERIFY(stop.ok && stop.inMenu);
    const QList<QRect> areas = walker.buttonAreas();
    QVERIFY(!areas.isEmpty());

    // The menu's first picture with the first button's highlight over it, as a player shows a
    // selected button: the outline of the page's highlight picture inside that button's area.
    QImage frame = firstPicture(out + "/VIDEO_TS/VIDEO_TS.VOB", 720, 576);
    QVERIFY(!frame.isNull());
    CDVDMenuPictureInfo renderer(menu.getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> highlight(renderer.getHighlightImage());
    const QRgb blue = CDVDMenuPictureInfo::highlightColor().rgb();
    int outline = 0, visible = 0;
    for (int y = areas.first().top(); y <= areas.first().bottom(); ++y) {
        for (int x = areas.first().left(); x <= areas.first().right(); ++x) {
            if ((highlight->pixel(x, y) & 0xffffff) != (blue & 0xffffff))
                continue;
            ++outline;
            visible += contrast(blue, frame.pixel(x, y)) >= 3.0;
            frame.setPixel(x, y, blue);
        }
    }
    QVERIFY(outline > 0);
    QVERIFY2(visible >= outline * 0.9, qPrintable(QString("%1 of %2").arg(visible).arg(outline)));
    // Shown as a 16:9 television stretches it, for a person to look at.
    const QString picture = m_dir.filePath("wide-menu-as-shown.png");
    QVERIFY(frame.scaled(1024, 576, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .save(picture));
    const QString keep = qEnvironmentVariable("DW_MENU_PICTURES");
    if (!keep.isEmpty())
        QFile::copy(picture, keep + "/wide-menu-as-shown.png");
}

QTEST_MAIN(TestGenerationFormats)
#include "tst_generationformats.moc"
