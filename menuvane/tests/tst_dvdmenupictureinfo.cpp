/*
 * Renders menu pages with CDVDMenuPictureInfo and compares rectangles and single pixels with known
 * values. initTestCase writes small templates below the configured menu path, which the tests
 * address as "Online/...", and makeMenu turns a template into a menu whose thumbnails have
 * predictable colours. The picture getters hand out images that the caller owns, so the tests hold
 * them in unique_ptr or release them by hand. The program also serves as its own child process:
 * started with --render-page it writes one page to a file and exits, and
 * screenResolutionDoesNotMatter compares that file with its own rendering.
 */
#include "customtempaltexmlparse.h"
#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "dvdmenupictureinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menufixture.h"
#include "menupictures.h"
#include "menuvaneconstants.h"

#include <ovresourcemgr.h>
#include <ovsettings.h>

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Menuvane;

namespace {

// qRgb sets alpha to 255, so comparing a pixel with one of these also checks that it is opaque.
const QRgb Background = qRgb(20, 60, 120);
const QRgb Frame = qRgb(250, 250, 250);
const QRgb Button = qRgb(200, 120, 0);
// Despite the name this is an opaque dark grey: the tests expect it wherever the highlight and
// select pictures carry no mark.
const QRgb Transparent = qRgb(8, 8, 8);
const QRgb Blue = qRgb(0, 0, 255);

// 64 x 48 is a 4:3 shape; the bar widths checked in pagePixels depend on it.
QImage thumbnail(const QColor &colour)
{
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

//! A menu of a template with titles thumbnails in distinct colours.
std::unique_ptr<CDVDMenuInfo>
makeMenu(const QString &templatePath, int titles, int width, int height, int aspect = 0)
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    menu->setResolution(width, height);
    menu->setAspectRatio(aspect);
    menu->setTemplate(templatePath);
    for (int i = 0; i < titles; ++i) {
        // Title i, counted from 0, gets (30 + 12i, 200 - 10i, 90), so the second title is (42,
        // 190, 90). The red part stays within 255 up to i = 18, which allows 19 titles.
        QImage picture = thumbnail(QColor(30 + i * 12, 200 - i * 10, 90));
        menu->addTitleThumbnails(&picture);
    }
    return menu;
}

// The result is empty when the picture cannot be saved, so callers that compare two results need a
// check for emptiness as well.
QByteArray png(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

//! Every shipped template path.
QStringList shippedTemplates()
{
    QStringList paths;
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    for (const QString &category : *materials->getSortTemplateDirs()) {
        QStringList entries;
        materials->getTemplates(category, &entries);
        for (const QString &entry : entries)
            paths << category + "/" + entry;
    }
    return paths;
}

//! The page picture of a shipped template as PNG bytes (the child-process check uses it).
QByteArray renderShippedPage()
{
    // A shipped template is used because the child process renders this page without initTestCase
    // having run, so the templates written there are not set up for it.
    auto menu = makeMenu("Festival/Birthday.rcc", 5, 720, 576);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> picture(renderer.getImage());
    return png(*picture);
}

} // namespace

class TestDvdMenuPictureInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unscaledRectangles();
    void scaledRectangles();
    void pagePixels();
    void captionAndTexts();
    void highlightOutline();
    void selectPicture();
    void picturesAreNewEachTime();
    void sameBytesEveryRun();
    void screenResolutionDoesNotMatter();
    void emptyAndMissing();
    void noTitlePreview();
    void shippedPagesSuitSubpictures_data();
    void shippedPagesSuitSubpictures();
    void videoRectScaling();
    void fontsResolveAtFixedSize();

private:
    QTemporaryDir m_dir;
};

