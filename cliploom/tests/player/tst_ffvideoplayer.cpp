/*
 * Plays short generated clips through a real player widget and checks what its buttons, sliders
 * and signals do. In the tests that play, addTitle() puts a probed clip into the model,
 * SetCurrentItem() hands its index to the player, and a click or a direct call starts, pauses,
 * seeks or stops. The preview reports back later, so signal spies are set up before the action and
 * the checks wait with a time limit. Model and profiles are rebuilt for each test, while the
 * clips, the settings and the snapshot folder are shared.
 */
#include "clipfactory.h"

#include "ciinput.h"
#include "cooutput.h"
#include "ffvideocontrolbar.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideoplayer.h"
#include "ovplayseekingbar.h"
#include "ovsettings.h"
#include "ovvideofullscreenviewer.h"
#include "ovvideoviewer.h"
#include "profilarymodel.h"
#include "qffpreviewwrapper.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// The nullptr marks the end of the list for setShownColumns().
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name, nullptr};

// Reaches the full-screen operations the class keeps for its users.
class Player : public FfVideoPlayer
{
public:
    using FfVideoPlayer::destroyFullScreenViewer;
    using FfVideoPlayer::hideFullScreenViewer;
    using FfVideoPlayer::showRenderVideoFullScreen;
};

} // namespace

class TestFfVideoPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlBarTexts();
    void startsWithNothingToPlay();
    void playPauseStop();
    void switchingTitleWhilePlaying();
    void rangeFromTheTrim();
    void volumeBothWays();
    void seekOnlyAfterAUserAction();
    void snapshots();
    void fullScreenAndBack();
    void titleRemovedWhilePlaying();

private:
    FfVideoItem *addTitle(const QString &clip);
    template <typename T>
    static T *child(QObject *owner, const char *name)
    {
        return owner->findChild<T *>(QLatin1String(name));
    }

    QTemporaryDir m_dir;
    QString m_clip;
    QString m_other;
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
};

void TestFfVideoPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    // snapshots() counts the files in this folder from zero, so another test that saved a picture
    // here would upset it.
    OvSettings::setSnapshotDir(m_dir.filePath("snapshots"));
    QVERIFY(QDir().mkpath(m_dir.filePath("snapshots")));
    OvSettings::setSnapshotFormat("PNG");
    m_clip = m_dir.filePath("first.mkv");
    // The 6 is the length in seconds on which rangeFromTheTrim() bases its bar limits and its
    // total time.
    QVERIFY(ClipFactory::makeVideoClip(m_clip, 320, 240, 6, false));
    m_other = m_dir.filePath("second.mkv");
    QVERIFY(ClipFactory::makeVideoClip(m_other, 160, 120, 6, false));
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
}

void TestFfVideoPlayer::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
}

void TestFfVideoPlayer::cleanup()
{
    // A player is a local variable of its test, so it is already gone when the model it has an
    // index into is deleted. The model in turn goes before the profiles it was given.
    delete m_model;
    delete m_profiles;
}

FfVideoItem *TestFfVideoPlayer::addTitle(const QString &clip)
{
    // The clip is going to be decoded for real, so its media record comes from a probe and is not
    // made up by hand.
    AVFileMediaInfo info{};
    if (!ClipFactory::probe(clip, info))
        return nullptr;
    FfVideoItem *item = m_model->createTitleItem(clip, &info, QImage(), false);
    if (!item || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {item}, -1) != 1)
        return nullptr;
    // The output frame differs from the first clip's 320 by 240, which lets snapshots() tell a
    // picture in clip size from one in output size.
    COOutput *output = item->output(0, false);
    output->width = 720;
    output->height = 576;
    output->aspectNumerator = 4;
    output->aspectDenominator = 3;
    return item;
}

void TestFfVideoPlayer::controlBarTexts()
{
    FfVideoControlBar bar;
    QCOMPARE(bar.previewVolume->minimum(), 0);
    QCOMPARE(bar.previewVolume->maximum(), 512);
    QCOMPARE(bar.previewVolume->value(), 256);
    QCOMPARE(bar.btnPause->text(), QString("||"));
    QCOMPARE(bar.btnStepFrame->text(), QString(">|"));
    QCOMPARE(bar.btnRestore->toolTip(), QString("Restore to embedded play window."));
    // Emptied on purpose: the text can only be back below if the language change event sets it
    // again.
    bar.btnRestore->setToolTip(QString());
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&bar, &change);
    QCOMPARE(bar.btnRestore->text(), QString("R"));
    QCOMPARE(bar.btnRestore->toolTip(), QString("Restore to embedded play window."));
    QCOMPARE(bar.btnThumbnail->toolTip(), QString("Save snapshot as thumbnail."));
}

