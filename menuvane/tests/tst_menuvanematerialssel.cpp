// The materials panel: frame and button lists filled from templates and from the material
// folders (folders and .rcc packages), the text page with scripted font and colour choosers,
// and what counts as a change.
#include "editorfixture.h"

#include "dvdmenucontrolinfo.h"
#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "dvdsinglemenuinfo.h"
#include "listwidget.h"
#include "materiawidgetitem.h"
#include "menutextstyledialogs.h"
#include "menuvanematerialssel.h"
#include "ovproductinfo.h"
#include "ovsettings.h"
#include "templatexmlparse.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
//! A menu of titles on the Cat template.
std::unique_ptr<CDVDMenuInfo> catMenu(int titles)
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    menu->setResolution(720, 576);
    // The name refers to the small template written by initTestCase, not to a shipped one, so its
    // slot sizes are the known numbers checked further down.
    menu->setTemplate(QStringLiteral("Animal/Cat"));
    // One red image serves for all the titles, since no check here looks at the thumbnails.
    QImage thumbnail(64, 48, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);
    for (int i = 0; i < titles; ++i)
        menu->addTitleThumbnails(&thumbnail);
    return menu;
}
} // namespace

// Takes the place of the browser: QDesktopServices calls the slot by its name, so "open" has to
// match the name given to setUrlHandler, and it must accept a QUrl.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// The tests share one small library built on disk by initTestCase: templates Cat and Dog as
// folders, Lake as a package, a frame set Gold with two frames and a packaged button set Round.
// The expected list lengths follow from it: 3 + 2 = 5 frames, 3 + 1 = 4 button previews and 3 + 2
// = 5 buttons of kind 7. Adding a material to the library changes these numbers in several tests.
class TestMenuvaneMaterialsSel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void framesFromTemplatesAndFolders();
    void buttonPreviewsThenButtonsOfAKind();
    void clickingMaterialsEmitsTheirPaths();
    void frameSetFramesAsMaterials_data();
    void frameSetFramesAsMaterials();
    void frameSetFrameOnAMenu();
    void buttonSetAsAMaterial();
    void fontChooser();
    void colorChooser();
    void textShownFromASelection();
    void onlineTemplatesOnlyOnTheWeb();

private:
    // Resource root, settings and user data in one temporary folder, deleted with the test object.
    // The library's pictures are read from here during all the tests.
    QTemporaryDir m_root;
};

void TestMenuvaneMaterialsSel::initTestCase()
{
    // The user's data (stored custom menus) lives in this run's own folder: nothing is read from
    // an earlier run, or from another run of this test going on at the same time.
    qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_root.filePath(QStringLiteral("settings.ini")));
    // Points the library to the temporary root. It is set, and the materials are written, before
    // CDVDMenuMaterialInfo::instance() is first asked for below, so the library finds the finished
    // folders.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_root.path().toUtf8());
    const QString menus = m_root.filePath(QStringLiteral("menus"));
    QVERIFY(EditorFixture::writeTemplate(menus + QStringLiteral("/templates/Animal/Cat"), {}));
    EditorFixture::TemplateLook dog;
    // Dog differs from the default look in its name and frame colour and keeps the default
    // geometry, which is why one loop can check the same rectangles for all three templates.
    dog.name = QStringLiteral("Dog");
    dog.frame = QColor(90, 200, 90);
    QVERIFY(EditorFixture::writeTemplate(menus + QStringLiteral("/templates/Animal/Dog"), dog));
    // A template shipped as a package.
    const QString lakeSource = m_root.filePath(QStringLiteral("src/Lake"));
    QVERIFY(EditorFixture::writeTemplate(lakeSource, {}));
    QDir().mkpath(menus + QStringLiteral("/templates/Scenery"));
    QVERIFY(EditorFixture::packFolder(lakeSource,
                                      menus + QStringLiteral("/templates/Scenery/Lake.rcc"),
                                      QStringLiteral(MENUVANE_RCC)));
    QVERIFY(EditorFixture::writeFrameSet(menus + QStringLiteral("/frames/Gold")));
    const QString roundSource = m_root.filePath(QStringLiteral("src/Round"));
    QVERIFY(EditorFixture::writeButtonSet(roundSource));
    QDir().mkpath(menus + QStringLiteral("/buttons"));
    QVERIFY(EditorFixture::packFolder(roundSource, menus + QStringLiteral("/buttons/Round.rcc"),
                                      QStringLiteral(MENUVANE_RCC)));

    CDVDMenuMaterialInfo *library = CDVDMenuMaterialInfo::instance();
    // If these lists are wrong, the run stops here, before the panel tests fail on counts that are
    // harder to read. A package keeps its .rcc ending in its name, so it is part of the material's
    // path too.
    QCOMPARE(*library->getSortTemplateDirs(),
             QStringList({QStringLiteral("Animal"), QStringLiteral("Scenery")}));
    QCOMPARE(*library->getFrameDirs(), QStringList{QStringLiteral("Gold")});
    QCOMPARE(*library->getButtonDirs(), QStringList{QStringLiteral("Round.rcc")});
}

