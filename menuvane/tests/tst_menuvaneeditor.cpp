// The page editor on the shipped templates: the profile label, paging, background picture and
// music per page, the no-title preview, the change test and the hand-over on save.
#include "customtempaltexmlparse.h"
#include "dvdmenuinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menueditorframe.h"
#include "menueditorsettings.h"
#include "menuvaneeditor.h"
#include "outputprofiles.h"
#include "ovfiledialog.h"
#include "ovsettings.h"
#include "templatexmlparse.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
const QString kTemplate = QStringLiteral("Scenery/Seaside"); // four titles per page

// Four titles fill a page of this template, so 5 titles make two pages and 9 make three. The tests
// pass the raw pointer to loadMenu and do not delete it afterwards; menus given to saveMenu are
// kept in a unique_ptr by the test.
CDVDMenuInfo *newMenu(int titles)
{
    auto *menu = new CDVDMenuInfo;
    menu->setResolution(720, 576);
    menu->setTemplate(kTemplate);
    menu->setNoTitleTemplate(kTemplate);
    QImage thumbnail(64, 48, QImage::Format_ARGB32);
    thumbnail.fill(Qt::darkCyan);
    for (int i = 0; i < titles; ++i)
        menu->addTitleThumbnails(&thumbnail);
    return menu;
}

// Reads the expected picture from the template itself, so the tests do not repeat its file name.
QString templateBackground()
{
    CTemplateXmlParse parse;
    parse.setTemplatePath(kTemplate, 0);
    return parse.getBackgroundImage();
}
} // namespace

// Drives the editor through its child widgets and public slots and compares three places: the
// widgets, the canvas, and the working copy that edits go to. The menu given to saveMenu is a
// separate object and takes the result only then.
class TestMenuvaneEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void profileLabel_data();
    void profileLabel();
    void pageButtons_data();
    void pageButtons();
    void customBackgroundsOfAllPagesBecomeTheLast();
    void untickedPictureShowsTheTemplateAndClearsOnSave();
    void cancelledOrUnchangedChoiceChangesNothing();
    void menuWithoutTitlesShowsThePreview();
    void noMenuShowsItsBackground();
    void changeTest();

private:
    template <typename T>
    T *child(MenuvaneEditor &editor, const char *name)
    {
        // Looks the widget up by object name and gives null when no child has that name and type,
        // so the names used here must match those in the editor.
        return editor.findChild<T *>(QLatin1String(name));
    }
    QTemporaryDir m_dir;
    // Paths of two existing pictures. The tests compare these paths, not pixels, so what matters
    // is that the two differ.
    QString m_picture;
    QString m_otherPicture;
};

void TestMenuvaneEditor::initTestCase()
{
    // The user's data (stored custom menus) lives in this run's own folder: nothing is read from
    // an earlier run, or from another run of this test going on at the same time.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("userdata")).toUtf8());
    // Checks the shipped template first, so a wrong resource folder is reported here and not as a
    // puzzling failure in a later test.
    QVERIFY(QFileInfo::exists(QStringLiteral(DW_RESOURCE_DIR "/menus/templates/Scenery/Seaside")));
    m_picture = m_dir.filePath(QStringLiteral("one.png"));
    m_otherPicture = m_dir.filePath(QStringLiteral("two.png"));
    QImage picture(72, 58, QImage::Format_ARGB32);
    picture.fill(Qt::magenta);
    QVERIFY(picture.save(m_picture));
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(m_otherPicture));
}

// Qt Test calls this before each test function and each data row. Removing the file keeps a stored
// profile or a remembered choice from reaching the next one, which the checks on defaults and
// missing keys depend on.
void TestMenuvaneEditor::init()
{
    const QString settings = m_dir.filePath(QStringLiteral("settings.ini"));
    QFile::remove(settings);
    OvSettings::setSettingsFile(settings);
}

