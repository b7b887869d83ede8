// The menu editor driven as a user would, on the shipped template library: switch template,
// apply frames (of a template and of a frame set) and buttons (of a packaged template and of a
// button set), edit the caption and its style, choose a background picture and music, save, and
// check the menu and its rendered page; cancel and check nothing changed.
#include "customdvdmenu.h"
#include "dvdmenucontrolinfo.h"
#include "dvdmenuinfo.h"
#include "dvdmenupictureinfo.h"
#include "dvdsinglemenuinfo.h"
#include "listwidget.h"
#include "materiawidgetitem.h"
#include "menueditorframe.h"
#include "menueditorsettings.h"
#include "menutemplateselectionframe.h"
#include "menutextstyledialogs.h"
#include "menuvaneeditor.h"
#include "menuvaneeditorcontainer.h"
#include "menuvanematerialssel.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// The picture file is filled with this colour, so a rendered pixel of the background can be
// compared exactly. It is far enough from the caption colour for the two to be told apart: blue
// alone differs by 120, three times the tolerance of 40 used when caption pixels are counted.
const QColor kPictureColor(200, 30, 160);
const QColor kCaptionColor(250, 40, 40);

// The starting point of the tests that open a menu. It stands on Animal/Meadow, so choosing any
// other template counts as an edit. The number of titles decides the paging: 7 titles at 4 a page
// give two pages.
std::unique_ptr<CDVDMenuInfo> projectMenu(int titles)
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    menu->setResolution(720, 576);
    menu->setAspectRatio(0);
    menu->setTemplate(QStringLiteral("Animal/Meadow"));
    menu->setNoTitleTemplate(QStringLiteral("Animal/Meadow"));
    for (int i = 0; i < titles; ++i) {
        QImage thumbnail(96, 72, QImage::Format_ARGB32);
        // The hue steps by 47 and wraps at 360, which keeps it in the range fromHsv accepts: title
        // 8 gets 329, title 9 gets 376 - 360 = 16. As 47 and 360 share no factor, even 99 titles
        // get 99 different hues.
        thumbnail.fill(QColor::fromHsv(i * 47 % 360, 160, 230));
        // The painter is a temporary, so it ends with this statement and the image is no longer
        // being painted on when it is handed to the menu.
        QPainter(&thumbnail).drawText(thumbnail.rect(), Qt::AlignCenter, QString::number(i + 1));
        menu->addTitleThumbnails(&thumbnail);
    }
    return menu;
}

//! Everything the editor could change, as text, to compare before and after.
QString describe(CDVDMenuInfo &menu)
{
    QStringList lines{menu.getTemplate(),
                      menu.getBgImage(),
                      menu.getBgMusic(),
                      menu.getCaptionText(),
                      menu.getBtnImage(),
                      menu.getFrameImage(),
                      menu.getIntroMovie(),
                      QString::number(menu.loopDuration()),
                      QString::number(menu.pages())};
    // The values held by the pages are listed besides those of the menu itself, so a change that
    // reached a single page shows up too. A page without a caption adds no caption lines.
    for (CDVDSingleMenuInfo *page : *menu.getListMenuPages()) {
        lines << page->getBackgroundImage() << page->getBackgroundMusic();
        if (page->getCaption())
            lines << page->getCaption()->getCaptionString()
                  << page->getCaption()->getCaptionFont().toString()
                  << page->getCaption()->getCaptionColor().name();
        for (CDVDMenuTitleInfo *title : *page->getListTitles())
            lines << title->getImage();
        for (CDVDMenuButtonInfo *button : *page->getMapButtons())
            lines << button->getImage();
    }
    // One value per line keeps neighbours apart: without a separator "ab" and "c" would read the
    // same as "a" and "bc".
    return lines.join(QLatin1Char('\n'));
}

// The same kind of snapshot for the stored per-template settings. Saving writes there as well as
// to the menu, so a cancelled edit has to leave both texts as they were.
QString describe(CCustomDVDMenu &store)
{
    QStringList lines;
    for (const QString &name : store.templates()) {
        const CCustomMenuSetting &setting = store.getSetting(name);
        lines << name << setting.strBgImage << setting.strBgMusic << setting.strCaptionText
              << setting.strButtonSet << setting.strFrameSet;
    }
    return lines.join(QLatin1Char('\n'));
}

