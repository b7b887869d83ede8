// The menu pane in its place in the main window: the window's menu, "Edit Menu" opening the
// editor and following "No Menu", the window's aspect change and its redraw of the menu.
#include "ffvideoform.h"
#include "mainwindow.h"
#include "mainwindowform.h"
#include "menueditorcontainerdlg.h"
#include "menupreviewframe.h"
#include "menuselandpreviewform.h"
#include "menutestsupport.h"
#include "trackviewform.h"

#include <clipfactory.h>
#include <ffaddfileresultdlg.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <modalcatcher.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Each test builds its own MainWindow after init() has redirected data and settings. The pane and
// the menu are reached through the window and live no longer than it does.
class TestMenuPaneInWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paneHoldsTheWindowsMenu();
    void noMenuDisablesEditMenu();
    void editMenuOpensTheEditor();
    void aspectChangeOfTheWindow();
    void redrawOfTheWindow();
    void titlesAddedGrowTheMenuPages();
    void openingFilmJoinsTheTitleList();

private:
    //! Copies of one generated clip, so each is a title of its own.
    QStringList clips(int count);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMenuPaneInWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // These come before any test creates its window, so that the window starts from the temporary
    // folder and not from the user's settings.
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("userdata")).toUtf8());
    OvSettings::setSettingsFile(m_dir->filePath(QStringLiteral("settings.ini")));
    // Fixed because tests compare visible English text, such as the template name "Happy Meadow".
    OvSettings::setCurrentLanguage(QStringLiteral("en"));
}

void TestMenuPaneInWindow::cleanup()
{
    // The path is dropped before its folder goes, so that the settings no longer point into a
    // deleted directory.
    OvSettings::setSettingsFile(QString());
    m_dir.reset();
}

void TestMenuPaneInWindow::paneHoldsTheWindowsMenu()
{
    // Not shown yet: the checks down to hasMenu() must hold as soon as the window is constructed.
    MainWindow window;
    MenuSelAndPreviewForm *pane = window.form()->frmMenuSelAndPreviewContainer;
    QCOMPARE(pane->objectName(), QStringLiteral("frmMenuSelAndPreviewContainer"));
    QCOMPARE(pane->parentWidget()->objectName(), QStringLiteral("frmMenuContainer"));
    QVERIFY(!pane->templatePaths().isEmpty());
    QCOMPARE(pane->findChild<QLabel *>("lblMenuStyleName")->text(), QStringLiteral("Happy Meadow"));
    // The template is drawn without titles at the window's menu resolution.
    QVERIFY(pane->previewFrame()->picture());
    QCOMPARE(pane->previewFrame()->picture()->size(),
             QSize(window.menuInfo()->getWidth(), window.menuInfo()->getHeight()));
    // The pane must match the renderer pixel for pixel, for the first template at aspect 0.
    QCOMPARE(*pane->previewFrame()->picture(),
             MenuTest::noTitlePicture(window.menuInfo(), pane->templatePaths().first(), 0));
    QVERIFY(pane->hasMenu());

    // At the window's own size the whole menu box is inside the picture frame, also with the
    // player on the pane's other page.
    window.show();
    // The layout gets its final sizes only once the window is shown, so the box is measured after
    // this.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect box = pane->previewFrame()->pictureRect();
    // QRect::bottom() is the last row inside the box. In a frame 100 high the rows run from 0 to
    // 99, so a bottom of 99 still fits.
    QVERIFY2(box.top() >= 0 && box.bottom() < pane->previewFrame()->height(),
             qPrintable(QStringLiteral("box %1 in a frame %2 high")
                            .arg(box.height())
                            .arg(pane->previewFrame()->height())));
}

void TestMenuPaneInWindow::noMenuDisablesEditMenu()
{
    MainWindow window;
    QAction *editMenu = window.form()->actionMenu_Edit;
    auto *box = window.form()->frmMenuSelAndPreviewContainer->findChild<QCheckBox *>("cbNoMenu");
    QVERIFY(editMenu->isEnabled());
    // click() acts as the user does and emits clicked() too, which setChecked() would not.
    box->click();
    QVERIFY(!editMenu->isEnabled());
    QVERIFY(window.menuInfo()->isNoMenu());
    box->click();
    QVERIFY(editMenu->isEnabled());
    QVERIFY(!window.menuInfo()->isNoMenu());
}

