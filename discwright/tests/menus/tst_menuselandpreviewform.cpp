// The menu template chooser on the shipped template library: the template list and the
// default rule, previous and next, titles arriving and leaving, No Menu, the aspect change, the
// name label in other languages, the editor's save and the opening-film rule.
#include "menueditorcontainerdlg.h"
#include "menupreviewframe.h"
#include "menuselandpreviewform.h"
#include "menutestsupport.h"
#include "trackviewform.h"

#include <clipfactory.h>
#include <cooutput.h>
#include <dvdmenumaterialinfo.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitemcontainer.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <profilarymodel.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

namespace {
// A fixed date, so that the default template does not depend on the day the tests run. 1 March
// lies outside the window from 16 to 31 December that defaultRule_data() checks.
const QDateTime kOutsideSeason(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);

// The order counts: templatePaths() is compared with the whole list, and tests use positions in it
// as expected values of currentIndex(). A template added to or taken out of the library has to be
// changed here and in kShippedNames.
const QStringList kShippedPaths{
    "Animal/Meadow",         "Animal/PawPrints",     "Scenery/Mountains",   "Scenery/Seaside",
    "Festival/Birthday.rcc", "Festival/Wedding.rcc", "Festival/Winter.rcc", "Plant/Autumn",
    "Plant/Garden",          "City/CityLights",      "City/Skyline",        "Other/Classic"};
// Runs parallel to kShippedPaths: position 2 is "Scenery/Mountains" there and "Mountain Trip"
// here. wrapAround() reads both lists with the same index, so they must keep the same length and
// order.
const QStringList kShippedNames{"Happy Meadow",    "Paw Prints",     "Mountain Trip",
                                "Seaside Holiday", "Birthday Party", "Wedding Day",
                                "Winter Holidays", "Autumn Leaves",  "Spring Garden",
                                "City Lights",     "Skyline by Day", "Classic Cinema"};

// Template names translated for the label, as a translation file would.
class NameTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Wrapped in QByteArray so that the texts are compared and not the pointers. A null
        // context becomes an empty array and simply does not match.
        if (QByteArray(context) == "Ffmenu_name" && QByteArray(sourceText) == "Mountain Trip")
            return QStringLiteral("Bergwanderung");
        // A null string tells Qt that this translator has no entry, so the lookup goes on to other
        // translators and finally to the source text. Other texts of the form therefore stay as
        // they are.
        return QString();
    }
    // The base class reports a translator without loaded data as empty, and installTranslator()
    // returns false for an empty one. Without this override the check in
    // labelAfterLanguageChange() would fail.
    bool isEmpty() const override { return false; }
};
} // namespace

// Each test gets a new form on a menu without titles, built by init() and taken down by cleanup();
// the clip, the films and the profiles are made once in initTestCase() and shared. Qt Test runs
// the private slots as tests, apart from its fixed names and the _data functions, so helpers have
// to stay outside that section. The tests act through the buttons or the form's own slots and then
// compare the label, the index, the picture and the menu object behind the form.
class TestMenuSelAndPreviewForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void widgetTreeAndPages();
    void previewPaneOfPageOne();
    void templateListAndNames();
    void defaultRule_data();
    void defaultRule();
    void defaultThroughTheList();
    void unreadableTemplatesAreSkipped();
    void wrapAround();
    void titlesArriveAndLeave();
    void noMenuOnAndOff();
    void aspectSwitch();
    void labelAfterLanguageChange();
    void editorSaveFollowsTheTemplate();
    void noMenuBoxFollowsTheSavedMenu();
    void openingFilmRule_data();
    void openingFilmRule();
    void cancelAfterAnEarlierSave();

private:
    // Looks the button up by object name at any depth below the form. An unknown name gives a null
    // pointer, which the tests would use at once, so renaming a widget means changing the names
    // here too.
    QToolButton *button(const char *name) const
    {
        return m_form->findChild<QToolButton *>(QLatin1String(name));
    }
    QCheckBox *noMenuBox() const { return m_form->findChild<QCheckBox *>("cbNoMenu"); }
    QLabel *nameLabel() const { return m_form->findChild<QLabel *>("lblMenuStyleName"); }
    // Returns an image of its own, so a result kept by a test stays valid after the frame has
    // replaced or dropped its picture. No picture gives a null image.
    QImage shownPicture() const
    {
        const QImage *picture = m_form->previewFrame()->picture();
        return picture ? *picture : QImage();
    }
    void fillModel(int rows);
    //! Runs the editor through the Edit button; work acts inside it, then Save or Cancel.
    //! The caller scripts the message boxes.
    bool runEditor(const std::function<bool(MenuEditorContainerDlg *)> &work, bool save);
    // The key is the folder name, which appears in the template path as "Online/<key>"; the value
    // is the template's display name. Two keys may carry the same name.
    void useOnlineTemplates(const QMap<QString, QString> &entries);
    void dropOnlineTemplates();

    QTemporaryDir m_dir;
    QString m_film;
    QString m_otherFilm;
    QString m_clip;
    AVFileMediaInfo m_info{};
    QImage m_thumbnail;
    // The model receives pointers to these two profiles, so they must outlive it. They are filled
    // once in initTestCase() and not reset between tests, so a test that changed one would affect
    // those after it.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    // The form works on the menu and the model through plain pointers, and the model on the
    // profiles. The declaration order makes the form the first to be destroyed, the same order
    // that cleanup() uses.
    std::unique_ptr<ProfilaryModel> m_profiles;
    std::unique_ptr<FfVideoModel> m_model;
    std::unique_ptr<CDVDMenuInfo> m_menu;
    std::unique_ptr<MenuSelAndPreviewForm> m_form;
};

void TestMenuSelAndPreviewForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The data folder and the settings file are moved into the temporary folder before the first
    // form exists, so the tests neither read nor change the settings of the user who runs them.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    // The two films exist on disk but hold only four letters. The opening-film tests can therefore
    // rely on the paths, not on anything that would have to be decoded.
    for (QString *film : {&m_film, &m_otherFilm}) {
        *film = m_dir.filePath(film == &m_film ? "opening.mpg" : "other.mpg");
        QFile file(*film);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("film");
    }
    m_clip = m_dir.filePath(QStringLiteral("title.mkv"));
    QVERIFY(ClipFactory::makeVideoClip(m_clip, 160, 120, 1.0, true));
    // The clip is probed once, and fillModel() reuses the result for each title. Even the rows
    // with 99 titles need no further probing here.
    QVERIFY(ClipFactory::probe(m_clip, m_info, &m_thumbnail));
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

// Runs before each test and before each data row, so the rows of openingFilmRule() do not see each
// other's titles or films. The language is set again because labelAfterLanguageChange() may stop
// half-way with another one in force.
void TestMenuSelAndPreviewForm::init()
{
    OvSettings::setCurrentLanguage(QStringLiteral("en"));
    m_profiles = std::make_unique<ProfilaryModel>();
    m_model = std::make_unique<FfVideoModel>();
    m_model->setProfileModel(m_profiles.get());
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_menu = MenuTest::projectMenu(0);
    m_form = std::make_unique<MenuSelAndPreviewForm>();
    m_form->resize(340, 336);
    m_form->setMenuInfo(m_menu.get(), m_model.get(), kOutsideSeason);
}

void TestMenuSelAndPreviewForm::cleanup()
{
    // A test that failed half-way must not leave its online templates to the next one.
    if (!CDVDMenuInfo::getOtherTemplatesDir().isEmpty())
        dropOnlineTemplates();
    // Users go before what they use: first the form, then the menu and the model it points to, and
    // last the profile model that was handed to the title model.
    m_form.reset();
    m_menu.reset();
    m_model.reset();
    m_profiles.reset();
}

// rows is the wanted total, not the number to add: with 3 titles present and 99 wanted, 96 are
// made. A failed check here leaves only this helper; the test is marked as failed but carries on
// after the call.
void TestMenuSelAndPreviewForm::fillModel(int rows)
{
    QList<FfVideoModelItem *> titles;
    for (int i = m_model->rowCount(); i < rows; ++i)
        titles << m_model->createTitleItem(m_clip, &m_info, m_thumbnail, true);
    // The returned count must equal the number offered, which shows that the limit did not cut the
    // list short.
    QCOMPARE(m_model->insertItemsWithinLimit(m_model->virtualRoot(), titles, -1),
             int(titles.size()));
    QCOMPARE(m_model->rowCount(), rows);
}