void TestDvdMenuPictureInfo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Qt's data locations on Linux follow this variable, so data stored through them lands in the
    // temporary folder and not in the user's home.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    const QString online = m_dir.filePath("online");
    // This setting is the folder that "Online/" stands for in the template paths below.
    OvSettings::setApplicationParam(SettingsKey::MenuPath, online);
    QVERIFY(MenuFixture::writeTemplate(online + "/Grid6", MenuFixture::gridConfig(6)));

    QByteArray scaled = MenuFixture::gridConfig(1, 1024, 768);
    // The text must match gridConfig's output exactly. If it does not, replace() changes nothing
    // and the template keeps its ordinary first frame, which shows up later as wrong rectangles.
    scaled.replace("x=\"40\" y=\"60\" w=\"160\" h=\"120\"",
                   "x=\"100\" y=\"100\" w=\"200\" h=\"150\"");
    QVERIFY(MenuFixture::writeTemplate(online + "/Scaled", scaled));

    QByteArray outline = MenuFixture::gridConfig(1);
    outline.replace("x=\"40\" y=\"60\" w=\"160\" h=\"120\"",
                    "x=\"10\" y=\"20\" w=\"100\" h=\"100\"");
    QVERIFY(MenuFixture::writeTemplate(online + "/Outline", outline));

    // The empty last argument gives a template without caption text, which captionAndTexts uses.
    QVERIFY(MenuFixture::writeTemplate(online + "/NoCaption",
                                       MenuFixture::gridConfig(2, 720, 576, "")));
}

void TestDvdMenuPictureInfo::unscaledRectangles()
{
    // Eight titles on a template with six frames make two pages, of six and two titles.
    auto menu = makeMenu("Online/Grid6", 8, 720, 576);
    CDVDMenuPictureInfo first(menu->getListMenuPages()->at(0), -1);
    QCOMPARE(first.getListTitlesRect()->size(), 6);
    for (int k = 0; k < 6; ++k)
        QCOMPARE(first.getListTitlesRect()->at(k), MenuFixture::gridFrame(k));
    // The keys identify the button, not its position in the map: 8 is Next here, 5 is First on the
    // second page, and 7 is Play in scaledRectangles. The first page has no 5 or 6 because nothing
    // comes before it; the last page has no 8 or 9 because nothing follows.
    QCOMPARE(first.getMapBtnsRect()->keys(), (QList<int>{7, 8, 9}));
    QCOMPARE(first.getMapBtnsRect()->value(8), MenuFixture::buttonRect("btn_next.png"));
    CDVDMenuPictureInfo second(menu->getListMenuPages()->at(1), -1);
    // Frames without a title get no rectangle, so the list has two entries and not six.
    QCOMPARE(second.getListTitlesRect()->size(), 2);
    QCOMPARE(second.getMapBtnsRect()->keys(), (QList<int>{5, 6, 7}));
    QCOMPARE(second.getMapBtnsRect()->value(5), MenuFixture::buttonRect("btn_first.png"));
}

void TestDvdMenuPictureInfo::scaledRectangles()
{
    // 1024 x 768 template coordinates on a 720 x 480 page, fractions dropped.
    auto menu = makeMenu("Online/Scaled", 1, 720, 480);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    // The template rect (100, 100, 200, 150) is multiplied by 720/1024 = 0.703125 across and
    // 480/768 = 0.625 down: 70.3, 62.5, 140.6 and 93.75 become 70, 62, 140 and 93.
    QCOMPARE(renderer.getListTitlesRect()->first(), QRect(70, 62, 140, 93));
    // Play at (320, 500) 60 x 40: 320 x 0.703125 = 225, 500 x 0.625 = 312.5, 60 x 0.703125 = 42.2.
    QCOMPARE(renderer.getMapBtnsRect()->value(7), QRect(225, 312, 42, 25));
}

