/*
 * Drives a TrackViewForm through its public calls and its named child widgets, and checks play
 * states, labels, buttons, the sound that comes out and the release of the preview. Clips, probed
 * media data and profiles are made once and shared; the model and the form are built anew for each
 * test. A typical test adds a title to the model, gives the form an index of it, starts playing
 * and then polls, because the title's play state, the subtitles and the sound follow later than
 * the call. Sound is measured by a tap on the silent audio output, which has to be in place while
 * the preview plays.
 */
#include "ovvideoviewer_dwr.h"
#include "trackviewform.h"

#include <clipfactory.h>
#include <ffpreviewaudio.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <ovplayseekingbar.h>
#include <ovsettings.h>
#include <ovslider.h>
#include <profilarymodel.h>
#include <qffpreviewwrapper.h>
#include <trackinfo.h>

#include <cooutput.h>
#include <outputprofiles.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// What the silent output plays, from a moment on.
class SoundTap
{
public:
    SoundTap()
    {
        // The callback holds this, so the object must stay alive and at the same address until the
        // destructor takes the tap away. The mutex lets the callback come from another thread than
        // the one that reads the results.
        FfPreviewAudio::setSilentTap([this](const int16_t *samples, int frames) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A frame is a left and a right sample, so 1024 frames mean 2048 values. The peak is
            // kept as int because the magnitude of -32768 is 32768, which an int16_t cannot hold.
            for (int i = 0; i < frames * 2; ++i)
                m_peak = std::max(m_peak, std::abs(int(samples[i])));
            m_frames += frames;
        });
    }
    // The body runs before the members are destroyed, so the tap is taken away while the mutex
    // still exists.
    ~SoundTap() { FfPreviewAudio::setSilentTap(nullptr); }
    //! Forgets what was heard so far.
    void restart()
    {
        // Both values are cleared under one lock, so no callback can leave a peak from before next
        // to a frame count from after.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_peak = 0;
        m_frames = 0;
    }
    int peak()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_peak;
    }
    qint64 frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }

private:
    std::mutex m_mutex;
    int m_peak = 0;
    qint64 m_frames = 0;
};

// The closing nullptr ends the list, since setShownColumns() gets no count with it.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name,
                                FfVideoModelItem::ffvideo_column_filepath, nullptr};

// Searches the whole tree below parent by type and object name, and gives null if either does not
// match. Most callers use the result at once, so a renamed widget shows up as a crash of the test.
template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

// Qt Test runs initTestCase() once, then calls init() and cleanup() around each test and around
// each data row. No test may rely on a title or a form left by another one; what does carry over
// is the clips, the profiles and the settings file.
class TestTrackViewForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsIdle();
    void firstSubtitleAndAudioTrackChosen();
    void pauseResumesTheSamePreview();
    void muteAndVolumeApplyAtOnce();
    void anotherTitleStopsFirst();
    void seekOnlyAfterAUserAction();
    void failedInitReleasesThePreview();
    void titleRemovedWhilePlaying();
    void trackModeStartsPendingWithTheLine();
    // Qt Test pairs this with audioOnlyTitleSizes() by the _data suffix and runs that test once
    // for each row.
    void audioOnlyTitleSizes_data();
    void audioOnlyTitleSizes();
    void noTracksStaysIdle();

private:
    FfVideoModelItem *addTitle(const QString &path, const AVFileMediaInfo &info);
    QModelIndex indexOf(FfVideoModelItem *item) const;
    TrackInfo *firstTrack(FfVideoModelItem *title, int container) const;

    // Holds the settings file and the clips, and deletes them when the test object goes.
    QTemporaryDir m_dir;
    QString m_clip;
    AVFileMediaInfo m_info{};
    QString m_music;
    AVFileMediaInfo m_musicInfo{};
    // Both profiles reach the model by address. They are declared before it, so they outlive it.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    std::unique_ptr<ProfilaryModel> m_profiles;
    std::unique_ptr<FfVideoModel> m_model;
    // Declared last and so destroyed first, the same order that cleanup() follows.
    std::unique_ptr<TrackViewForm> m_form;
};