// The callback has to be registered before the click on Edit, because the editor is modal and
// opens inside that click. ran and worked are read straight after it. The result is false if no
// editor appeared or if work returned false, so callers wrap the call in QVERIFY.
bool TestMenuSelAndPreviewForm::runEditor(const std::function<bool(MenuEditorContainerDlg *)> &work,
                                          bool save)
{
    bool ran = false;
    bool worked = false;
    MenuTest::whenModal<MenuEditorContainerDlg>(
        [&](MenuEditorContainerDlg *dialog) {
            worked = work(dialog);
            const auto which = save ? QDialogButtonBox::Save : QDialogButtonBox::Cancel;
            QTest::mouseClick(dialog->buttonBox()->button(which), Qt::LeftButton);
            // If the button did not close the editor, it is closed by force. Otherwise the click
            // on Edit would not return and the test would hang instead of failing.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        },
        &ran);
    QTest::mouseClick(button("BtnEditMenuStyle"), Qt::LeftButton);
    return ran && worked;
}

void TestMenuSelAndPreviewForm::useOnlineTemplates(const QMap<QString, QString> &entries)
{
    // An online folder holding copies of a shipped template under other names; an empty name
    // writes a template that cannot be read.
    const QString folder = m_dir.filePath(QStringLiteral("online"));
    // The temporary folder is shared by all tests, so the templates of an earlier call must go
    // first. QFile::copy() also refuses to overwrite, so leftovers would make the copying below
    // fail.
    QDir(folder).removeRecursively();
    const QString source = QStringLiteral(DW_RESOURCE_DIR "/menus/templates/Animal/Meadow");
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString target = folder + "/" + it.key();
        QVERIFY(QDir().mkpath(target));
        for (const QString &file : QDir(source).entryList(QDir::Files))
            QVERIFY(QFile::copy(source + "/" + file, target + "/" + file));
        QFile config(target + "/config.xml");
        QVERIFY(config.open(QIODevice::ReadOnly));
        QByteArray text = config.readAll();
        config.close();
        // The broken text stops in the middle of a tag, so no XML parser can accept it. In the
        // other case only the name attribute is swapped. The name goes in unescaped, so it must
        // not contain quotes, ampersands or angle brackets.
        text = it.value().isEmpty()
                   ? QByteArray("<Template name=\"broken\"><Resoul")
                   : text.replace("name=\"Happy Meadow\"", "name=\"" + it.value().toUtf8() + "\"");
        // The file was closed after reading because an open QFile cannot be opened a second time.
        // The new text reaches the disk at the latest when config goes out of scope at the end of
        // the pass, before update() is called.
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(text);
    }
    OvSettings::setApplicationParam(QStringLiteral("Preferences/menuPath"), folder);
    CDVDMenuInfo::setOtherTemplatesDir(folder);
    // Comes last, once the files, the setting and the folder are in place. The form built by
    // init() took its list earlier, which is why tests that call this helper create a form of
    // their own afterwards.
    CDVDMenuMaterialInfo::instance()->update();
}

// Undoes both changes and refreshes the material list. The empty folder left here is also how
// cleanup() sees that nothing remains to be undone.
void TestMenuSelAndPreviewForm::dropOnlineTemplates()
{
    OvSettings::removeApplicationParam(QStringLiteral("Preferences/menuPath"));
    CDVDMenuInfo::setOtherTemplatesDir(QString());
    CDVDMenuMaterialInfo::instance()->update();
}

void TestMenuSelAndPreviewForm::widgetTreeAndPages()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("MenuSelAndPreviewForm"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Frame"));
    auto *stack = m_form->findChild<QStackedWidget *>("stackedWidgetMenuSelAndPreview");
    QVERIFY(stack);
    QCOMPARE(stack->currentIndex(), 0);
    QCOMPARE(m_form->previewFrame()->objectName(), QStringLiteral("frmMenuPreview"));
    QCOMPARE(m_form->previewFrame()->minimumSize(), QSize(320, 240));
    // The box's text ends in a blank, while the label shown for a ticked box reads "No Menu"
    // without one.
    QCOMPARE(noMenuBox()->text(), QStringLiteral("No Menu "));
    QCOMPARE(button("BtnPrevMenuStyle")->toolTip(), QStringLiteral("Previous template"));
    QCOMPARE(button("BtnNextMenuStyle")->toolTip(), QStringLiteral("Next template"));
    QCOMPARE(button("BtnEditMenuStyle")->text(), QStringLiteral("Edit"));
    QVERIFY(m_form->hasMenu());

    // isVisible() is false for any child of a window that has not been shown, so the checks on the
    // No Menu box mean something only from here on.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(!button("BtnMenuSwitch")->isEnabled());
    QVERIFY(button("BtnPreviewSwitch")->isEnabled());
    QVERIFY(noMenuBox()->isVisible());
    // The button of the page in view is disabled and the other one enabled, so each click below
    // goes to a button that can react. onSwitchState(1) further down must lead to the same state
    // without a click.
    QTest::mouseClick(button("BtnPreviewSwitch"), Qt::LeftButton);
    QCOMPARE(stack->currentIndex(), 1);
    QVERIFY(button("BtnMenuSwitch")->isEnabled());
    QVERIFY(!button("BtnPreviewSwitch")->isEnabled());
    QVERIFY(!noMenuBox()->isVisible());
    QTest::mouseClick(button("BtnMenuSwitch"), Qt::LeftButton);
    QCOMPARE(stack->currentIndex(), 0);
    m_form->onSwitchState(1);
    QCOMPARE(stack->currentIndex(), 1);
    QVERIFY(!button("BtnPreviewSwitch")->isEnabled());
}

