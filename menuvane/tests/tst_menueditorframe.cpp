// The menu canvas: view rectangle, template-to-view mapping, layout of a real page, hit tests
// and the material pages it asks for, and pages that go away under it.
#include "editorfixture.h"

#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menueditorframe.h"
#include "ovsettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
//! Records TextAttribute, whose reference arguments QSignalSpy cannot take.
struct TextAttributeRecorder
{
    // Holds copies, because the references passed by the signal are good only while it is being
    // delivered.
    struct Call
    {
        QString text;
        int pointSize;
        QString family;
    };
    // The lambda keeps this, and the connection lasts as long as the canvas. The recorder must
    // therefore stay where it was built, and the canvas must not emit after the recorder is gone.
    explicit TextAttributeRecorder(MenuEditorFrame *canvas)
    {
        QObject::connect(canvas, &MenuEditorFrame::TextAttribute,
                         [this](QString &text, int &pointSize, QString &family) {
                             calls.append({text, pointSize, family});
                         });
    }
    QList<Call> calls;
};
} // namespace

class TestMenuEditorFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void viewRect_data();
    void viewRect();
    void mapToView_data();
    void mapToView();
    void layoutOfAPage_data();
    void layoutOfAPage();
    void hitTests_data();
    void hitTests();
    void pressOnItemReleaseElsewhere();
    void hoverMarksTheItemUnderThePointer();
    void textKindWithoutTexts();
    void pageWithoutTheSelectedButton();
    void clearedCaptionKeepsTheSelection();
    void pageGoneBeforeItsLayout();
    void backgroundWithoutSize();

private:
    // The menu owns its pages, so the returned pointer has to be kept while a canvas shows one of
    // them. An aspect of 0 is 4:3 and 1 is 16:9.
    std::unique_ptr<CDVDMenuInfo> makeMenu(const QString &templatePath, int titles, int aspect);
    //! A 480 x 360 canvas showing page of menu, laid out.
    void showPage(MenuEditorFrame &canvas, CDVDSingleMenuInfo *page);

    QTemporaryDir m_root;
    // The canvas fills these lists through pointers given to it by showPage. They are members so
    // that they outlive the canvases, and they are shared by the tests, so showPage empties them
    // before each use.
    QList<QRect> m_rects;
    QStringList m_pictures;
    QList<QImage> m_thumbnails;
    QList<QFont> m_fonts;
    QList<QColor> m_colors;
    QStringList m_texts;
};

void TestMenuEditorFrame::initTestCase()
{
    // The user's data (stored custom menus) lives in this run's own folder: nothing is read from
    // an earlier run, or from another run of this test going on at the same time.
    qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_root.filePath(QStringLiteral("settings.ini")));
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_root.path().toUtf8());
    const QString templates = m_root.filePath(QStringLiteral("menus/templates"));
    QVERIFY(EditorFixture::writeTemplate(templates + QStringLiteral("/Animal/Cat"), {}));
    // Same look as the default template but without caption text; clearedCaptionKeepsTheSelection
    // uses it to get a page with no caption item.
    EditorFixture::TemplateLook empty;
    empty.name = QStringLiteral("NoCaption");
    empty.caption.clear();
    QVERIFY(EditorFixture::writeTemplate(templates + QStringLiteral("/Animal/NoCaption"), empty));
    QCOMPARE(CDVDMenuMaterialInfo::instance()->getTemplateRootDir(), templates);
}

std::unique_ptr<CDVDMenuInfo>
TestMenuEditorFrame::makeMenu(const QString &templatePath, int titles, int aspect)
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    // Template coordinates refer to 720 x 576. On a 480 x 360 canvas that gives a horizontal scale
    // of 480 / 720 and a vertical one of 360 / 576.
    menu->setResolution(720, 576);
    menu->setAspectRatio(aspect);
    menu->setTemplate(templatePath);
    for (int i = 0; i < titles; ++i) {
        QImage thumbnail(64, 48, QImage::Format_ARGB32);
        // Hue steps of 40 degrees keep up to nine titles distinct (0 to 320); a tenth would wrap
        // round to 0.
        thumbnail.fill(QColor::fromHsv(i * 40 % 360, 200, 220));
        menu->addTitleThumbnails(&thumbnail);
    }
    return menu;
}

