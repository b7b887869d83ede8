/*
 * Drives the track and title commands of an FFVideoForm page and checks what reaches the model,
 * the settings and the preview. Every test gets a fresh page, menu info and scripted dialogs from
 * init(), while the clips and the settings file are made once, so a stored setting outlives the
 * test that wrote it. A command that opens an editor returns only after that dialog has closed;
 * the catcher that answers it must therefore exist before the call. Items are addressed by
 * position: under a title, item(0) holds the audio tracks and item(1) the subtitles.
 */
#include "audiotrackpreviewform.h"
#include "ffvideoeditdlg.h"
#include "ffvideoform.h"
#include "ffvideoitempropertydlg.h"
#include "trackviewdialog.h"
#include "trackviewform.h"

#include <ciinput.h>
#include <dvdmenuinfo.h>
#include <ffaddfileresultdlg.h>
#include <ffvideomodel.h>
#include <ffvideoview.h>
#include <modalcatcher.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <ovslider.h>
#include <titlelistfixture.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers every visible modal dialog of type T, also one shown again by exec() after it was
// answered while still being shown (the page shows its dialogs before running them). count()
// tells how many dialogs were met.
template <typename T>
class RunCatcher
{
public:
    // The timer goes on firing in the event loop that exec() runs, so a dialog is answered while
    // the test is still blocked in the call that opened it.
    explicit RunCatcher(std::function<void(T *)> handle) : m_handle(std::move(handle))
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Only the topmost modal window is looked at. One of another class, such as a message
            // box over the dialog, gives null here and is left to its own handler.
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (!dialog->property("dwSeen").toBool()) {
                // The mark sits on the dialog object, so one dialog shown twice counts once, while
                // two dialogs opened in turn count as two.
                dialog->setProperty("dwSeen", true);
                ++m_count;
                m_handle(dialog);
            } else {
                dialog->done(dialog->result());
            }
        });
        m_timer.start();
    }
    int count() const { return m_count; }

private:
    std::function<void(T *)> m_handle;
    // Declared after m_handle and so destroyed before it: polling has ended by the time the
    // handler goes away.
    QTimer m_timer;
    int m_count = 0;
};

} // namespace

class TestTrackCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addFilesToContainers();
    void cancelledAddStoresNothing();
    void editTracksByButtonDoubleClickAndAction();
    void doubleClickOnATitleKeepsThePreview();
    void sameRowCurrentAfterTheDialog();
    void titleEditorRoundTripWithApplyToAll();
    void cancelledEditorStillGivesBackTheVolume();
    void propertiesOnlyForOneRow();

private:
    // Looked up anew at each use, because a QModelIndex kept across a command may be stale once
    // rows were added or rebuilt.
    QModelIndex indexOf(FfVideoModelItem *item) const
    {
        return m_page->videoModel()->itemIndex(item, 0);
    }

    QTemporaryDir m_dir;
    TitleListFixture m_titles;
    QString m_music;
    QString m_srt;
    std::unique_ptr<CDVDMenuInfo> m_menu;
    FFVideoForm *m_page = nullptr;
    OvScriptedMessageBoxes *m_boxes = nullptr;
    OvScriptedFileDialogs *m_dialogs = nullptr;
    ModalCatcher<FfAddFileResultDlg> *m_results = nullptr;
};

// The settings path comes first, so that what the page stores lands in the temporary folder. A
// failed check here makes Qt Test skip all the tests.
void TestTrackCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    QVERIFY(m_titles.prepare(m_dir.path()));
    m_music = m_dir.filePath("music.wav");
    QVERIFY(ClipFactory::makeAudioClip(m_music, 2));
    m_srt = m_dir.filePath("words.srt");
    QVERIFY(ClipFactory::makeSubtitleFile(m_srt));
}

void TestTrackCommands::init()
{
    m_menu = std::make_unique<CDVDMenuInfo>();
    m_menu->setResolution(720, 576);
    m_menu->setAspectRatio(0);
    m_menu->setTemplate("Animal/Meadow");
    m_page = new FFVideoForm;
    m_page->setMenuInfo(m_menu.get());
    m_page->setOutputProfiles(nullptr, m_titles.videoProfile(), m_titles.audioProfile());
    m_page->resize(700, 500);
    m_page->show();
    m_boxes = new OvScriptedMessageBoxes;
    m_dialogs = new OvScriptedFileDialogs;
    // Accepts the result dialog of an add run by itself, so a test that adds files is not blocked
    // by it.
    m_results = new ModalCatcher<FfAddFileResultDlg>([](FfAddFileResultDlg *d) { d->accept(); });
}

// m_menu goes last because the page was given its bare pointer.
void TestTrackCommands::cleanup()
{
    delete m_results;
    delete m_dialogs;
    delete m_boxes;
    delete m_page;
    m_menu.reset();
}