void TestMenuSelAndPreviewForm::previewPaneOfPageOne()
{
    TrackViewForm *preview = m_form->previewForm();
    QVERIFY(preview);
    QCOMPARE(preview->objectName(), QStringLiteral("frmTrackPerview"));
    QCOMPARE(preview->parentWidget()->objectName(), QStringLiteral("frmPerviewContainer"));
    QCOMPARE(preview->parentWidget()->parentWidget()->objectName(), QStringLiteral("pagePreview"));
    // The volume reaches the player; stopping while nothing plays leaves it stopped.
    int volume = -1;
    m_form->setPreviewVolume(false, 40);
    // The flag comes back as the return value and the level through the argument. As the variable
    // starts at -1, a call that left it untouched would not pass as 40.
    QVERIFY(!preview->previewVolume(volume));
    QCOMPARE(volume, 40);
    m_form->setPreviewVolume(true, 75);
    QVERIFY(preview->previewVolume(volume));
    QCOMPARE(volume, 75);
    m_form->stopPreview();
    QCOMPARE(preview->playState(), int(TrackViewForm::PlayStopped));
}

void TestMenuSelAndPreviewForm::templateListAndNames()
{
    QCOMPARE(m_form->templatePaths(), kShippedPaths);
    QCOMPARE(m_form->templateNames(), kShippedNames);
    // No "photography-style" is installed: the first template is the default.
    QCOMPARE(m_form->currentIndex(), 0);
    QCOMPARE(nameLabel()->text(), QStringLiteral("Happy Meadow"));
    QCOMPARE(m_form->pageCount(), 0);
    QCOMPARE(shownPicture(), MenuTest::noTitlePicture(m_menu.get(), "Animal/Meadow", 0));
}

void TestMenuSelAndPreviewForm::defaultRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<bool>("chosen");
    const QDateTime inside(QDate(2014, 12, 20), QTime(10, 0), Qt::LocalTime);
    const QDateTime first(QDate(2014, 12, 16), QTime(0, 0, 0), Qt::LocalTime);
    const QDateTime last(QDate(2014, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    // Gives 15 December 23:59:59. With the three dates above and the one below, both edges are
    // tested to the second: 16 December 00:00:00 and 31 December 23:59:59 are inside, 1 January
    // 00:00:00 is outside.
    const QDateTime before = first.addSecs(-1);
    const QDateTime after(QDate(2015, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    QTest::newRow("Nollo's tree inside") << "Xmas Tree" << inside << "Nollo" << true;
    QTest::newRow("Zurma's Santa") << "Santa Claus" << inside << "Zurma" << true;
    QTest::newRow("Pavlex's gift") << "Special Gift" << inside << "Pavlex" << true;
    QTest::newRow("Kestrin's Christmas") << "Merry Christmas" << inside << "Kestrin" << true;
    // Inside the window the name and the brand must match as a pair. This name is accepted with
    // one brand in the first row and rejected with another here.
    QTest::newRow("another brand's tree") << "Xmas Tree" << inside << "Zurma" << false;
    QTest::newRow("our brand's tree") << "Xmas Tree" << inside << "Discwright" << false;
    QTest::newRow("pairs compared exactly") << "xmas tree" << inside << "Nollo" << false;
    QTest::newRow("first second of the window") << "Xmas Tree" << first << "Nollo" << true;
    QTest::newRow("last second of the window") << "Xmas Tree" << last << "Nollo" << true;
    QTest::newRow("second before the window") << "Xmas Tree" << before << "Nollo" << false;
    // The general default works the other way round from the seasonal ones: rejected inside the
    // window, accepted before and after it. The two accepted rows use different brands, so the
    // brand does not decide there.
    QTest::newRow("photography inside the window")
        << "photography-style" << inside << "Nollo" << false;
    QTest::newRow("photography after the window")
        << "photography-style" << after << "Nollo" << true;
    QTest::newRow("photography before the window")
        << "photography-style" << before << "Discwright" << true;
    QTest::newRow("tree after the window") << "Xmas Tree" << after << "Nollo" << false;
}

void TestMenuSelAndPreviewForm::defaultRule()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, now);
    QFETCH(QString, brand);
    QFETCH(bool, chosen);
    // 2 stands for the default found so far and 5 for the template being looked at. The function
    // returns the one that is to be the default: a tree at the first second of the window gives 5,
    // one second earlier gives 2.
    QCOMPARE(MenuSelAndPreviewForm::defaultTemplateIndex(2, 5, name, now, brand), chosen ? 5 : 2);
}

void TestMenuSelAndPreviewForm::defaultThroughTheList()
{
    // Two templates share the general default name, so the test can tell whether the first or the
    // last match counts. The tree is there to show that its name alone is not enough in season.
    useOnlineTemplates({{"a_tree", "Xmas Tree"},
                        {"b_photo", "photography-style"},
                        {"c_photo", "photography-style"}});
    const QDateTime inSeason(QDate(2014, 12, 20), QTime(10, 0), Qt::LocalTime);
    struct Case
    {
        QDateTime now;
        QString path;
    } cases[] = {// The last "photography-style" wins outside the window.
                 {QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::LocalTime), "Online/c_photo"},
                 {kOutsideSeason, "Online/c_photo"},
                 // Our brand has no seasonal template: the first one stays the default.
                 {inSeason, "Animal/Meadow"}};
    for (const Case &c : cases) {
        // The default is chosen in setMenuInfo() from the date passed in, so each case gets a new
        // form. The count of 12 shipped and 3 online templates shows that no entry was merged
        // because of its name.
        MenuSelAndPreviewForm form;
        form.setMenuInfo(m_menu.get(), m_model.get(), c.now);
        QCOMPARE(form.templatePaths().size(), kShippedPaths.size() + 3);
        QCOMPARE(form.templatePaths().value(form.currentIndex()), c.path);
    }
    dropOnlineTemplates();
}

