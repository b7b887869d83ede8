/*
 * Drives the video list page through its slots, signals and child widgets, and checks that the
 * title list, the menu's thumbnails and the preview pane stay in step. Real clips are made once
 * for the whole run, while the menu, the page and the scripted dialogs are built anew for each
 * test. Tests that add files go through the page's loading and wait for the result. The others put
 * titles straight into the model with fillTitles(), select with selectRows() and read the outcome
 * from the model, the signal spies and menuOrder(). An opening film is a hidden title at row 0, so
 * with one present the visible titles start at row 1 while their menu thumbnails still count from
 * 0.
 */
#include "titlelistfixture.h"

#include "dvdmenucontrolinfo.h"
#include "dvdmenuinfo.h"
#include "dvdsinglemenuinfo.h"
#include "ffaddfileresultdlg.h"
#include "ffvideoform.h"
#include "ffvideomodelitemcontainer.h"
#include "ffvideoview.h"
#include "gettingstartedfrm.h"
#include "modalcatcher.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"
#include "qffpreviewwrapper.h"
#include "titlesconstants.h"
#include "trackviewform.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestFFVideoForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void widgetsAndStartPage();
    void addVideoThroughTheDialog();
    void cancelledDialogsChangeNothing();
    void addFolder();
    void droppedFiles();
    void titleLimitMessages();
    void openingFilm();
    void failedOpeningFilmLeavesTheMenu();
    void selectionGivesTheCurrentItem();
    void stateTests();
    void menuThumbnailsFollowRemoval();
    void removingSeveralRowsAtOnce();
    void menuThumbnailsFollowMoves();
    void movesKeepExpandedRows();
    void clearAllKeepsTheOpeningFilm();
    void changedThumbnailFollowsItsTitle();
    void thumbnailChoice();
    void deleteKey();
    void estimateSizeFollowsTicks();
    void previewFollowsTheSelection();
    void previewRestartsOnlyWhilePlaying();
    void addingStopsThePreview();
    void deferredCommandsWithoutACurrentRow();

private:
    //! A hidden title (when asked) and count visible titles, each with a picture of its own
    //! colour, and the menu holding their thumbnails as the loads would have left it.
    void fillTitles(int count, bool withOpeningFilm);
    //! The colours of the menu's title thumbnails, in order, by the fill colours' hues.
    QList<int> menuOrder() const;
    // Titles 0 to 5 get the hues 0, 60, 120, 180, 240 and 300. Title 6 would ask for hue 360,
    // which fromHsv() rejects, so a test can tell at most six titles apart by colour. Full
    // saturation matters as well: a grey has no hue to read back.
    static QColor colourOf(int title) { return QColor::fromHsv(title * 60, 255, 255); }
    void selectRows(const QList<int> &rows);
    // The row number counts the hidden opening film too. The index is a plain QModelIndex, so call
    // this again after a move or removal instead of keeping an old result.
    QModelIndex row(int r) const { return m_page->videoModel()->index(r, 0); }

    // Holds the clips, the settings file and the pictures the tests write, and removes them all
    // when the test object is destroyed. Files stay from one test to the next, so new ones need
    // names that don't clash.
    QTemporaryDir m_dir;
    TitleListFixture m_titles;
    QString m_clipA;
    QString m_clipB;
    // The page gets only the bare pointer to this menu, so the menu has to live longer than the
    // page.
    std::unique_ptr<CDVDMenuInfo> m_menu;
    // This and the three pointers below are owned by hand: init() creates the objects and
    // cleanup() deletes them, so none of them carries over to the next test.
    FFVideoForm *m_page = nullptr;
    OvScriptedMessageBoxes *m_boxes = nullptr;
    OvScriptedFileDialogs *m_dialogs = nullptr;
    ModalCatcher<FfAddFileResultDlg> *m_results = nullptr;
};

// Qt Test calls this once before the tests, and a failed check here keeps them all from running.
// The settings are pointed at the temporary folder before anything else, so that reading and
// writing parameters stays inside it.
void TestFFVideoForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    QVERIFY(m_titles.prepare(m_dir.path()));
    m_clipA = m_dir.filePath("a.mkv");
    m_clipB = m_dir.filePath("b.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clipA, 1));
    QVERIFY(ClipFactory::makeTitleClip(m_clipB, 1));
}

// Runs before each test. The three remembered paths are removed first, because several tests check
// that a key is absent or that a dialog opens at a known place, and a path left by an earlier test
// would spoil that.
void TestFFVideoForm::init()
{
    OvSettings::removeApplicationParam(TitleListKey::LastSelection);
    OvSettings::removeApplicationParam(TitleListKey::LastVideoFolder);
    OvSettings::removeApplicationParam(TitleListKey::LastThumbnail);
    m_menu = std::make_unique<CDVDMenuInfo>();
    m_menu->setResolution(720, 576);
    m_menu->setAspectRatio(0);
    m_menu->setTemplate("Animal/Meadow");
    m_page = new FFVideoForm;
    m_page->setMenuInfo(m_menu.get());
    m_page->setOutputProfiles(nullptr, m_titles.videoProfile(), m_titles.audioProfile());
    m_page->resize(700, 500);
    m_boxes = new OvScriptedMessageBoxes;
    m_dialogs = new OvScriptedFileDialogs;
    // Accepts each add-result dialog as it is caught, so no test has to close one by hand. Its
    // count also tells a test whether a load ended with such a dialog.
    m_results = new ModalCatcher<FfAddFileResultDlg>([](FfAddFileResultDlg *d) { d->accept(); });
}