void TestMenuPaneInWindow::editMenuOpensTheEditor()
{
    MainWindow window;
    bool ran = false;
    CDVDMenuInfo *edited = nullptr;
    QString title;
    QWidget *owner = nullptr;
    // Set up before the action is triggered, because trigger() does not return until the modal
    // dialog has closed.
    MenuTest::whenModal<MenuEditorContainerDlg>(
        [&](MenuEditorContainerDlg *dialog) {
            // Copied out while the dialog is alive; it may be gone once trigger() returns.
            title = dialog->windowTitle();
            owner = dialog->parentWidget();
            // Connected before the click on Save, as the signal is sent during that click.
            connect(dialog, &MenuEditorContainerDlg::updatePreviewShow,
                    [&](CDVDMenuInfo *menu) { edited = menu; });
            QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Save), Qt::LeftButton);
        },
        &ran);
    window.form()->actionMenu_Edit->trigger();
    // Still false if no editor appeared, in which case the values below were never filled in.
    QVERIFY(ran);
    QCOMPARE(title, QStringLiteral("Edit Menu"));
    QCOMPARE(owner, window.form()->frmMenuSelAndPreviewContainer);
    QCOMPARE(edited, window.menuInfo());
}

void TestMenuPaneInWindow::aspectChangeOfTheWindow()
{
    MainWindow window;
    MenuSelAndPreviewForm *pane = window.form()->frmMenuSelAndPreviewContainer;
    QCOMPARE(pane->previewFrame()->aspect(), 0);
    int wide = 1;
    window.onAspectRatio(wide);
    // The pane follows at once, without a turn of the event loop, unlike the redraw in
    // redrawOfTheWindow().
    QCOMPARE(pane->previewFrame()->aspect(), 1);
    QCOMPARE(*pane->previewFrame()->picture(),
             MenuTest::noTitlePicture(window.menuInfo(), pane->templatePaths().first(), 1));
}

void TestMenuPaneInWindow::redrawOfTheWindow()
{
    MainWindow window;
    MenuSelAndPreviewForm *pane = window.form()->frmMenuSelAndPreviewContainer;
    CDVDMenuInfo *menu = window.menuInfo();
    // Eight titles at six a page fill one page and put two on a second.
    for (int i = 0; i < 8; ++i) {
        QImage picture = MenuTest::thumbnail(i);
        menu->addTitleThumbnails(&picture);
    }
    // The pane is rebuilt from the event loop, once for a burst of changes.
    window.onUpdatePreview(menu);
    window.onUpdatePreview(menu);
    // Still no pages: both calls have only queued the work.
    QCOMPARE(pane->pageCount(), 0);
    // Delivers only the queued calls of this window, so the test needs no wait and no other events
    // get in between.
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    QCOMPARE(pane->pageCount(), 2);
    QCOMPARE(*pane->previewFrame()->picture(), MenuTest::firstPagePicture(menu));

    // While "No Menu" is ticked the window leaves the pane alone.
    pane->findChild<QCheckBox *>("cbNoMenu")->click();
    // With the titles gone a rebuild would change the page count, so the 2 below shows that there
    // was none.
    menu->clearAllTitleThumbnails();
    window.onUpdatePreview(menu);
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    QCOMPARE(pane->pageCount(), 2);
    QVERIFY(!pane->previewFrame()->picture());
}

QStringList TestMenuPaneInWindow::clips(int count)
{
    const QString first = m_dir->filePath(QStringLiteral("clip0.mkv"));
    if (!ClipFactory::makeVideoClip(first, 160, 120, 1.0, true))
        return {};
    QStringList paths{first};
    // clips(7) gives clip0 to clip6; with a count of 1 the loop does not run.
    for (int i = 1; i < count; ++i) {
        paths << m_dir->filePath(QStringLiteral("clip%1.mkv").arg(i));
        // QFile::copy() does not overwrite, so a second call for several clips in the same test
        // would fail here.
        if (!QFile::copy(first, paths.last()))
            return {};
    }
    return paths;
}