// If a check fails here, Qt Test runs none of the tests, so they can take the clips and the probed
// data for granted.
void TestTrackViewForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Sends the settings to the temporary directory, so that what the tests store and remove does
    // not touch the user's own settings.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    // The length of 6 seconds comes back in the tests as the total time 00:00:06 and as the
    // slider's maximum of 6.
    QVERIFY(ClipFactory::makeTitleClip(m_clip, 6));
    QVERIFY(ClipFactory::probe(m_clip, m_info));
    m_music = m_dir.filePath("music.wav");
    QVERIFY(ClipFactory::makeAudioClip(m_music, 3));
    QVERIFY(ClipFactory::probe(m_music, m_musicInfo));
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.aspectNumerator = 4;
    m_videoProfile.aspectDenominator = 3;
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

void TestTrackViewForm::init()
{
    // The settings file outlives a single test, so a profile stored by a row of
    // audioOnlyTitleSizes() would otherwise still be there for the next one.
    OvSettings::removeApplicationParam(QLatin1String(OutputProfileKey::VideoOutput));
    m_profiles = std::make_unique<ProfilaryModel>();
    m_model = std::make_unique<FfVideoModel>();
    m_model->setProfileModel(m_profiles.get());
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
    m_form = std::make_unique<TrackViewForm>();
    m_form->resize(563, 400);
    // A child widget counts as visible only while its parents are shown, so the isVisible() checks
    // on the buttons need a shown form.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestTrackViewForm::cleanup()
{
    // The form goes first because it refers to a title and a track of the model, and the model
    // goes before the profile model it was given.
    m_form.reset();
    m_model.reset();
    m_profiles.reset();
}

// Gives null if the item cannot be made or if the model does not report exactly one inserted
// title. The info is passed by address, so it must be valid during the call.
FfVideoModelItem *TestTrackViewForm::addTitle(const QString &path, const AVFileMediaInfo &info)
{
    FfVideoModelItem *title = m_model->createTitleItem(path, &info, QImage(), false);
    if (!title || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, -1) != 1)
        return nullptr;
    return title;
}

QModelIndex TestTrackViewForm::indexOf(FfVideoModelItem *item) const
{
    return m_model->itemIndex(item, 0);
}

// As the tests use it, container 0 has the audio tracks and container 1 the subtitles. A missing
// or empty container gives null.
TrackInfo *TestTrackViewForm::firstTrack(FfVideoModelItem *title, int container) const
{
    FfVideoModelItem *list = title->item(container);
    return list && list->itemCount() > 0 ? list->item(0)->trackInfo() : nullptr;
}

void TestTrackViewForm::startsIdle()
{
    // The states used in these tests are 0 for stopped, 1 for playing, 2 for paused and 3 for a
    // start that is still pending.
    QCOMPARE(m_form->playState(), 0);
    auto *play = child<QPushButton>(m_form.get(), "BtnPlay");
    QVERIFY(play && play->isVisible() && !play->isEnabled());
    // Play and Pause take turns by visibility, while Stop is switched by its enabled state.
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnPause")->isVisible());
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnStop")->isEnabled());
    QVERIFY(child<QToolButton>(m_form.get(), "btnSpeakerOn")->isVisible());
    QVERIFY(!child<QToolButton>(m_form.get(), "btnSpeakerOff")->isVisible());
    QVERIFY(!child<OvPlaySeekingBar>(m_form.get(), "sliderPlayPos")->isEnabled());
    QVERIFY(child<OvVideoViewer_dwr>(m_form.get(), "wdgOrgVideo")->isShowStaticPicture());
    QCOMPARE(child<QLabel>(m_form.get(), "labelCurrentTime")->text(), QString("00:00:00"));
    int volume = 0;
    // The return value tells whether the sound is on; the volume comes back through the reference.
    // A new form has the sound on at 100.
    QVERIFY(m_form->previewVolume(volume));
    QCOMPARE(volume, 100);
    // The texts and the tab order reach every control.
    QCOMPARE(play->toolTip(), QString("Play"));
    QCOMPARE(child<QPushButton>(m_form.get(), "BtnThumbnail")->toolTip(),
             QString("Save snapshot as thumbnail"));
    QCOMPARE(child<OvVideoViewer_dwr>(m_form.get(), "wdgOrgVideo")->focusPolicy(), Qt::NoFocus);
}