// Finds a material by its template path and not by its row, so the tests don't depend on the order
// of the shipped library. It gives null while the entry is absent, which lets callers poll it with
// QTRY_VERIFY until the list is filled.
CMateriaWidgetItem *itemFor(CListWidget *list, const QString &templatePath)
{
    for (int i = 0; i < list->count(); ++i) {
        // List items are not QObjects, so the cast has to be dynamic_cast. An item of another
        // class gives null and is passed over.
        auto *item = dynamic_cast<CMateriaWidgetItem *>(list->item(i));
        if (item && item->templatePath == templatePath)
            return item;
    }
    return nullptr;
}

void clickItem(CListWidget *list, QListWidgetItem *item)
{
    // visualItemRect is in viewport coordinates, so for an item scrolled out of view its centre
    // would lie outside the viewport and the click would miss. Scrolling comes first for that
    // reason.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// The rectangles are ordered titles, then navigation buttons, then the caption. With 4 titles,
// index 0 is the first title, index 4 the first button, and titleCount() + buttonCount() the
// caption. The index must exist, so callers wait until the canvas has laid out its items.
void clickCanvasItem(MenuEditorFrame *canvas, int index)
{
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->itemRects().at(index).center());
}

// Counts the pixels whose red, green and blue each lie within the tolerance. For the caption
// colour (250, 40, 40) and a tolerance of 40, red must be at least 210 and green and blue at most
// 80, which lets in partly blended glyph edges. Both ends of the area are included, as QRect's
// bottom() and right() are its last row and column. An empty area gives 0.
int pixelsNear(const QImage &image, const QRect &area, const QColor &color, int tolerance)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) <= tolerance &&
                qAbs(pixel.green() - color.green()) <= tolerance &&
                qAbs(pixel.blue() - color.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}
} // namespace

// Qt Test runs initTestCase once, then the tests in the order they are declared, with cleanup
// after each. A test builds its own menu and editor, while the temporary folder, the settings file
// and the CCustomDVDMenu instance are shared by the whole run. What editAndSave stores for
// Scenery/Seaside is therefore still there for the tests after it.
class TestMenuvaneEditorContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cancelLeavesTheMenuAlone();
    void editAndSave();
    void restoreDefaultsAfterATemplateChange();
    void openingFilmRefusedAtNinetyNineTitles();
    void nothingBeforeInit();

private:
    //! A shown editor host at a size a dialog would give it.
    std::unique_ptr<MenuvaneEditorContainer> openEditor(CDVDMenuInfo *menu);
    void chooseTemplate(MenuvaneEditorContainer &editor, int category, const QString &path);

    // Holds the settings, the user data, the picture and the tune. The folder is deleted with the
    // test object, so nothing is left on disk.
    QTemporaryDir m_dir;
    QString m_picture;
    QString m_music;
};