void TestMenuSelAndPreviewForm::unreadableTemplatesAreSkipped()
{
    useOnlineTemplates({{"broken", QString()}, {"good", "Online Garden"}});
    MenuSelAndPreviewForm form;
    form.setMenuInfo(m_menu.get(), m_model.get(), kOutsideSeason);
    // The unreadable template leaves no gap: it is missing from the paths and the names alike, so
    // both lists keep the same positions. Online templates come after the shipped ones.
    QCOMPARE(form.templatePaths(), kShippedPaths + QStringList{"Online/good"});
    QCOMPARE(form.templateNames().last(), QStringLiteral("Online Garden"));
    dropOnlineTemplates();
}

void TestMenuSelAndPreviewForm::wrapAround()
{
    // With 12 shipped templates this is 11: one step back from 0 leads to 11, and one step forward
    // from there to 0 again.
    const int last = int(kShippedPaths.size()) - 1;
    QTest::mouseClick(button("BtnPrevMenuStyle"), Qt::LeftButton);
    QCOMPARE(m_form->currentIndex(), last);
    QCOMPARE(nameLabel()->text(), kShippedNames.at(last));
    QCOMPARE(shownPicture(), MenuTest::noTitlePicture(m_menu.get(), kShippedPaths.at(last), 0));
    QTest::mouseClick(button("BtnNextMenuStyle"), Qt::LeftButton);
    QCOMPARE(m_form->currentIndex(), 0);
    QCOMPARE(nameLabel()->text(), kShippedNames.at(0));
    QTest::mouseClick(button("BtnNextMenuStyle"), Qt::LeftButton);
    QCOMPARE(m_form->currentIndex(), 1);
    QCOMPARE(shownPicture(), MenuTest::noTitlePicture(m_menu.get(), kShippedPaths.at(1), 0));
    // Without titles the menu's own template is not changed by stepping.
    QCOMPARE(m_menu->getTemplate(), QStringLiteral("Animal/Meadow"));

    // With one template both buttons stay on it and redraw it.
    useOnlineTemplates({{"only", "Only One"}});
    const QString root = m_dir.filePath(QStringLiteral("empty_root"));
    QVERIFY(QDir().mkpath(root + "/menus/templates"));
    const QByteArray previous = qgetenv("DISCWRIGHT_RESOURCE_ROOT");
    // An empty resource root leaves no shipped templates, so the online one is the whole list. The
    // copy made above is not affected, because useOnlineTemplates() takes its source from a path
    // fixed at compile time.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", root.toUtf8());
    CDVDMenuMaterialInfo::instance()->update();
    MenuSelAndPreviewForm single;
    single.setMenuInfo(m_menu.get(), m_model.get(), kOutsideSeason);
    // The root is put back before the first check, because a failing check leaves the function at
    // once and would hand the empty library to the tests that follow. The form keeps the list it
    // has already read.
    qputenv("DISCWRIGHT_RESOURCE_ROOT", previous);
    CDVDMenuMaterialInfo::instance()->update();
    QCOMPARE(single.templatePaths(), QStringList{"Online/only"});
    QVERIFY(single.previewFrame()->picture());
    // Copied, not pointed to, because stepping redraws the template and may replace the frame's
    // picture.
    const QImage before = *single.previewFrame()->picture();
    single.on_NextMenuStyle();
    QCOMPARE(single.currentIndex(), 0);
    QCOMPARE(*single.previewFrame()->picture(), before);
    single.on_PrevMenuStyle();
    QCOMPARE(single.currentIndex(), 0);
    dropOnlineTemplates();
}

