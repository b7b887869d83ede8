/*
 * Opens TrackViewDialog directly on a title of a generated clip and checks which tab it shows,
 * when it asks about changes and what it writes back. A test adds a title, binds the dialog to it
 * with initTrackView(), alters controls found by object name and then closes by Ok, Escape or
 * close(). Applying rebuilds the track items, so tests either compare item addresses to see
 * whether it happened or fetch the items again before reading them. Message boxes and file dialogs
 * get scripted answers, which must be in place before the step that opens them.
 */
#include "audiotrackpreviewform.h"
#include "ovvideoviewer_dwr.h"
#include "subtitlepreviewform.h"
#include "trackviewdialog.h"
#include "trackviewform.h"

#include <ciinput.h>
#include <clipfactory.h>
#include <cooutput.h>
#include <ffaudiotrackitemcontainer.h>
#include <ffsubtitleitemcontainer.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <ovslider.h>
#include <profilarymodel.h>
#include <trackinfo.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// The closing nullptr marks the end of the list, as no count is passed along with it.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name,
                                FfVideoModelItem::ffvideo_column_filepath, nullptr};

// Searches all levels below the parent and gives null when the name or the type does not fit. Both
// tabs have controls of the same name, so pass the editor or the preview rather than the dialog
// for those.
template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

class TestTrackViewDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void built();
    void opensOnTheTabAsked_data();
    void opensOnTheTabAsked();
    void questionTable_data();
    void questionTable();
    void closingAfterAChange_data();
    void closingAfterAChange();
    void okAppliesBothTabs();
    void tabSwitchHidesThePositionLine();
    void earlyDelayOfASubtitleFileIsKept();
    void keyboardReachesTheSubtitleTab();
    void screenshot();

private:
    FfVideoModelItem *addTitle();

    QTemporaryDir m_dir;
    QString m_clip;
    // Filled once by the probe and lent by pointer to every title, like the two profiles below to
    // the model; they have to outlive each test's model.
    AVFileMediaInfo m_info{};
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    // Listed in order of dependence: the dialog works on items of the model, and the model uses
    // the profiles. Destruction runs the other way, and cleanup() keeps the same order.
    std::unique_ptr<ProfilaryModel> m_profiles;
    std::unique_ptr<FfVideoModel> m_model;
    std::unique_ptr<TrackViewDialog> m_dialog;
};

void TestTrackViewDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip, 3));
    QVERIFY(ClipFactory::probe(m_clip, m_info));
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.aspectNumerator = 4;
    m_videoProfile.aspectDenominator = 3;
    m_videoProfile.videoBitRate = 5000000;
    // audioCodec is a character array, so the name is copied into it together with its terminating
    // zero.
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

// The model gets its profiles before any title is made. The dialog is not bound to a title yet;
// each test does that with initTrackView().
void TestTrackViewDialog::init()
{
    m_profiles = std::make_unique<ProfilaryModel>();
    m_model = std::make_unique<FfVideoModel>();
    m_model->setProfileModel(m_profiles.get());
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
    m_dialog = std::make_unique<TrackViewDialog>();
}

void TestTrackViewDialog::cleanup()
{
    m_dialog.reset();
    m_model.reset();
    m_profiles.reset();
}

FfVideoModelItem *TestTrackViewDialog::addTitle()
{
    FfVideoModelItem *title = m_model->createTitleItem(m_clip, &m_info, QImage(), false);
    // The insert reports how many items went in, so any number but 1 counts as a failure and gives
    // null.
    if (!title || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, -1) != 1)
        return nullptr;
    return title;
}

