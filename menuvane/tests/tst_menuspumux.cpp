// The highlight and select pictures of a rendered menu page go through the real spumux with
// a still menu stream made by ffmpeg.

#include "dvdmenuinfo.h"
#include "dvdmenupictureinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menufixture.h"
#include "menupictures.h"

#include <ovsettings.h>

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The defaults describe a failed run. runSpumux returns them untouched when it cannot write its
// control file or the process does not finish, so a caller that demands exit code 0 fails without
// a separate error flag.
struct SpumuxRun
{
    int exitCode = -1;
    QStringList messages;
    qint64 outputSize = 0;
};

} // namespace

// Two opposite tests share one spumux run helper: real menu pages must pass, and a deliberately
// smoothed outline must be refused. The second shows that the first is able to fail.
class TestMenuSpumux : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void highlightPassesSpumux_data();
    void highlightPassesSpumux();
    void antialiasedHighlightIsRefused();

private:
    //! A one-second still menu stream of the aspect, as dvdauthor's menus are made of.
    QString stillMenu(const QString &aspect);
    SpumuxRun runSpumux(const QString &stream,
                        const QString &highlight,
                        const QString &select,
                        const QString &image,
                        const QList<QRect> &areas);

    // Holds the streams, pictures, control file and output of the run; Qt deletes the folder
    // together with the test object.
    QTemporaryDir m_dir;
    QString m_ffmpeg;
    QString m_spumux;
};

// Missing tools are a failure and not a skip. When initTestCase fails, Qt Test does not run the
// test functions, so the later code can rely on both program paths being set.
void TestMenuSpumux::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    m_spumux = QStandardPaths::findExecutable("spumux");
    QVERIFY2(!m_ffmpeg.isEmpty(), "ffmpeg is not installed");
    QVERIFY2(!m_spumux.isEmpty(), "spumux (dvdauthor) is not installed");
}

QString TestMenuSpumux::stillMenu(const QString &aspect)
{
    const QString path =
        m_dir.filePath(QString("menu_%1.mpg").arg(QString(aspect).replace(':', '_')));
    // The stream is made once for each aspect and then reused, since encoding is slow next to the
    // rest: the 4:3 file serves two highlight rows and the refusal test.
    if (QFile::exists(path))
        return path;
    const int code = QProcess::execute(
        m_ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x336699:s=720x576:r=25",
                   "-t", "1", "-target", "pal-dvd", "-aspect", aspect, "-an", path});
    // Anything but 0 covers a failed encoding as well as a program that did not start. The null
    // string tells the caller, which must check it before going on.
    return code == 0 ? path : QString();
}

// Writes the control file, feeds the stream through standard input and collects the multiplexed
// stream in a file. Messages come from standard error, because standard output carries the video.
// Both files have fixed names and are replaced by the next run.
SpumuxRun TestMenuSpumux::runSpumux(const QString &stream,
                                    const QString &highlight,
                                    const QString &select,
                                    const QString &image,
                                    const QList<QRect> &areas)
{
    // The transparent colour 080808 is the (8, 8, 8) that the refusal test uses as its background.
    // The three paths are filled in by one arg() call, so a percent sign in a path is not taken
    // for a later placeholder.
    QString xml = QString("<subpictures><stream><spu image=\"%1\" highlight=\"%2\" select=\"%3\" "
                          "transparent=\"080808\" force=\"yes\" start=\"00:00:00.00\">\n")
                      .arg(image, highlight, select);
    for (int i = 0; i < areas.size(); ++i) {
        // right() and bottom() are the last pixels inside the rectangle: QRect(96, 96, 210, 160)
        // is written as x1=305 and y1=255. Button names count from 1.
        const QRect &a = areas.at(i);
        xml += QString("<button name=\"Button_%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\"/>\n")
                   .arg(i + 1)
                   .arg(a.left())
                   .arg(a.top())
                   .arg(a.right())
                   .arg(a.bottom());
    }
    xml += "</spu></stream></subpictures>\n";
    const QString xmlPath = m_dir.filePath("menu_spumux.xml");
    const QString output = m_dir.filePath("menu_spumux.vob");
    SpumuxRun run;
    if (!MenuFixture::writeText(xmlPath, xml.toUtf8()))
        return run;
    QProcess spumux;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The video format must agree with the PAL stream from stillMenu. The fixed locale keeps the
    // messages in the wording the tests search for.
    environment.insert("VIDEO_FORMAT", "PAL");
    environment.insert("LC_ALL", "C.UTF-8");
    spumux.setProcessEnvironment(environment);
    spumux.setStandardInputFile(stream);
    spumux.setStandardOutputFile(output, QIODevice::Truncate);
    spumux.start(m_spumux, {"-s", "1", "-P", xmlPath});
    // False after a minute without an end, and also when the program could not be started.
    if (!spumux.waitForFinished(60000))
        return run;
    // After a crash the exit code means nothing, so it is replaced by -1.
    run.exitCode = spumux.exitStatus() == QProcess::NormalExit ? spumux.exitCode() : -1;
    run.messages = QString::fromUtf8(spumux.readAllStandardError()).split('\n');
    run.outputSize = QFileInfo(output).size();
    return run;
}