// The text without a stored profile is spaced differently from the one with a profile. The two 4:3
// rows therefore tell the built-in default apart from a profile that was really read. The
// numerator 0 is not used in the first row.
void TestMenuvaneEditor::profileLabel_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<QString>("label");
    QTest::newRow("no stored profile")
        << false << 0 << QStringLiteral("Current Aspect:4:3   Current Resolution: 720*576");
    QTest::newRow("PAL 16:9") << true << 16
                              << QStringLiteral(
                                     "Current Aspect:16:9    Current Resolution:720*576");
    QTest::newRow("PAL 4:3") << true << 4
                             << QStringLiteral("Current Aspect:4:3    Current Resolution:720*576");
}

void TestMenuvaneEditor::profileLabel()
{
    QFETCH(bool, store);
    QFETCH(int, numerator);
    QFETCH(QString, label);
    // The profile has to be stored before the editor is constructed, because the label is checked
    // right after construction.
    if (store) {
        COOutput profile = OutputProfiles::defaultVideoProfile(QStringLiteral("de"));
        profile.aspectNumerator = numerator;
        // Completes the pair: 16 goes with 9, and 4 goes with 3.
        profile.aspectDenominator = numerator == 16 ? 9 : 3;
        OvSettings::setApplicationParam(QLatin1String(OutputProfileKey::VideoOutput),
                                        OutputProfiles::toBytes(profile));
    }
    MenuvaneEditor editor;
    QCOMPARE(child<QLabel>(editor, "lblCurMenuInfo")->text(), label);
    // A fresh editor starts at 30; changeTest returns to this value to get back to an unchanged
    // state.
    QCOMPARE(child<QSpinBox>(editor, "spinBox")->value(), 30);
    QVERIFY(!child<QPushButton>(editor, "BtnMusicSetting")->isEnabled());
    QVERIFY(!child<QLineEdit>(editor, "leIntroMovie")->isEnabled());
}

// With four titles to a page the page count is the titles divided by four, rounded up: 3 gives 1,
// 5 gives 2 and 9 gives 3.
void TestMenuvaneEditor::pageButtons_data()
{
    QTest::addColumn<int>("titles");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 3 << 1;
    QTest::newRow("two pages") << 5 << 2;
    QTest::newRow("three pages") << 9 << 3;
}

void TestMenuvaneEditor::pageButtons()
{
    QFETCH(int, titles);
    QFETCH(int, pages);
    MenuvaneEditor editor;
    editor.loadMenu(newMenu(titles));
    QCOMPARE(editor.pageCount(), pages);
    auto *prior = child<QToolButton>(editor, "BtnPriorMenuPage");
    auto *next = child<QToolButton>(editor, "BtnNextMenuPage");
    QVERIFY(!prior->isEnabled());
    QCOMPARE(next->isEnabled(), pages > 1);
    // Index 0 was checked above, so the loop starts at the second page and does not run at all for
    // a single page. The next button must go dark exactly on the last page.
    for (int page = 1; page < pages; ++page) {
        editor.onNextPage();
        QCOMPARE(editor.currentPage(), page);
        QVERIFY(prior->isEnabled());
        QCOMPARE(next->isEnabled(), page != pages - 1);
        // Compares pointers: the canvas has to show the page object of the working copy, not a
        // duplicate of it.
        QCOMPARE(editor.canvas()->page(), editor.workingCopy()->getListMenuPages()->at(page));
    }
    editor.onNextPage(); // beyond the last page: nothing
    QCOMPARE(editor.currentPage(), pages - 1);
    // Retried while events are processed, since the canvas may fill its titles after the page
    // change has returned.
    QTRY_VERIFY(editor.canvas()->titleCount() > 0);
}

void TestMenuvaneEditor::customBackgroundsOfAllPagesBecomeTheLast()
{
    // Six titles make two pages, each with a different picture. The editor shows one picture for
    // the whole menu, and the last page's wins, so the second picture already appears while the
    // first page is open.
    CDVDMenuInfo *menu = newMenu(6);
    menu->getListMenuPages()->at(0)->setBackgroundImage(m_picture, true);
    menu->getListMenuPages()->at(1)->setBackgroundImage(m_otherPicture, true);
    MenuvaneEditor editor;
    editor.loadMenu(menu);
    QCOMPARE(child<QLineEdit>(editor, "leBackgroundPicture")->text(), m_otherPicture);
    QVERIFY(child<QCheckBox>(editor, "checkBoxPicture")->isChecked());
    QCOMPARE(editor.canvas()->background(), m_otherPicture);
    editor.onNextPage();
    QVERIFY(child<QCheckBox>(editor, "checkBoxPicture")->isChecked());
    QCOMPARE(editor.canvas()->background(), m_otherPicture);

    // Without custom backgrounds the box starts unticked and the canvas shows the template's.
    MenuvaneEditor plain;
    plain.loadMenu(newMenu(6));
    QVERIFY(!child<QCheckBox>(plain, "checkBoxPicture")->isChecked());
    QVERIFY(!child<QCheckBox>(plain, "checkBoxMusic")->isChecked());
    QCOMPARE(plain.canvas()->background(), templateBackground());
}

