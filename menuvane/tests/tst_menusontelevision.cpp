/*
 * Builds menus from the shipped templates, renders their first list page off screen and measures
 * the pixels and rectangles that come out. makeMenu sets up a menu with flat-coloured thumbnails,
 * CDVDMenuPictureInfo draws its page, and the helpers in the unnamed namespace turn the pictures
 * into contrast shares and bounding boxes. Text contrast is measured on a second rendering without
 * titles, so that the letters themselves do not count as their own background. Shape checks
 * convert pixels to display proportions first, because PAL pixels are not square. Two environment
 * variables add saved pictures and printed figures without changing the verdicts.
 */
#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "dvdmenupictureinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menupictures.h"
#include "dvdmenucontrolinfo.h"
#include "menuvaneconstants.h"

#include <ovsettings.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Menuvane;

// Menus as a television shows them: what carries meaning inside the title-safe area, texts
// that fit and can be read, highlights that stand out, pictures with their own shape.
class TestMenusOnTelevision : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedTemplates_data();
    void shippedTemplates();
    void libraryHasTwelveDesignsInSixCategories();
    void glyphsKeepTheirShape();
    void thumbnailsKeepTheirShape_data();
    void thumbnailsKeepTheirShape();
    void longNamesAreShortened();

private:
    QTemporaryDir m_dir;
};

namespace {

// Width and height are the same for 4:3 and 16:9 pages; the aspect only changes how wide a pixel
// is shown.
constexpr int PageWidth = 720;
constexpr int PageHeight = 576;
// The title-safe area of a PAL page: a tenth of the picture in from each side.
const QRect TitleSafe(72, 58, 576, 461);
// Forty characters, long enough to strain the safe-area and overlap checks; longNamesAreShortened
// cuts its shorter names from the front of it.
const QString LongName = "A Very Long Holiday Name That Goes On 40";

using MenuPictures::contrast;

// The share of a rectangle's pixels of picture against which colour reaches ratio.
double shareReaching(const QImage &picture, const QRect &rect, QRgb colour, double ratio)
{
    // Clipping keeps pixel() inside the picture. Parts outside are left out of the share, while a
    // rectangle wholly outside gives 0 and so fails a minimum share.
    const QRect area = rect.intersected(picture.rect());
    if (area.isEmpty())
        return 0;
    int good = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            good += contrast(colour, picture.pixel(x, y)) >= ratio;
    return double(good) / (area.width() * area.height());
}

QImage thumbnail(const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// The caller owns the menu. Size, aspect and template are set before the titles are added. Title i
// gets green 40 + 20 * i, so title 0 is (200, 40, 90) and title 8 is (200, 200, 90);
// thumbnailsKeepTheirShape looks for the colour of title 0 and must change along with this
// formula.
std::unique_ptr<CDVDMenuInfo> makeMenu(const QString &templatePath, int aspect, int titles,
                                       const QSize &thumbnailSize = QSize(160, 120))
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    menu->setResolution(PageWidth, PageHeight);
    menu->setAspectRatio(aspect);
    menu->setTemplate(templatePath);
    for (int i = 0; i < titles; ++i) {
        QImage picture = thumbnail(thumbnailSize, QColor(200, 40 + i * 20, 90));
        menu->addTitleThumbnails(&picture);
    }
    return menu;
}

// Gives paths such as "Scenery/Seaside", category first, which is the form setTemplate takes and
// the form that the category count splits again.
QStringList shippedTemplatePaths()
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

// Pictures for a person to look at, when DW_MENU_PICTURES names a folder.
void savePicture(const QImage &picture, const QString &name)
{
    // An unset variable reads as an empty string, so nothing is written by default. Slashes and
    // blanks in the name are replaced to keep each picture a single file in that folder:
    // "City/CityLights-4x3-1" becomes "City-CityLights-4x3-1.png".
    const QString folder = qEnvironmentVariable("DW_MENU_PICTURES");
    if (!folder.isEmpty())
        picture.save(folder + "/" + QString(name).replace('/', '-').replace(' ', '_') + ".png");
}

// The bounding box of the pixels where two pictures differ clearly.
QRect differenceBounds(const QImage &a, const QImage &b, const QRect &within)
{
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. If nothing
    // differs the result stays null with width 0. Unlike shareReaching this does not clip, so the
    // searched rectangle must lie inside both pictures.
    QRect bounds;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (contrast(a.pixel(x, y), b.pixel(x, y)) > 1.5)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

void TestMenusOnTelevision::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Settings go to the temporary folder, so the run neither reads nor changes those of the
    // person running it.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    OvSettings::setCurrentLanguage("en");
}

// Six rows for each template: two aspects times 1, 4 and 9 titles. Twelve templates therefore make
// 72 rows, and the row name carries all three values so that a failure can be traced to its page.
void TestMenusOnTelevision::shippedTemplates_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("aspect");
    QTest::addColumn<int>("titles");
    for (const QString &path : shippedTemplatePaths())
        for (int aspect : {0, 1})
            for (int titles : {1, 4, 9})
                QTest::addRow("%s %s, %d titles", qPrintable(path), aspect ? "16:9" : "4:3",
                              titles)
                    << path << aspect << titles;
}