// The choosers are static and some of them capture local variables of a test by reference. They
// must be gone before another test could call them, as those variables no longer exist then. This
// runs after a failed test as well.
void TestMenuvaneMaterialsSel::cleanup()
{
    MenuTextStyleDialogs::setFontChooser({});
    MenuTextStyleDialogs::setColorChooser({});
}

void TestMenuvaneMaterialsSel::framesFromTemplatesAndFolders()
{
    MenuvaneMaterialsSel panel;
    QList<int> kinds;
    // The signal passes its argument as a non-const reference, so the lambda has to take an int &
    // too.
    connect(&panel, &MenuvaneMaterialsSel::MaterialTypeChanged, this,
            [&kinds](int &kind) { kinds << kind; });
    panel.materialTypeCombo()->setCurrentIndex(MenuvaneMaterialsSel::FramePage);
    // The kind is announced at once, while the list itself is filled later and therefore polled.
    QCOMPARE(kinds, QList<int>{1});
    CListWidget *list = panel.frameList();
    // Templates come first, in the library's order: rows 0 to 2 are Cat, Dog and Lake, rows 3 and
    // 4 the two frames of Gold.
    QTRY_COMPARE(list->count(), 5);

    const QStringList templates{QStringLiteral("Animal/Cat"), QStringLiteral("Animal/Dog"),
                                QStringLiteral("Scenery/Lake.rcc")};
    for (int i = 0; i < 3; ++i) {
        auto *item = dynamic_cast<CMateriaWidgetItem *>(list->item(i));
        QVERIFY(item);
        QCOMPARE(item->kind, 1);
        QCOMPARE(item->source, int(CMateriaWidgetItem::FromTemplate));
        QCOMPARE(item->templatePath, templates.at(i));
        QVERIFY(item->picture.endsWith(QStringLiteral("/frame.png")));
        QVERIFY(item->highlightPicture.endsWith(QStringLiteral("/frame_h.png")));
        QCOMPARE(item->frameRect, QRect(106, 100, 200, 150));
        // The video window is measured from the frame's own corner, not from the page: a 200 x 150
        // frame with a border of 20 at the sides and 15 above and below leaves 160 x 120.
        QCOMPARE(item->videoRect, QRect(20, 15, 160, 120));
        QVERIFY(!item->icon().isNull());
    }
    // The package's pictures are read from its resource root, and its icon at once.
    QVERIFY(dynamic_cast<CMateriaWidgetItem *>(list->item(2))
                ->picture.startsWith(QStringLiteral(":/")));
    QVERIFY(!list->item(2)->icon().pixmap(QSize(40, 30)).isNull());
    const QString gold = m_root.filePath(QStringLiteral("menus/frames/Gold"));
    auto *wood = dynamic_cast<CMateriaWidgetItem *>(list->item(3));
    QCOMPARE(wood->source, int(CMateriaWidgetItem::FromFolder));
    // The number after # is the frame's place within its set, counted from 0, and not its row in
    // the list, which is 3.
    QCOMPARE(wood->templatePath, QStringLiteral("frameset:Gold#0"));
    QCOMPARE(wood->picture, gold + QStringLiteral("/wood.png"));
    QCOMPARE(wood->frameRect, QRect(0, 0, 100, 80));
    QCOMPARE(wood->videoRect, QRect(10, 8, 80, 64));
    auto *silver = dynamic_cast<CMateriaWidgetItem *>(list->item(4));
    QCOMPARE(silver->picture, gold + QStringLiteral("/silver.png"));
    QCOMPARE(silver->highlightPicture, gold + QStringLiteral("/")); // no highlight given

    // A second visit does not fill the list again.
    panel.materialTypeCombo()->setCurrentIndex(MenuvaneMaterialsSel::MenuPage);
    panel.materialTypeCombo()->setCurrentIndex(MenuvaneMaterialsSel::FramePage);
    // Filling happens through the event loop, so a repeated fill would not show right after the
    // switch. The wait gives it time to add its rows before they are counted.
    QTest::qWait(30);
    QCOMPARE(list->count(), 5);
    // The visits are Frame, Menu, Frame, so the kinds are 1, 0 and 1 again: the signal comes with
    // each change of page, whether or not the list is filled.
    QCOMPARE(kinds, QList<int>({1, 0, 1}));
}