void TestMenuSelAndPreviewForm::titlesArriveAndLeave()
{
    QTest::mouseClick(button("BtnNextMenuStyle"), Qt::LeftButton); // Paw Prints, 4 a page
    for (int i = 0; i < 5; ++i) {
        QImage picture = MenuTest::thumbnail(i);
        m_menu->addTitleThumbnails(&picture);
    }
    // The menu still has "Animal/Meadow" here although the form already shows Paw Prints. The
    // update first takes the page count, 5 titles at 6 a page giving 1, and then gives the menu
    // the form's template, which splits them 4 and 1 over 2 pages.
    m_form->updateMenuPreview(m_menu.get());
    QCOMPARE(m_form->pageCount(), 1); // the menu's own template held 6 a page
    QCOMPARE(m_menu->getTemplate(), QStringLiteral("Animal/PawPrints"));
    QCOMPARE(m_menu->getListMenuPages()->size(), 2);
    QCOMPARE(shownPicture(), MenuTest::firstPagePicture(m_menu.get()));
    QCOMPARE(nameLabel()->text(), QStringLiteral("Paw Prints"));

    // With titles, stepping changes the menu's template and shows its first page.
    QTest::mouseClick(button("BtnNextMenuStyle"), Qt::LeftButton);
    QCOMPARE(m_menu->getTemplate(), QStringLiteral("Scenery/Mountains"));
    QCOMPARE(m_menu->getListMenuPages()->size(), 1);
    QCOMPARE(shownPicture(), MenuTest::firstPagePicture(m_menu.get()));

    // The titles go: the template is shown without titles again.
    m_menu->clearAllTitleThumbnails();
    // Only the titles are gone: the form stays on the template last stepped to and does not fall
    // back to the default one.
    m_form->updateMenuPreview(m_menu.get());
    QCOMPARE(m_form->pageCount(), 0);
    QCOMPARE(shownPicture(), MenuTest::noTitlePicture(m_menu.get(), "Scenery/Mountains", 0));
}

void TestMenuSelAndPreviewForm::noMenuOnAndOff()
{
    QImage picture = MenuTest::thumbnail(0);
    m_menu->addTitleThumbnails(&picture);
    m_form->updateMenuPreview(m_menu.get());
    const QImage page = shownPicture();
    QVERIFY(!page.isNull());

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // What the pane looks like when the signal arrives: it must come last.
    struct Seen
    {
        bool noMenu;
        bool flag;
        bool picture;
        bool buttons;
        QString label;
    };
    QList<Seen> seen;
    // The lambda runs inside the emission and records the state of that very moment. A QSignalSpy
    // would keep only the argument, and checks made after the click could not tell whether the
    // signal came before or after the rest of the work.
    connect(m_form.get(), &MenuSelAndPreviewForm::disableMenuEdit, this, [&](bool noMenu) {
        seen << Seen{noMenu, m_menu->isNoMenu(), m_form->previewFrame()->picture() != nullptr,
                     button("BtnNextMenuStyle")->isEnabled() &&
                         button("BtnPrevMenuStyle")->isEnabled() &&
                         button("BtnEditMenuStyle")->isEnabled(),
                     nameLabel()->text()};
    });
    noMenuBox()->click();
    QCOMPARE(seen.size(), 1);
    // buttons is true only if all three are enabled, so its negation proves just that at least one
    // is disabled. The Next button is therefore checked by itself below.
    QVERIFY(seen[0].noMenu && seen[0].flag && !seen[0].picture && !seen[0].buttons);
    QCOMPARE(seen[0].label, QStringLiteral("No Menu"));
    QVERIFY(!m_form->hasMenu());
    QVERIFY(!button("BtnNextMenuStyle")->isEnabled());

    noMenuBox()->click();
    QCOMPARE(seen.size(), 2);
    QVERIFY(!seen[1].noMenu && !seen[1].flag && seen[1].picture && seen[1].buttons);
    QCOMPARE(seen[1].label, QStringLiteral("Happy Meadow"));
    QCOMPARE(shownPicture(), page);
    QVERIFY(m_form->hasMenu());
}

void TestMenuSelAndPreviewForm::aspectSwitch()
{
    // Without titles: the template at the new aspect.
    int wide = 1;
    m_form->setAspectRatio(wide);
    QCOMPARE(m_form->previewFrame()->aspect(), 1);
    QCOMPARE(shownPicture(), MenuTest::noTitlePicture(m_menu.get(), "Animal/Meadow", 1));

    // With titles: the pages are rebuilt for the aspect.
    for (int i = 0; i < 7; ++i) {
        QImage picture = MenuTest::thumbnail(i);
        m_menu->addTitleThumbnails(&picture);
    }
    m_form->updateMenuPreview(m_menu.get());
    const QImage fourByThree = shownPicture();
    m_form->setAspectRatio(wide);
    QCOMPARE(m_menu->getAspectRatio(), 1);
    // Seven titles at 6 a page give 6 and 1, so the pages are rebuilt with the same split and only
    // their shape changes.
    QCOMPARE(m_menu->getListMenuPages()->size(), 2);
    QCOMPARE(m_menu->getListMenuPages()->first()->getAspectRatio(), 1);
    QCOMPARE(shownPicture(), MenuTest::firstPagePicture(m_menu.get()));
    // Makes sure the two aspects really give different pictures; otherwise the comparison after
    // switching back would prove nothing.
    QVERIFY(shownPicture() != fourByThree);
    int narrow = 0;
    m_form->setAspectRatio(narrow);
    QCOMPARE(m_menu->getAspectRatio(), 0);
    QCOMPARE(shownPicture(), fourByThree);

    // While "No Menu" is ticked no picture comes back.
    noMenuBox()->click();
    m_form->setAspectRatio(wide);
    QVERIFY(!m_form->previewFrame()->picture());
    // The menu takes the new aspect although nothing is shown, so the two do not drift apart while
    // the box is ticked.
    QCOMPARE(m_menu->getAspectRatio(), 1);
}