void TestDvdMenuPictureInfo::pagePixels()
{
    auto menu = makeMenu("Online/Grid6", 2, 720, 576);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> page(renderer.getImage());
    QCOMPARE(page->size(), QSize(720, 576));
    QCOMPARE(page->format(), QImage::Format_ARGB32);
    QCOMPARE(page->pixel(5, 300), Background);
    QCOMPARE(page->pixel(715, 570), Background);
    const QRect frame = MenuFixture::gridFrame(1);
    // Three pixels in from the frame's edges is still outside the video window, which starts ten
    // pixels in, so the frame picture itself shows.
    QCOMPARE(page->pixel(frame.left() + 3, frame.top() + 3), Frame);
    QCOMPARE(page->pixel(frame.right() - 3, frame.bottom() - 3), Frame);
    // The 4:3 thumbnail of title 2 keeps its shape in the video window (10, 10, 140, 100) of
    // its frame, which a 4:3 television shows 1.49 times as wide as high: 125 pixels wide in
    // the middle, dark bars of 7 or 8 pixels beside it.
    QCOMPARE(page->pixel(frame.left() + 80, frame.top() + 60), qRgb(42, 190, 90));
    // The picture starts 17 or 18 pixels from the frame's left edge and is 125 wide, so offsets 19
    // and 141 lie just inside it. Offsets 12 and 148, checked next, fall in the bars.
    QCOMPARE(page->pixel(frame.left() + 19, frame.top() + 15), qRgb(42, 190, 90));
    QCOMPARE(page->pixel(frame.left() + 141, frame.top() + 105), qRgb(42, 190, 90));
    QCOMPARE(page->pixel(frame.left() + 12, frame.top() + 60), qRgb(0, 0, 0));
    QCOMPARE(page->pixel(frame.left() + 148, frame.top() + 60), qRgb(0, 0, 0));
    const QRect play = MenuFixture::buttonRect("btn_play.png");
    QCOMPARE(page->pixel(play.center()), Button);
    // A page of one has Play only: where Next would be, the background shows.
    QCOMPARE(page->pixel(MenuFixture::buttonRect("btn_next.png").center()), Background);
}

void TestDvdMenuPictureInfo::captionAndTexts()
{
    auto menu = makeMenu("Online/Grid6", 2, 720, 576);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    // The caption is centred on its box (200, 10, 320, 40) and starts at its top.
    const QRect caption = renderer.captionRect();
    // A null or nearly empty rectangle could meet the position checks by chance; the minimum width
    // rules that out.
    QVERIFY(caption.width() > 40);
    // The box covers x = 200 to 519, and QRect::center() gives (200 + 519) / 2 = 359 in whole
    // numbers. One pixel of play allows for odd or even text widths.
    QVERIFY(qAbs(caption.center().x() - 359) <= 1);
    QCOMPARE(caption.top(), 10);
    QCOMPARE(renderer.textRects().size(), 2);
    const QRect text = renderer.textRects().first();
    QVERIFY(qAbs(text.center().x() - MenuFixture::gridText(0).center().x()) <= 1);
    QCOMPARE(text.top(), MenuFixture::gridText(0).top());
    // Text in the picture: white pixels of "Title1", yellow ones of the caption.
    std::unique_ptr<QImage> page(renderer.getImage());
    // boundsOf serves as a search here: the result is valid when at least one pixel of exactly
    // this colour lies in the area, and invalid when there is none, as the caption-free page shows
    // below.
    QVERIFY(MenuPictures::boundsOf(*page, qRgb(255, 255, 255), text).isValid());
    QVERIFY(MenuPictures::boundsOf(*page, qRgb(255, 255, 0), caption).isValid());

    auto noCaption = makeMenu("Online/NoCaption", 1, 720, 576);
    CDVDMenuPictureInfo plain(noCaption->getListMenuPages()->first(), -1);
    QVERIFY(plain.captionRect().isNull());
    std::unique_ptr<QImage> plainPage(plain.getImage());
    QVERIFY(!MenuPictures::boundsOf(*plainPage, qRgb(255, 255, 0), QRect(0, 0, 720, 60)).isValid());
}