void TestMenuvaneMaterialsSel::buttonPreviewsThenButtonsOfAKind()
{
    MenuvaneMaterialsSel panel;
    // No kind is chosen until the button page is asked for; then it becomes 10, the kind of the
    // whole-set previews.
    QCOMPARE(panel.buttonKind(), -1);
    // The panel listens to its own signal: emitting it from outside switches the combo box and
    // starts the filling, as a selection in the editor would.
    emit panel.ChangeWidgetPage(MenuvaneMaterialsSel::ButtonPage);
    QCOMPARE(panel.materialTypeCombo()->currentIndex(), 2);
    QCOMPARE(panel.buttonKind(), 10);
    CListWidget *list = panel.buttonList();
    // One preview per template, then the button set whole, shown by its Play button.
    QTRY_COMPARE(list->count(), 4);
    for (int i = 0; i < 3; ++i) {
        auto *item = dynamic_cast<CMateriaWidgetItem *>(list->item(i));
        QCOMPARE(item->kind, 10);
        QCOMPARE(item->source, int(CMateriaWidgetItem::FromTemplate));
        QVERIFY(item->picture.endsWith(QStringLiteral("/btn_preview.png")));
    }
    auto *set = dynamic_cast<CMateriaWidgetItem *>(list->item(3));
    QCOMPARE(set->kind, 10);
    QCOMPARE(set->source, int(CMateriaWidgetItem::FromFolder));
    // A button set is offered whole, so its path has no # and number, unlike the path of a frame.
    QCOMPARE(set->templatePath, QStringLiteral("buttonset:Round.rcc"));
    QVERIFY(set->picture.endsWith(QStringLiteral("/set_7_0.png")));
    QVERIFY(QFile::exists(set->picture));

    panel.setButtonKind(7);
    // A new kind empties the list at once, so buttons of the old kind can't be clicked in the
    // meantime. It is filled again when the page is next asked for, even though that page is
    // already showing.
    QCOMPARE(list->count(), 0);
    emit panel.ChangeWidgetPage(MenuvaneMaterialsSel::ButtonPage);
    // One button of kind 7 from each of the three templates and two from Round make five.
    QTRY_COMPARE(list->count(), 5);
    int fromSet = 0;
    for (int i = 0; i < list->count(); ++i) {
        auto *item = dynamic_cast<CMateriaWidgetItem *>(list->item(i));
        QCOMPARE(item->kind, 7);
        if (item->source == CMateriaWidgetItem::FromFolder) {
            ++fromSet;
            QVERIFY(item->picture.contains(QStringLiteral("/set_7_")));
            QVERIFY(QFile::exists(item->picture)); // the package stays readable
        }
    }
    QCOMPARE(fromSet, 2);
}