// Runs after each test, also after a failed one. The page goes before the menu, since it still
// holds the pointer given to setMenuInfo().
void TestFFVideoForm::cleanup()
{
    delete m_results;
    delete m_dialogs;
    delete m_boxes;
    delete m_page;
    m_menu.reset();
}

// Bypasses the page's loading, so titles are there at once and no waiting is needed. The opening
// film is added first and therefore takes row 0. With it, fillTitles(3, true) puts titles 0, 1 and
// 2 in rows 1 to 3; without it they are in rows 0 to 2.
void TestFFVideoForm::fillTitles(int count, bool withOpeningFilm)
{
    FfVideoModel *model = m_page->videoModel();
    if (withOpeningFilm)
        QVERIFY(m_titles.addTitle(model, true));
    for (int i = 0; i < count; ++i) {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(colourOf(i));
        QVERIFY(m_titles.addTitle(model, false, picture));
        m_menu->addTitleThumbnails(&picture);
    }
    // The opening film adds no thumbnail, so the menu holds exactly count of them whether or not
    // the film was asked for.
    QCOMPARE(m_menu->titlesCount(), count);
}

// Walks the menu pages in order and turns each thumbnail back into its title number, for example
// hue 120 into 2. A title with a null thumbnail is skipped, so the list can be shorter than
// titlesCount().
QList<int> TestFFVideoForm::menuOrder() const
{
    QList<int> order;
    for (CDVDSingleMenuInfo *page : *m_menu->getListMenuPages()) {
        for (CDVDMenuTitleInfo *title : *page->getListTitles()) {
            const QImage thumbnail = title->getThumbnail();
            if (thumbnail.isNull())
                continue;
            // The pixel is taken from the middle, and the hue is rounded to the nearest multiple
            // of 60. A small colour shift therefore does no harm: hue 118 still reads as title 2.
            const QColor colour =
                thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
            order << qRound(colour.hsvHue() / 60.0);
        }
    }
    return order;
}