void TestMenuSelAndPreviewForm::labelAfterLanguageChange()
{
    m_form->on_NextMenuStyle();
    m_form->on_NextMenuStyle(); // Mountain Trip
    QCOMPARE(nameLabel()->text(), QStringLiteral("Mountain Trip"));
    // sendEvent() delivers the event before it returns, so the label can be checked right after
    // the call. Changing the language setting is a separate step and has to come first.
    auto languageChange = [this]() {
        QEvent event(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_form.get(), &event);
    };

    // No translation, another language: the template's own name for it.
    OvSettings::setCurrentLanguage(QStringLiteral("de"));
    languageChange();
    QCOMPARE(nameLabel()->text(), QStringLiteral("Bergtour"));
    // A language the template does not name: its name.
    OvSettings::setCurrentLanguage(QStringLiteral("fr"));
    languageChange();
    QCOMPARE(nameLabel()->text(), QStringLiteral("Mountain Trip"));
    // A translation wins over the template's own name.
    OvSettings::setCurrentLanguage(QStringLiteral("de"));
    NameTranslator translator;
    // Both sources now have a German name: the template offers "Bergtour" and the translator
    // "Bergwanderung". The latter must win, so the order is translation, then the template's name
    // for the language, then its plain name.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    languageChange();
    QCOMPARE(nameLabel()->text(), QStringLiteral("Bergwanderung"));
    QCoreApplication::removeTranslator(&translator);
    // English uses the name as it stands.
    OvSettings::setCurrentLanguage(QStringLiteral("en"));
    languageChange();
    QCOMPARE(nameLabel()->text(), QStringLiteral("Mountain Trip"));
    // "No Menu" while the box is ticked.
    noMenuBox()->click();
    languageChange();
    QCOMPARE(nameLabel()->text(), QStringLiteral("No Menu"));
}

void TestMenuSelAndPreviewForm::editorSaveFollowsTheTemplate()
{
    for (int i = 0; i < 3; ++i) {
        QImage picture = MenuTest::thumbnail(i);
        m_menu->addTitleThumbnails(&picture);
    }
    m_form->updateMenuPreview(m_menu.get());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QSignalSpy noMenuSignals(m_form.get(), &MenuSelAndPreviewForm::disableMenuEdit);
    QSignalSpy films(m_form.get(), &MenuSelAndPreviewForm::introMovieChanged);
    OvScriptedMessageBoxes boxes;
    QVERIFY(runEditor(
        [](MenuEditorContainerDlg *dialog) {
            // The no-title template was set to the current one before the editor started.
            QString path = QStringLiteral("Scenery/Seaside");
            dialog->editor()->onTemplateChange(path);
            return dialog->editor()->isOriginalStatus();
        },
        true));
    QCOMPARE(m_menu->getTemplate(), QStringLiteral("Scenery/Seaside"));
    // The form was at position 0 and must jump to 3, the place of the saved template in its list,
    // without any step by the user.
    QCOMPARE(m_form->currentIndex(), kShippedPaths.indexOf("Scenery/Seaside"));
    QCOMPARE(nameLabel()->text(), QStringLiteral("Seaside Holiday"));
    QCOMPARE(shownPicture(), MenuTest::firstPagePicture(m_menu.get()));
    // Unticking the box after a save does not run the state handler.
    QCOMPARE(noMenuSignals.count(), 0);
    QCOMPARE(films.count(), 0);
}

void TestMenuSelAndPreviewForm::noMenuBoxFollowsTheSavedMenu()
{
    QSignalSpy noMenuSignals(m_form.get(), &MenuSelAndPreviewForm::disableMenuEdit);
    // The menu has no titles, so the template for the form to follow is taken from this value;
    // "Festival/Winter.rcc" is at position 6.
    m_menu->setNoTitleTemplate(QStringLiteral("Festival/Winter.rcc"));
    m_menu->setNoMenu(true);
    m_form->onUpdatePreviewShow(m_menu.get());
    QCOMPARE(noMenuBox()->checkState(), Qt::Checked);
    QCOMPARE(noMenuSignals.count(), 1); // the box's handler ran once
    QCOMPARE(noMenuSignals.last().at(0).toBool(), true);
    QCOMPARE(nameLabel()->text(), QStringLiteral("No Menu"));
    QCOMPARE(m_form->currentIndex(), kShippedPaths.indexOf("Festival/Winter.rcc"));

    m_menu->setNoMenu(false);
    m_form->onUpdatePreviewShow(m_menu.get());
    QCOMPARE(noMenuBox()->checkState(), Qt::Unchecked);
    QCOMPARE(noMenuSignals.count(), 1); // not run for the silent untick
    QCOMPARE(nameLabel()->text(), QStringLiteral("Winter Holidays"));
    QVERIFY(m_form->hasMenu());
    QVERIFY(button("BtnNextMenuStyle")->isEnabled());
    QVERIFY(button("BtnEditMenuStyle")->isEnabled());
    QCOMPARE(shownPicture(), MenuTest::noTitlePicture(m_menu.get(), "Festival/Winter.rcc", 0));
    // The connection is back in place.
    noMenuBox()->click();
    QCOMPARE(noMenuSignals.count(), 2);
}