// A fixture title starts with two tracks in each container, so an added one is expected as the
// third, at index 2. The subtitle row is there when the command returns; the audio row arrives
// later and has to be waited for.
void TestTrackCommands::addFilesToContainers()
{
    FfVideoItem *title = m_titles.addTitle(m_page->videoModel());
    QVERIFY(title);
    m_dialogs->addAnswer(m_srt);
    m_page->onViewTriggerCurItemAddTrack(indexOf(title->item(1)));
    QCOMPARE(m_dialogs->last().caption, QString("Select Subtitle File"));
    QCOMPARE(title->item(1)->itemCount(), 3);
    QCOMPARE(title->item(1)->item(2)->trackInfo()->kind, int(TrackSubtitleFile));
    QVERIFY(m_page->view()->isExpanded(indexOf(title->item(1))));
    QCOMPARE(OvSettings::applicationParam("TitleSelection/LastSubtitleSelection").toString(),
             m_srt);

    m_dialogs->addAnswer(m_music);
    m_page->onViewTriggerCurItemAddTrack(indexOf(title->item(0)));
    QCOMPARE(m_dialogs->last().caption, QString("Select Audio File"));
    QTRY_COMPARE_WITH_TIMEOUT(title->item(0)->itemCount(), 3, 30000);
    QCOMPARE(title->item(0)->item(2)->trackInfo()->kind, int(TrackAddedAudio));
    // This group is spelled with a small s, the one for subtitles with a capital S. Where settings
    // keys are case sensitive these are two different groups.
    QCOMPARE(OvSettings::applicationParam("Titleselection/LastAudioTrackSelection").toString(),
             m_music);
    // The next audio dialog opens in that file's folder.
    m_dialogs->addCancel();
    m_page->onViewTriggerCurItemAddTrack(indexOf(title->item(0)));
    QCOMPARE(m_dialogs->last().dir, m_dir.path());
    // The third row can show up before the run is over; waiting here keeps cleanup() from deleting
    // the page in the middle of it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->videoModel()->isAddRunActive(), 30000);
}

void TestTrackCommands::cancelledAddStoresNothing()
{
    // An earlier test may have stored a path under this key in the shared settings file, which
    // would hide whether the cancelled dialog wrote one.
    OvSettings::removeApplicationParam("TitleSelection/LastSubtitleSelection");
    FfVideoItem *title = m_titles.addTitle(m_page->videoModel());
    m_dialogs->addCancel();
    m_page->onViewTriggerCurItemAddTrack(indexOf(title->item(1)));
    QCOMPARE(title->item(1)->itemCount(), 2);
    QVERIFY(
        !OvSettings::applicationParam("TitleSelection/LastSubtitleSelection").isValid() ||
        OvSettings::applicationParam("TitleSelection/LastSubtitleSelection").toString().isEmpty());
    // A title row is no track list: no dialog at all.
    const int asked = m_dialogs->count();
    m_page->onViewTriggerCurItemAddTrack(indexOf(title));
    QCOMPARE(m_dialogs->count(), asked);
}

void TestTrackCommands::editTracksByButtonDoubleClickAndAction()
{
    FfVideoItem *title = m_titles.addTitle(m_page->videoModel());
    QList<int> tabs;
    RunCatcher<TrackViewDialog> catcher([&tabs](TrackViewDialog *dialog) {
        tabs << dialog->findChild<QTabWidget *>("tabWidgetTrackSwitch")->currentIndex();
        dialog->accept();
    });
    // Edit button of a subtitle row, double click on an audio row, the shell's actions.
    m_page->onViewTriggerCurItemEditTrack(indexOf(title->item(1)->item(0)));
    m_page->onSubtitleAudioEdit(indexOf(title->item(0)->item(1)));
    m_page->view()->setCurrentIndex(indexOf(title));
    m_page->onEditAudioTrack();
    m_page->onEditSubtitleTrack();
    // Tab 0 is audio and tab 1 subtitles. The four calls in order give subtitle row 1, audio row
    // 0, audio action 0 and subtitle action 1; the two actions start from the title row.
    QCOMPARE(tabs, QList<int>({1, 0, 0, 1}));
    // Rows without tracks open nothing.
    m_page->onViewTriggerCurItemEditTrack(indexOf(title));
    QCOMPARE(catcher.count(), 4);
}

void TestTrackCommands::doubleClickOnATitleKeepsThePreview()
{
    FfVideoItem *title = m_titles.addTitle(m_page->videoModel());
    TrackViewForm pane;
    pane.resize(400, 300);
    pane.show();
    m_page->setPreviewForm(&pane);
    QVERIFY(pane.setPreviewIndex(indexOf(title)));
    pane.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    RunCatcher<TrackViewDialog> catcher([](TrackViewDialog *dialog) { dialog->reject(); });
    m_page->onSubtitleAudioEdit(indexOf(title));
    // Leaves the 2 ms poll about 25 chances to meet a dialog that should not be there, and a
    // wrongly stopped preview time to change its state.
    QTest::qWait(50);
    QCOMPARE(catcher.count(), 0);
    QCOMPARE(int(title->playState()), 1);
    // On a track row the preview stops and the dialog opens.
    m_page->onSubtitleAudioEdit(indexOf(title->item(0)->item(0)));
    QCOMPARE(catcher.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 0, 5000);
    // The pane is a local object and dies before cleanup() deletes the page, so the page has to
    // let go of it first.
    m_page->setPreviewForm(nullptr);
}