void TestTrackViewDialog::built()
{
    QCOMPARE(m_dialog->objectName(), QString("TrackViewDialog"));
    QCOMPARE(m_dialog->windowTitle(), QString("Edit Audio/Subtitle"));
    auto *tabs = child<QTabWidget>(m_dialog.get(), "tabWidgetTrackSwitch");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QString("Audio Track"));
    QCOMPARE(tabs->tabText(1), QString("Subtitle"));
    // Before initTrackView() the subtitle tab is in front, so in opensOnTheTabAsked() it is the
    // audio rows that prove a real switch.
    QCOMPARE(tabs->currentIndex(), 1);
    QVERIFY(child<TrackViewForm>(m_dialog.get(), "frmTrackView"));
    QVERIFY(child<AudioTrackPreviewForm>(m_dialog.get(), "frmAudioTrackPreview"));
    QVERIFY(child<SubtitlePreviewForm>(m_dialog.get(), "frmSubtitleTrackPreview"));
    auto *buttons = child<QDialogButtonBox>(m_dialog.get(), "dialogButtonBox");
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// Item and tab are mixed on purpose: a subtitle track with audio asked for must open tab 0, so the
// flag decides and not the kind of item.
void TestTrackViewDialog::opensOnTheTabAsked_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("audio");
    QTest::newRow("title, audio") << "title" << true;
    QTest::newRow("title, subtitle") << "title" << false;
    QTest::newRow("subtitle, audio") << "subtitle" << true;
    QTest::newRow("audio track, subtitle") << "audio" << false;
}

void TestTrackViewDialog::opensOnTheTabAsked()
{
    QFETCH(QString, from);
    QFETCH(bool, audio);
    FfVideoModelItem *title = addTitle();
    FfVideoModelItem *item = from == "title"      ? title
                             : from == "subtitle" ? title->item(1)->item(1)
                                                  : title->item(0)->item(1);
    // Whether it is handed a title or one of its tracks, the dialog has to find the title and fill
    // both editors from it, also the one on the hidden tab.
    m_dialog->initTrackView(item, audio);
    QCOMPARE(child<QTabWidget>(m_dialog.get(), "tabWidgetTrackSwitch")->currentIndex(),
             audio ? 0 : 1);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(static_cast<FfVideoModelItem *>(m_dialog->audioEditor()->trackContainer()),
             title->item(0));
    QCOMPARE(m_dialog->subtitleEditor()->trackContainer(), title->item(1));
    QCOMPARE(m_dialog->trackView()->title(), title);
    // Checked for audio only: nothing plays here, and on the subtitle tab the line depends on a
    // playing picture.
    if (audio)
        QVERIFY(!m_dialog->trackView()->viewer()->isPositionLineVisible());
}

// "asked" tells whether the question appears, "open" whether the dialog stays, and "applied"
// whether the model changes. Rows without a question still script Yes, so a stray question would
// apply the changes and show up in more than one check.
void TestTrackViewDialog::questionTable_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("applied");
    const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel,
              escape = OvScriptedMessageBoxes::Escape;
    // Cancel and Escape on the question both return to the dialog with nothing applied. The loop
    // option alone is no change worth a question, so closing just ends in Rejected.
    QTest::newRow("nothing changed") << "none" << yes << false << false << false;
    QTest::newRow("audio, Yes") << "audio" << yes << true << false << true;
    QTest::newRow("audio, No") << "audio" << no << true << false << false;
    QTest::newRow("audio, Cancel") << "audio" << cancel << true << true << false;
    QTest::newRow("audio, Escape") << "audio" << escape << true << true << false;
    QTest::newRow("subtitle, Yes") << "subtitle" << yes << true << false << true;
    QTest::newRow("subtitle, No") << "subtitle" << no << true << false << false;
    QTest::newRow("loop alone") << "loop" << yes << false << false << false;
}