// A failure in here stops the run before the first test, so the tests can rely on the template
// library and on both media files being there.
void TestMenuvaneEditorContainer::initTestCase()
{
    // The user's data (stored custom menus) lives in this run's own folder: nothing is read from
    // an earlier run, or from another run of this test going on at the same time.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    QVERIFY2(QFileInfo::exists(QStringLiteral(DW_RESOURCE_DIR "/menus/templates/Animal/Meadow")),
             "the shipped template library is built with the tree");

    m_picture = m_dir.filePath(QStringLiteral("holiday.png"));
    // The same 720 x 576 as the menu's resolution, and one flat colour, so a single pixel is
    // enough to recognise the background later.
    QImage picture(720, 576, QImage::Format_ARGB32);
    picture.fill(kPictureColor);
    QVERIFY(picture.save(m_picture));
    m_music = m_dir.filePath(QStringLiteral("tune.wav"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=1"), QStringLiteral("-y"), m_music});
    // waitForFinished also gives false when ffmpeg can't be started, so a machine without it stops
    // here and not in the middle of an edit. The exit code is looked at second because it means
    // something only once the process has ended.
    QVERIFY(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
}

// The choosers are set through static functions and outlive the test that installed them. Clearing
// them here works even when a check fails, since a failed QVERIFY or QCOMPARE returns from the
// test at once.
void TestMenuvaneEditorContainer::cleanup()
{
    MenuTextStyleDialogs::setFontChooser({});
    MenuTextStyleDialogs::setColorChooser({});
}

// Gives null when the window does not appear. The QVERIFY macros can't be used here because they
// return without a value, so each caller checks the pointer itself. Callers declare the menu
// before the editor: locals are destroyed in reverse order, so the menu outlives the editor
// working on it.
std::unique_ptr<MenuvaneEditorContainer> TestMenuvaneEditorContainer::openEditor(CDVDMenuInfo *menu)
{
    auto editor = std::make_unique<MenuvaneEditorContainer>();
    // The message box check at ninety-nine titles expects this same text as the title of the box.
    editor->setWindowTitle(QStringLiteral("Edit Menu"));
    editor->resize(800, 560);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        return nullptr;
    editor->Init(menu);
    return editor;
}

// Picks a template by real clicks: the category is the page index in the tool box, the path names
// the entry in that page's list. A failed check leaves just this helper; the caller goes on,
// though the test is already marked as failed.
void TestMenuvaneEditorContainer::chooseTemplate(MenuvaneEditorContainer &editor,
                                                 int category,
                                                 const QString &path)
{
    QToolBox *themes = editor.materialsPanel()->templateSelection()->toolBox();
    // The categories and their lists may be filled after the editor is shown, so both are polled.
    // The working copy is compared without waiting, as the new template must be in place when the
    // click returns.
    QTRY_VERIFY(themes->count() > category);
    themes->setCurrentIndex(category);
    auto *list = qobject_cast<CListWidget *>(themes->widget(category));
    QTRY_VERIFY(itemFor(list, path));
    clickItem(list, itemFor(list, path));
    QCOMPARE(editor.pageEditor()->workingCopy()->getTemplate(), path);
}

void TestMenuvaneEditorContainer::cancelLeavesTheMenuAlone()
{
    auto source = projectMenu(7);
    // Both snapshots are taken before the editor exists, so anything that merely opening it would
    // alter is caught as well.
    const QString before = describe(*source);
    const QString storeBefore = describe(*CCustomDVDMenu::instance());
    {
        auto editor = openEditor(source.get());
        QVERIFY(editor);
        // The result is false for an untouched menu and true after an edit, so read true as "there
        // are changes", whatever the name suggests.
        QVERIFY(!editor->isOriginalStatus());
        chooseTemplate(*editor, 1, QStringLiteral("Scenery/Seaside"));
        MenuEditorFrame *canvas = editor->pageEditor()->canvas();
        QTRY_VERIFY(!canvas->itemRects().isEmpty());
        clickCanvasItem(canvas, canvas->titleCount() + canvas->buttonCount()); // the caption
        QLineEdit *text = editor->materialsPanel()->textContentEdit();
        QCOMPARE(text->text(), QStringLiteral("Summer by the Sea"));
        // Selecting the old caption first makes the typed text replace it; otherwise the keys
        // would be added to "Summer by the Sea".
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("Changed"));
        QCOMPARE(editor->pageEditor()->workingCopy()->getCaptionText(), QStringLiteral("Changed"));
        editor->pageEditor()->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(50);
        QVERIFY(editor->isOriginalStatus());
    } // closed without saving
    // The editor was destroyed at the closing brace above, so this also covers anything its
    // destructor might have written back.
    QCOMPARE(describe(*source), before);
    QCOMPARE(describe(*CCustomDVDMenu::instance()), storeBefore);
}

void TestMenuvaneEditorContainer::editAndSave()
{
    auto source = projectMenu(7);
    auto editor = openEditor(source.get());
    QVERIFY(editor);
    MenuvaneEditor *pageEditor = editor->pageEditor();
    MenuvaneMaterialsSel *panel = editor->materialsPanel();
    MenuEditorFrame *canvas = pageEditor->canvas();

    chooseTemplate(*editor, 1, QStringLiteral("Scenery/Seaside"));
    // The pointer is kept for the whole editing part: later template, frame and button choices
    // change this same object. Saving ends its use, as workingCopy() is null afterwards, so the
    // checks after the save read the source menu.
    CDVDMenuInfo *copy = pageEditor->workingCopy();
    // Seven titles at four a page make two pages, 4 + 3. The copy is up to date at once, while the
    // canvas is given time to follow.
    QCOMPARE(copy->pages(), 2);
    QTRY_COMPARE(canvas->titleCount(), 4);

    // A title slot asks for the Frame page; a frame of another template is applied.
    clickCanvasItem(canvas, 0);
    // The enum value is cast because QCOMPARE needs both sides to have the same type.
    QCOMPARE(panel->materialTypeCombo()->currentIndex(), int(MenuvaneMaterialsSel::FramePage));
    QTRY_VERIFY(itemFor(panel->frameList(), QStringLiteral("Animal/PawPrints")));
    QVERIFY(panel->frameList()->count() > 8); // template frames and the folder frame sets
    clickItem(panel->frameList(), itemFor(panel->frameList(), QStringLiteral("Animal/PawPrints")));
    QCOMPARE(copy->getFrameImage(), QStringLiteral("Animal/PawPrints"));
    // More than four rectangles means that the buttons and caption are laid out again besides the
    // four titles, so the later clicks by index hit real items.
    QTRY_VERIFY(canvas->itemRects().size() > 4);
    // Then a frame of a frame set of the material folders.
    const QString frameSetFrame = QStringLiteral("frameset:Classic#0");
    QVERIFY(itemFor(panel->frameList(), frameSetFrame));
    clickItem(panel->frameList(), itemFor(panel->frameList(), frameSetFrame));
    QCOMPARE(copy->getFrameImage(), frameSetFrame);

    // A navigation button asks for the Button page; buttons of a packaged template are applied.
    clickCanvasItem(canvas, canvas->titleCount());
    QCOMPARE(panel->materialTypeCombo()->currentIndex(), int(MenuvaneMaterialsSel::ButtonPage));
    const QString birthday = QStringLiteral("Festival/Birthday.rcc");
    QTRY_VERIFY(itemFor(panel->buttonList(), birthday));
    clickItem(panel->buttonList(), itemFor(panel->buttonList(), birthday));
    QCOMPARE(copy->getBtnImage(), birthday);
    // A packaged template is read through Qt's resource system, so its pictures have paths
    // starting with ":/" and not paths on disk.
    QVERIFY(copy->getListMenuPages()->first()->getMapButtons()->first()->getImage().startsWith(
        QStringLiteral(":/")));
    // Then a button set of the material folders, applied whole.
    const QString stars = QStringLiteral("buttonset:Stars");
    QVERIFY(itemFor(panel->buttonList(), stars));
    clickItem(panel->buttonList(), itemFor(panel->buttonList(), stars));
    QCOMPARE(copy->getBtnImage(), stars);

    // The caption: its text, font and colour.
    clickCanvasItem(canvas, canvas->titleCount() + canvas->buttonCount());
    QCOMPARE(panel->materialTypeCombo()->currentIndex(), int(MenuvaneMaterialsSel::TextPage));
    QVERIFY(canvas->isCaptionSelected());
    QLineEdit *text = panel->textContentEdit();
    QCOMPARE(text->text(), QStringLiteral("Summer by the Sea"));
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Our Trip"));
    QFont chosenFont(QStringLiteral("DejaVu Serif"), 30);
    chosenFont.setBold(true);
    // Stands in for the font dialog and has to be installed before the button is clicked, because
    // the click asks for the font straight away. The font is captured by value, so the stored
    // function does not depend on a local variable.
    MenuTextStyleDialogs::setFontChooser([chosenFont](const QFont &, QWidget *, bool *ok) {
        *ok = true;
        return chosenFont;
    });
    MenuTextStyleDialogs::setColorChooser([](const QColor &, QWidget *) { return kCaptionColor; });
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("btnTextFont")),
                      Qt::LeftButton);
    QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("btnTextColor")),
                      Qt::LeftButton);
    QCOMPARE(panel->fontSizeBox()->value(), 30);
    // Title texts keep their own style.
    CDVDSingleMenuInfo *firstPage = copy->getListMenuPages()->first();
    QCOMPARE(firstPage->getCaption()->getCaptionString(), QStringLiteral("Our Trip"));
    QCOMPARE(firstPage->getCaption()->getCaptionColor(), kCaptionColor);
    // The caption and the title texts are styled apart: a colour picked while the caption is
    // selected must not spread to the titles.
    QVERIFY(firstPage->getListTexts()->first()->getColor() != kCaptionColor);

    // Background picture and music, through the file dialogs.
    OvScriptedFileDialogs dialogs;
    auto *pictureBox = pageEditor->findChild<QCheckBox *>(QStringLiteral("checkBoxPicture"));
    auto *musicBox = pageEditor->findChild<QCheckBox *>(QStringLiteral("checkBoxMusic"));
    auto *pictureButton = pageEditor->findChild<QPushButton *>(QStringLiteral("BtnPictureSetting"));
    auto *musicButton = pageEditor->findChild<QPushButton *>(QStringLiteral("BtnMusicSetting"));
    QVERIFY(!pictureButton->isEnabled());
    pictureBox->click();
    QVERIFY(pictureButton->isEnabled());
    dialogs.addAnswer(m_picture);
    QTest::mouseClick(pictureButton, Qt::LeftButton);
    QCOMPARE(dialogs.last().caption, QStringLiteral("Select Background Picture"));
    QVERIFY(dialogs.last().filter.contains(QStringLiteral("*.png")));
    QCOMPARE(canvas->background(), m_picture);
    musicBox->click();
    dialogs.addAnswer(m_music);
    QTest::mouseClick(musicButton, Qt::LeftButton);
    // The chosen file is also remembered in the settings under a key of its own for pictures and
    // one for music, so one kind of choice does not move the starting point of the other.
    QCOMPARE(
        OvSettings::applicationParam(QLatin1String(MenuEditorKey::BackgroundPictureLastSelection))
            .toString(),
        m_picture);
    QCOMPARE(
        OvSettings::applicationParam(QLatin1String(MenuEditorKey::BackgroundMusicLastSelection))
            .toString(),
        m_music);
    // The same file again changes nothing; the dialog starts from the last selection.
    dialogs.addAnswer(m_music);
    QTest::mouseClick(musicButton, Qt::LeftButton);
    QCOMPARE(dialogs.last().dir, m_music);
    // Three dialogs in all: one for the picture and two for the music. Picking the same file twice
    // still opens the dialog.
    QCOMPARE(dialogs.count(), 3);

    // 45 differs from the default of 30 seen when a menu is reset, so finding it after the save
    // proves that it was carried over.
    pageEditor->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(45);
    QVERIFY(editor->isOriginalStatus());

    // Paging shows the second page with the same choices.
    QTest::mouseClick(pageEditor->findChild<QToolButton *>(QStringLiteral("BtnNextMenuPage")),
                      Qt::LeftButton);
    // Pages count from 0, so this is the second one, with the remaining 7 - 4 = 3 titles.
    QCOMPARE(pageEditor->currentPage(), 1);
    QTRY_COMPARE(canvas->titleCount(), 3);
    QCOMPARE(canvas->background(), m_picture);
    QTest::mouseClick(pageEditor->findChild<QToolButton *>(QStringLiteral("BtnPriorMenuPage")),
                      Qt::LeftButton);
    QTRY_COMPARE(canvas->titleCount(), 4);

    const QString screenshot = qEnvironmentVariable("DW_EDITOR_SCREENSHOT");
    // Runs only when the variable names a file. It selects the second title and lets the canvas
    // repaint for 100 ms before the grab; the selection is not an edit, so the checks below hold
    // either way.
    if (!screenshot.isEmpty()) {
        clickCanvasItem(canvas, 1);
        QTest::qWait(100);
        editor->grab().save(screenshot);
    }

    QList<CDVDMenuInfo *> previews;
    connect(editor.get(), &MenuvaneEditorContainer::updatePreviewShow, this,
            [&previews](CDVDMenuInfo *menu) { previews << menu; });
    editor->saveTemplateInfo();
    // The signal must carry the project's own menu, the very pointer given to Init, and not the
    // working copy. The comparison is by address.
    QCOMPARE(previews, QList<CDVDMenuInfo *>{source.get()});
    QVERIFY(!pageEditor->workingCopy());
    editor->saveTemplateInfo(); // nothing left to save
    QCOMPARE(previews.size(), 1);

    // The project's menu now holds every change.
    QCOMPARE(source->getTemplate(), QStringLiteral("Scenery/Seaside"));
    QCOMPARE(source->getBgImage(), m_picture);
    QCOMPARE(source->getBgMusic(), m_music);
    QCOMPARE(source->getCaptionText(), QStringLiteral("Our Trip"));
    QCOMPARE(source->getFrameImage(), frameSetFrame);
    QCOMPARE(source->getBtnImage(), stars);
    QCOMPARE(source->loopDuration(), 45);
    QCOMPARE(source->pages(), 2);
    for (CDVDSingleMenuInfo *page : *source->getListMenuPages()) {
        QCOMPARE(page->getBackgroundImage(), m_picture);
        QCOMPARE(page->getBackgroundMusic(), m_music);
        QCOMPARE(page->getCaption()->getCaptionString(), QStringLiteral("Our Trip"));
        QCOMPARE(page->getCaption()->getCaptionFont().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(page->getCaption()->getCaptionFont().pointSize(), 30);
        QCOMPARE(page->getCaption()->getCaptionColor(), kCaptionColor);
        QVERIFY(page->getListTitles()->first()->getImage().contains(
            QStringLiteral("/menus/frames/Classic/")));
        for (CDVDMenuButtonInfo *button : *page->getMapButtons())
            QVERIFY2(button->getImage().contains(QStringLiteral("/menus/buttons/Stars/")) &&
                         QFile::exists(button->getImage()),
                     qPrintable(button->getImage()));
    }
    // Saving also keeps the choices under the template's name, apart from the menu itself.
    const CCustomMenuSetting &stored =
        CCustomDVDMenu::instance()->getSetting(QStringLiteral("Scenery/Seaside"));
    QCOMPARE(stored.strBgImage, m_picture);
    QCOMPARE(stored.strCaptionText, QStringLiteral("Our Trip"));

    // And the page renders with them: the chosen picture behind, the caption in its colour.
    CDVDSingleMenuInfo *page = source->getListMenuPages()->first();
    CDVDMenuPictureInfo renderer(page, -1);
    // getImage hands over an image the caller has to delete, which the unique_ptr does. The
    // pointer is tested before the size because it may be null.
    std::unique_ptr<QImage> image(renderer.getImage());
    QVERIFY(image && image->size() == QSize(720, 576));
    // A point close to the corner, clear of titles, buttons and caption, so it shows the bare
    // background.
    QCOMPARE(image->pixelColor(5, 5), kPictureColor);
    QVERIFY(!renderer.captionRect().isEmpty());
    QVERIFY(pixelsNear(*image, renderer.captionRect(), kCaptionColor, 40) > 50);
    // value() gives an empty rectangle for a key that is missing, so a page without this button
    // fails on the next check and not on the pixel count.
    const QRect play = renderer.getMapBtnsRect()->value(7);
    QVERIFY(!play.isEmpty());
    // The button must cover at least half of its area: in a 40 x 30 rectangle fewer than 600 of
    // the 1200 pixels may still show the background.
    QVERIFY(pixelsNear(*image, play, kPictureColor, 10) < play.width() * play.height() / 2);
}