void TestMenuSelAndPreviewForm::openingFilmRule_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after"); // "-" removes the film
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<bool>("told");
    // The limit counts the film along with the titles: 98 and 1 make 99 and pass, 99 and 1 make
    // 100 and are refused in the next row. Replacing a film adds nothing, so it is allowed even
    // with 99 titles.
    QTest::newRow("new film, 98 titles") << 98 << ""
                                         << "film" << true << false;
    QTest::newRow("new film, 99 titles") << 99 << ""
                                         << "film" << false << true;
    QTest::newRow("film replaced, 99 titles") << 99 << "film"
                                              << "other" << true << false;
    QTest::newRow("film removed") << 3 << "film"
                                  << "-" << true << false;
    QTest::newRow("film removed, 99 titles") << 99 << "film"
                                             << "-" << true << false;
    QTest::newRow("nothing changed") << 3 << "film"
                                     << "" << false << false;
}

void TestMenuSelAndPreviewForm::openingFilmRule()
{
    QFETCH(int, rows);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, emitted);
    QFETCH(bool, told);
    fillModel(rows);
    if (before == QLatin1String("film"))
        m_menu->setIntroMovie(m_film);
    const QString chosen = after == QLatin1String("film")    ? m_film
                           : after == QLatin1String("other") ? m_otherFilm
                                                             : QString();
    QSignalSpy films(m_form.get(), &MenuSelAndPreviewForm::introMovieChanged);
    OvScriptedMessageBoxes boxes;
    QVERIFY(runEditor(
        [&](MenuEditorContainerDlg *dialog) {
            // Removal has to be tested first: chosen is empty both for "-" and when nothing is to
            // change, so the next test could not tell the two apart.
            if (after == QLatin1String("-"))
                return MenuTest::removeOpeningFilm(dialog->editor());
            if (chosen.isEmpty())
                return true;
            return MenuTest::chooseOpeningFilm(dialog->editor(), chosen);
        },
        true));
    QCOMPARE(films.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(films.first().at(0).toString(), chosen);
    QCOMPARE(boxes.count(), told ? 1 : 0);
    if (told) {
        QCOMPARE(boxes.last().text, QStringLiteral("You can add 99 video files at most."));
        // A refused film leaves no trace: the menu has none, and its changed flag is cleared, so a
        // later run of the editor does not announce it. The check expects no film because the menu
        // had none before in the row that shows the message.
        QCOMPARE(m_menu->getIntroMovie(), QString());
        QVERIFY(!m_menu->isIntroMovieChanged());
    } else {
        // Three outcomes meet here: a chosen film is stored, a removed one leaves an empty path,
        // and an untouched one is still m_film.
        QCOMPARE(m_menu->getIntroMovie(), chosen.isEmpty() && after != "-" ? m_film : chosen);
    }
}

void TestMenuSelAndPreviewForm::cancelAfterAnEarlierSave()
{
    QSignalSpy films(m_form.get(), &MenuSelAndPreviewForm::introMovieChanged);
    OvScriptedMessageBoxes boxes;
    QVERIFY(runEditor(
        [this](MenuEditorContainerDlg *dialog) {
            return MenuTest::chooseOpeningFilm(dialog->editor(), m_film);
        },
        true));
    QCOMPARE(films.count(), 1);
    // Cancelled without a change: the flag of the earlier save still stands.
    QVERIFY(runEditor([](MenuEditorContainerDlg *) { return true; }, false));
    // The count rises from 1 to 2 although the editor was cancelled. The signal follows the menu's
    // changed flag and not the way the dialog was closed, so receivers must cope with the same
    // film being announced twice.
    QCOMPARE(films.count(), 2);
    QCOMPARE(films.last().at(0).toString(), m_film);
}

// Supplies main() with an application object and runs the test class. The moc file is included
// below because a class with Q_OBJECT that is defined in a source file needs its generated code in
// the same unit.
QTEST_MAIN(TestMenuSelAndPreviewForm)
#include "tst_menuselandpreviewform.moc"