void TestTrackViewDialog::questionTable()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, open);
    QFETCH(bool, applied);
    FfVideoModelItem *title = addTitle();
    // The loop row needs an added audio track. The title's own second track is turned into one by
    // pointing the added input and output at the structures it already has, so no file has to be
    // imported.
    if (change == "loop") {
        TrackInfo *info = title->item(0)->item(1)->trackInfo();
        info->kind = TrackAddedAudio;
        info->addedAudioInput = title->item(0)->item(1)->input();
        info->addedAudioOutput = info->ownAudioOutput;
    }
    // Kept only to compare addresses after closing; once the changes are applied these items may
    // no longer exist.
    FfVideoModelItem *audioFirst = title->item(0)->item(0);
    FfVideoModelItem *subtitleFirst = title->item(1)->item(0);
    m_dialog->initTrackView(title, change != "subtitle");
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    if (change == "audio") {
        child<OvSlider>(m_dialog->audioEditor(), "outputVolume")->setValue(40);
    } else if (change == "subtitle") {
        child<OvSlider>(m_dialog->subtitleEditor(), "sliderVerticalPosition")->setValue(300);
    } else if (change == "loop") {
        child<QListWidget>(m_dialog->audioEditor(), "lstAudioTrackWidget")->setCurrentRow(1);
        m_dialog->audioEditor()->findChild<QWidget *>("cbLoop")->setProperty("checked", true);
        // setProperty() on a name the widget lacks would quietly create a dynamic property, so
        // this proves that the option really reached the track.
        QVERIFY(m_dialog->audioEditor()->currentTrack()->addedAudioOption);
    }
    OvScriptedMessageBoxes boxes;
    boxes.setDefaultAnswer(answer);
    // Escape rejects a QDialog, so this is the cancelling way out. Answering Yes turns it into
    // Accepted, as the result check below expects.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QCOMPARE(boxes.count(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(boxes.last().text,
                 QString("You have changed some settings. Do you want to save the changes "
                         "before exiting?"));
        QCOMPARE(boxes.last().buttons,
                 int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
        QCOMPARE(boxes.last().defaultButton, int(QMessageBox::Yes));
    }
    QCOMPARE(m_dialog->isVisible(), open);
    if (!open)
        QCOMPARE(m_dialog->result(), applied ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Both containers are rebuilt together. In the row "audio, Yes" the first subtitle item is a
    // new one too, although only the volume was changed.
    QCOMPARE(title->item(0)->item(0) != audioFirst, applied);
    QCOMPARE(title->item(1)->item(0) != subtitleFirst, applied);
}

void TestTrackViewDialog::closingAfterAChange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("applied");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("No") << int(QMessageBox::No) << true << false;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
}

// The same question, reached through the window's close instead of Escape. close() returns false
// when the dialog refuses, which is how Cancel shows. The dialog is opened from the subtitle
// container this time, neither a title nor a track.
void TestTrackViewDialog::closingAfterAChange()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, applied);
    FfVideoModelItem *title = addTitle();
    m_dialog->initTrackView(title->item(1), false);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    auto *lang = child<QComboBox>(m_dialog->subtitleEditor(), "cmbLang");
    lang->setCurrentIndex(40);
    OvScriptedMessageBoxes boxes;
    boxes.setDefaultAnswer(answer);
    QCOMPARE(m_dialog->close(), closed);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(m_dialog->isVisible(), !closed);
    // The item is fetched after closing, since Yes has replaced the one that was there before. The
    // combo index and the stored language are the same number, here 40.
    QCOMPARE(title->item(1)->item(0)->trackInfo()->language == 40, applied);
}

// Opened on the audio tab, with the language changed on the hidden subtitle tab: Ok has to take
// both and ask nothing.
void TestTrackViewDialog::okAppliesBothTabs()
{
    FfVideoModelItem *title = addTitle();
    m_dialog->initTrackView(title, true);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    child<OvSlider>(m_dialog->audioEditor(), "outputVolume")->setValue(50);
    child<QComboBox>(m_dialog->subtitleEditor(), "cmbLang")->setCurrentIndex(40);
    OvScriptedMessageBoxes boxes;
    child<QDialogButtonBox>(m_dialog.get(), "dialogButtonBox")
        ->button(QDialogButtonBox::Ok)
        ->click();
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The slider's 50 is stored as 128, which fits 50 * 256 / 100. The item's input and the
    // track's own audio input must both carry it.
    QCOMPARE(title->item(0)->item(0)->input()->effect.volume, 128);
    QCOMPARE(title->item(0)->item(0)->trackInfo()->ownAudioInput->effect.volume, 128);
    QCOMPARE(title->item(1)->item(0)->trackInfo()->language, 40);
    // Still two tracks each: applying replaces the tracks and does not append them.
    QCOMPARE(title->item(0)->itemCount(), 2);
    QCOMPARE(title->item(1)->itemCount(), 2);
}