void TestMenuSpumux::highlightPassesSpumux_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("aspect");
    QTest::newRow("Meadow 4:3") << QString("Animal/Meadow") << 0;
    QTest::newRow("Birthday package 16:9") << QString("Festival/Birthday.rcc") << 1;
    QTest::newRow("City Lights 4:3") << QString("City/CityLights") << 0;
}

// Renders one page the way a disc needs it, as background, highlight and select pictures plus
// button areas, and lets spumux judge the set. The areas are listed with the titles first and the
// navigation buttons after them, which also fixes the button numbers.
void TestMenuSpumux::highlightPassesSpumux()
{
    QFETCH(QString, path);
    QFETCH(int, aspect);
    const QString stream = stillMenu(aspect == 0 ? "4:3" : "16:9");
    QVERIFY(!stream.isEmpty());

    CDVDMenuInfo menu;
    menu.setResolution(720, 576);
    menu.setAspectRatio(aspect);
    menu.setTemplate(path);
    // Twenty titles fill at least three pages, so the page at index 1 has neighbours on both
    // sides.
    for (int i = 0; i < 20; ++i) {
        QImage picture(64, 48, QImage::Format_ARGB32);
        picture.fill(QColor(40 + i * 9, 90, 160));
        menu.addTitleThumbnails(&picture);
    }
    // A middle page: every navigation button is on it.
    QVERIFY(menu.pages() >= 3);
    CDVDSingleMenuInfo *page = menu.getListMenuPages()->at(1);
    QCOMPARE(page->getMapButtons()->size(), 5);
    CDVDMenuPictureInfo renderer(page, -1);
    const QString image = m_dir.filePath("menu_img.png");
    const QString highlight = m_dir.filePath("menu_highlight.png");
    const QString select = m_dir.filePath("menu_selected.png");
    // The renderer returns images that the caller has to delete.
    std::unique_ptr<QImage> back(renderer.getVobBackImage());
    std::unique_ptr<QImage> lit(renderer.getHighlightImage());
    std::unique_ptr<QImage> chosen(renderer.getSelectedImage());
    QVERIFY(back->save(image) && lit->save(highlight) && chosen->save(select));

    QList<QRect> areas;
    for (const QRect &rect : *renderer.getListTitlesRect())
        areas << MenuPictures::spumuxArea(rect, true, QSize(720, 576));
    for (const QRect &rect : *renderer.getMapBtnsRect())
        areas << MenuPictures::spumuxArea(rect, false, QSize(720, 576));
    QCOMPARE(areas.size(), page->getTitleCount() + 5);

    const SpumuxRun run = runSpumux(stream, highlight, select, image, areas);
    const QString log = run.messages.join('\n');
    QVERIFY2(run.exitCode == 0, qPrintable(log));
    // The messages were split into lines, so the anchor matches at the start of each one. Exit
    // code 0 alone is not enough, as warnings must fail the test too.
    QVERIFY2(run.messages.filter(QRegularExpression("^(ERR|WARN):")).isEmpty(), qPrintable(log));
    QVERIFY2(log.contains("PNG had 2 colors"), qPrintable(log));
    QVERIFY2(log.contains("Pickbuttongroups, success"), qPrintable(log));
    QVERIFY2(log.contains("1 subtitles added"), qPrintable(log));
    // The output is the input stream with the subpicture added, so it has to be larger.
    QVERIFY(run.outputSize > QFileInfo(stream).size());
}

void TestMenuSpumux::antialiasedHighlightIsRefused()
{
    // The check above would notice a highlight with too many colours.
    const QString stream = stillMenu("4:3");
    QVERIFY(!stream.isEmpty());
    QImage smooth(720, 576, QImage::Format_ARGB32);
    smooth.fill(QColor(8, 8, 8));
    {
        QPainter painter(&smooth);
        painter.setRenderHint(QPainter::Antialiasing);
        // Blue drawn with smoothing at half-pixel positions leaves many blends of blue and the
        // background along the outline, far more than the two colours of a real highlight.
        painter.setPen(QPen(QColor(0, 0, 255), 2));
        painter.drawRoundedRect(QRectF(100.5, 100.5, 200, 150), 10, 10);
    }
    const QString highlight = m_dir.filePath("smooth_highlight.png");
    const QString plain = m_dir.filePath("plain.png");
    QImage base(720, 576, QImage::Format_ARGB32);
    base.fill(QColor(8, 8, 8));
    QVERIFY(smooth.save(highlight) && base.save(plain));
    // The plain picture serves as both select and image, so the highlight is the only unusual
    // input. The area, 96 to 305 by 96 to 255, encloses the whole outline.
    const SpumuxRun run = runSpumux(stream, highlight, plain, plain, {QRect(96, 96, 210, 160)});
    // spumux either aborts on the colours or reports it cannot pick the button masks.
    const bool refused =
        run.exitCode != 0 || !run.messages.filter(QRegularExpression("^ERR:")).isEmpty();
    QVERIFY2(refused, qPrintable(run.messages.join(QChar('\n'))));
}

QTEST_MAIN(TestMenuSpumux)
#include "tst_menuspumux.moc"