// Returns once the layout has been written to the member lists. The thumbnail and text lists are
// handed over before setPageData, so they are in place when the layout it requests comes to run.
void TestMenuEditorFrame::showPage(MenuEditorFrame &canvas, CDVDSingleMenuInfo *page)
{
    canvas.resize(480, 360);
    // Has to be empty before the wait below: with rectangles left from an earlier page the wait
    // would end at once and the test would read the old layout.
    m_rects.clear();
    m_pictures.clear();
    m_thumbnails.clear();
    m_fonts.clear();
    m_colors.clear();
    m_texts.clear();
    canvas.setTitleImages(&m_thumbnails);
    canvas.setTextStyles(&m_fonts, &m_colors, &m_texts);
    canvas.setPageData(page, &m_rects, &m_pictures);
    // The layout runs later from the event loop. This processes events until the first rectangle
    // appears, for at most one second.
    QTRY_VERIFY_WITH_TIMEOUT(!m_rects.isEmpty(), 1000);
}

// Rectangles are given by their inclusive corners, so a width of 480 ends at 479.
void TestMenuEditorFrame::viewRect_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("is43");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("4:3 in the editor")
        << QSize(480, 360) << true << QRect(QPoint(0, 0), QPoint(479, 359));
    // The height is 480 * 9 / 16 = 270, and (360 - 270) / 2 = 45 pixels stay free above; the last
    // row is 45 + 270 - 1 = 314.
    QTest::newRow("16:9 in the editor")
        << QSize(480, 360) << false << QRect(QPoint(0, 45), QPoint(479, 314));
    QTest::newRow("4:3 top-aligned in a square")
        << QSize(400, 400) << true << QRect(QPoint(0, 0), QPoint(399, 299));
    // 400 * 9 / 16 = 225 leaves 175 rows; half of that, 87.5, is cut to 87, and the last row is 87
    // + 225 - 1 = 311. A 4:3 view of the same square is not centred but starts at row 0.
    QTest::newRow("16:9 centred in a square")
        << QSize(400, 400) << false << QRect(QPoint(0, 87), QPoint(399, 311));
    // 481 * 3 / 4 = 360.75 is cut to 360 rows, while the view keeps the full width of 481.
    QTest::newRow("odd width truncates")
        << QSize(481, 361) << true << QRect(QPoint(0, 0), QPoint(480, 359));
}

void TestMenuEditorFrame::viewRect()
{
    QFETCH(QSize, size);
    QFETCH(bool, is43);
    QFETCH(QRect, expected);
    QCOMPARE(MenuEditorFrame::viewRectFor(size, is43), expected);
}

void TestMenuEditorFrame::mapToView_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<int>("top");
    QTest::addColumn<QRect>("expected");
    const double x = 480.0 / 720, y43 = 360.0 / 576, y169 = 270.0 / 576;
    QTest::newRow("identity") << QRect(106, 100, 200, 150) << 1.0 << 1.0 << 0
                              << QRect(106, 100, 200, 150);
    // Position and size are truncated separately. Left is 106 * 2 / 3 = 70.67, cut to 70, and the
    // width 133.33 becomes 133, so the right edge is 70 + 133 - 1 = 202. Scaling the right edge
    // itself would give 203.
    QTest::newRow("720x576 into 4:3 view")
        << QRect(106, 100, 200, 150) << x << y43 << 0 << QRect(QPoint(70, 62), QPoint(202, 154));
    // The offset of the view is added to the scaled top: 100 * 0.46875 + 45 = 91.875, cut to 91.
    // The height 150 * 0.46875 = 70.3 becomes 70, which ends at 160.
    QTest::newRow("720x576 into 16:9 view")
        << QRect(106, 100, 200, 150) << x << y169 << 45 << QRect(QPoint(70, 91), QPoint(202, 160));
    QTest::newRow("play button, 4:3")
        << QRect(340, 500, 48, 48) << x << y43 << 0 << QRect(QPoint(226, 312), QPoint(257, 341));
    // The size 3 * 0.5 = 1.5 is cut to 1 and the position 0.5 to 0; rounding would give a
    // rectangle of two pixels at 1.
    QTest::newRow("tiny rect keeps one pixel")
        << QRect(1, 1, 3, 3) << 0.5 << 0.5 << 0 << QRect(0, 0, 1, 1);
}