void TestTrackViewDialog::tabSwitchHidesThePositionLine()
{
    FfVideoModelItem *title = addTitle();
    m_dialog->initTrackView(title, false);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    // The line shows over a playing picture.
    m_dialog->trackView()->on_play();
    // Playback starts with a delay, so its state is polled: 1 is playing, 0 stopped. Without a
    // playing picture the line would be hidden on either tab and the switch would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    OvVideoViewer_dwr *viewer = m_dialog->trackView()->viewer();
    QVERIFY(viewer->isPositionLineVisible());
    auto *tabs = child<QTabWidget>(m_dialog.get(), "tabWidgetTrackSwitch");
    tabs->setCurrentIndex(0);
    QVERIFY(!viewer->isPositionLineVisible());
    tabs->setCurrentIndex(1);
    QVERIFY(viewer->isPositionLineVisible());
    // Stops and waits for state 0, so that cleanup() does not take the dialog down during
    // playback.
    m_dialog->trackView()->on_stop();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 0, 5000);
}

void TestTrackViewDialog::earlyDelayOfASubtitleFileIsKept()
{
    // A subtitle file whose last cue ends at 100 s, shown 60 s early: below zero the delay
    // reaches as far as the subtitles do, which the preview knows only once it has read them.
    const QString srt = m_dir.filePath("lecture.srt");
    QFile file(srt);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:01,000 --> 00:00:02,000\nFirst\n\n"
               "2\n00:01:38,000 --> 00:01:40,000\nLast\n\n");
    file.close();
    FfVideoModelItem *title = addTitle();
    m_dialog->initTrackView(title, false);
    // Answers the file dialog that the add button opens within the click. It is taken away right
    // after, so no later dialog is given this file.
    OvFileDialog::setResponder(
        [srt](const OvFileDialogRequest &, QString *) { return QStringList{srt}; });
    QTest::mouseClick(child<QToolButton>(m_dialog->subtitleEditor(), "BtnAddTrack"),
                      Qt::LeftButton);
    OvFileDialog::setResponder(nullptr);
    TrackViewForm *pane = m_dialog->trackView();
    // The new track becomes current and its subtitles are read after the click has returned; the
    // range checks below need both to be finished.
    QTRY_COMPARE_WITH_TIMEOUT(pane->currentTrack()->subtitleFile, srt, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->viewer()->isReadingSubtitles(), 10000);
    auto *slider = child<OvSlider>(m_dialog->subtitleEditor(), "sliderSubtitleDelay");
    slider->setValue(-1000);
    // The slider counts milliseconds and the track seconds. The last cue ends at 1:40, which is
    // 100 s, so the minimum is -100000, and -60000 is stored as -60.0.
    QCOMPARE(slider->minimum(), -100000);
    slider->setValue(-60000);
    QCOMPARE(pane->currentTrack()->subtitleDelay, -60.0);
    OvScriptedMessageBoxes boxes;
    child<QDialogButtonBox>(m_dialog.get(), "dialogButtonBox")
        ->button(QDialogButtonBox::Ok)
        ->click();
    // The added file is the last row. It is fetched after Ok, because the container's items have
    // just been rebuilt.
    FfVideoModelItem *added = title->item(1)->item(title->item(1)->itemCount() - 1);
    QCOMPARE(added->trackInfo()->subtitleFile, srt);
    QCOMPARE(added->trackInfo()->subtitleDelay, -60.0);

    // Opened again on it: the delay stays while the subtitles are read, and after.
    m_dialog = std::make_unique<TrackViewDialog>();
    m_dialog->initTrackView(added, false);
    slider = child<OvSlider>(m_dialog->subtitleEditor(), "sliderSubtitleDelay");
    QCOMPARE(m_dialog->subtitleEditor()->currentTrack()->subtitleDelay, -60.0);
    // Read before the end of the subtitles is known: a range still too short at this moment must
    // not cut the stored delay.
    QCOMPARE(slider->value(), -60000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->trackView()->viewer()->isReadingSubtitles(), 10000);
    QCOMPARE(slider->minimum(), -100000);
    QCOMPARE(slider->value(), -60000);
    QCOMPARE(m_dialog->subtitleEditor()->currentTrack()->subtitleDelay, -60.0);

    // A stored delay beyond the subtitles' end is cut to it once the end is known.
    added->trackInfo()->subtitleDelay = -150.0;
    m_dialog = std::make_unique<TrackViewDialog>();
    m_dialog->initTrackView(added, false);
    slider = child<OvSlider>(m_dialog->subtitleEditor(), "sliderSubtitleDelay");
    QCOMPARE(slider->value(), -150000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->trackView()->viewer()->isReadingSubtitles(), 10000);
    QCOMPARE(slider->minimum(), -100000);
    QCOMPARE(slider->value(), -100000);
    QCOMPARE(m_dialog->subtitleEditor()->currentTrack()->subtitleDelay, -100.0);
}