// Follows one edit from the widget to the saved menu. Unticking changes the canvas and the change
// state at once, while the source keeps its picture until saveMenu writes to it.
void TestMenuvaneEditor::untickedPictureShowsTheTemplateAndClearsOnSave()
{
    std::unique_ptr<CDVDMenuInfo> source(newMenu(6));
    source->setBgImage(m_picture);
    MenuvaneEditor editor;
    editor.loadMenu(source->copy()); // the copy's pages carry the picture as the user's
    QVERIFY(editor.workingCopy()->getListMenuPages()->first()->isCustomize());
    auto *box = child<QCheckBox>(editor, "checkBoxPicture");
    QVERIFY(box->isChecked());
    QCOMPARE(editor.canvas()->background(), m_picture);
    QVERIFY(!editor.isChanged());

    box->click();
    QCOMPARE(editor.canvas()->background(), templateBackground());
    QVERIFY(editor.isChanged());
    // Collects the menu of each signal, so the test can check both which menu was announced and
    // how often.
    QList<CDVDMenuInfo *> shown;
    connect(&editor, &MenuvaneEditor::updatePreviewShow, this,
            [&shown](CDVDMenuInfo *menu) { shown << menu; });
    editor.saveMenu(source.get());
    QCOMPARE(shown, QList<CDVDMenuInfo *>{source.get()});
    // The menu's own picture is cleared to an empty path, and its pages fall back to the
    // template's background.
    QCOMPARE(source->getBgImage(), QString());
    QCOMPARE(source->getListMenuPages()->first()->getBackgroundImage(), templateBackground());
    // The first save made the current state the new reference, so there is nothing to write and no
    // second signal.
    editor.saveMenu(source.get()); // saved already: nothing
    QCOMPARE(shown.size(), 1);
}

// A cancelled dialog and a file that does not exist must leave the same state: empty field, no
// remembered choice and no music in the working copy. The second half makes a valid choice, to
// show that the dialogs do have an effect when they should.
void TestMenuvaneEditor::cancelledOrUnchangedChoiceChangesNothing()
{
    MenuvaneEditor editor;
    editor.loadMenu(newMenu(2));
    child<QCheckBox>(editor, "checkBoxMusic")->click();
    // Answers the file dialogs from a prepared list, so no window waits for a person. The count of
    // 2 further down proves that both calls really asked.
    OvScriptedFileDialogs dialogs;
    dialogs.addCancel();
    editor.onBackgroundMusicChanged();
    dialogs.addAnswer(m_dir.filePath(QStringLiteral("missing.wav")));
    editor.onBackgroundMusicChanged();
    QCOMPARE(dialogs.count(), 2);
    QCOMPARE(dialogs.last().caption, QStringLiteral("Select Background Music"));
    QVERIFY(dialogs.last().filter.contains(QStringLiteral("*.flac")));
    QVERIFY(child<QLineEdit>(editor, "leBackgroundMusic")->text().isEmpty());
    QVERIFY(!OvSettings::contains(QLatin1String(MenuEditorKey::BackgroundMusicLastSelection)));
    QCOMPARE(editor.workingCopy()->getBgMusic(), QString());

    // The opening film is remembered as a choice but only written on save.
    child<QCheckBox>(editor, "checkBoxIntroMovie")->click();
    QVERIFY(child<QPushButton>(editor, "BtnIntroMovieSetting")->isEnabled());
    // An existing file is enough for the choice to be accepted here; its content is not a film.
    dialogs.addAnswer(m_picture);
    editor.onIntroMovieChanged();
    QCOMPARE(dialogs.last().caption, QStringLiteral("Select Opening Film"));
    QVERIFY(dialogs.last().filter.contains(QStringLiteral("Matroska Video (*.mkv)")));
    QCOMPARE(OvSettings::applicationParam(QLatin1String(MenuEditorKey::IntroMovieLastSelection))
                 .toString(),
             m_picture);
    QCOMPARE(editor.workingCopy()->getIntroMovie(), QString());
    // A different menu from the one loaded, which shows that saving writes the choice into
    // whatever menu is passed in.
    std::unique_ptr<CDVDMenuInfo> source(newMenu(2));
    editor.saveMenu(source.get());
    QCOMPARE(source->getIntroMovie(), m_picture);
    QVERIFY(source->isIntroMovieChanged());
}