// Clears the selection and then adds the rows one at a time, so the page may hear of several
// changes in one call. Tests should look at the last signal or clear their spy afterwards. The
// rows are selected without being made current explicitly.
void TestFFVideoForm::selectRows(const QList<int> &rows)
{
    QItemSelectionModel *selection = m_page->view()->selectionModel();
    selection->clearSelection();
    for (int r : rows)
        selection->select(row(r), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TestFFVideoForm::widgetsAndStartPage()
{
    const FFVideoFormUi *ui = m_page->form();
    QCOMPARE(m_page->objectName(), QString("FFVideoForm"));
    // Page 0 of the stack is the getting-started page and page 1 is the list. The later tests rely
    // on these two numbers.
    QCOMPARE(ui->stackedContent->currentIndex(), 0);
    QCOMPARE(ui->frmGettingStarted->objectName(), QString("frmGettingStarted"));
    QCOMPARE(ui->ffVideoView->objectName(), QString("ffVideoView"));
    QCOMPARE(ui->ffVideoView->frameShape(), QFrame::NoFrame);
    QVERIFY(ui->ffVideoView->alternatingRowColors());
    QVERIFY(ui->ffVideoView->acceptDrops());
    QVERIFY(ui->frmGettingStarted->acceptDrops());
    QCOMPARE(ui->ffVideoView->ffVideoModel(), m_page->videoModel());
    QCOMPARE(m_page->videoModel()->view(), ui->ffVideoView);
    // Checks that the page is the model's QObject parent and so deletes it. The casts reach
    // QObject::parent() past the model's own parent(index), and give both sides the one type
    // QCOMPARE needs.
    QCOMPARE(static_cast<QObject *>(m_page->videoModel())->parent(),
             static_cast<QObject *>(m_page));
    QVERIFY(ui->frmGettingStarted->styleSheet().contains(OvResourceMgr::productResourceRoot() +
                                                         "/getting_start_bg.png"));
    QVERIFY(QFile::exists(OvResourceMgr::productResourceRoot() + "/getting_start_bg.png"));
    QCOMPARE(m_page->titleCount(), 0);
    QVERIFY(!m_page->canPerformConvert());

    // A context menu asked for on either page is passed on with its position.
    QSignalSpy menus(m_page, &FFVideoForm::contextMenu);
    emit ui->frmGettingStarted->customContextMenuRequested(QPoint(3, 4));
    emit ui->ffVideoView->customContextMenuRequested(QPoint(5, 6));
    QCOMPARE(menus.count(), 2);
    QCOMPARE(menus.at(1).at(0).toPoint(), QPoint(5, 6));
}

void TestFFVideoForm::addVideoThroughTheDialog()
{
    // The remembered value is a file, and the dialog is expected to open in that file's folder:
    // "old/x.mp4" gives "old".
    OvSettings::setApplicationParam(TitleListKey::LastSelection, m_dir.filePath("old/x.mp4"));
    QSignalSpy switched(m_page, &FFVideoForm::switchstate);
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    QSignalSpy previews(m_page, &FFVideoForm::updatePreview);
    m_dialogs->addAnswer(QStringList{m_clipA, m_clipB});
    m_page->onActAddVideo();
    QCOMPARE(m_dialogs->count(), 1);
    QCOMPARE(m_dialogs->last().caption, QString("Select Video File"));
    QCOMPARE(m_dialogs->last().dir, m_dir.filePath("old"));
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched.at(0).at(0).toInt(), 0);
    // Of several chosen files the first is remembered, not the last.
    QCOMPARE(OvSettings::applicationParam(TitleListKey::LastSelection).toString(), m_clipA);

    // Files load after onActAddVideo() has returned, so the count must be waited for. The size
    // signal gets a wait of its own, because it may come later than the second title.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!sizes.isEmpty(), 20000);
    QCOMPARE(m_page->form()->stackedContent->currentIndex(), 1);
    // Each loaded title gave the menu its thumbnail, and the preview heard of it.
    QCOMPARE(m_menu->titlesCount(), 2);
    QCOMPARE(previews.count(), 2);
    QCOMPARE(sizes.last().at(0).toULongLong(), m_page->videoModel()->totalEstimateSize());
    QVERIFY(sizes.last().at(0).toULongLong() > 0);
    // The last title is selected.
    QCOMPARE(m_page->view()->selectedItems(), QModelIndexList{row(1)});
    QCOMPARE(m_page->currentVideoItem(), m_page->videoModel()->itemByModelIndex(row(1)));
}

// Covers all three file dialogs. A cancel must neither store a path nor emit switchstate, and the
// short wait gives a load started by mistake time to show up in the title count.
void TestFFVideoForm::cancelledDialogsChangeNothing()
{
    QSignalSpy switched(m_page, &FFVideoForm::switchstate);
    m_dialogs->addCancel();
    m_page->onActAddVideo();
    m_dialogs->addCancel();
    m_page->onActAddFolder();
    m_dialogs->addCancel();
    m_page->onActactionChange_Thumb();
    QCOMPARE(m_dialogs->count(), 3);
    QCOMPARE(m_dialogs->requests().at(1).caption, QString("Select Video Folder"));
    QCOMPARE(m_dialogs->requests().at(1).kind, QString("directory"));
    QCOMPARE(switched.count(), 0);
    QTest::qWait(50);
    QCOMPARE(m_page->titleCount(), 0);
    QVERIFY(!OvSettings::contains(TitleListKey::LastSelection));
    QVERIFY(!OvSettings::contains(TitleListKey::LastVideoFolder));
    QVERIFY(!OvSettings::contains(TitleListKey::LastThumbnail));
}

// The clips are copied to a folder of their own because the shared one holds other files, and the
// title count has to be exactly 2.
void TestFFVideoForm::addFolder()
{
    QTemporaryDir folder;
    QVERIFY(QFile::copy(m_clipA, folder.filePath("one.mkv")));
    QVERIFY(QFile::copy(m_clipB, folder.filePath("two.mkv")));
    OvSettings::setApplicationParam(TitleListKey::LastVideoFolder, m_dir.path());
    QSignalSpy switched(m_page, &FFVideoForm::switchstate);
    m_dialogs->addAnswer(folder.path());
    m_page->onActAddFolder();
    // Unlike the remembered video file, the remembered folder is used as it stands and not cut
    // back to its parent.
    QCOMPARE(m_dialogs->last().dir, m_dir.path());
    QCOMPARE(switched.count(), 1);
    QCOMPARE(OvSettings::applicationParam(TitleListKey::LastVideoFolder).toString(), folder.path());
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 2, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->view()->selectedItems(), QModelIndexList{row(1)}, 5000);
}

// Sends the drag and drop events straight to the start page, with one local file and one web
// address. Only the local file may become a title, and the web address must not bring up a result
// dialog.
void TestFFVideoForm::droppedFiles()
{
    QSignalSpy switched(m_page, &FFVideoForm::switchstate);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_clipA), QUrl("https://example.org/clip.mp4")});
    GettingStartedFrm *start = m_page->form()->frmGettingStarted;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(start, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(start, &drop);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 1, 20000);
    // No nameless failure for the web address, and no switch of the menu pane for a drop.
    QTest::qWait(100);
    QCOMPARE(m_results->count(), 0);
    QCOMPARE(switched.count(), 0);
    // The view takes drops too.
    emit m_page->view()->fileDropped({m_clipB});
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 2, 20000);
}