// Draws the first page with long names and checks it in three steps: positions against the
// title-safe area, text colours against the bare background, and the highlight outline against the
// finished page. The pictures are saved before the checks, because a failing QVERIFY leaves the
// function at once.
void TestMenusOnTelevision::shippedTemplates()
{
    QFETCH(QString, path);
    QFETCH(int, aspect);
    QFETCH(int, titles);
    auto menu = makeMenu(path, aspect, titles);
    QVERIFY(!menu->getListMenuPages()->isEmpty());
    for (int slot = 0; slot < titles; ++slot)
        menu->setTitleText(LongName, 0, slot);
    CDVDSingleMenuInfo *page = menu->getListMenuPages()->first();
    CDVDMenuPictureInfo renderer(page, -1);
    std::unique_ptr<QImage> picture(renderer.getImage());
    std::unique_ptr<QImage> highlight(renderer.getHighlightImage());
    // The same template and aspect without titles: this is what the letters are drawn over.
    CDVDMenuPictureInfo plain(menu.get(), path, aspect);
    std::unique_ptr<QImage> background(plain.getNoTitleImage());
    QCOMPARE(picture->size(), QSize(PageWidth, PageHeight));
    savePicture(*picture, QString("%1-%2-%3").arg(path, aspect ? "16x9" : "4x3").arg(titles));

    const QList<QRect> texts = renderer.textRects();
    // Runs parallel to texts: entry i holds the colour of the text whose rectangle is texts.at(i).
    const QList<CDVDMenuTextInfo *> &textInfos = *page->getListTexts();
    const QRgb captionColour = page->getCaption()->getCaptionColor().rgb();
    // The blue highlight outline reaches 3:1 against the picture where it falls.
    const QRgb blue = CDVDMenuPictureInfo::highlightColor().rgb();
    int outline = 0, visible = 0;
    QImage shown = *picture;
    for (int y = 0; y < highlight->height(); ++y) {
        for (int x = 0; x < highlight->width(); ++x) {
            // The mask drops the alpha byte, so a pixel counts as outline when its red, green and
            // blue match exactly.
            if ((highlight->pixel(x, y) & 0xffffff) != (blue & 0xffffff))
                continue;
            ++outline;
            // Compared with the finished page and not the bare background, since the outline falls
            // on thumbnails and buttons too.
            const bool seen = contrast(blue, picture->pixel(x, y)) >= 3.0;
            visible += seen;
            shown.setPixel(x, y, seen ? blue : qRgb(255, 0, 0));
        }
    }
    // As a player shows a selected button: the outline over the page (missed pixels red).
    savePicture(shown, QString("%1-%2-%3-highlight").arg(path, aspect ? "16x9" : "4x3").arg(titles));
    if (qEnvironmentVariableIsSet("DW_MENU_REPORT")) {
        // Median contrasts of the caption and of the weakest name, and the outline's share.
        const auto median = [&](const QRect &rect, QRgb colour) {
            QList<double> values;
            const QRect area = rect.intersected(background->rect());
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    values << contrast(colour, background->pixel(x, y));
            // Takes the upper of the two middle values when the count is even: of four sorted
            // values, the one at index 2.
            std::sort(values.begin(), values.end());
            return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
        };
        double weakest = 1e9;
        for (int i = 0; i < texts.size(); ++i)
            weakest = std::min(weakest, median(texts.at(i), textInfos.at(i)->getColor().rgb()));
        qInfo("REPORT %s %s %d caption %.1f names %.1f outline %.0f%%", qPrintable(path),
              aspect ? "16:9" : "4:3", titles, median(renderer.captionRect(), captionColour),
              weakest, outline ? 100.0 * visible / outline : 0.0);
    }
    // What carries meaning lies inside the title-safe area.
    QVERIFY2(TitleSafe.contains(renderer.captionRect()),
             qPrintable(QString("caption %1,%2 %3x%4").arg(renderer.captionRect().x())
                            .arg(renderer.captionRect().y()).arg(renderer.captionRect().width())
                            .arg(renderer.captionRect().height())));
    for (const QRect &frame : *renderer.getListTitlesRect())
        QVERIFY(TitleSafe.contains(frame));
    for (const QRect &button : *renderer.getMapBtnsRect())
        QVERIFY(TitleSafe.contains(button));
    for (int i = 0; i < texts.size(); ++i) {
        QVERIFY(TitleSafe.contains(texts.at(i)));
        // Starting at i + 1 tests each pair once and never a text against itself. Rectangles that
        // merely touch edge to edge do not intersect.
        for (int j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts.at(i).intersects(texts.at(j)), qPrintable(QString("%1 %2").arg(i).arg(j)));
    }

    // Every text reaches 4.5:1 against what lies under it.
    for (int i = 0; i < texts.size(); ++i) {
        // Up to 2 % of the pixels may fall short, so a rectangle of 5000 pixels needs at least
        // 4900 that reach the ratio.
        const double share = shareReaching(*background, texts.at(i),
                                           textInfos.at(i)->getColor().rgb(), 4.5);
        QVERIFY2(share >= 0.98, qPrintable(QString("text %1: %2").arg(i).arg(share)));
    }
    const double captionShare =
        shareReaching(*background, renderer.captionRect(), captionColour, 4.5);
    QVERIFY2(captionShare >= 0.98, qPrintable(QString::number(captionShare)));

    // Without this a highlight with no outline would pass the next check, as 0 >= 0 holds. The
    // next check lets 5 % miss: 950 of 1000 pixels are enough.
    QVERIFY(outline > 0);
    QVERIFY2(visible >= outline * 0.95,
             qPrintable(QString("%1 of %2 outline pixels").arg(visible).arg(outline)));
}