void TestTrackViewForm::firstSubtitleAndAudioTrackChosen()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(title);
    // A row of a track points at its title.
    FfVideoModelItem *audioTrack = title->item(0)->item(1);
    // The index is that of the second audio track, yet the first subtitle must become the current
    // track: the row picks the title, not the track.
    QVERIFY(m_form->setPreviewIndex(indexOf(audioTrack)));
    QCOMPARE(m_form->title(), title);
    QCOMPARE(m_form->currentTrack(), firstTrack(title, 1));
    QVERIFY(child<QPushButton>(m_form.get(), "BtnPlay")->isEnabled());
    QCOMPARE(child<QLabel>(m_form.get(), "labelTotalTime")->text(), QString("00:00:06"));

    // Installed before the start, so that the first samples are counted too.
    SoundTap tap;
    m_form->on_play();
    QCOMPARE(m_form->playState(), 1);
    // The form says playing as soon as on_play() returns, but the title's own state may come later
    // and is polled.
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    QVERIFY(child<QPushButton>(m_form.get(), "BtnPause")->isVisible());
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnPlay")->isVisible());
    QVERIFY(child<QPushButton>(m_form.get(), "BtnStop")->isEnabled());
    QVERIFY(child<QPushButton>(m_form.get(), "btnStepFrame")->isEnabled());
    // The first subtitle over the picture, the first audio track heard.
    OvVideoViewer_dwr *viewer = m_form->viewer();
    QTRY_COMPARE_WITH_TIMEOUT(viewer->subtitleText(), QString("First line"), 5000);
    QVERIFY(!viewer->isShowStaticPicture());
    // The text has room above its line in the picture.
    QVERIFY(viewer->positionLineRect().top() > viewer->pictureRect().top());
    QVERIFY(viewer->subtitleRect().height() > 20);
    // 1000 is about 3 percent of the 16-bit range, enough to tell a real signal from silence.
    QTRY_VERIFY_WITH_TIMEOUT(tap.peak() > 1000, 5000);
    // A picture of the pane for whoever looks at it (run on a real screen, e.g. xvfb-run).
    const QString shots = qEnvironmentVariable("DISCWRIGHT_SCREENSHOT_DIR");
    // Without the environment variable the string is empty and no picture is saved.
    if (!shots.isEmpty())
        QVERIFY(m_form->grab().save(shots + "/trackviewform.png"));
    // The second text appears only if playing went on during the checks above.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->subtitleText(), QString("Second line"), 5000);

    m_form->on_stop();
    // The wait comes before the checks below, which expect the preview to be gone and the still
    // picture to be back.
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 0, 5000);
    QCOMPARE(m_form->playState(), 0);
    QVERIFY(!m_form->preview());
    QVERIFY(viewer->isShowStaticPicture());
    QVERIFY(child<QPushButton>(m_form.get(), "BtnPlay")->isVisible());
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnStop")->isEnabled());
}