// The limit of 99 includes the opening film: 1 hidden title and 98 visible ones fill the list. The
// titles are added without fillTitles(), whose colours would run out after six.
void TestFFVideoForm::titleLimitMessages()
{
    fillTitles(0, true);
    FfVideoModel *model = m_page->videoModel();
    for (int i = 0; i < 98; ++i)
        QVERIFY(m_titles.addTitle(model));
    QCOMPARE(m_page->titleCount(), 99);

    m_page->onActAddVideo();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QString("Add File(s)"));
    QCOMPARE(m_boxes->last().text, QString("You can add 99 video files at most."));
    QCOMPARE(m_boxes->last().icon, 1);
    QCOMPARE(m_boxes->last().buttons, int(QMessageBox::Ok));
    m_page->onActAddFolder();
    QCOMPARE(m_boxes->count(), 2);
    QCOMPARE(m_boxes->last().title, QString("Add File"));
    QCOMPARE(m_boxes->last().text, QString("You can add 99 video files at most."));
    QCOMPARE(m_dialogs->count(), 0); // no dialog opened

    // A drop asks the model, which keeps its own limit.
    m_page->onFfVideoViewFileDropped({m_clipA});
    // The refusal comes through the add-result dialog this time. The message box count therefore
    // stays at 2, from the two menu commands above.
    QTRY_COMPARE_WITH_TIMEOUT(m_results->count(), 1, 20000);
    QCOMPARE(m_boxes->count(), 2);
    QCOMPARE(m_page->titleCount(), 99);
}

// Follows an opening film from its loading, through a normal add behind it, to its removal. The
// film counts in titleCount() but not in hasItemToShow() or in the menu's thumbnails.
void TestFFVideoForm::openingFilm()
{
    QSignalSpy switched(m_page, &FFVideoForm::switchstate);
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    m_page->onActAddHiddenVideo(m_clipA);
    QCOMPARE(switched.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 1, 20000);
    FfVideoModel *model = m_page->videoModel();
    QCOMPARE(model->getHiddenItemsCount(), 1);
    // A list that holds only the opening film shows the getting-started page, and the film
    // has no menu thumbnail.
    QCOMPARE(m_page->form()->stackedContent->currentIndex(), 0);
    QVERIFY(!m_page->hasItemToShow());
    QCOMPARE(m_menu->titlesCount(), 0);

    // A later add puts titles after it and selects the last of them.
    m_dialogs->addAnswer(QStringList{m_clipB});
    m_page->onActAddVideo();
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 2, 20000);
    QVERIFY(model->itemByModelIndex(row(0))->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(m_page->view()->selectedItems(), QModelIndexList{row(1)}, 5000);
    QCOMPARE(m_menu->titlesCount(), 1);
    QCOMPARE(m_page->form()->stackedContent->currentIndex(), 1);

    // Selecting the opening film leaves no current item.
    selectRows({0});
    QVERIFY(!m_page->currentVideoItem());

    // An empty film removes it and adds nothing.
    switched.clear();
    sizes.clear();
    m_page->onActAddHiddenVideo(QString());
    // Removal happens within the call, so these checks need no waiting. The size is reported once,
    // and switchstate stays silent because nothing is being added.
    QCOMPARE(model->getHiddenItemsCount(), 0);
    QCOMPARE(m_page->titleCount(), 1);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(switched.count(), 0);
}