void TestMenuEditorFrame::mapToView()
{
    QFETCH(QRect, rect);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    QFETCH(int, top);
    QFETCH(QRect, expected);
    QCOMPARE(MenuEditorFrame::mapToView(rect, scaleX, scaleY, top), expected);
}

void TestMenuEditorFrame::layoutOfAPage_data()
{
    QTest::addColumn<int>("aspect");
    QTest::addColumn<int>("titles");
    QTest::addColumn<QRect>("firstTitle");
    QTest::addColumn<QList<int>>("buttons");
    QTest::newRow("4:3 one page") << 0 << 3 << QRect(QPoint(70, 62), QPoint(202, 154))
                                  << QList<int>{7};
    // Nine titles at four slots a page make three pages, so the first one also carries the buttons
    // for moving on (8 and 9) beside Play (7). Three titles fit on one page, where only Play is
    // left.
    QTest::newRow("16:9 first of three pages")
        << 1 << 9 << QRect(QPoint(70, 91), QPoint(202, 160)) << QList<int>{7, 8, 9};
}

void TestMenuEditorFrame::layoutOfAPage()
{
    QFETCH(int, aspect);
    QFETCH(int, titles);
    QFETCH(QRect, firstTitle);
    QFETCH(QList<int>, buttons);
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), titles, aspect);
    // first() below needs a list that is not empty.
    QVERIFY(menu->pages() > 0);
    CDVDSingleMenuInfo *page = menu->getListMenuPages()->first();
    MenuEditorFrame canvas;
    showPage(canvas, page);

    // The template has four title slots: three titles use three of them, nine titles fill all four
    // on the first page.
    const int slotCount = qMin(titles, 4);
    QCOMPARE(canvas.titleCount(), slotCount);
    QCOMPARE(canvas.buttonCount(), int(buttons.size()));
    QVERIFY(canvas.isCaptionShown());
    QCOMPARE(canvas.textCount(), slotCount);
    // One rectangle per item in the order titles, buttons, caption, title texts: 3 + 1 + 1 + 3 = 8
    // for the first row and 4 + 3 + 1 + 4 = 12 for the second. Item numbers on the canvas follow
    // the same order.
    QCOMPARE(m_rects.size(), slotCount + buttons.size() + 1 + slotCount);
    QCOMPARE(m_rects.first(), firstTitle);
    // Only titles and buttons have a picture, so this list is shorter than m_rects and matches it
    // just for those leading items.
    QCOMPARE(m_pictures.size(), slotCount + buttons.size());
    QVERIFY(m_pictures.first().endsWith(QStringLiteral("/frame.png")));
    QCOMPARE(m_thumbnails.size(), slotCount);
    QVERIFY(!m_thumbnails.first().isNull());
    QCOMPARE(m_texts.first(), QStringLiteral("My Holiday")); // the caption comes first
    QCOMPARE(m_texts.at(1), QStringLiteral("Title1"));
    // Fonts run parallel to the texts, so entry 1 belongs to the first title. The point size stays
    // that of the template although the rectangles are scaled.
    QCOMPARE(m_fonts.at(1).pointSize(), 16); // unscaled
    const QRect view = canvas.viewRect();
    for (const QRect &rect : std::as_const(m_rects)) {
        QVERIFY2(rect.top() >= view.top() && rect.bottom() <= view.bottom(),
                 qPrintable(QStringLiteral("item outside the view")));
    }
    // The caption box is centred on its mapped rectangle: (160, 24, 400, 50) maps to a box
    // whose centre is x = 239 or 240.
    const QRect caption = m_rects.at(slotCount + buttons.size());
    // The text box may have an odd or an even width, so the halved sum can be off by one.
    QVERIFY(qAbs((caption.left() + caption.right()) / 2 - 239) <= 1);

    QImage shot(canvas.size(), QImage::Format_ARGB32);
    // render paints the widget into the image without showing it on screen.
    canvas.render(&shot);
    // The frame picture is drawn over the title slot: its border colour shows at the top edge.
    QCOMPARE(shot.pixelColor(firstTitle.center().x(), firstTitle.top() + 3), QColor(240, 190, 60));
}