void TestMenuvaneEditorContainer::restoreDefaultsAfterATemplateChange()
{
    auto source = projectMenu(3);
    auto editor = openEditor(source.get());
    QVERIFY(editor);
    chooseTemplate(*editor, 2, QStringLiteral("Festival/Winter.rcc"));
    CDVDMenuInfo *copy = editor->pageEditor()->workingCopy();
    // Written straight into the working copy, past the panel, while the duration goes through its
    // spin box. The reset has to undo both.
    copy->setCaptionText(QStringLiteral("Edited"));
    editor->pageEditor()->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(12);
    editor->reSetMenu();
    // The pointer taken before the reset is used again, so resetting has to change the working
    // copy in place and not replace it.
    QCOMPARE(copy->getCaptionText(), QString());
    QCOMPARE(copy->loopDuration(), 30);
    QCOMPARE(editor->pageEditor()->findChild<QSpinBox *>(QStringLiteral("spinBox"))->value(), 30);
    QTRY_VERIFY(editor->pageEditor()->canvas()->titleCount() > 0);
    QVERIFY(editor->isOriginalStatus()); // the template change still counts
}

void TestMenuvaneEditorContainer::openingFilmRefusedAtNinetyNineTitles()
{
    auto source = projectMenu(99);
    source->setIntroMovie(m_music);
    // Set up before the editor is opened, because Init already raises the first message: the menu
    // arrives with an opening film that can't be kept.
    OvScriptedMessageBoxes boxes;
    auto editor = openEditor(source.get());
    QVERIFY(editor);
    auto *film = editor->pageEditor()->findChild<QCheckBox *>(QStringLiteral("checkBoxIntroMovie"));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             QStringLiteral("Don't check openging film because of max title num is 99."));
    QCOMPARE(boxes.last().title, QStringLiteral("Edit Menu"));
    QVERIFY(!film->isChecked());
    // Trying to tick the box by hand is refused in the same way: a second message appears and the
    // box is cleared again.
    film->click();
    QCOMPARE(boxes.count(), 2);
    QVERIFY(!film->isChecked());
}

// An editor without a menu has no working copy. Each of these calls must then do nothing, without
// reading through the null pointer.
void TestMenuvaneEditorContainer::nothingBeforeInit()
{
    MenuvaneEditorContainer editor;
    QString path = QStringLiteral("Scenery/Seaside");
    editor.onTemplateChange(path);
    editor.reSetMenu();
    editor.saveTemplateInfo();
    editor.onAddText();
    QVERIFY(!editor.isOriginalStatus());
    QVERIFY(!editor.pageEditor()->workingCopy());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file and has no header for moc to process.
QTEST_MAIN(TestMenuvaneEditorContainer)
#include "tst_menuvaneeditorcontainer.moc"