// Both numbers are lower limits, so adding a design or a category does not break the test. The set
// folds templates of one category together by the part before the slash.
void TestMenusOnTelevision::libraryHasTwelveDesignsInSixCategories()
{
    const QStringList paths = shippedTemplatePaths();
    QSet<QString> categories;
    for (const QString &path : paths)
        categories.insert(path.section('/', 0, 0));
    QVERIFY2(paths.size() >= 12, qPrintable(paths.join(", ")));
    QVERIFY(categories.size() >= 6);
}

// Compares the caption's ink, width per height as displayed, between the two aspects. A pixel is
// shown 768 / 720 = 1.067 wide on 4:3 and 1024 / 720 = 1.422 wide on 16:9, so the text must be
// drawn narrower on the wide page. Ink of 120x24 on 4:3 and 90x24 on 16:9 both give 5.33.
void TestMenusOnTelevision::glyphsKeepTheirShape()
{
    // The same caption on a 4:3 and a 16:9 page, each stretched to its display width.
    double shown[2] = {};
    for (int aspect : {0, 1}) {
        auto menu = makeMenu("Other/Classic", aspect, 1);
        menu->setCaptionText("Shape");
        CDVDSingleMenuInfo *page = menu->getListMenuPages()->first();
        CDVDMenuPictureInfo renderer(page, -1);
        std::unique_ptr<QImage> picture(renderer.getImage());
        CDVDMenuPictureInfo plain(menu.get(), "Other/Classic", aspect);
        std::unique_ptr<QImage> background(plain.getNoTitleImage());
        // The two renderings differ by the caption here, so the box fits the letters themselves
        // and not the rectangle reserved for them.
        const QRect ink = differenceBounds(*picture, *background, renderer.captionRect());
        // Also guards the division below: ink that has a width has a height of at least 1.
        QVERIFY(ink.width() > 20);
        const double displayWidth = aspect ? PageHeight * 16.0 / 9.0 : PageHeight * 4.0 / 3.0;
        shown[aspect] = ink.width() * displayWidth / PageWidth / ink.height();
        if (qEnvironmentVariableIsSet("DW_MENU_REPORT"))
            qInfo("REPORT glyphs %s: ink %dx%d, shown %.3f wide per high", aspect ? "16:9" : "4:3",
                  ink.width(), ink.height(), shown[aspect]);
    }
    QVERIFY2(std::abs(shown[0] / shown[1] - 1) < 0.03,
             qPrintable(QString("%1 against %2").arg(shown[0]).arg(shown[1])));
}