void TestMenuEditorFrame::hitTests_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("page"); // CListWidgetPage sent on release
    QTest::addColumn<int>("buttonTypeSignals");
    QTest::addColumn<QString>("text"); // TextAttribute text, or empty when none is sent
    QTest::addColumn<int>("selected");
    // Items of the first page of nine titles on Cat: titles 0-3, buttons 4-6 (7, 8, 9),
    // caption 7, title texts 8-11.
    QTest::newRow("title slot 0") << QPoint(136, 108) << 1 << 0 << QString() << 0;
    QTest::newRow("title slot 3") << QPoint(340, 230) << 1 << 0 << QString() << 3;
    QTest::newRow("Play button") << QPoint(240, 326) << 2 << 1 << QString() << 4;
    QTest::newRow("Last button") << QPoint(347, 326) << 2 << 1 << QString() << 6;
    QTest::newRow("caption") << QPoint(240, 28) << 3 << 0 << QStringLiteral("My Holiday") << 7;
    QTest::newRow("text of title 2") << QPoint(340, 164) << 3 << 0 << QStringLiteral("Title2") << 9;
    QTest::newRow("page background") << QPoint(20, 20) << 0 << 0 << QString() << -1;
    QTest::newRow("outside the view") << QPoint(470, 355) << 0 << 0 << QString() << -1;
}

void TestMenuEditorFrame::hitTests()
{
    QFETCH(QPoint, point);
    QFETCH(int, page);
    QFETCH(int, buttonTypeSignals);
    QFETCH(QString, text);
    QFETCH(int, selected);
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 9, 0);
    MenuEditorFrame canvas;
    showPage(canvas, menu->getListMenuPages()->first());
    // The spies and the recorder are attached after the page is laid out, so anything sent during
    // setup is not counted.
    QSignalSpy pages(&canvas, &MenuEditorFrame::CListWidgetPage);
    QSignalSpy buttonTypes(&canvas, &MenuEditorFrame::ButtonType);
    TextAttributeRecorder texts(&canvas);

    // Asked before the click, so that the lookup is checked on its own, without the help of a
    // selection.
    QCOMPARE(canvas.itemAt(point), selected);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, point);
    // One click, one request: press and release together send a single page signal.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().first().toInt(), page);
    QCOMPARE(buttonTypes.size(), buttonTypeSignals);
    if (buttonTypeSignals)
        QCOMPARE(buttonTypes.first().first().toInt(), 10);
    QCOMPARE(texts.calls.size(), text.isEmpty() ? 0 : 1);
    if (!text.isEmpty()) {
        QCOMPARE(texts.calls.first().text, text);
        // Item 7 is the caption, set in 28 points; the title texts behind it use 16.
        QCOMPARE(texts.calls.first().pointSize, selected == 7 ? 28 : 16);
        QCOMPARE(texts.calls.first().family, QStringLiteral("DejaVu Sans"));
    }
    QCOMPARE(canvas.selectedIndex(), selected);
    QCOMPARE(canvas.materialKind(), page);
    QCOMPARE(canvas.isCaptionSelected(), selected == 7);
    // Title texts start at item 8, after four titles, three buttons and the caption. Item 9 is
    // thus text 1, "Title2"; for other kinds of item the answer is -1.
    QCOMPARE(canvas.selectedTitleTextIndex(), selected >= 8 ? selected - 8 : -1);
}