void TestTrackCommands::sameRowCurrentAfterTheDialog()
{
    FfVideoItem *title = m_titles.addTitle(m_page->videoModel());
    FfVideoModelItem *before = title->item(0)->item(1);
    RunCatcher<TrackViewDialog> catcher([](TrackViewDialog *dialog) {
        // A change, then Ok: the tracks are rebuilt as new items.
        dialog->audioEditor()->findChild<OvSlider *>("outputVolume")->setValue(30);
        dialog->accept();
    });
    QSignalSpy sizes(m_page, &FFVideoForm::estimateSize);
    m_page->onViewTriggerCurItemEditTrack(indexOf(before));
    QCOMPARE(catcher.count(), 1);
    QCOMPARE(sizes.count(), 1);
    // The old pointer is only compared as an address, as its item may be gone after the rebuild.
    // The page has to find the current row again by position: second track of the audio container.
    QVERIFY(title->item(0)->item(1) != before);
    QCOMPARE(m_page->view()->currentIndex(), indexOf(title->item(0)->item(1)));
}

// Only the first title is current; the second can get its 40 through the check box alone. The tab
// starts at -1, so 0 proves that the handler ran.
void TestTrackCommands::titleEditorRoundTripWithApplyToAll()
{
    FfVideoItem *first = m_titles.addTitle(m_page->videoModel());
    FfVideoItem *second = m_titles.addTitle(m_page->videoModel());
    m_page->view()->setCurrentIndex(indexOf(first));
    int tab = -1;
    RunCatcher<FfVideoEditDlg> catcher([&tab](FfVideoEditDlg *dialog) {
        tab = dialog->findChild<QTabWidget *>("tabVideoEdit")->currentIndex();
        dialog->findChild<QSpinBox *>("spxBrightness")->setValue(40);
        dialog->findChild<QCheckBox *>("chkApplyToAll")->setChecked(true);
        dialog->accept();
    });
    m_page->onActEffect();
    QCOMPARE(catcher.count(), 1);
    QCOMPARE(tab, 0);
    QCOMPARE(first->input()->effect.brightness, 40.0);
    QCOMPARE(second->input()->effect.brightness, 40.0);
}

// The volume goes from the pane to the dialog as 70 and comes back as 25 although the editor is
// rejected. The brightness of -30 is dropped and stays 0.
void TestTrackCommands::cancelledEditorStillGivesBackTheVolume()
{
    FfVideoItem *title = m_titles.addTitle(m_page->videoModel());
    TrackViewForm pane;
    m_page->setPreviewForm(&pane);
    pane.setVolume(true, 70);
    m_page->view()->setCurrentIndex(indexOf(title));
    int tab = -1;
    int startVolume = -1;
    RunCatcher<FfVideoEditDlg> catcher([&](FfVideoEditDlg *dialog) {
        tab = dialog->findChild<QTabWidget *>("tabVideoEdit")->currentIndex();
        // Fills its argument. It is read before the slider moves, so it shows what the pane handed
        // over.
        dialog->previewVolume(startVolume);
        dialog->findChild<OvSlider *>("previewVolume")->setValue(25);
        dialog->findChild<QSpinBox *>("spxBrightness")->setValue(-30);
        // Has to be set before reject(), which asks about the changes within that very call.
        m_boxes->setDefaultAnswer(QMessageBox::No); // do not keep the changes
        dialog->reject();
    });
    m_page->onActTrim();
    QCOMPARE(catcher.count(), 1);
    QCOMPARE(tab, 1);
    QCOMPARE(startVolume, 70);
    int volume = 0;
    QVERIFY(pane.previewVolume(volume));
    QCOMPARE(volume, 25);
    QCOMPARE(title->input()->effect.brightness, 0.0);
    m_page->setPreviewForm(nullptr);
}

// Goes through none, two and one selected rows. Deselecting the second title leaves the first, and
// only then may a dialog open. The short waits give the catcher time to notice a wrong one.
void TestTrackCommands::propertiesOnlyForOneRow()
{
    FfVideoItem *first = m_titles.addTitle(m_page->videoModel());
    FfVideoItem *second = m_titles.addTitle(m_page->videoModel());
    RunCatcher<FfVideoItemPropertyDlg> catcher([](FfVideoItemPropertyDlg *d) { d->accept(); });
    QItemSelectionModel *selection = m_page->view()->selectionModel();
    selection->clearSelection();
    m_page->onActProperty();
    QTest::qWait(20);
    QCOMPARE(catcher.count(), 0);
    selection->select(indexOf(first), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(indexOf(second), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_page->onActProperty();
    QTest::qWait(20);
    QCOMPARE(catcher.count(), 0);
    selection->select(indexOf(second), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    m_page->onActProperty();
    QCOMPARE(catcher.count(), 1);
}

QTEST_MAIN(TestTrackCommands)
#include "tst_trackcommands.moc"