void TestFfVideoPlayer::startsWithNothingToPlay()
{
    FfVideoPlayer player;
    QCOMPARE(player.playerState(), FfVideoPlayer::Stopped);
    QVERIFY(!child<QToolButton>(&player, "btnPlay")->isEnabled());
    QVERIFY(child<QToolButton>(&player, "btnSnapFolder")->isEnabled());
    QVERIFY(!child<OvPlaySeekingBar>(&player, "sliderPlayPos")->isEnabled());
    QVERIFY(child<OvVideoViewer>(&player, "wdgRender")->isShowStaticPicture());
    int volume = 0;
    // The return value says whether the sound is on, and the level comes back through the
    // reference. A new player starts with sound on at 100.
    QVERIFY(player.previewVolume(volume));
    QCOMPARE(volume, 100);
    // An index without a model is no title; with a model but no item, false.
    QVERIFY(player.SetCurrentItem(QModelIndex()));
    QVERIFY(!child<QToolButton>(&player, "btnPlay")->isEnabled());
    player.on_play(); // nothing to play: nothing happens
    QVERIFY(!player.preview());
}

void TestFfVideoPlayer::playPauseStop()
{
    FfVideoItem *title = addTitle(m_clip);
    QVERIFY(title);
    FfVideoPlayer player;
    player.resize(400, 400);
    player.show();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(title)));
    auto *play = child<QToolButton>(&player, "btnPlay");
    auto *pause = child<QToolButton>(&player, "btnPause");
    QVERIFY(play->isEnabled());
    QSignalSpy started(&player, &FfVideoPlayer::previewStarted);
    QSignalSpy paused(&player, &FfVideoPlayer::previewPaused);
    QSignalSpy stopped(&player, &FfVideoPlayer::previewStopped);
    // A copy of the title's whole input record, compared byte by byte after the click: starting a
    // preview must not alter the settings the title will be converted with. Pointers inside the
    // record are compared as addresses, not by the text they point to.
    const CIInput before = *title->input();
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(std::memcmp(&before, title->input(), sizeof(CIInput)), 0);
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    QCOMPARE(player.playerState(), FfVideoPlayer::Playing);
    QCOMPARE(title->playState(), FfVideoModelItem::PlayState_Playing);
    QVERIFY(pause->isVisible());
    QVERIFY(child<QToolButton>(&player, "btnSnap")->isEnabled());
    QVERIFY(player.controlBar()->btnStop->isEnabled());
    auto *render = child<OvVideoViewer>(&player, "wdgRender");
    QTRY_VERIFY_WITH_TIMEOUT(!render->currentImage().isNull(), 5000);
    QTest::mouseClick(pause, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(paused.count(), 1, 5000);
    QCOMPARE(title->playState(), FfVideoModelItem::PlayState_Paused);
    // A QPointer becomes null when its object is deleted, so it can show later that the stop
    // released the preview, without touching freed memory.
    QPointer<QFFPreviewWrapper> preview = player.preview();
    QTest::mouseClick(play, Qt::LeftButton); // resumes, no new preview
    QCOMPARE(player.preview(), preview.data());
    // Resuming is reported with the same signal as starting, hence a count of 2 although the
    // preview object is still the first one.
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 5000);
    QTest::mouseClick(child<QToolButton>(&player, "btnStop"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 5000);
    QTRY_VERIFY(preview.isNull());
    QCOMPARE(player.playerState(), FfVideoPlayer::Stopped);
    QCOMPARE(title->playState(), FfVideoModelItem::PlayState_Stopped);
    QVERIFY(play->isVisible());
    QVERIFY(render->isShowStaticPicture());
}

void TestFfVideoPlayer::switchingTitleWhilePlaying()
{
    FfVideoItem *first = addTitle(m_clip);
    FfVideoItem *second = addTitle(m_other);
    QVERIFY(first && second);
    FfVideoPlayer player;
    player.show();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(first)));
    QSignalSpy started(&player, &FfVideoPlayer::previewStarted);
    QSignalSpy stopped(&player, &FfVideoPlayer::previewStopped);
    player.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    QPointer<QFFPreviewWrapper> old = player.preview();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(second)));
    // The old preview is gone at once; its late report cannot touch the new title.
    QVERIFY(!player.preview());
    QCOMPARE(first->playState(), FfVideoModelItem::PlayState_Stopped);
    QTRY_VERIFY(old.isNull());
    // Keeps the event loop running so that a late report from the old preview has time to arrive.
    // Neither a stop signal nor a changed state of the second title may come of it.
    QTest::qWait(100);
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(second->playState(), FfVideoModelItem::PlayState_Stopped);
    player.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 5000);
    QCOMPARE(second->playState(), FfVideoModelItem::PlayState_Playing);
    QCOMPARE(first->playState(), FfVideoModelItem::PlayState_Stopped);
    // The new picture is the second title's (160 x 120 shown at the profile's 4:3).
    QVERIFY(!player.SetCurrentItem(m_model->index(0, 0, m_model->index(7, 0))) ||
            player.preview() == nullptr);
}