// Press and release have separate jobs: the press selects an item, and the release decides from
// its own position which material page is asked for.
void TestMenuEditorFrame::pressOnItemReleaseElsewhere()
{
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 4, 0);
    MenuEditorFrame canvas;
    showPage(canvas, menu->getListMenuPages()->first());
    QSignalSpy pages(&canvas, &MenuEditorFrame::CListWidgetPage);
    const QPoint onTitle(136, 108);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, onTitle);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(20, 20));
    // Exactly one signal after both events shows that the press alone sends none.
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().first().toInt(), 0); // Menu
    QCOMPARE(canvas.selectedIndex(), 0);        // the pressed title stays selected

    // Pressed on one title, released over another: the release point counts.
    pages.clear();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, onTitle);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(240, 326)); // the Play button
    // Only the final request matters here: it has to come from the button under the release, not
    // from the title that was pressed.
    QCOMPARE(pages.last().first().toInt(), 2);
}

void TestMenuEditorFrame::hoverMarksTheItemUnderThePointer()
{
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 4, 0);
    MenuEditorFrame canvas;
    showPage(canvas, menu->getListMenuPages()->first());
    // Hovering needs a canvas that is really on screen, so the test waits for its window; the
    // clicks in the other tests work on a canvas that is never shown.
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    QTest::mouseMove(&canvas, QPoint(340, 230));
    // The move reaches the canvas through the event loop, hence the repeated check.
    QTRY_COMPARE(canvas.hoveredIndex(), 3);
    QImage shot(canvas.size(), QImage::Format_ARGB32);
    canvas.render(&shot);
    // The marker reaches one pixel beyond the item on the left and top, so its top left corner can
    // only be coloured by a handle, not by the title picture.
    const QRect marker = m_rects.at(3).adjusted(-1, -1, 2, 2);
    QCOMPARE(shot.pixelColor(marker.topLeft()), QColor(Qt::blue)); // a 5x5 handle
}

// With no page set there is no text to select. Asking for the text kind still sends the page
// request and one TextAttribute, with an empty text, size 0 and no family, so that the listener
// has something to clear its fields with.
void TestMenuEditorFrame::textKindWithoutTexts()
{
    MenuEditorFrame canvas;
    QSignalSpy pages(&canvas, &MenuEditorFrame::CListWidgetPage);
    TextAttributeRecorder texts(&canvas);
    int kind = MenuEditorFrame::TextKind;
    canvas.setMaterialType(kind);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().first().toInt(), 3);
    QCOMPARE(texts.calls.size(), 1);
    QCOMPARE(texts.calls.first().text, QString());
    QCOMPARE(texts.calls.first().pointSize, 0);
    QCOMPARE(texts.calls.first().family, QString());
    // Asking again finds the selection already on a text: nothing more is sent.
    canvas.setMaterialType(kind);
    // The count is still the one from the first request.
    QCOMPARE(pages.size(), 1);
}

void TestMenuEditorFrame::pageWithoutTheSelectedButton()
{
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 9, 0);
    // Guards at(2) below: 4 + 4 + 1 titles make three pages.
    QCOMPARE(menu->pages(), 3);
    MenuEditorFrame canvas;
    showPage(canvas, menu->getListMenuPages()->at(0));
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(294, 326)); // Next (8), position 1
    // Four titles come first, so the button at position 1 is item 4 + 1 = 5.
    QCOMPARE(canvas.selectedIndex(), 5);
    QCOMPARE(canvas.materialKind(), 2);

    // The last page has First, Prior and Play only: its first button is selected and the
    // Button page is asked for again.
    QSignalSpy pages(&canvas, &MenuEditorFrame::CListWidgetPage);
    showPage(canvas, menu->getListMenuPages()->at(2));
    QTRY_COMPARE(pages.size(), 1);
    QCOMPARE(pages.first().first().toInt(), 2);
    // The last page holds one title (9 - 8), so its first button is item 1. Keeping the old number
    // 5 would point at an item of another kind.
    QCOMPARE(canvas.selectedIndex(), canvas.titleCount());
    QCOMPARE(canvas.buttonCount(), 3);
}

