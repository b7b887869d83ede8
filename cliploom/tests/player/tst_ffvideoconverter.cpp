/*
 * Runs the conversion widget from start to finish with real encoding, on generated clips of 3 and
 * 30 seconds. Each test adds titles to a fresh model, overwrites the output record of the item
 * with a plain video-only profile, hands the item to the widget by index and starts it. What
 * happens next is seen through signal spies, which need a running event loop, and through the
 * frames that ffprobe counts in the written file. The widget keeps its lengths and progress in
 * whole seconds, so many expected numbers are truncated ones.
 */
#include "clipfactory.h"

#include "ciinput.h"

#include "ffmediaoutputitem.h"
#include "ffmergeditem.h"
#include "ffvideoconverter.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "fixedtext.h"
#include "ovsettings.h"
#include "ovvideoviewer.h"
#include "profilarymodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Makes ffprobe decode the whole file and returns the frame count of its first stream. If the
// program is missing, times out or prints no usable JSON, each lookup yields an empty value and
// the result is 0, so the caller's comparison fails.
int countFrames(const QString &path)
{
    QProcess process;
    process.start("ffprobe",
                  {"-v", "error", "-of", "json", "-count_frames", "-show_streams", path});
    process.waitForFinished(60000);
    const QJsonObject probe = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // ffprobe writes nb_read_frames as a JSON string, so it must be read as text first; asking the
    // value for a number directly would give 0.
    return probe.value("streams")
        .toArray()
        .at(0)
        .toObject()
        .value("nb_read_frames")
        .toString()
        .toInt();
}

// A PAL 4:3 video-only profile writing into path.
void makeVideoOnly(COOutput *output, const QString &path)
{
    // Wipes what the title's default profile put into the record, so that only the fields set
    // below count.
    std::memset(output, 0, sizeof *output);
    FixedText::write(output->outputFile, "ufile:" + path.toUtf8());
    FixedText::write(output->formatName, "mpeg2video");
    output->streamSelection = OutputStreams::VideoOnly;
    FixedText::write(output->videoCodec, "mpeg2video");
    output->width = 720;
    output->height = 576;
    // The rate is in thousandths, so 25000 means 25 frames per second. The frame counts expected
    // in the tests rest on it: 2.6 seconds give 65 frames.
    output->frameRate = 25000;
    output->videoBitRate = 4000000;
    // The aspect is stated separately because 720 by 576 alone would be 5:4.
    output->aspectNumerator = 4;
    output->aspectDenominator = 3;
    FixedText::write(output->extraOptions, kDefaultVideoExtraOptions);
}

// Ended by nullptr, as no count is passed along with it.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name, nullptr};

} // namespace

class TestFfVideoConverter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singleTitle();
    void mergedTitle();
    void pauseContinueCancel();
    void previewSwitchesOnlyOnAChange();
    void withoutItemOrProfile();
    void itemRemovedWhileConverting();
    void initFailure();

private:
    FfVideoItem *addTitle(const QString &clip, double trimLength);

    QTemporaryDir m_dir;
    QString m_clip;
    QString m_longClip;
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
};

void TestFfVideoConverter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    // The short clip serves the runs that are meant to finish. The long one leaves enough time to
    // pause, cancel or remove the title while the conversion is still going on.
    m_clip = m_dir.filePath("clip.mkv");
    QVERIFY(ClipFactory::makeVideoClip(m_clip, 320, 240, 3, false));
    m_longClip = m_dir.filePath("long.mkv");
    QVERIFY(ClipFactory::makeVideoClip(m_longClip, 320, 240, 30, false));
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioBitRate = 192000;
}

void TestFfVideoConverter::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
}

void TestFfVideoConverter::cleanup()
{
    // The widgets are local to the tests and are gone by now. The model goes before the profile
    // model it points to.
    delete m_model;
    delete m_profiles;
}

// Returns null if the clip cannot be probed or the model does not take the title. The trim length
// goes into the item's own input record, so titles made from the same clip can be trimmed
// differently.
FfVideoItem *TestFfVideoConverter::addTitle(const QString &clip, double trimLength)
{
    AVFileMediaInfo info{};
    if (!ClipFactory::probe(clip, info))
        return nullptr;
    FfVideoItem *item = m_model->createTitleItem(clip, &info, QImage(), false);
    if (!item || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {item}, -1) != 1)
        return nullptr;
    item->input()->trimLength = trimLength;
    return item;
}