// Crosses both title shapes with both page shapes. The two mixed rows are the ones where a
// thumbnail merely stretched to fill a frame of the page's shape would show.
void TestMenusOnTelevision::thumbnailsKeepTheirShape_data()
{
    QTest::addColumn<int>("aspect");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("16:9 title on a 4:3 page") << 0 << QSize(192, 108);
    QTest::newRow("4:3 title on a 4:3 page") << 0 << QSize(160, 120);
    QTest::newRow("16:9 title on a 16:9 page") << 1 << QSize(192, 108);
    QTest::newRow("4:3 title on a 16:9 page") << 1 << QSize(160, 120);
}

// Finds the thumbnail by its flat colour inside the title frame and compares its displayed
// proportions with those of the source. A 160x120 title on a 16:9 page could be drawn as 150x160
// pixels: 150 * 1024 / 720 / 160 = 1.333, the wanted 4:3.
void TestMenusOnTelevision::thumbnailsKeepTheirShape()
{
    QFETCH(int, aspect);
    QFETCH(QSize, thumbnail);
    auto menu = makeMenu("Scenery/Seaside", aspect, 1, thumbnail);
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> picture(renderer.getImage());
    const QRgb colour = QColor(200, 40, 90).rgb();
    QRect drawn;
    const QRect frame = renderer.getListTitlesRect()->first();
    // Accepts channels up to 7 steps off, which allows for small changes from scaling. The box
    // around the matching pixels leaves out any border or padding in another colour.
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            if (qAbs(qRed(picture->pixel(x, y)) - qRed(colour)) < 8 &&
                qAbs(qGreen(picture->pixel(x, y)) - qGreen(colour)) < 8 &&
                qAbs(qBlue(picture->pixel(x, y)) - qBlue(colour)) < 8)
                drawn |= QRect(x, y, 1, 1);
    QVERIFY(drawn.width() > 20);
    savePicture(*picture, QString("thumbnail-%1-%2x%3").arg(aspect).arg(thumbnail.width())
                              .arg(thumbnail.height()));
    const double displayWidth = aspect ? PageHeight * 16.0 / 9.0 : PageHeight * 4.0 / 3.0;
    const double shown = drawn.width() * displayWidth / PageWidth / drawn.height();
    const double wanted = double(thumbnail.width()) / thumbnail.height();
    QVERIFY2(std::abs(shown / wanted - 1) < 0.02,
             qPrintable(QString("%1 against %2").arg(shown).arg(wanted)));
}

void TestMenusOnTelevision::longNamesAreShortened()
{
    auto menu = makeMenu("Animal/Meadow", 0, 3);
    const QString caption = "Our Summer Holidays by the Seaside and the Mountains!";
    QCOMPARE(caption.size(), 53);
    menu->setCaptionText(caption);
    // Names of 20, 21 and 22 characters, so the three slots hold different texts.
    for (int slot = 0; slot < 3; ++slot)
        menu->setTitleText(LongName.left(20 + slot), 0, slot);
    CDVDSingleMenuInfo *page = menu->getListMenuPages()->first();
    CDVDMenuPictureInfo renderer(page, -1);
    // Spans the full page height, so this checks the left and right limits of the title-safe area,
    // columns 72 to 647.
    const QRect safeRow(TitleSafe.left(), 0, TitleSafe.width(), PageHeight);
    QVERIFY(safeRow.contains(renderer.captionRect().adjusted(0, 1, 0, -1)));
    // U+2026 is the ellipsis character, a single character and not three dots.
    QVERIFY(renderer.shownCaption().endsWith(QChar(0x2026)));
    const QList<QRect> texts = renderer.textRects();
    QCOMPARE(texts.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Each drawn name may be no wider than the title frame of the same index.
        QVERIFY(texts.at(i).width() <= renderer.getListTitlesRect()->at(i).width());
        for (int j = i + 1; j < 3; ++j)
            QVERIFY(!texts.at(i).intersects(texts.at(j)));
    }
    // The page keeps the whole texts; only the picture shortens them.
    QCOMPARE(page->getCaption()->getCaptionString(), caption);
    QCOMPARE(page->getListTexts()->at(2)->getString(), LongName.left(22));
}

QTEST_MAIN(TestMenusOnTelevision)
#include "tst_menusontelevision.moc"