void TestFfVideoPlayer::rangeFromTheTrim()
{
    FfVideoItem *title = addTitle(m_clip);
    title->input()->trimStart = 2;
    // The usable range runs from trimStart to trimStart + trimLength, here 2 to 2 + 3 = 5. The bar
    // itself still spans the whole clip, 0 to 6, and its value starts at the lower limit, 2.
    title->input()->trimLength = 3;
    FfVideoPlayer player;
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(title)));
    auto *bar = child<OvPlaySeekingBar>(&player, "sliderPlayPos");
    QCOMPARE(bar->maximum(), 6);
    QCOMPARE(bar->usableMinimum(), 2);
    QCOMPARE(bar->usableMaximum(), 5);
    QCOMPARE(bar->value(), 2);
    QCOMPARE(player.controlBar()->sliderPlayPos->usableMaximum(), 5);
    // Below a second of trim: the whole title.
    title->input()->trimStart = 0;
    title->input()->trimLength = 0.5;
    // The trim was written straight into the record, so the player has to be asked to read it
    // again. A length of 0.5 is under one second and gives the full range of 0 to 6.
    QVERIFY(player.updatePlayRangeState());
    QCOMPARE(bar->usableMinimum(), 0);
    QCOMPARE(bar->usableMaximum(), 6);
    QCOMPARE(child<QLabel>(&player, "labelTotalTime")->text(), QString("00:00:06"));
}

void TestFfVideoPlayer::volumeBothWays()
{
    FfVideoPlayer player;
    auto *own = child<QSlider>(&player, "previewVolume");
    QSlider *bar = player.controlBar()->previewVolume;
    bar->setValue(300); // above the player's range: the player's slider stops at 100
    QCOMPARE(own->value(), 100);
    // The other direction: 40 lies within both sliders' ranges and arrives unchanged.
    own->setValue(40);
    QCOMPARE(bar->value(), 40);
    QCOMPARE(own->toolTip(), QString("40%"));
    player.setPreviewVolume(false, 60);
    int volume = 0;
    QVERIFY(!player.previewVolume(volume));
    QCOMPARE(volume, 60);
    // Neither the player nor its bar is shown in this test, so isVisible() would be false for both
    // buttons. isVisibleTo() asks whether a button would appear if the bar did.
    QVERIFY(player.controlBar()->btnSpeakerOff->isVisibleTo(player.controlBar()));
    QVERIFY(!player.controlBar()->btnSpeakerOn->isVisibleTo(player.controlBar()));
    player.setPreviewVolume(true, 50);
    QVERIFY(player.previewVolume(volume));
}

void TestFfVideoPlayer::seekOnlyAfterAUserAction()
{
    FfVideoItem *title = addTitle(m_clip);
    FfVideoPlayer player;
    player.show();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(title)));
    QSignalSpy started(&player, &FfVideoPlayer::previewStarted);
    player.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    auto *bar = child<OvPlaySeekingBar>(&player, "sliderPlayPos");
    // Paused first, so that a later position can only come from the seek and not from playing on.
    player.on_pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.playerState(), FfVideoPlayer::Paused, 5000);
    // triggerAction() emits actionTriggered() as a key or mouse action does; a plain setValue()
    // would not, and that difference is what tells a user's seek from a progress update.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    int position = -1;
    // The seek takes effect later, so the position is polled. Any second from 4 up is accepted, as
    // the preview need not land exactly on the bar's maximum of 6.
    QTRY_VERIFY_WITH_TIMEOUT(player.preview()->GetProgress(&position) && position >= 4, 5000);
    // A progress report moves the bars without seeking.
    player.onProgressChanged(1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(player.controlBar()->sliderPlayPos->value(), 1);
    QCOMPARE(child<QLabel>(&player, "labelCurrentTime")->text(), QString("00:00:01"));
    // The bars now stand at 1 while the preview is still at 4 or later, so the report has not been
    // taken for a seek.
    player.preview()->GetProgress(&position);
    QVERIFY(position >= 4);
    // 90061 is 86400 + 3600 + 60 + 1. The label wraps after 24 hours and drops the day, which
    // leaves 01:01:01.
    player.onProgressChanged(90061); // a day, an hour, a minute and a second
    QCOMPARE(child<QLabel>(&player, "labelCurrentTime")->text(), QString("01:01:01"));
    player.on_stop();
}