// The menu first takes over a film path for which no file was made, and so counts its intro movie
// as changed. When the load fails, the page has to clear both the path and the changed mark, or
// the menu would go on naming a film that isn't in the list.
void TestFFVideoForm::failedOpeningFilmLeavesTheMenu()
{
    CDVDMenuInfo *edited = m_menu->copy();
    edited->setIntroMovie(m_dir.filePath("missing.mkv"));
    m_menu->updateFromAndDeleteAnother(edited);
    QVERIFY(m_menu->isIntroMovieChanged());
    m_boxes->answer("opening film", QMessageBox::Ok);
    m_page->onActAddHiddenVideo(m_dir.filePath("missing.mkv"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_menu->isIntroMovieChanged(), 20000);
    QCOMPARE(m_menu->getIntroMovie(), QString());
    QCOMPARE(m_page->titleCount(), 0);
}

// There is a current item only while exactly one visible title is selected. With two rows, or with
// the hidden film alone, the page gives null, and for two rows the signal carries null as well.
void TestFFVideoForm::selectionGivesTheCurrentItem()
{
    fillTitles(3, true);
    QSignalSpy current(m_page, &FFVideoForm::currentItemChanged);
    FfVideoModel *model = m_page->videoModel();
    selectRows({2});
    QCOMPARE(m_page->currentVideoItem(), model->itemByModelIndex(row(2)));
    // Only the last signal is compared, because selectRows() clears the old selection first and
    // that may emit one too.
    QCOMPARE(current.last().at(0).value<FfVideoModelItem *>(), model->itemByModelIndex(row(2)));
    QCOMPARE(current.last().at(1).toBool(), false);
    selectRows({1, 2});
    QVERIFY(!m_page->currentVideoItem());
    QVERIFY(!current.last().at(0).value<FfVideoModelItem *>());
    selectRows({0}); // the hidden opening film
    QVERIFY(!m_page->currentVideoItem());
}

void TestFFVideoForm::stateTests()
{
    fillTitles(2, true);
    FfVideoModel *model = m_page->videoModel();
    QCOMPARE(m_page->titleCount(), 3);
    QVERIFY(m_page->hasItemToShow());
    QVERIFY(m_page->canPerformConvert());
    QVERIFY(!m_page->isEditEnabled());
    QVERIFY(!m_page->isRemoveEnabled());

    selectRows({1});
    QVERIFY(m_page->isEditEnabled());
    QVERIFY(m_page->isRemoveEnabled());
    QVERIFY(m_page->isCurrentItemHasInput());
    FfVideoModelItem *title = model->itemByModelIndex(row(1));
    // First and last are judged by plain row number, so the opening film at row 0 counts as first
    // and the visible title in row 1 doesn't.
    QVERIFY(m_page->isFirstItem(title) == false); // row 1, behind the opening film
    QVERIFY(!m_page->isLastItem(title));
    QVERIFY(m_page->isLastItem(model->itemByModelIndex(row(2))));
    QVERIFY(m_page->isFirstItem(model->itemByModelIndex(row(0))));

    // A track list: editable (its tracks), not removable.
    m_page->view()->selectionModel()->select(model->index(1, 0, row(1)),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    // Under each title, child row 0 is the audio track list and child row 1 the subtitle list.
    // Other tests address the tracks by the same numbers.
    QVERIFY(m_page->isCurrentSubtitleContainer());
    QVERIFY(!m_page->isCurrentAudioTrackContainer());
    QVERIFY(m_page->isEditEnabled());
    QVERIFY(!m_page->isRemoveEnabled());

    model->uncheckAll();
    QVERIFY(m_page->isCheckAllEnabled());
    model->checkAll();
    QVERIFY(m_page->isUncheckAllEnabled());
}

// A title's thumbnail number is its row less the one hidden row. Removing row 2 must therefore
// take out thumbnail 1, which leaves titles 0 and 2.
void TestFFVideoForm::menuThumbnailsFollowRemoval()
{
    fillTitles(3, true); // rows 1 to 3
    QCOMPARE(menuOrder(), (QList<int>{0, 1, 2}));
    QSignalSpy previews(m_page, &FFVideoForm::updatePreview);
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    selectRows({2});
    m_page->onActRemove();
    QCOMPARE(m_page->titleCount(), 3);
    QCOMPARE(menuOrder(), (QList<int>{0, 2}));
    QCOMPARE(previews.count(), 1);
    QCOMPARE(sizes.count(), 1);
    // The total is taken after the removal, so the signal must carry the new size and not the one
    // before it.
    QCOMPARE(sizes.last().at(0).toULongLong(), m_page->videoModel()->totalEstimateSize());
    // The row after the removed one becomes current.
    QCOMPARE(m_page->view()->currentIndex().row(), 2);

    // The opening film is never removed with the titles.
    selectRows({0});
    m_page->onActRemove();
    QCOMPARE(m_page->titleCount(), 3);
    QCOMPARE(menuOrder(), (QList<int>{0, 2}));
}

void TestFFVideoForm::removingSeveralRowsAtOnce()
{
    fillTitles(4, true); // rows 1 to 4
    // Rows move up as the first of them goes: the others are found by their items.
    selectRows({1, 3});
    // Rows 1 and 3 hold titles 0 and 2. Going by row number, removing row 1 would bring title 3
    // into row 3, and the wrong title would go, leaving 1 and 2. The expected result is 1 and 3.
    m_page->onActRemove();
    QCOMPARE(m_page->titleCount(), 3);
    QCOMPARE(menuOrder(), (QList<int>{1, 3}));
    FfVideoModel *model = m_page->videoModel();
    QCOMPARE(model->itemByModelIndex(row(1))->thumbnail().pixelColor(5, 5).hsvHue(),
             colourOf(1).hsvHue());
}

// Makes a chain of moves in which each step starts from the order the last one left, so adding or
// dropping a step changes every later expectation.
void TestFFVideoForm::menuThumbnailsFollowMoves()
{
    fillTitles(3, true);
    QSignalSpy previews(m_page, &FFVideoForm::updatePreview);
    // Up from the first visible row is refused: nothing changes.
    selectRows({1});
    m_page->onActMoveUp();
    QCOMPARE(menuOrder(), (QList<int>{0, 1, 2}));
    QCOMPARE(previews.count(), 0);
    // A refused move must not leave the page marked as moving items.
    QVERIFY(!m_page->isMovingItems());

    m_page->onActMoveBottom();
    QCOMPARE(menuOrder(), (QList<int>{1, 2, 0}));
    QCOMPARE(m_page->view()->currentIndex().row(), 3);
    QCOMPARE(previews.count(), 1);
    m_page->onActMoveUp(); // the moved title is still the selected row
    QCOMPARE(menuOrder(), (QList<int>{1, 0, 2}));
    // The top is the first visible row. The title lands in row 1, behind the opening film, and not
    // in row 0.
    m_page->onActMoveTop();
    QCOMPARE(menuOrder(), (QList<int>{0, 1, 2}));
    QCOMPARE(m_page->view()->currentIndex().row(), 1);
    m_page->onActMoveDown();
    QCOMPARE(menuOrder(), (QList<int>{1, 0, 2}));
    // Two rows selected: no move.
    selectRows({1, 2});
    m_page->onActMoveDown();
    QCOMPARE(menuOrder(), (QList<int>{1, 0, 2}));

    // The view's deferred commands check the current row first.
    selectRows({3});
    // Row 3 is the last row, so moving down changes nothing. The move up that follows swaps
    // thumbnails 2 and 1.
    m_page->onViewTriggerCurItemMoveDown();
    QCOMPARE(menuOrder(), (QList<int>{1, 0, 2}));
    m_page->onViewTriggerCurItemMoveUp();
    QCOMPARE(menuOrder(), (QList<int>{1, 2, 0}));
}

// Expansion belongs to the tree view and not to the item, so a move has to carry it along for the
// title and for its track list. The items are kept by pointer and their indexes looked up again
// afterwards, since row numbers no longer point at the same title.
void TestFFVideoForm::movesKeepExpandedRows()
{
    fillTitles(2, false);
    FfVideoView *view = m_page->view();
    FfVideoModel *model = m_page->videoModel();
    FfVideoModelItem *second = model->itemByModelIndex(row(1));
    FfVideoModelItem *audio = model->itemByModelIndex(model->index(0, 0, row(1)));
    view->expand(row(1));
    view->expand(model->index(0, 0, row(1)));
    selectRows({1});
    m_page->onActMoveUp();
    QCOMPARE(model->itemByModelIndex(row(0)), second);
    QVERIFY(view->isExpanded(model->itemIndex(second, 0)));
    QVERIFY(view->isExpanded(model->itemIndex(audio, 0)));
    QVERIFY(!view->isExpanded(row(1)));
}

void TestFFVideoForm::clearAllKeepsTheOpeningFilm()
{
    fillTitles(3, true);
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    QSignalSpy previews(m_page, &FFVideoForm::updatePreview);
    m_page->onActRemoveAll();
    QCOMPARE(m_page->titleCount(), 1);
    QCOMPARE(m_page->videoModel()->getHiddenItemsCount(), 1);
    QCOMPARE(m_menu->titlesCount(), 0);
    // One signal of each kind is expected for the whole clearing, not one for each of the three
    // titles.
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(previews.count(), 1);
    QCOMPARE(m_page->form()->stackedContent->currentIndex(), 0);
}

void TestFFVideoForm::changedThumbnailFollowsItsTitle()
{
    fillTitles(3, true);
    FfVideoModel *model = m_page->videoModel();
    QImage yellow(64, 48, QImage::Format_RGB32);
    yellow.fill(colourOf(1)); // hue 60: reads as title 1
    const QString picture = m_dir.filePath("title1.png");
    QVERIFY(yellow.save(picture));
    QImage blue(64, 48, QImage::Format_RGB32);
    // Hue 240 reads as 4, a number that none of the three titles starts with, so a 4 in the menu
    // can only come from this picture.
    blue.fill(colourOf(4));
    const QString other = m_dir.filePath("title4.png");
    QVERIFY(blue.save(other));

    // The title of row 3 changes while it is selected: menu thumbnail 2 follows.
    selectRows({3});
    model->itemByModelIndex(row(3))->setThumbnailByFile(other);
    QCOMPARE(menuOrder(), (QList<int>{0, 1, 4}));
    // The title of row 1 changes while a track of row 3 is selected (a snapshot taken as
    // thumbnail): its own menu thumbnail follows, not that of the selected row.
    m_page->view()->selectionModel()->select(model->index(0, 0, row(3)),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    model->itemByModelIndex(row(1))->setThumbnailByFile(picture);
    QCOMPARE(menuOrder(), (QList<int>{1, 1, 4}));
    // The opening film has no menu thumbnail to change.
    model->itemByModelIndex(row(0))->setThumbnailByFile(other);
    QCOMPARE(menuOrder(), (QList<int>{1, 1, 4}));
}

void TestFFVideoForm::thumbnailChoice()
{
    fillTitles(2, false);
    FfVideoModel *model = m_page->videoModel();
    selectRows({1});
    FfVideoModelItem *title = model->itemByModelIndex(row(1));

    // Not a picture: refused with a message, the old thumbnail kept, nothing stored.
    const QString broken = m_dir.filePath("broken.png");
    {
        // The inner block closes the file before the page reads it, so the written bytes are on
        // disk by then. The name ends in .png on purpose: the content decides, not the extension.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    m_dialogs->addAnswer(broken);
    m_page->onActactionChange_Thumb();
    QCOMPARE(m_dialogs->last().caption, QString("Select Thumbnail"));
    QCOMPARE(m_dialogs->last().filter,
             QString("Supported Files (*.bmp; *.jpg; *.jpeg; *.png; *.tiff; *.svg)"));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(title->thumbnail().pixelColor(5, 5).hsvHue(), colourOf(1).hsvHue());
    QVERIFY(!OvSettings::contains(TitleListKey::LastThumbnail));

    // A TIFF picture (read through the image format plugins) is taken, and the menu follows.
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(colourOf(3));
    const QString tiff = m_dir.filePath("thumb.tiff");
    QVERIFY2(picture.save(tiff, "TIFF"), "the TIFF plugin is missing");
    m_dialogs->addAnswer(tiff);
    m_page->onActactionChange_Thumb();
    QCOMPARE(title->thumbnail().size(), QSize(80, 60));
    QCOMPARE(title->decorationThumbnail().pixelColor(2, 2).hsvHue(), colourOf(3).hsvHue());
    QCOMPARE(menuOrder(), (QList<int>{0, 3}));
    QCOMPARE(OvSettings::applicationParam(TitleListKey::LastThumbnail).toString(), tiff);
    // The next dialog opens at it.
    m_dialogs->addCancel();
    m_page->onActactionChange_Thumb();
    // The dialog gets the full path of the last picture, where the video dialog gets only the
    // folder.
    QCOMPARE(m_dialogs->last().dir, tiff);

    // An SVG picture is read too.
    const QString svg = m_dir.filePath("thumb.svg");
    {
        QFile file(svg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                   "<rect width='40' height='30' fill='#00ff00'/></svg>");
    }
    m_dialogs->addAnswer(svg);
    m_page->onActactionChange_Thumb();
    QCOMPARE(title->thumbnail().size(), QSize(40, 30));

    // A track list is no title: nothing changes.
    m_page->view()->selectionModel()->select(model->index(0, 0, row(1)),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    m_dialogs->addAnswer(tiff);
    // The SVG choice above may have stored a path, so the key is removed first. Otherwise its
    // absence at the end would prove nothing.
    OvSettings::removeApplicationParam(TitleListKey::LastThumbnail);
    m_page->onActactionChange_Thumb();
    QVERIFY(!OvSettings::contains(TitleListKey::LastThumbnail));
}

// Tries the Delete key on a subtitle list, a sound track and a title. Calling eventFilter()
// directly tests the page's filter alone. It returns false even when it removes a title, so the
// key still reaches the view.
void TestFFVideoForm::deleteKey()
{
    fillTitles(2, false);
    FfVideoModel *model = m_page->videoModel();
    FfVideoView *view = m_page->view();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);

    // On a subtitle list nothing is removed, and the key goes on to the view.
    const QModelIndex subtitles = model->index(1, 0, row(0));
    view->expand(row(0));
    view->setCurrentIndex(subtitles);
    QVERIFY(!m_page->eventFilter(view, &press));
    QCOMPARE(model->rowCount(row(0)), 2);
    QCOMPARE(model->rowCount(subtitles), 2);
    QCOMPARE(m_page->titleCount(), 2);

    // A file's own sound track stays, also when Remove is asked for directly (the window's
    // action and its Delete shortcut come that way).
    const QModelIndex audio = model->index(0, 0, row(0));
    view->setCurrentIndex(model->index(0, 0, audio));
    QVERIFY(!m_page->isRemoveEnabled());
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    m_page->onActRemove();
    QCOMPARE(model->rowCount(audio), 2);
    // The size is reported even though nothing was removed.
    QCOMPARE(sizes.count(), 1);

    // On a title it goes.
    view->setCurrentIndex(row(1));
    QVERIFY(!m_page->eventFilter(view, &press));
    QCOMPARE(m_page->titleCount(), 1);
    // Through the view's own key handling as well.
    view->setCurrentIndex(row(0));
    // This time the key takes the real way in, through the page's filter and then the view.
    // Removing the last title brings back the getting-started page.
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(m_page->titleCount(), 0);
    QCOMPARE(m_page->form()->stackedContent->currentIndex(), 0);
}

void TestFFVideoForm::estimateSizeFollowsTicks()
{
    fillTitles(2, false);
    FfVideoModel *model = m_page->videoModel();
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    // All titles are ticked at this point, so this is the largest total. Unticking must lower it,
    // and ticking again must give exactly the same number.
    const quint64 all = model->totalEstimateSize();
    m_page->onActUncheckAll();
    QCOMPARE(sizes.count(), 1);
    QVERIFY(sizes.last().at(0).toULongLong() < all);
    m_page->onActCheckAll();
    QCOMPARE(sizes.last().at(0).toULongLong(), all);

    // A change of the current title reports the total; a change covering more does not.
    selectRows({0});
    sizes.clear();
    // The signals are emitted by hand to choose their range. Row 0 alone is the current title and
    // is reported; rows 0 to 1 reach beyond it, and the count stays at 1.
    emit model->dataChanged(model->index(0, 0), model->index(0, 4));
    QCOMPARE(sizes.count(), 1);
    emit model->dataChanged(model->index(0, 0), model->index(1, 4));
    QCOMPARE(sizes.count(), 1);
}

void TestFFVideoForm::previewFollowsTheSelection()
{
    fillTitles(2, false);
    FfVideoModel *model = m_page->videoModel();
    FfVideoModelItem *first = model->itemByModelIndex(row(0));
    FfVideoModelItem *second = model->itemByModelIndex(row(1));
    // Without a pane the shell still hears of the current title; the preview calls wait.
    selectRows({1});
    QCOMPARE(m_page->currentVideoItem(), second);
    QSignalSpy switched(m_page, &FFVideoForm::switchstate);
    m_page->onViewTriggerCurItemPlay();
    QCOMPARE(switched.count(), 0);

    // The pane is a local object and is destroyed when the test ends, before cleanup() deletes the
    // page. The page must therefore manage without it by then.
    TrackViewForm pane;
    m_page->setPreviewForm(&pane);
    selectRows({0});
    QCOMPARE(pane.title(), first);
    m_page->onViewTriggerCurItemPlay();
    QCOMPARE(switched.count(), 1);
    // Playing emits switchstate with 1, where adding files emits it with 0.
    QCOMPARE(switched.last().at(0).toInt(), 1);
    // Play, pause and stop take effect later, so each state is waited for before the next command
    // is given.
    QTRY_COMPARE_WITH_TIMEOUT(int(first->playState()), int(FfVideoModelItem::PlayState_Playing),
                              10000);
    m_page->onViewTriggerCurItemPause();
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayPaused), 10000);
    m_page->onViewTriggerCurItemStop();
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayStopped), 10000);

    // Two rows: no current title, and the pane lets go of its title.
    selectRows({0, 1});
    QVERIFY(!m_page->currentVideoItem());
    QVERIFY(!pane.title());
    selectRows({1});
    QCOMPARE(pane.title(), second);
}