void TestMenuvaneMaterialsSel::clickingMaterialsEmitsTheirPaths()
{
    MenuvaneMaterialsSel panel;
    QVERIFY(!panel.isChanged());
    QStringList framePaths;
    connect(&panel, &MenuvaneMaterialsSel::FrameChange, this,
            [&framePaths](QString &path) { framePaths << path; });
    QStringList buttonPaths;
    // Both arguments of one emission are added, so a size of 2 below means that the signal came
    // exactly once.
    connect(&panel, &MenuvaneMaterialsSel::ButtonChange, this,
            [&buttonPaths](QString &image, QString &path) { buttonPaths << image << path; });
    emit panel.ChangeWidgetPage(MenuvaneMaterialsSel::FramePage);
    QTRY_COMPARE(panel.frameList()->count(), 5);
    // The slot is called with the item directly, so the panel needs neither to be shown nor to
    // receive a mouse click.
    panel.onFrameChange(panel.frameList()->item(1));
    QCOMPARE(framePaths, QStringList{QStringLiteral("Animal/Dog")});
    QVERIFY(panel.isChanged());

    emit panel.ChangeWidgetPage(MenuvaneMaterialsSel::ButtonPage);
    QTRY_COMPARE(panel.buttonList()->count(), 4);
    // Row 2 is Lake. The path sent along names the package and not the resource path of the
    // picture, so the receiver can load the template by it.
    panel.onButtonChange(panel.buttonList()->item(2));
    QCOMPARE(buttonPaths.size(), 2);
    QVERIFY(buttonPaths.first().endsWith(QStringLiteral("/btn_preview.png")));
    QCOMPARE(buttonPaths.last(), QStringLiteral("Scenery/Lake.rcc"));
}

// The rows feed frameSetFramesAsMaterials. The column names and types must match the QFETCH lines
// there, or the fetch fails at run time.
void TestMenuvaneMaterialsSel::frameSetFramesAsMaterials_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("readable");
    QTest::newRow("first frame") << QStringLiteral("frameset:Gold#0") << true;
    QTest::newRow("second frame") << QStringLiteral("frameset:Gold#1") << true;
    // Gold has two frames, 0 and 1, so 2 is the first position past the end.
    QTest::newRow("beyond the set") << QStringLiteral("frameset:Gold#2") << false;
    QTest::newRow("negative index") << QStringLiteral("frameset:Gold#-1") << false;
    QTest::newRow("no index") << QStringLiteral("frameset:Gold") << false;
    QTest::newRow("missing set") << QStringLiteral("frameset:Silver#0") << false;
    // The folder named here does exist in the test library, so refusing it shows that the name may
    // not lead out of the frames folder, rather than that nothing was found.
    QTest::newRow("outside the frames")
        << QStringLiteral("frameset:../templates/Animal#0") << false;
    QTest::newRow("parent folder") << QStringLiteral("frameset:..#0") << false;
}