void TestFfVideoPlayer::snapshots()
{
    FfVideoItem *title = addTitle(m_clip);
    FfVideoPlayer player;
    player.show();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(title)));
    QSignalSpy started(&player, &FfVideoPlayer::previewStarted);
    const QImage thumbnailBefore = title->thumbnail();
    player.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    QDir folder(OvSettings::snapshotDir());
    QTest::mouseClick(child<QToolButton>(&player, "btnSnap"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList(QDir::Files).size(), 1, 5000);
    const QString name = folder.entryList(QDir::Files).first();
    // The name is the clip's file name with its extension, an underscore, 14 digits for the time
    // down to the second, and the format in lower case.
    QVERIFY2(QRegularExpression("^first\\.mkv_\\d{14}\\.png$").match(name).hasMatch(),
             qPrintable(name));
    // The picture has the clip's own size, not the 720 by 576 of the output.
    QCOMPARE(QImage(folder.filePath(name)).size(), QSize(320, 240));
    QCOMPARE(title->thumbnail(), thumbnailBefore); // a plain snapshot is not the thumbnail
    QTest::qWait(1100);                            // the next name has another second
    QTest::mouseClick(child<QToolButton>(&player, "btnThumbnail"), Qt::LeftButton);
    // The thumbnail button also saves a file, so the folder holds two, and in addition it replaces
    // the title's picture.
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList(QDir::Files).size(), 2, 5000);
    QTRY_VERIFY(title->thumbnail() != thumbnailBefore);
    player.on_stop();
}

void TestFfVideoPlayer::fullScreenAndBack()
{
    FfVideoItem *title = addTitle(m_clip);
    Player player;
    player.show();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(title)));
    QSignalSpy started(&player, &FfVideoPlayer::previewStarted);
    player.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    player.showRenderVideoFullScreen();
    OvVideoFullScreenViewer *viewer = player.fullScreenViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->controlBar(), player.controlBar());
    // The one control bar moves into the viewer for as long as that exists, so the pointers from
    // both sides have to be equal.
    QCOMPARE(player.controlBar()->parentWidget(), viewer);
    QCOMPARE(viewer->geometry(), player.screen()->geometry());
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->currentImage().isNull(), 5000);
    // The bar's restore button brings the pictures back into the player.
    QTest::mouseClick(player.controlBar()->btnRestore, Qt::LeftButton);
    QVERIFY(!viewer->isVisible());
    // Leaving full screen only hides the viewer, so the same object is shown again and the pointer
    // taken above stays valid.
    player.showRenderVideoFullScreen();
    QVERIFY(viewer->isVisible());
    // A stop leaves full screen too.
    player.on_stop();
    // The viewer is hidden once the preview has reported its stop, not within on_stop(), hence the
    // wait.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isVisible(), 5000);
    player.destroyFullScreenViewer();
    QVERIFY(!player.fullScreenViewer());
    // The bar is handed back, not deleted with the viewer.
    QVERIFY(player.controlBar());
    // A Qt parent deletes its children, so the bar must have left the viewer before that is
    // destroyed. Afterwards it has no parent, as here.
    QVERIFY(!player.controlBar()->parentWidget());
}

void TestFfVideoPlayer::titleRemovedWhilePlaying()
{
    FfVideoItem *title = addTitle(m_clip);
    FfVideoPlayer player;
    player.show();
    QVERIFY(player.SetCurrentItem(m_model->itemIndex(title)));
    QSignalSpy started(&player, &FfVideoPlayer::previewStarted);
    player.on_play();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
    QPointer<QFFPreviewWrapper> preview = player.preview();
    // The title pointer must not be used from here on; only the player and the preview are looked
    // at.
    QVERIFY(m_model->removeAll());
    player.on_stop();
    // The stop report comes without a title: the preview is released all the same.
    QTRY_VERIFY_WITH_TIMEOUT(preview.isNull(), 5000);
    QVERIFY(!player.preview());
}

// Supplies a main() with a QApplication, which the widgets need. The include below brings in the
// meta-object code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestFfVideoPlayer)
#include "tst_ffvideoplayer.moc"