void TestMenuEditorFrame::clearedCaptionKeepsTheSelection()
{
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 4, 0);
    CDVDSingleMenuInfo *page = menu->getListMenuPages()->first();
    MenuEditorFrame canvas;
    showPage(canvas, page);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(240, 28));
    QVERIFY(canvas.isCaptionSelected());
    // Four titles, one button, the caption and four title texts: 10 items.
    const int items = int(m_rects.size());

    // The text is cleared in the menu and in the page, and refreshTexts then brings the shown
    // lists up to date without a new setPageData.
    menu->setCaptionText(QString());
    page->setCaptionText(QString());
    canvas.refreshTexts();
    QVERIFY(canvas.isCaptionSelected());
    QCOMPARE(canvas.selectedTitleTextIndex(), -1);
    // The emptied caption keeps its place in the lists. Dropping it would move each title text
    // down by one, and the selection would land on the text of the first title.
    QCOMPARE(int(m_rects.size()), items);
    QCOMPARE(m_texts.first(), QString());
    QCOMPARE(m_texts.at(1), QStringLiteral("Title1"));

    // A template whose caption is empty has no caption item at all.
    auto plain = makeMenu(QStringLiteral("Animal/NoCaption"), 4, 0);
    MenuEditorFrame other;
    // This hands the same member lists to the second canvas, so from here on they describe the
    // page without a caption.
    showPage(other, plain->getListMenuPages()->first());
    QVERIFY(!other.isCaptionShown());
    // Four titles, one button and four title texts; with no caption in between, the first text is
    // already that of title 1.
    QCOMPARE(m_rects.size(), 4 + 1 + 4);
    QCOMPARE(m_texts.first(), QStringLiteral("Title1"));
}

// setPageData only schedules the layout, so a page can disappear before it runs. clearPage has to
// come before menu->clear(), because the latter removes the page the canvas points to.
void TestMenuEditorFrame::pageGoneBeforeItsLayout()
{
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 4, 0);
    MenuEditorFrame canvas;
    canvas.resize(480, 360);
    // Local lists instead of showPage, which would wait for the very layout that must not happen
    // here.
    QList<QRect> rects;
    QStringList pictures;
    canvas.setPageData(menu->getListMenuPages()->first(), &rects, &pictures);
    // The editor detaches the canvas before the page goes; the pending layout must not run.
    canvas.clearPage();
    menu->clear();
    // Gives the event loop time to run a layout that is still pending; the rectangles would then
    // no longer be empty.
    QTest::qWait(20);
    QVERIFY(!canvas.page());
    QVERIFY(rects.isEmpty());
    QImage shot(canvas.size(), QImage::Format_ARGB32);
    canvas.render(&shot); // paints the (empty) no-title preview without touching the page
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(canvas.selectedIndex(), -1);
}

void TestMenuEditorFrame::backgroundWithoutSize()
{
    auto menu = makeMenu(QStringLiteral("Animal/Cat"), 4, 0);
    CDVDSingleMenuInfo *page = menu->getListMenuPages()->first();
    // Set before the page is shown, because the layout takes its scale from this size. A null
    // rectangle has width and height 0, by which the view size cannot be divided.
    page->setBackgroundRect(QRect());
    MenuEditorFrame canvas;
    showPage(canvas, page);
    // Scale 1.0: template coordinates are taken as they stand.
    QCOMPARE(m_rects.first(), QRect(106, 100, 200, 150));
}

QTEST_MAIN(TestMenuEditorFrame)
#include "tst_menueditorframe.moc"