void TestFFVideoForm::previewRestartsOnlyWhilePlaying()
{
    fillTitles(2, false);
    FfVideoModel *model = m_page->videoModel();
    FfVideoModelItem *first = model->itemByModelIndex(row(0));
    TrackViewForm pane;
    m_page->setPreviewForm(&pane);
    selectRows({0});
    m_page->onViewTriggerCurItemPlay();
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayPlaying), 10000);
    // The QPointer turns null when the preview object is deleted. That is how the test tells a
    // real restart from a preview that simply kept playing.
    QPointer<QFFPreviewWrapper> before = pane.preview();
    QVERIFY(before);

    // Another title's settings changed: the preview is left alone.
    model->notifyIndexEditDataChanged(row(1));
    QTest::qWait(50);
    QCOMPARE(pane.preview(), before.data());
    QCOMPARE(pane.playState(), int(TrackViewForm::PlayPlaying));

    // The playing title's settings changed: it stops and plays again with them.
    model->notifyIndexEditDataChanged(row(0));
    // Wait for the old preview to go first. Until then the pane may still report the old one as
    // playing, and the next check would pass before any restart.
    QTRY_VERIFY_WITH_TIMEOUT(!before, 10000); // the old preview went
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayPlaying), 10000);
    QVERIFY(pane.preview());
    QCOMPARE(pane.title(), first);

    // Paused: it stops and stays stopped.
    m_page->onViewTriggerCurItemPause();
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayPaused), 10000);
    model->notifyIndexEditDataChanged(row(0));
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayStopped), 10000);
    // Reaching the stopped state isn't enough here. The extra wait gives a delayed restart time to
    // show itself.
    QTest::qWait(100);
    QCOMPARE(pane.playState(), int(TrackViewForm::PlayStopped));
    QCOMPARE(pane.title(), first);
}