void TestDvdMenuPictureInfo::highlightOutline()
{
    auto menu = makeMenu("Online/Outline", 1, 720, 576);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    // A rect of width 100 starting at 10 ends at 109, because QRect's right and bottom edges are
    // inclusive.
    QCOMPARE(renderer.getListTitlesRect()->first(), QRect(QPoint(10, 20), QPoint(109, 119)));
    std::unique_ptr<QImage> highlight(renderer.getHighlightImage());
    QCOMPARE(highlight->size(), QSize(720, 576));
    // Exactly two colours means that the outline is drawn without smoothing. Blended edge pixels
    // would add more, and a DVD subpicture has room for four colours at most.
    QCOMPARE(MenuPictures::colours(*highlight), (QSet<QRgb>{Transparent, Blue}));
    // The outline drawn from (8, 18) to (112, 122) with a 2-pixel pen: it covers the title
    // rect enlarged by 3 pixels up and left and 4 down and right.
    QCOMPARE(MenuPictures::boundsOf(*highlight, Blue, QRect(0, 0, 200, 200)),
             QRect(QPoint(7, 17), QPoint(113, 123)));
    // The pen covers rows 17 and 18 and leaves 19 clear. The same thickness shows at the right
    // edge, where 113 is marked and 111 is not.
    QCOMPARE(highlight->pixel(60, 17), Blue);
    QCOMPARE(highlight->pixel(60, 18), Blue);
    QCOMPARE(highlight->pixel(60, 19), Transparent);
    QCOMPARE(highlight->pixel(60, 70), Transparent);
    QCOMPARE(highlight->pixel(7, 70), Blue);
    QCOMPARE(highlight->pixel(113, 70), Blue);
    QCOMPARE(highlight->pixel(111, 70), Transparent);
    // Rounded corners leave the corner pixel itself unmarked.
    QCOMPARE(highlight->pixel(7, 17), Transparent);
    // The Play button's outline covers its rectangle plus one pixel right and down.
    const QRect play = MenuFixture::buttonRect("btn_play.png");
    // The search area reaches four pixels beyond the button on each side, so an outline drawn too
    // far out would enlarge the bounds and fail.
    QCOMPARE(MenuPictures::boundsOf(*highlight, Blue, play.adjusted(-4, -4, 4, 4)),
             QRect(play.topLeft(), QPoint(play.right() + 1, play.bottom() + 1)));
    // The line is two pixels thick: the second row of the button is marked and the third is clear.
    QCOMPARE(highlight->pixel(play.center().x(), play.top() + 1), Blue);
    QCOMPARE(highlight->pixel(play.center().x(), play.top() + 2), Transparent);
    // Every outline lies inside the button areas handed to spumux.
    const QRect title =
        MenuPictures::spumuxArea(renderer.getListTitlesRect()->first(), true, highlight->size());
    QVERIFY(title.contains(MenuPictures::boundsOf(*highlight, Blue, QRect(0, 0, 200, 200))));
}

void TestDvdMenuPictureInfo::selectPicture()
{
    auto menu = makeMenu("Online/Grid6", 3, 720, 480);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> selected(renderer.getSelectedImage());
    std::unique_ptr<QImage> back(renderer.getVobBackImage());
    QCOMPARE(selected->size(), QSize(720, 480));
    QCOMPARE(MenuPictures::colours(*selected), QSet<QRgb>{Transparent});
    // The VOB background needs no checks of its own: being equal to a picture already shown to
    // have the right size and a single colour covers both.
    QCOMPARE(*selected, *back);
}

void TestDvdMenuPictureInfo::picturesAreNewEachTime()
{
    auto menu = makeMenu("Online/Grid6", 3, 720, 576);
    // Created on the heap so that it can be deleted while an image it handed out is still in use:
    // the images must not depend on the renderer's lifetime.
    auto *renderer = new CDVDMenuPictureInfo(menu->getListMenuPages()->first(), -1);
    QImage *first = renderer->getImage();
    QImage *second = renderer->getImage();
    QVERIFY(first != second);
    const QImage copy = *second;
    CDVDMenuPictureInfo::releaseImage(first);
    // Releasing null must do nothing, so callers can pass on the null result they get from a
    // renderer without a page.
    CDVDMenuPictureInfo::releaseImage(nullptr);
    delete renderer;
    QCOMPARE(*second, copy);
    CDVDMenuPictureInfo::releaseImage(second);
}