void TestTrackViewForm::pauseResumesTheSamePreview()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    m_form->on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    // A QPointer turns null when its object is deleted. It serves here to compare identity after
    // the pause and to see the release at the end.
    QPointer<QFFPreviewWrapper> preview = m_form->preview();
    QVERIFY(preview);
    // Real clicks also test that the buttons are connected, which a direct call of the slots would
    // not.
    QTest::mouseClick(child<QPushButton>(m_form.get(), "BtnPause"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 2, 5000);
    QCOMPARE(m_form->playState(), 2);
    QVERIFY(child<QPushButton>(m_form.get(), "BtnPlay")->isVisible());
    QTest::mouseClick(child<QPushButton>(m_form.get(), "BtnPlay"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    // The same object must go on after the pause; a new preview would start the title over.
    QCOMPARE(m_form->preview(), preview.data());
    // A second start while playing only logs.
    m_form->on_play();
    QCOMPARE(m_form->preview(), preview.data());
    QTest::mouseClick(child<QPushButton>(m_form.get(), "BtnStop"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!preview, 5000);
}

void TestTrackViewForm::muteAndVolumeApplyAtOnce()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    SoundTap tap;
    m_form->on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(tap.peak() > 1000, 5000);
    // Heard at volume 100, this is the measure for the 50 percent check below.
    const int full = tap.peak();

    QTest::mouseClick(child<QToolButton>(m_form.get(), "btnSpeakerOn"), Qt::LeftButton);
    QVERIFY(!child<QToolButton>(m_form.get(), "btnSpeakerOn")->isVisible());
    QVERIFY(child<QToolButton>(m_form.get(), "btnSpeakerOff")->isVisible());
    int volume = 0;
    QVERIFY(!m_form->previewVolume(volume));
    // What the output had already taken plays out within its buffer; then silence.
    QTest::qWait(150);
    tap.restart();
    // Waiting for more than 9600 new frames makes sure that output was heard at all; without any
    // callback the peak would be 0 as well.
    QTRY_VERIFY_WITH_TIMEOUT(tap.frames() > 9600, 5000);
    QCOMPARE(tap.peak(), 0);

    QTest::mouseClick(child<QToolButton>(m_form.get(), "btnSpeakerOff"), Qt::LeftButton);
    m_form->findChild<OvSlider *>("previewVolume")->setValue(50);
    QCOMPARE(m_form->findChild<OvSlider *>("previewVolume")->toolTip(), QString("50%"));
    QTest::qWait(150);
    tap.restart();
    QTRY_VERIFY_WITH_TIMEOUT(tap.frames() > 9600, 5000);
    // The peak should be half of the full one, give or take a tenth of the full one. With full at
    // 8000, peaks from 3201 to 4799 pass.
    QVERIFY2(std::abs(tap.peak() - full / 2) < full / 10,
             qPrintable(QString("%1 of %2").arg(tap.peak()).arg(full)));

    // The menu pane's call: off and on with a volume.
    m_form->setVolume(false, 30);
    QVERIFY(!m_form->previewVolume(volume));
    // Switching the sound off does not lose the volume: the call returns false and still reports
    // 30.
    QCOMPARE(volume, 30);
    QTest::qWait(150);
    tap.restart();
    QTRY_VERIFY_WITH_TIMEOUT(tap.frames() > 9600, 5000);
    QCOMPARE(tap.peak(), 0);
    m_form->setVolume(true, 100);
    QVERIFY(m_form->previewVolume(volume));
    QVERIFY(child<QToolButton>(m_form.get(), "btnSpeakerOn")->isVisible());
}

void TestTrackViewForm::anotherTitleStopsFirst()
{
    FfVideoModelItem *first = addTitle(m_clip, m_info);
    FfVideoModelItem *second = addTitle(m_clip, m_info);
    QVERIFY(m_form->setPreviewIndex(indexOf(first)));
    m_form->on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(first->playState()), 1, 5000);
    QPointer<QFFPreviewWrapper> preview = m_form->preview();
    // The same title again changes nothing.
    QVERIFY(m_form->setPreviewIndex(indexOf(first->item(1))));
    QCOMPARE(m_form->preview(), preview.data());
    QCOMPARE(m_form->playState(), 1);

    QVERIFY(m_form->setPreviewIndex(indexOf(second)));
    QCOMPARE(m_form->title(), second);
    // The form changes to the second title at once, but the old preview may take longer to go. The
    // states are compared only after it has been deleted.
    QTRY_VERIFY_WITH_TIMEOUT(!preview, 5000);
    QCOMPARE(int(first->playState()), 0);
    QCOMPARE(m_form->playState(), 0);
    QCOMPARE(m_form->currentTrack(), firstTrack(second, 1));
    QVERIFY(child<QPushButton>(m_form.get(), "BtnPlay")->isEnabled());

    // No title: nothing to play.
    QVERIFY(m_form->setPreviewIndex(QModelIndex()));
    QVERIFY(!m_form->title());
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnPlay")->isEnabled());
    QVERIFY(child<QPushButton>(m_form.get(), "BtnSnapshotFolder")->isEnabled());
}

void TestTrackViewForm::seekOnlyAfterAUserAction()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    auto *slider = child<OvPlaySeekingBar>(m_form.get(), "sliderPlayPos");
    // The slider counts whole seconds, so the clip of 6 seconds gives a maximum of 6.
    QCOMPARE(slider->maximum(), 6);
    m_form->on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    // Progress moves the slider and the labels, and never seeks.
    QTRY_COMPARE_WITH_TIMEOUT(slider->value(), 1, 5000);
    QCOMPARE(child<QLabel>(m_form.get(), "labelCurrentTime")->text(), QString("00:00:01"));
    int position = -1;
    m_form->preview()->GetProgress(&position);
    // The slider stands at 1; the second of slack allows for playing that goes on during the
    // checks.
    QVERIFY(position <= 2);
    // A user action on the slider does, at once.
    slider->setPageStep(3);
    QElapsedTimer timer;
    timer.start();
    // Page Up adds the page step of 3, so a slider at 1 goes to 4, which is the position awaited
    // below.
    QTest::keyClick(slider, Qt::Key_PageUp);
    // The comma expression first fetches the position and then compares it, in each round of the
    // polling. preview() is tested before that, so a null pointer is not followed.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_form->preview() && (m_form->preview()->GetProgress(&position), position >= 4), 5000);
    // Playing from second 1 to second 4 takes about three seconds, so less than two can only come
    // from a seek.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestTrackViewForm::failedInitReleasesThePreview()
{
    // The test deletes its file, so it works on a copy and leaves the shared clip to the other
    // tests.
    const QString copy = m_dir.filePath("gone.mkv");
    QVERIFY(QFile::copy(m_clip, copy));
    FfVideoModelItem *title = addTitle(copy, m_info);
    QVERIFY(title);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    // The file goes only after the title has been chosen, so that the failure happens in on_play()
    // and not earlier.
    QVERIFY(QFile::remove(copy));
    const int volume = title->input()->effect.volume;
    m_form->on_play();
    // Checked without polling: the failed start must be cleaned up before on_play() returns, and
    // the title's volume must be as it was before.
    QVERIFY(!m_form->preview());
    QCOMPARE(m_form->playState(), 0);
    QVERIFY(m_form->viewer()->isShowStaticPicture());
    QCOMPARE(title->input()->effect.volume, volume);
    // Nothing sticks: once the file is back, Play plays.
    QVERIFY(QFile::copy(m_clip, copy));
    // The same form and title are used without choosing the index again, so anything left over
    // from the failed start would show here.
    m_form->on_play();
    QVERIFY(m_form->preview());
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
}

void TestTrackViewForm::titleRemovedWhilePlaying()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    m_form->on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    QPointer<QFFPreviewWrapper> preview = m_form->preview();
    FfVideoModelItem *next = nullptr;
    // From here on the test looks only at the form and the preview and leaves the removed title's
    // pointer alone.
    QVERIFY(m_model->removeIndex(indexOf(title), next));
    QTRY_VERIFY_WITH_TIMEOUT(!preview, 5000);
    QVERIFY(!m_form->title());
    QVERIFY(!m_form->currentTrack());
    QCOMPARE(m_form->playState(), 0);
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnPlay")->isEnabled());
    m_form->on_play(); // nothing to play
    QVERIFY(!m_form->preview());
}