void TestMenuvaneEditor::menuWithoutTitlesShowsThePreview()
{
    // Must be stored before loadMenu: with no titles there are no pages to take a picture from,
    // and the field is filled from this stored choice.
    QVERIFY(CustomTempalteXmlParse::storeTemplateChoice(kTemplate, m_picture, QString()));
    MenuvaneEditor editor;
    editor.resize(530, 510);
    editor.loadMenu(newMenu(0));
    QCOMPARE(editor.pageCount(), 0);
    QVERIFY(!editor.canvas()->page());
    QVERIFY(editor.canvas()->noTitleImage() && !editor.canvas()->noTitleImage()->isNull());
    QCOMPARE(child<QLineEdit>(editor, "leBackgroundPicture")->text(), m_picture);
    QVERIFY(child<QCheckBox>(editor, "checkBoxPicture")->isChecked());
    // Ticked but locked: the box reports the stored choice, and it cannot be changed while there
    // are no titles.
    QVERIFY(!child<QCheckBox>(editor, "checkBoxPicture")->isEnabled());
    QVERIFY(!child<QCheckBox>(editor, "checkBoxMusic")->isEnabled());
    QTRY_VERIFY(editor.canvas()->viewRect().isValid());
    // Material edits have nothing to act on.
    editor.setTextSize(20);
    editor.setTextContent(QStringLiteral("x"));
    QString path = QStringLiteral("Animal/Meadow");
    editor.setFrameMaterial(path);
    QCOMPARE(editor.workingCopy()->getFrameImage(), QString());
    // init() resets the settings but not the user data, so the stored choice is removed here
    // before another test loads the same template.
    QFile::remove(CustomTempalteXmlParse::customFilePath(kTemplate));
}

// The menu has three titles, yet the canvas gets no page, because the no-menu flag takes
// precedence. Loading such a menu does not count as a change.
void TestMenuvaneEditor::noMenuShowsItsBackground()
{
    CDVDMenuInfo *menu = newMenu(3);
    menu->setNoMenu(true);
    menu->setNoTitleBgImage(m_otherPicture);
    MenuvaneEditor editor;
    editor.loadMenu(menu);
    QVERIFY(!editor.canvas()->page());
    QCOMPARE(editor.canvas()->background(), m_otherPicture);
    QVERIFY(!editor.isChanged());
}

// isChanged compares the present state with the loaded one and does not just note that something
// was touched: 30 to 31 is a change, and going back to 30 is none. Ticking the music box counts
// even with no file chosen, and unticking it takes that back.
void TestMenuvaneEditor::changeTest()
{
    MenuvaneEditor editor;
    editor.loadMenu(newMenu(5));
    QVERIFY(!editor.isChanged());
    child<QSpinBox>(editor, "spinBox")->setValue(31);
    QVERIFY(editor.isChanged());
    // The new value reaches the working copy at once, without waiting for a save.
    QCOMPARE(editor.workingCopy()->loopDuration(), 31);
    child<QSpinBox>(editor, "spinBox")->setValue(30);
    QVERIFY(!editor.isChanged());
    child<QCheckBox>(editor, "checkBoxMusic")->click();
    QVERIFY(editor.isChanged());
    child<QCheckBox>(editor, "checkBoxMusic")->click();
    QVERIFY(!editor.isChanged());
}

QTEST_MAIN(TestMenuvaneEditor)
#include "tst_menuvaneeditor.moc"