void TestDvdMenuPictureInfo::sameBytesEveryRun()
{
    const QByteArray first = renderShippedPage();
    const QByteArray second = renderShippedPage();
    // Two failed renderings would both be empty and so compare equal.
    QVERIFY(!first.isEmpty());
    QCOMPARE(first, second);
}

void TestDvdMenuPictureInfo::screenResolutionDoesNotMatter()
{
    // The same page rendered by this program in another process, on a screen of twice the
    // resolution and with a zoom factor, gives the same bytes.
    QProcess child;
    // Starting from the current environment keeps everything else the program needs, and changes
    // just what this check is about.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_FONT_DPI", "192");
    environment.insert("DISCWRIGHT_ZOOM_DPI", "2");
    environment.insert("XDG_DATA_HOME", m_dir.filePath("data"));
    child.setProcessEnvironment(environment);
    const QString output = m_dir.filePath("child.png");
    // Runs this same executable, whose main() recognises the two arguments and renders the page
    // instead of running the tests.
    child.start(QCoreApplication::applicationFilePath(), {"--render-page", output});
    QVERIFY(child.waitForFinished(60000));
    // The child returns 0 only after it has written some bytes; a file that cannot be opened or an
    // empty picture gives 1.
    QCOMPARE(child.exitCode(), 0);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), renderShippedPage());
}