void TestMenuvaneMaterialsSel::frameSetFramesAsMaterials()
{
    QFETCH(QString, path);
    QFETCH(bool, readable);
    // A frame set has no variant for the aspect ratio, so both values must give the same answer. A
    // new reader for each pass keeps the first result from showing through in the second.
    for (int aspect = 0; aspect <= 1; ++aspect) {
        CTemplateXmlParse parse;
        QCOMPARE(parse.setTemplatePath(path, aspect), readable);
        // A frame set path stands for one frame, read as a template with a single title. A refused
        // path leaves the reader with no titles.
        QCOMPARE(parse.getTitlesCount(), readable ? 1 : 0);
    }
    if (!readable)
        return;
    CTemplateXmlParse parse;
    QVERIFY(parse.setTemplatePath(path, 0));
    // Of the paths that get this far only "frameset:Gold#1" ends in 1; "#-1" does too, but it is
    // not readable and has already returned.
    const bool second = path.endsWith(QLatin1Char('1'));
    const QString gold = m_root.filePath(QStringLiteral("menus/frames/Gold"));
    QCOMPARE(parse.getTitleFrameImage(0),
             gold + (second ? QStringLiteral("/silver.png") : QStringLiteral("/wood.png")));
    QCOMPARE(parse.getTitleFrameRect(0), second ? QRect(0, 0, 120, 90) : QRect(0, 0, 100, 80));
    // The window is inset by a tenth on each side: 120 x 90 loses 12 and 9 twice, leaving 96 x 72,
    // and 100 x 80 leaves 80 x 64.
    QCOMPARE(parse.getTitleVideoRect(0), second ? QRect(12, 9, 96, 72) : QRect(10, 8, 80, 64));
    // Nothing is scaled at this stage: the original sizes equal the rectangles, and fitting to a
    // slot happens when the frame is put on a menu.
    QCOMPARE(parse.getTitleFrameOrgSize(), parse.getTitleFrameRect(0).size());
    QCOMPARE(parse.getTitleVideoOrgRect(), parse.getTitleVideoRect(0));
    QCOMPARE(parse.getNavigationButtonsCount(), 0);
}

void TestMenuvaneMaterialsSel::frameSetFrameOnAMenu()
{
    std::unique_ptr<CDVDMenuInfo> menu = catMenu(5);
    menu->setFrameImage(QStringLiteral("frameset:Gold#0"));
    const QString wood = m_root.filePath(QStringLiteral("menus/frames/Gold/wood.png"));
    // A 100 x 80 frame with its window at (10, 8) fitted to the template's 200 x 150 slots.
    for (CDVDSingleMenuInfo *page : *menu->getListMenuPages()) {
        for (CDVDMenuTitleInfo *title : *page->getListTitles()) {
            QCOMPARE(title->getImage(), wood);
            // Width and height are scaled separately: 200 / 100 = 2 and 150 / 80 = 1.875. So x is
            // 10 * 2 = 20, y is 8 * 1.875 = 15, and the 80 x 64 window becomes 160 x 120.
            QCOMPARE(title->getVideoRect(), QRect(20, 15, 160, 120));
            // The original size stays that of the picture, as the scale is worked out from it;
            // storing the fitted size here would lose the factor.
            QCOMPARE(title->getOrgSize(), QSize(100, 80));
        }
    }
    // The editor's copy and the hand-back keep it, as they keep a template's frame.
    std::unique_ptr<CDVDMenuInfo> copy(menu->copy());
    QCOMPARE(copy->getListMenuPages()->last()->getListTitles()->first()->getImage(), wood);
    CDVDMenuInfo target;
    // The target deletes the menu it is given, so the unique_ptr has to let go of it with
    // release(); keeping it would delete the same object twice.
    target.updateFromAndDeleteAnother(copy.release());
    QCOMPARE(target.getFrameImage(), QStringLiteral("frameset:Gold#0"));
    QCOMPARE(target.getListMenuPages()->first()->getListTitles()->first()->getImage(), wood);
}