void TestTrackViewDialog::keyboardReachesTheSubtitleTab()
{
    FfVideoModelItem *title = addTitle();
    QVERIFY(title);
    m_dialog->initTrackView(title->item(1)->item(0), false);
    m_dialog->show();
    m_dialog->activateWindow();
    // Without an active window there is no focus widget, and the Tab walk could not start.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->trackView()->viewer()->isReadingSubtitles(), 10000);
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QList<QWidget *> reached;
    // The limit ends a walk that never returns to its start; the check after the loop then fails.
    // A ring of 20 controls would stop after 20 steps, with each of them recorded once.
    for (int i = 0; i < 60; ++i) {
        reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    QCOMPARE(QApplication::focusWidget(), first); // the walk comes round
    QStringList names;
    for (QWidget *widget : reached)
        names << widget->objectName();
    // Every control of the tab and of the preview that can be used now (font and colour are off
    // for a picture track, moving up for the first one, stop, the snapshot and the position
    // while nothing plays). The audio tab has controls of the same names: each is looked up in
    // its own part.
    const QList<QPair<QWidget *, QStringList>> parts{
        {m_dialog->subtitleEditor(),
         {"lstSubtitleWidget", "BtnAddTrack", "BtnDeleteTrack", "BtnMoveTrackUp",
          "BtnMoveTrackDown", "cmbLang", "spinVerticalPosition", "sliderVerticalPosition",
          "tmSubtitleDelay", "sliderSubtitleDelay", "cmbFontName", "cmbFontSize", "btnTextColor",
          "BtnReset"}},
        {m_dialog->trackView(),
         {"BtnPlay", "BtnStop", "BtnSnapshot", "BtnSnapshotFolder", "btnSpeakerOn",
          "previewVolume", "sliderPlayPos"}}};
    // Disabled and hidden controls are passed over, so the count guards against a walk that proves
    // nothing: of the 21 names at least 12 must have been usable.
    int usable = 0;
    for (const auto &part : parts) {
        for (const QString &name : part.second) {
            auto *control = part.first->findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            if (!control->isEnabled() || !control->isVisible())
                continue;
            ++usable;
            // The message carries the missing name and then the whole walk in order, which shows
            // where the focus went instead.
            QVERIFY2(reached.contains(control), qPrintable(name + ": " + names.join(' ')));
        }
    }
    QVERIFY2(usable >= 12, qPrintable(names.join(' ')));
    auto *buttons = child<QDialogButtonBox>(m_dialog.get(), "dialogButtonBox");
    QVERIFY(reached.contains(buttons->button(QDialogButtonBox::Ok)));
    QVERIFY(reached.contains(buttons->button(QDialogButtonBox::Cancel)));
}

// Runs only when the variable names a target file and is skipped otherwise. The file's suffix
// decides the picture format, so a name without a known one makes save() fail.
void TestTrackViewDialog::screenshot()
{
    const QString target = qEnvironmentVariable("DW_TRACK_DIALOG_SHOT");
    if (target.isEmpty())
        QSKIP("set DW_TRACK_DIALOG_SHOT to a file to picture the dialog");
    FfVideoModelItem *title = addTitle();
    m_dialog->initTrackView(title->item(1)->item(0), false);
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    m_dialog->trackView()->on_play();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 1, 5000);
    QTest::qWait(700);
    // Paused, which is state 2, so that the picture stands still while it is grabbed; the wait
    // before lets playback move past its start.
    m_dialog->trackView()->on_pause();
    QTRY_COMPARE_WITH_TIMEOUT(int(title->playState()), 2, 5000);
    QVERIFY(m_dialog->grab().save(target));
}

QTEST_MAIN(TestTrackViewDialog)
#include "tst_trackviewdialog.moc"