void TestTrackViewForm::trackModeStartsPendingWithTheLine()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    // In this mode no index is set; the track and its title come through setTrack().
    m_form->setTrackMode(true);
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnThumbnail")->isVisible());
    QVERIFY(!child<QPushButton>(m_form.get(), "btnStepFrame")->isVisible());
    QVERIFY(child<QFrame>(m_form.get(), "frmTopPadding")->isVisible());

    // The audio editor's road: the audio slot, a start pending until the report.
    m_form->setTrackSlot(0);
    m_form->setTrack(firstTrack(title, 0), title);
    m_form->setTrackVolume(128);
    m_form->on_play();
    // Unlike the start of a title by index, which gives 1 at once, this one stays at 3 until the
    // preview reports that it plays.
    QCOMPARE(m_form->playState(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(m_form->playState(), 1, 5000);
    m_form->on_stop();
    // The form must have stopped before the next step, which expects the position line to be
    // refused in that state.
    QTRY_COMPARE_WITH_TIMEOUT(m_form->playState(), 0, 5000);
    m_form->setPositionLineVisible(true);
    QVERIFY(!m_form->viewer()->isPositionLineVisible()); // refused while stopped

    // The subtitle editor's road: the line shows while the Subtitle tab does.
    m_form->setTrackSlot(1);
    m_form->setSubtitleTabShown(true);
    m_form->setTrack(firstTrack(title, 1), title);
    m_form->on_play();
    // The line must be there as soon as on_play() returns, before the state has reached 1.
    QVERIFY(m_form->viewer()->isPositionLineVisible());
    QTRY_COMPARE_WITH_TIMEOUT(m_form->playState(), 1, 5000);
    QSignalSpy relayed(m_form.get(), &TrackViewForm::VerticalPosChanged);
    int position = 400;
    m_form->setVerticalPos(position);
    QCOMPARE(m_form->viewer()->verticalPosition(), 400);
    // Slot 1 loses its subtitle while slot 0 still has the audio track from above. That one
    // becomes current, and the running preview stops.
    m_form->dropTrack(1);
    QCOMPARE(m_form->currentTrack(), firstTrack(title, 0));
    QTRY_COMPARE_WITH_TIMEOUT(m_form->playState(), 0, 5000);
    QVERIFY(!m_form->viewer()->isOverlayActive());
}

// At a width of 100, 16:9 gives a height of 56.25 and 4:3 gives 75; the expected heights are the
// even numbers 56 and 76. Without a stored profile the picture is square.
void TestTrackViewForm::audioOnlyTitleSizes_data()
{
    QTest::addColumn<int>("aspect"); // of the stored profile; 0: none stored
    QTest::addColumn<QSize>("output");
    QTest::newRow("no profile") << 0 << QSize(100, 100);
    QTest::newRow("16:9") << 16 << QSize(100, 56);
    QTest::newRow("4:3") << 4 << QSize(100, 76);
}

void TestTrackViewForm::audioOnlyTitleSizes()
{
    QFETCH(int, aspect);
    QFETCH(QSize, output);
    if (aspect) {
        // Works on a copy, so the shared profile stays as it is for the other rows and tests. Only
        // the numerator changes from row to row.
        COOutput stored = m_videoProfile;
        stored.aspectNumerator = aspect;
        // The setting is the raw bytes of the struct, so its length tells a whole record from the
        // five bytes stored in the other branch.
        OvSettings::setApplicationParam(
            QLatin1String(OutputProfileKey::VideoOutput),
            QByteArray(reinterpret_cast<const char *>(&stored), sizeof stored));
    } else {
        // A value that is not a whole record counts as none.
        OvSettings::setApplicationParam(QLatin1String(OutputProfileKey::VideoOutput),
                                        QByteArray("short"));
    }
    FfVideoModelItem *title = addTitle(m_music, m_musicInfo);
    QVERIFY(title);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    QVERIFY(m_form->currentTrack());
    m_form->on_play();
    // The size is compared without polling, so on_play() must have set it by the time it returns.
    QCOMPARE(m_form->viewer()->inputVideo(), output);
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    // A title with sound alone has no picture to save, so the snapshot button stays disabled even
    // while playing.
    QVERIFY(!child<QPushButton>(m_form.get(), "BtnSnapshot")->isEnabled());
    QVERIFY(child<QPushButton>(m_form.get(), "BtnStop")->isEnabled());
    m_form->on_stop();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 0, 5000);
}

void TestTrackViewForm::noTracksStaysIdle()
{
    const QString silent = m_dir.filePath("silent.mkv");
    // This clip gives a title without a track to choose, so on_play() must return without making a
    // preview.
    QVERIFY(ClipFactory::makeVideoClip(silent, 64, 48, 1, false));
    AVFileMediaInfo info{};
    QVERIFY(ClipFactory::probe(silent, info));
    FfVideoModelItem *title = addTitle(silent, info);
    QVERIFY(title);
    QVERIFY(m_form->setPreviewIndex(indexOf(title)));
    QVERIFY(!m_form->currentTrack());
    m_form->on_play();
    QVERIFY(!m_form->preview());
    QCOMPARE(m_form->playState(), 0);
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTrackViewForm)
#include "tst_trackviewform.moc"