void TestMenuvaneMaterialsSel::buttonSetAsAMaterial()
{
    CTemplateXmlParse parse;
    QVERIFY(parse.setTemplatePath(QStringLiteral("buttonset:Round.rcc"), 1));
    // One button for each of the types 5 to 9, and no title, so a button set can change the
    // buttons of a menu but offers no frame.
    QCOMPARE(parse.getNavigationButtonsCount(), 5);
    QCOMPARE(parse.getTitlesCount(), 0);
    for (int type = 5; type <= 9; ++type) {
        const QString picture = parse.getNavigationButtonImage(type);
        QVERIFY(picture.endsWith(QStringLiteral("/set_%1_0.png").arg(type)));
        QVERIFY(QFile::exists(picture)); // the package stays open while the reader lives
    }
    // Kind 10 is the preview of a whole set and has no picture of its own here; it is answered
    // with that of type 7.
    QCOMPARE(parse.getNavigationButtonImage(10), parse.getNavigationButtonImage(7));
    // An empty name, a missing package, and two names that lead out of the buttons folder.
    // ../frames/Gold really exists, so it is refused for where it lies.
    for (const char *bad :
         {"buttonset:", "buttonset:Missing.rcc", "buttonset:../frames/Gold", "buttonset:.."}) {
        CTemplateXmlParse refused;
        QVERIFY2(!refused.setTemplatePath(QLatin1String(bad), 0), bad);
    }

    std::unique_ptr<CDVDMenuInfo> menu = catMenu(9);
    menu->setBtnImage(QStringLiteral("buttonset:Round.rcc"));
    std::unique_ptr<CDVDMenuInfo> copy(menu->copy());
    for (CDVDSingleMenuInfo *page : *copy->getListMenuPages()) {
        for (auto it = page->getMapButtons()->cbegin(); it != page->getMapButtons()->cend(); ++it) {
            // The map's key is the button type, so each button is checked against its own picture:
            // type 5 must show set_5_0.png. A plain loop over the values would lose the key.
            QVERIFY(it.value()->getImage().endsWith(QStringLiteral("/set_%1_0.png").arg(it.key())));
            QVERIFY(QFile::exists(it.value()->getImage()));
        }
    }
}