void TestFfVideoConverter::singleTitle()
{
    FfVideoItem *title = addTitle(m_clip, 2.6);
    QVERIFY(title);
    const QString video = m_dir.filePath("single.m2v");
    // The record is changed in place, so this has to happen before onConvert.
    makeVideoOnly(title->output(0, true), video);

    FfVideoConverter frame;
    QCOMPARE(frame.previewViewer()->size(), QSize(400, 300));
    // The fraction is cut off, not rounded: 10.9 becomes 10.
    frame.setTotalConvertLength(10.9);
    QCOMPARE(frame.getm_nConvertTotal(), 10);
    QVERIFY(frame.setCurrentItem(m_model->itemIndex(title), 0));
    QCOMPARE(frame.getm_pFfVMItem(), title);
    // The spies are connected before the start, so even an immediate signal is recorded.
    QSignalSpy started(&frame, &FfVideoConverter::convertStarted);
    QSignalSpy progress(&frame, &FfVideoConverter::progressChanged);
    QSignalSpy total(&frame, &FfVideoConverter::totalProgressChanged);
    QSignalSpy stopped(&frame, &FfVideoConverter::convertStopped);
    frame.onConvert();
    // The length is known as soon as onConvert returns: 2.6 seconds truncated to 2.
    QCOMPARE(frame.getm_nConvertLength(), 2);
    QVERIFY(stopped.wait(60000));
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    // The second argument tells a cancelled run from a finished one; it is true in the tests that
    // call onCancel.
    QCOMPARE(stopped.at(0).at(1).toBool(), false);
    QCOMPARE(countFrames(video), 65);
    QCOMPARE(progress.last().at(0).toInt(), 2);
    QCOMPARE(total.last().at(0).toInt(), 2);
    QCOMPARE(frame.getm_nConvertFinish(), 2);

    // The next item of the batch counts on from there.
    const QString second = m_dir.filePath("second.m2v");
    makeVideoOnly(title->output(0, true), second);
    // The same title is set again, now with another output file, to stand for the next item of a
    // batch.
    QVERIFY(frame.setCurrentItem(m_model->itemIndex(title), 0));
    progress.clear();
    total.clear();
    frame.onConvert();
    QVERIFY(stopped.wait(60000));
    // The total is the 2 seconds already finished plus the progress of this run, and at the end
    // the finished count grows to 2 + 2 = 4.
    QCOMPARE(total.last().at(0).toInt(), 2 + progress.last().at(0).toInt());
    QCOMPARE(frame.getm_nConvertFinish(), 4);
    QVERIFY(QFile::exists(second));
}

void TestFfVideoConverter::mergedTitle()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(addTitle(m_clip, 1.6));
    QVERIFY(m_model->appendMergedItem(
        {m_model->index(0, 0), m_model->index(1, 0), m_model->index(2, 0)}));
    const QModelIndex mergedIndex = m_model->index(3, 0);
    auto *merged = qobject_cast<FfMergedItem *>(m_model->itemByModelIndex(mergedIndex));
    QVERIFY(merged);
    QCOMPARE(merged->inputList(nullptr, 0), 3);
    const QString video = m_dir.filePath("merged.m2v");
    QVERIFY(merged->output(0, true));
    // A merged title has outputs of its own, so the records of its three parts are left alone.
    makeVideoOnly(merged->output(0, true), video);

    FfVideoConverter frame;
    frame.setTotalConvertLength(3);
    QVERIFY(frame.setCurrentItem(mergedIndex, 0));
    QSignalSpy total(&frame, &FfVideoConverter::totalProgressChanged);
    QSignalSpy stopped(&frame, &FfVideoConverter::convertStopped);
    frame.onConvert();
    // Each part's trim is added whole: 1, then 2, then 3 seconds.
    QCOMPARE(frame.getm_nConvertLength(), 3);
    QVERIFY(stopped.wait(60000));
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    // No frames are lost to truncation in the file itself: 3 parts of 1.6 seconds at 25 frames per
    // second give 120.
    QCOMPARE(countFrames(video), 120);
    QCOMPARE(total.last().at(0).toInt(), 4); // 4.8 s were written
    // The finished count adds the truncated length of 3, whereas the progress follows the time
    // written. The two can differ, and the progress may pass the announced total.
    QCOMPARE(frame.getm_nConvertFinish(), 3);
}