void TestDvdMenuPictureInfo::emptyAndMissing()
{
    // Without a page the picture getters return a null pointer, while the rectangle getter still
    // returns a list, which is empty.
    CDVDMenuPictureInfo nothing(static_cast<CDVDSingleMenuInfo *>(nullptr), -1);
    QVERIFY(nothing.getImage() == nullptr);
    QVERIFY(nothing.getHighlightImage() == nullptr);
    QVERIFY(nothing.getSelectedImage() == nullptr);
    QVERIFY(nothing.getNoTitleImage() == nullptr);
    QVERIFY(nothing.getListTitlesRect()->isEmpty());

    // A zero width is a different case from a missing page: the getters return a real object that
    // holds a null QImage. Code using them has to expect both forms.
    auto menu = makeMenu("Online/Grid6", 2, 0, 576);
    CDVDMenuPictureInfo flat(menu->getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> page(flat.getImage());
    QVERIFY(page && page->isNull());
    std::unique_ptr<QImage> highlight(flat.getHighlightImage());
    QVERIFY(highlight && highlight->isNull());

    // Pictures that have gone leave their place to what lies beneath.
    auto full = makeMenu("Online/Grid6", 1, 720, 576);
    CDVDSingleMenuInfo *first = full->getListMenuPages()->first();
    // The title's frame picture now names a file that does not exist, while its thumbnail remains.
    // The page therefore starts fully transparent, shows nothing at the frame's edge, and still
    // has the first title's colour inside the video window.
    first->getListTitles()->first()->setImage(m_dir.filePath("gone.png"));
    first->setBackgroundImage(QString(), false);
    CDVDMenuPictureInfo renderer(first, -1);
    std::unique_ptr<QImage> sparse(renderer.getImage());
    QCOMPARE(sparse->pixel(5, 300), qRgba(0, 0, 0, 0));
    const QRect frame = MenuFixture::gridFrame(0);
    QCOMPARE(sparse->pixel(frame.left() + 3, frame.top() + 3), qRgba(0, 0, 0, 0));
    QCOMPARE(sparse->pixel(frame.left() + 20, frame.top() + 20), qRgb(30, 200, 90));
}

void TestDvdMenuPictureInfo::noTitlePreview()
{
    CDVDMenuInfo menu;
    menu.setResolution(720, 576);
    // The template is passed to the constructor and the menu has no titles, so this shows a
    // template before it is applied to a menu.
    CDVDMenuPictureInfo preview(&menu, "Online/Grid6", 0);
    std::unique_ptr<QImage> picture(preview.getNoTitleImage());
    QCOMPARE(picture->size(), QSize(720, 576));
    QCOMPARE(picture->pixel(5, 300), Background);
    // The preview fills the sixth frame too, and the loop below finds all five buttons, although a
    // real page leaves out unused frames and buttons that lead nowhere.
    QCOMPARE(picture->pixel(MenuFixture::gridFrame(5).center()), Frame);
    for (const char *name :
         {"btn_first.png", "btn_prior.png", "btn_play.png", "btn_next.png", "btn_last.png"})
        QCOMPARE(picture->pixel(MenuFixture::buttonRect(name).center()), Button);

    // An unreadable template gives a picture of full size that is wholly transparent, not a null
    // pointer or a null image.
    CDVDMenuPictureInfo unreadable(&menu, "Online/NoSuchTemplate", 0);
    std::unique_ptr<QImage> empty(unreadable.getNoTitleImage());
    QCOMPARE(empty->size(), QSize(720, 576));
    QCOMPARE(MenuPictures::colours(*empty), QSet<QRgb>{qRgba(0, 0, 0, 0)});

    // The background the user chose for the template comes from its custom file.
    const QString chosen = m_dir.filePath("chosen.png");
    // The picture is only 8 x 8, so finding its green at (5, 300) shows that it covers the page
    // instead of sitting in a corner.
    QVERIFY(MenuFixture::writePicture(chosen, 8, 8, QColor(0, 128, 0)));
    QVERIFY(CustomTempalteXmlParse::storeTemplateChoice("Online/Grid6", chosen, QString()));
    CDVDMenuPictureInfo custom(&menu, "Online/Grid6", 0);
    std::unique_ptr<QImage> customPicture(custom.getNoTitleImage());
    QCOMPARE(customPicture->pixel(5, 300), qRgb(0, 128, 0));
    // The stored choice would otherwise replace the background for any later rendering of
    // Online/Grid6.
    QFile::remove(CustomTempalteXmlParse::customFilePath("Online/Grid6"));

    CDVDMenuInfo shipped;
    shipped.setResolution(720, 480);
    CDVDMenuPictureInfo shippedPreview(&shipped, "Festival/Winter.rcc", 1);
    std::unique_ptr<QImage> shippedPicture(shippedPreview.getNoTitleImage());
    QCOMPARE(shippedPicture->size(), QSize(720, 480));
    QCOMPARE(qAlpha(shippedPicture->pixel(360, 240)), 255);
}

void TestDvdMenuPictureInfo::shippedPagesSuitSubpictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QSize>("size");
    // Each template gets four rows, for two aspects times the 576-line PAL and 480-line NTSC
    // heights, named for example "Festival/Birthday.rcc 0 PAL".
    for (const QString &path : shippedTemplates()) {
        for (int aspect : {0, 1}) {
            QTest::newRow(qPrintable(QString("%1 %2 PAL").arg(path).arg(aspect)))
                << path << aspect << QSize(720, 576);
            QTest::newRow(qPrintable(QString("%1 %2 NTSC").arg(path).arg(aspect)))
                << path << aspect << QSize(720, 480);
        }
    }
}

