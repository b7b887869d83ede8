// The template pages: one page per category with its previews, titles of known categories,
// the one switch to the current template's category, and the clicked template's path.
#include "editorfixture.h"

#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "listwidget.h"
#include "materiawidgetitem.h"
#include "menutemplateselectionframe.h"
#include "ovsettings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

class TestMenuTemplateSelectionFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesAndPreviews();
    void switchesOnceToTheCurrentCategory();
    void clickedPreviewNamesItsTemplate();

private:
    CListWidget *page(MenuTemplateSelectionFrame &frame, int index)
    {
        return qobject_cast<CListWidget *>(frame.toolBox()->widget(index));
    }
    QTemporaryDir m_root;
};

void TestMenuTemplateSelectionFrame::initTestCase()
{
    // The user's data (stored custom menus) lives in this run's own folder: nothing is read from
    // an earlier run, or from another run of this test going on at the same time.
    qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_root.filePath(QStringLiteral("settings.ini")));
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_root.path().toUtf8());
    const QString templates = m_root.filePath(QStringLiteral("menus/templates"));
    for (const char *path : {"Animal/Cat", "Animal/Dog", "Animal/NoPreview", "Birds/Owl",
                             "Plants/Rose", "Scenery/Hills"})
        QVERIFY(
            EditorFixture::writeTemplate(templates + QLatin1Char('/') + QLatin1String(path), {}));
    QVERIFY(QFile::remove(templates + QStringLiteral("/Animal/NoPreview/preview.png")));
    QCOMPARE(*CDVDMenuMaterialInfo::instance()->getSortTemplateDirs(),
             QStringList({QStringLiteral("Animal"), QStringLiteral("Scenery"),
                          QStringLiteral("Birds"), QStringLiteral("Plants")}));
}

void TestMenuTemplateSelectionFrame::pagesAndPreviews()
{
    MenuTemplateSelectionFrame frame;
    frame.initThemes();
    QTRY_COMPARE(frame.toolBox()->count(), 4);
    QCOMPARE(frame.toolBox()->itemText(0), QStringLiteral("Animal"));
    QCOMPARE(frame.toolBox()->itemText(1), QStringLiteral("Scenery"));
    QCOMPARE(frame.toolBox()->itemText(2), QStringLiteral("Birds")); // its own folder name
    QCOMPARE(frame.toolBox()->itemText(3), QStringLiteral("Plant"));
    QCOMPARE(page(frame, 3)->objectName(), QStringLiteral("TemplateListWidget"));
    QCOMPARE(page(frame, 3)->listData().toString(), QStringLiteral("Plants"));

    // Only the page shown first is loaded; the template without a preview is left out.
    QTRY_COMPARE(page(frame, 0)->count(), 2);
    QCOMPARE(page(frame, 0)->item(0)->data(Qt::UserRole).toString(), QStringLiteral("Animal/Cat"));
    QCOMPARE(page(frame, 0)->item(1)->data(Qt::UserRole).toString(), QStringLiteral("Animal/Dog"));
    QCOMPARE(page(frame, 1)->count(), 0);
    frame.toolBox()->setCurrentIndex(3);
    QTRY_COMPARE(page(frame, 3)->count(), 1);
    auto *rose = dynamic_cast<CMateriaWidgetItem *>(page(frame, 3)->item(0));
    QCOMPARE(rose->templatePath, QStringLiteral("Plants/Rose"));
    QVERIFY(!rose->icon().isNull());
}

void TestMenuTemplateSelectionFrame::switchesOnceToTheCurrentCategory()
{
    CDVDMenuInfo menu;
    menu.setNoTitleTemplate(QStringLiteral("Birds/Owl"));
    MenuTemplateSelectionFrame frame;
    frame.setMenuInfo(&menu);
    frame.initThemes();
    QTRY_COMPARE(frame.toolBox()->count(), 4);
    QTRY_COMPARE(frame.toolBox()->currentIndex(), 2);
    QTRY_COMPARE(page(frame, 2)->count(), 1);
    QVERIFY(page(frame, 0)->count() > 0); // the first page was loaded before the switch

    // The user's own choice is not undone later.
    frame.toolBox()->setCurrentIndex(1);
    QTRY_COMPARE(page(frame, 1)->count(), 1);
    QTest::qWait(50);
    QCOMPARE(frame.toolBox()->currentIndex(), 1);

    // When the first page already holds the current template, no switch happens at all.
    CDVDMenuInfo animal;
    animal.setNoTitleTemplate(QStringLiteral("Animal/Dog"));
    MenuTemplateSelectionFrame second;
    second.setMenuInfo(&animal);
    second.initThemes();
    QTRY_COMPARE(second.toolBox()->count(), 4);
    QTRY_COMPARE(page(second, 0)->count(), 2);
    second.toolBox()->setCurrentIndex(3);
    QTest::qWait(50);
    QCOMPARE(second.toolBox()->currentIndex(), 3);
}

void TestMenuTemplateSelectionFrame::clickedPreviewNamesItsTemplate()
{
    MenuTemplateSelectionFrame frame;
    frame.initThemes();
    QTRY_COMPARE(frame.toolBox()->count(), 4);
    QTRY_COMPARE(page(frame, 0)->count(), 2);
    QStringList paths;
    connect(&frame, &MenuTemplateSelectionFrame::TemplateChange, this,
            [&paths](QString &path) { paths << path; });
    CListWidget *list = page(frame, 0);
    frame.resize(240, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect cell = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(paths, QStringList{QStringLiteral("Animal/Dog")});
}

QTEST_MAIN(TestMenuTemplateSelectionFrame)
#include "tst_menutemplateselectionframe.moc"