void TestFfVideoConverter::pauseContinueCancel()
{
    FfVideoItem *title = addTitle(m_longClip, 30);
    QVERIFY(title);
    const QString video = m_dir.filePath("cancelled.m2v");
    makeVideoOnly(title->output(0, true), video);
    FfVideoConverter frame;
    frame.onCancel(); // nothing runs: nothing happens
    QVERIFY(frame.setCurrentItem(m_model->itemIndex(title), 0));
    QSignalSpy started(&frame, &FfVideoConverter::convertStarted);
    QSignalSpy paused(&frame, &FfVideoConverter::convertPaused);
    QSignalSpy progress(&frame, &FfVideoConverter::progressChanged);
    QSignalSpy stopped(&frame, &FfVideoConverter::convertStopped);
    frame.onConvert();
    // Each request waits until the signal of the previous one has arrived, so pause, continue and
    // cancel meet a converter in a known state.
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 10000);
    frame.onPause();
    QTRY_COMPARE_WITH_TIMEOUT(paused.count(), 1, 10000);
    frame.onContinue();
    // Continuing is announced by convertStarted again, hence a count of 2.
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 2, 10000);
    // Waits for real progress, so that the cancel hits a conversion that is already under way.
    QTRY_VERIFY_WITH_TIMEOUT(progress.count() > 0, 20000);
    frame.onCancel();
    QVERIFY(stopped.wait(10000));
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.at(0).at(0).toBool(), false);
    QCOMPARE(stopped.at(0).at(1).toBool(), true);
    // A cancelled conversion leaves no partial file behind.
    QVERIFY(!QFile::exists(video));
    // The stopped converter went: a new conversion starts from the beginning.
    frame.onCancel();
    // Runs the event loop briefly, so a stray second stop signal would have time to arrive.
    QTest::qWait(50);
    QCOMPARE(stopped.count(), 1);
}

void TestFfVideoConverter::previewSwitchesOnlyOnAChange()
{
    FfVideoItem *title = addTitle(m_longClip, 30);
    QVERIFY(title);
    makeVideoOnly(title->output(0, true), m_dir.filePath("previewed.m2v"));
    FfVideoConverter frame;
    auto *stack = frame.findChild<QStackedWidget *>("stackedWidget");
    QVERIFY(stack);
    frame.showPreview(false); // no converter yet: nothing to switch
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(frame.setCurrentItem(m_model->itemIndex(title), 0));
    QSignalSpy stopped(&frame, &FfVideoConverter::convertStopped);
    frame.onConvert();
    // Page 0 of the stack shows the preview and page 1 replaces it. Switching needs a converter,
    // so the test first waits for a picture to arrive.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.previewViewer()->currentImage().isNull(), 20000);
    frame.showPreview(false);
    QCOMPARE(stack->currentIndex(), 1);
    frame.showPreview(true);
    frame.showPreview(true); // the second call changes nothing: the preview stays on
    QCOMPARE(stack->currentIndex(), 0);
    frame.clearWidget();
    QVERIFY(frame.previewViewer()->currentImage().isNull());
    // Clearing removes only the current picture. The conversion goes on and its next frame fills
    // the viewer again.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.previewViewer()->currentImage().isNull(), 10000);
    frame.showAudioPriview();
    QCOMPARE(stack->currentIndex(), 1);
    frame.onCancel();
    // Waits for the stop before the local widget is destroyed.
    QVERIFY(stopped.wait(10000));
}

void TestFfVideoConverter::withoutItemOrProfile()
{
    FfVideoConverter frame;
    QVERIFY(!frame.setCurrentItem(QModelIndex(), 0));
    QSignalSpy started(&frame, &FfVideoConverter::convertStarted);
    frame.onConvert(); // no item
    FfVideoItem *title = addTitle(m_clip, 2);
    QVERIFY(title);
    // The output number is not checked when the item is set; only onConvert finds that there is no
    // such output, and then starts nothing.
    QVERIFY(frame.setCurrentItem(m_model->itemIndex(title), 5)); // no fifth ticked output
    frame.onConvert();
    QTest::qWait(50);
    QCOMPARE(started.count(), 0);
}

void TestFfVideoConverter::itemRemovedWhileConverting()
{
    FfVideoItem *title = addTitle(m_longClip, 30);
    QVERIFY(title);
    makeVideoOnly(title->output(0, true), m_dir.filePath("removed.m2v"));
    FfVideoConverter frame;
    QVERIFY(frame.setCurrentItem(m_model->itemIndex(title), 0));
    QSignalSpy started(&frame, &FfVideoConverter::convertStarted);
    QSignalSpy stopped(&frame, &FfVideoConverter::convertStopped);
    frame.onConvert();
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 10000);
    // Removing the titles resets the widget's item pointer to null, but the running conversion is
    // not stopped by it and can still be cancelled.
    QVERIFY(m_model->removeAll());
    QCOMPARE(frame.getm_pFfVMItem(), nullptr);
    frame.onCancel();
    QVERIFY(stopped.wait(10000));
    QCOMPARE(stopped.at(0).at(1).toBool(), true);
    QCOMPARE(frame.getm_nConvertFinish(), 0); // no item: nothing counted
}

void TestFfVideoConverter::initFailure()
{
    QSKIP("Init fails only when FFmpeg lacks the MPEG-2, MP2 or AC-3 encoder, which the build "
          "requires; the release of a failed converter cannot be provoked here.");
}

// As the class is defined here, its moc code must be included after it.
QTEST_MAIN(TestFfVideoConverter)
#include "tst_ffvideoconverter.moc"