void TestFFVideoForm::addingStopsThePreview()
{
    fillTitles(1, false);
    TrackViewForm pane;
    m_page->setPreviewForm(&pane);
    selectRows({0});
    m_page->onViewTriggerCurItemPlay();
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayPlaying), 10000);
    // A double click on the title row leaves it playing.
    m_page->view()->resize(600, 300);
    // The window must be on screen before the click, so that the row is laid out and visualRect()
    // gives a usable position.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    const QPoint at = m_page->view()->visualRect(m_page->videoModel()->index(0, 2)).center();
    QTest::mouseDClick(m_page->view()->viewport(), Qt::LeftButton, {}, at);
    QTest::qWait(50);
    QCOMPARE(pane.playState(), int(TrackViewForm::PlayPlaying));
    m_page->onFfVideoViewFileDropped({m_clipA});
    // The preview must stop because of the drop itself. The new title is waited for afterwards, so
    // no load is still running when the test ends.
    QTRY_COMPARE_WITH_TIMEOUT(pane.playState(), int(TrackViewForm::PlayStopped), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->titleCount(), 2, 20000);
}

void TestFFVideoForm::deferredCommandsWithoutACurrentRow()
{
    // The view's commands arrive 200 ms after the click; by then the row may be gone.
    fillTitles(2, false);
    TrackViewForm pane;
    m_page->setPreviewForm(&pane);
    selectRows({1});
    m_page->onActRemove();
    // Removing a row can make its neighbour current. clear() drops the current index along with
    // the selection, which clearSelection() would not do.
    m_page->view()->selectionModel()->clear();
    QVERIFY(!m_page->currentVideoItem());
    m_page->onViewTriggerCurItemPlay();
    m_page->onViewTriggerCurItemPause();
    m_page->onViewTriggerCurItemDelete();
    m_page->onViewTriggerCurItemMoveUp();
    m_page->onViewTriggerCurItemMoveDown();
    QTest::qWait(100);
    // One title is left, so a delete command that fell back on some other row would show here as a
    // count of 0.
    QCOMPARE(m_page->titleCount(), 1);
    QCOMPARE(pane.playState(), int(TrackViewForm::PlayStopped));
    QCOMPARE(menuOrder(), QList<int>{0});
}

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestFFVideoForm)
#include "tst_ffvideoform.moc"