void TestMenuPaneInWindow::titlesAddedGrowTheMenuPages()
{
    const QStringList files = clips(7);
    QCOMPARE(files.size(), 7);
    MainWindow window;
    MenuSelAndPreviewForm *pane = window.form()->frmMenuSelAndPreviewContainer;
    CDVDMenuInfo *menu = window.menuInfo();
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;
    // Accepts the result dialog that may follow adding files; being modal, it would otherwise hold
    // up the test.
    ModalCatcher<FfAddFileResultDlg> results([](FfAddFileResultDlg *dialog) { dialog->accept(); });

    // Six titles a page on the first template: seven titles make two pages.
    dialogs.addAnswer(files);
    window.form()->actionAddVideo->trigger();
    // Files are added in the background, so the count is polled for up to 30 seconds. The pages
    // come from a later queued redraw and get a wait of their own.
    QTRY_COMPARE_WITH_TIMEOUT(menu->titlesCount(), 7, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(pane->pageCount(), 2, 5000);
    QCOMPARE(menu->getListMenuPages()->size(), 2);
    QVERIFY(pane->previewFrame()->picture());
    QCOMPARE(*pane->previewFrame()->picture(), MenuTest::firstPagePicture(menu));

    // The next template takes the titles with it.
    QTest::mouseClick(pane->findChild<QToolButton *>("BtnNextMenuStyle"), Qt::LeftButton);
    // The window starts on the first template, so one click on the button leads to index 1.
    QCOMPARE(menu->getTemplate(), pane->templatePaths().at(1));
    QCOMPARE(*pane->previewFrame()->picture(), MenuTest::firstPagePicture(menu));

    // Playing a title turns the pane to its player, which the title list was handed.
    QVERIFY(pane->previewForm());
    auto *pages = pane->findChild<QStackedWidget *>("stackedWidgetMenuSelAndPreview");
    QCOMPARE(pages->currentIndex(), 0);
    window.form()->ffVideoForm->onViewTriggerCurItemPlay();
    QCOMPARE(pages->currentIndex(), 1);
    // The player on the visible page must be the very object that previewForm() returns, not a
    // second one.
    QCOMPARE(pages->currentWidget()->findChild<TrackViewForm *>(), pane->previewForm());
    // Ends playback before the window is destroyed and cleanup() deletes the clip.
    pane->stopPreview();
}

void TestMenuPaneInWindow::openingFilmJoinsTheTitleList()
{
    const QStringList files = clips(1);
    QCOMPARE(files.size(), 1);
    MainWindow window;
    FfVideoModel *model = window.form()->ffVideoForm->videoModel();
    QCOMPARE(model->rowCount(), 0);
    OvScriptedMessageBoxes boxes;
    ModalCatcher<FfAddFileResultDlg> results([](FfAddFileResultDlg *dialog) { dialog->accept(); });
    bool ran = false;
    bool chosen = false;
    MenuTest::whenModal<MenuEditorContainerDlg>(
        [&](MenuEditorContainerDlg *dialog) {
            // The outcome is stored, not verified here: a failing QVERIFY would leave only the
            // lambda, skip the click on Save and keep the modal loop running.
            chosen = MenuTest::chooseOpeningFilm(dialog->editor(), files.first());
            QTest::mouseClick(dialog->buttonBox()->button(QDialogButtonBox::Save), Qt::LeftButton);
        },
        &ran);
    window.form()->actionMenu_Edit->trigger();
    QVERIFY(ran && chosen);
    QCOMPARE(window.menuInfo()->getIntroMovie(), files.first());
    // The film is a hidden title of the list.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1, 30000);
    // The window resets the mark once it has dealt with the film, which may be later than the new
    // row in the list.
    QTRY_VERIFY_WITH_TIMEOUT(!window.menuInfo()->isIntroMovieChanged(), 10000);
    QVERIFY(model->itemByModelIndex(model->index(0, 0))->isHidden());
    // The hidden title does not count as a menu title, so the opening film gets no thumbnail on
    // the pages.
    QCOMPARE(window.menuInfo()->titlesCount(), 0);
}

QTEST_MAIN(TestMenuPaneInWindow)
#include "tst_menupaneinwindow.moc"