void TestMenuvaneMaterialsSel::fontChooser()
{
    MenuvaneMaterialsSel panel;
    QSignalSpy fonts(&panel, &MenuvaneMaterialsSel::TextFontChanged);
    QSignalSpy sizes(&panel, &MenuvaneMaterialsSel::FontSizeChange);
    QFont offered;
    // Records the font the panel offers and then cancels. The returned font must be ignored,
    // because ok is false.
    MenuTextStyleDialogs::setFontChooser([&offered](const QFont &initial, QWidget *, bool *ok) {
        offered = initial;
        *ok = false;
        return initial;
    });
    // Puts a known style into the panel first: the chooser must start from the text being shown
    // and not from the panel's defaults.
    panel.showTextAttribute(QStringLiteral("Title3"), 20, QStringLiteral("DejaVu Serif"));
    panel.on_btnTextFontClicked();
    QCOMPARE(offered.family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(offered.pointSize(), 20);
    QCOMPARE(fonts.size(), 0); // cancelled
    QCOMPARE(sizes.size(), 0);

    MenuTextStyleDialogs::setFontChooser([](const QFont &, QWidget *, bool *ok) {
        *ok = true;
        QFont font(QStringLiteral("DejaVu Sans Mono"), 31);
        font.setBold(true);
        return font;
    });
    panel.on_btnTextFontClicked();
    QCOMPARE(fonts.size(), 1);
    QCOMPARE(fonts.first().first().value<QFont>().family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(panel.fontSizeBox()->value(), 31);
    // The new size reaches the spin box as well, yet the size signal must come just once, for the
    // step from 20 to 31.
    QCOMPARE(sizes.size(), 1);
    QCOMPARE(panel.textFont().pointSize(), 31);
    QVERIFY(panel.isChanged());
}

void TestMenuvaneMaterialsSel::colorChooser()
{
    MenuvaneMaterialsSel panel;
    QSignalSpy colors(&panel, &MenuvaneMaterialsSel::PenColorChanged);
    QColor offered;
    // Captured by reference below, so one installed chooser can give a different answer on each
    // call simply by changing this variable.
    QColor answer = QColor(Qt::black); // the colour in use: an unset colour reads as black
    MenuTextStyleDialogs::setColorChooser([&offered, &answer](const QColor &initial, QWidget *) {
        offered = initial;
        return answer;
    });
    panel.on_btnTextColorClicked();
    QCOMPARE(offered, QColor(Qt::black));
    QCOMPARE(colors.size(), 0);
    QVERIFY(!panel.isChanged());

    // An invalid colour is how Qt's colour dialog reports a cancel, so it must not be taken for a
    // choice.
    answer = QColor(); // cancelled
    panel.on_btnTextColorClicked();
    QCOMPARE(colors.size(), 0);

    answer = QColor(10, 20, 30, 100);
    panel.on_btnTextColorClicked();
    QCOMPARE(colors.size(), 1);
    // The chosen alpha of 100 is replaced by 255: texts are given opaque colours whatever the
    // dialog returns.
    QCOMPARE(colors.first().first().value<QColor>(), QColor(10, 20, 30, 255));
    QVERIFY(panel.isChanged());
    panel.on_btnTextColorClicked(); // the same colour again
    QCOMPARE(colors.size(), 1);
    // The colour offered next is the stored one. QColor(10, 20, 30) has alpha 255, so the opaque
    // form was kept and not the raw answer. This is also why picking the half-transparent colour
    // again counts as no change.
    QCOMPARE(offered, QColor(10, 20, 30));
}

void TestMenuvaneMaterialsSel::textShownFromASelection()
{
    MenuvaneMaterialsSel panel;
    QSignalSpy texts(&panel, &MenuvaneMaterialsSel::TextChanged);
    QSignalSpy sizes(&panel, &MenuvaneMaterialsSel::FontSizeChange);
    // A template size outside the box's range is shown clamped but never written back.
    panel.showTextAttribute(QStringLiteral("Title1"), 90, QStringLiteral("DejaVu Sans"));
    QCOMPARE(panel.textContentEdit()->text(), QStringLiteral("Title1"));
    // The box ends at 72, so 90 is shown as 72. Were the size signal sent here, merely selecting
    // such a text would shrink it.
    QCOMPARE(panel.fontSizeBox()->value(), 72);
    QCOMPARE(texts.size(), 0);
    QCOMPARE(sizes.size(), 0);
    QVERIFY(panel.isChanged()); // differs from "New Title" / 15

    panel.showTextAttribute(QStringLiteral("New Title"), 15, QStringLiteral("DejaVu Sans"));
    // The comparison is with the starting values and not with the text shown before, so showing
    // those values again takes the panel back to unchanged.
    QVERIFY(!panel.isChanged());
    // The user's own typing goes out.
    panel.textContentEdit()->setText(QStringLiteral("Summer"));
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().first().toString(), QStringLiteral("Summer"));
    panel.fontSizeBox()->setValue(22);
    QCOMPARE(sizes.size(), 1);
}

void TestMenuvaneMaterialsSel::onlineTemplatesOnlyOnTheWeb()
{
    UrlRecorder recorder;
    // The handlers catch the addresses, so no real program is started, and the schemes that must
    // be refused are caught too: an open that should not happen would appear in the list.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    MenuvaneMaterialsSel panel;
    const QString key = QLatin1String(OvProductParam::OnlineMenuUrl);
    OvProductInfo::setExtendParam(key, QStringLiteral("https://example.org/menus"));
    panel.onDownloadTemplate();
    OvProductInfo::setExtendParam(key, QStringLiteral("file:///etc/passwd"));
    panel.onDownloadTemplate();
    OvProductInfo::setExtendParam(key, QString());
    panel.onDownloadTemplate();
    // Of the three calls just the https address got through. The file address was dropped before
    // it reached QDesktopServices.
    QCOMPARE(recorder.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/menus"))});
    // URL handlers and product parameters hold for the whole process, and the recorder is a local
    // object, so the handlers are removed before it goes away.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    OvProductInfo::resetExtendParams();
}

// Runs the tests with an application object, which the panel's widgets need. The moc file below
// serves both Q_OBJECT classes defined here, the recorder as well as the test.
QTEST_MAIN(TestMenuvaneMaterialsSel)
#include "tst_menuvanematerialssel.moc"