void TestDvdMenuPictureInfo::shippedPagesSuitSubpictures()
{
    QFETCH(QString, path);
    QFETCH(int, aspect);
    QFETCH(QSize, size);
    // Thirteen titles must fill at least two pages, so that both a page with something after it
    // and one with something before it are covered. A template with thirteen or more frames would
    // fail the next check.
    auto menu = makeMenu(path, 13, size.width(), size.height(), aspect);
    QVERIFY(menu->pages() >= 2);
    const QRect frame(QPoint(0, 0), size);
    for (CDVDSingleMenuInfo *page : *menu->getListMenuPages()) {
        CDVDMenuPictureInfo renderer(page, -1);
        std::unique_ptr<QImage> highlight(renderer.getHighlightImage());
        std::unique_ptr<QImage> selected(renderer.getSelectedImage());
        QCOMPARE(MenuPictures::colours(*highlight), (QSet<QRgb>{Transparent, Blue}));
        QCOMPARE(MenuPictures::colours(*selected), QSet<QRgb>{Transparent});
        QList<QRect> areas;
        // The flag tells titles from buttons because their outlines differ: a title's reaches 3 to
        // 4 pixels beyond its rectangle, a button's at most one.
        for (const QRect &rect : *renderer.getListTitlesRect())
            areas << MenuPictures::spumuxArea(rect, true, size);
        for (const QRect &rect : *renderer.getMapBtnsRect())
            areas << MenuPictures::spumuxArea(rect, false, size);
        // Each area must lie wholly on the page and clear of the others. The inner loop stops
        // below i, so every pair is compared once.
        for (int i = 0; i < areas.size(); ++i) {
            QVERIFY2(frame.contains(areas.at(i)), qPrintable(QString("button %1").arg(i)));
            for (int j = 0; j < i; ++j)
                QVERIFY2(!areas.at(i).intersects(areas.at(j)),
                         qPrintable(QString("buttons %1 and %2 overlap").arg(j).arg(i)));
        }
        // Every highlighted pixel belongs to a button.
        int outside = 0;
        for (int y = 0; y < highlight->height(); ++y) {
            for (int x = 0; x < highlight->width(); ++x) {
                if (highlight->pixel(x, y) != Blue)
                    continue;
                bool inside = false;
                // as_const keeps the range loop from detaching, and so copying, the shared list.
                for (const QRect &area : std::as_const(areas))
                    inside = inside || area.contains(x, y);
                outside += inside ? 0 : 1;
            }
        }
        QCOMPARE(outside, 0);
        std::unique_ptr<QImage> picture(renderer.getImage());
        QCOMPARE(picture->size(), size);
        QCOMPARE(qAlpha(picture->pixel(size.width() / 2, size.height() / 2)), 255);
    }
}

// Offsets are added before fractions are dropped. In the first case y is (100 + 20) x 0.8333 =
// 100, whereas cutting 83.3 and 16.7 separately would give 83 + 16 = 99. Width and height are cut
// on their own: 140.6 becomes 140 and 116.7 becomes 116.
void TestDvdMenuPictureInfo::videoRectScaling()
{
    // Frame at (100, 100), window (20, 20, 200, 140), scale 0.703125 x 0.8333.
    QCOMPARE(calcVideoRect(QPoint(100, 100), QRect(20, 20, 200, 140), 720.0 / 1024, 480.0 / 576),
             QRect(84, 100, 140, 116));
    QCOMPARE(calcVideoRect(QPoint(0, 0), QRect(3, 3, 10, 10), 1.0, 1.0), QRect(3, 3, 10, 10));
}

void TestDvdMenuPictureInfo::fontsResolveAtFixedSize()
{
    // Templates name Windows fonts; fontconfig answers with metric-compatible families.
    QFont arial("Arial");
    arial.setPointSize(13);
    const QFont drawn = CDVDMenuPictureInfo::renderFont(arial);
    // Points are turned into pixels at a fixed 96 per inch: 13 x 96 / 72 = 17.3, cut to 17. This
    // is what makes the text independent of the screen's resolution.
    QCOMPARE(drawn.pixelSize(), 17);
    // These checks need the Liberation fonts to be installed and chosen by fontconfig as the
    // replacements.
    QCOMPARE(QFontInfo(drawn).family(), QString("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont("Times New Roman")).family(), QString("Liberation Serif"));
    QFont pixelSized("Arial");
    pixelSized.setPixelSize(20);
    // A size already given in pixels passes through unchanged.
    QCOMPARE(CDVDMenuPictureInfo::renderFont(pixelSized).pixelSize(), 20);
}

// Written by hand instead of using QTEST_MAIN, because the --render-page form has to be handled
// before qExec sees the arguments. The application object comes first in both cases, since fonts
// need it.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--render-page") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(renderShippedPage()) > 0 ? 0 : 1;
    }
    TestDvdMenuPictureInfo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dvdmenupictureinfo.moc"
