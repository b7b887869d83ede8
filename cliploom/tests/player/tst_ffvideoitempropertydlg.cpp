/*
 * Feeds hand-made media records to the property dialog and compares its value labels, and the text
 * file it exports, with expected strings. Each test that needs a title puts one into a fresh
 * model, passes its index to the dialog's init() and then reads the labels or clicks the export
 * button. Scripted file dialogs and message boxes answer in place of a user, so their answers have
 * to be queued before the click. The settings file and the exports go into one temporary folder
 * that the tests share.
 */
#include "avfilemediainfo.h"
#include "ciinput.h"
#include "cooutput.h"
#include "ffvideoitem.h"
#include "ffvideoitempropertydlg.h"
#include "ffvideomodel.h"
#include "profilarymodel.h"

#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// The "Properties" dialog of a title and its "property.txt", over records with and without
// video or audio and with awkward numbers.
class TestFfVideoItemPropertyDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, but init() and cleanup() around each test and each data
    // row, so a row never sees the titles of the row before.
    void initTestCase();
    void init();
    void cleanup();
    void shownAndWritten_data();
    void shownAndWritten();
    void editSettingsAndFile();
    void noItem();
    void exportThatCannotBeWritten();

private:
    //! A title in the model with this media information; the record is then the item's own.
    FfVideoItem *addTitle(const AVFileMediaInfo &info);
    QString label(const FfVideoItemPropertyDlg &dialog, const char *name) const
    {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    }
    //! Exports through the dialog's button into name; the file's lines.
    QStringList exportLines(FfVideoItemPropertyDlg &dialog, const QString &name);

    QTemporaryDir m_dir;
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
    // The model is given pointers to these two profiles, so they are members that outlive each
    // model built in init().
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
};

namespace {

// Video gets stream id 0 and audio k gets k + 1, so id 2 names the second audio stream. The first
// is aac with a bit rate, a later one ac3 without, which lets the expected strings tell which
// stream was picked. Size, codec and frame rate are filled in even when video is false.
AVFileMediaInfo mediaInfo(int rateNum, int rateDen, int videoBitRate, bool video, int audios)
{
    AVFileMediaInfo info;
    std::memset(&info, 0, sizeof info);
    info.duration = 10;
    info.hasVideo = video;
    info.videoStreamId = video ? 0 : -1;
    info.width = 640;
    info.height = 360;
    info.sampleAspectNum = info.sampleAspectDen = 1;
    info.frameRateNum = rateNum;
    info.frameRateDen = rateDen;
    std::strcpy(info.videoCodec, "h264");
    info.bitRate = videoBitRate;
    info.audioCount = audios;
    for (int k = 0; k < audios; ++k) {
        AVAudioStreamInfo &audio = info.audio[k];
        audio.streamNumber = k;
        audio.streamId = k + 1;
        audio.sampleRate = k == 0 ? 48000 : 44100;
        audio.channels = 2;
        std::strcpy(audio.channelLayout, k == 0 ? "stereo" : "5.1(side)");
        std::strcpy(audio.codecName, k == 0 ? "aac" : "ac3");
        // 1499999 is just short of 1500 kbps, so it tells cutting off (1499) from rounding (1500).
        // A rate of 0 is expected as "N/A".
        audio.bitRate = k == 0 ? 1499999 : 0;
    }
    return info;
}

} // namespace

void TestFfVideoItemPropertyDlg::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Points the settings at the temporary folder, so that a run does not depend on the user's
    // own.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioBitRate = 192000;
}

void TestFfVideoItemPropertyDlg::init()
{
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    static const char *const columns[] = {FfVideoModelItem::ffvideo_column_name, nullptr};
    m_model->setShownColumns(columns);
}

void TestFfVideoItemPropertyDlg::cleanup()
{
    delete m_model;
    delete m_profiles;
}

FfVideoItem *TestFfVideoItemPropertyDlg::addTitle(const AVFileMediaInfo &info)
{
    AVFileMediaInfo copy = info;
    FfVideoItem *item =
        m_model->createTitleItem(m_dir.filePath("holiday.mkv"), &copy, QImage(), false);
    return m_model->insertItemsWithinLimit(m_model->virtualRoot(), {item}, -1) == 1 ? item
                                                                                     : nullptr;
}

QStringList TestFfVideoItemPropertyDlg::exportLines(FfVideoItemPropertyDlg &dialog,
                                                    const QString &name)
{
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_dir.filePath(name));
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    // A missing question, a wrong suggested name or an unreadable file gives an empty list, which
    // the callers notice when they compare the size with 28.
    if (dialogs.count() != 1 || dialogs.last().kind != "saveFile" ||
        !dialogs.last().dir.endsWith("property.txt"))
        return {};
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    // One line feed per line, no carriage return.
    if (text.contains('\r') || !text.endsWith('\n'))
        return {};
    // The last line feed is cut off first; otherwise split() would add an empty entry and 28 lines
    // would count as 29.
    return QString::fromUtf8(text.chopped(1)).split('\n');
}

void TestFfVideoItemPropertyDlg::shownAndWritten_data()
{
    QTest::addColumn<int>("rateNum");
    QTest::addColumn<int>("rateDen");
    QTest::addColumn<int>("videoBitRate");
    QTest::addColumn<bool>("video");
    QTest::addColumn<int>("audios");
    QTest::addColumn<int>("selectedAudio");
    QTest::addColumn<QStringList>("shown"); // the eight value labels
    QTest::addColumn<QStringList>("written"); // lines 1 to 8
    const QStringList firstAudio{"aac", "48000 Hz", "stereo", "1499 kbps"};
    // 30000 / 1001 is about 29.97003 and gets three decimals because it is not whole. No stream
    // has id -1, so the first one is expected. A bit rate of 0 reads "N/A" in the label and in the
    // file alike.
    QTest::newRow("NTSC rate, first audio by id -1")
        << 30000 << 1001 << 0 << true << 2 << -1
        << QStringList{"h264", "640*360", "29.970 fps", "N/A"} + firstAudio
        << QStringList{"h264", "640*360", "29.970 fps", "N/A"} + firstAudio;
    // Id 2 is the record's second audio stream (k = 1), whose bit rate of 0 gives the last "N/A".
    QTest::newRow("whole rate, second audio chosen")
        << 24 << 1 << 1499999 << true << 2 << 2
        << QStringList{"h264", "640*360", "24 fps", "1499 kbps", "ac3", "44100 Hz", "5.1(side)",
                       "N/A"}
        << QStringList{"h264", "640*360", "24 fps", "1499 kbps", "ac3", "44100 Hz", "5.1(side)",
                       "N/A"};
    QTest::newRow("50/2, unknown audio id") << 50 << 2 << 0 << true << 2 << 9
                                            << QStringList{"h264", "640*360", "25 fps", "N/A"} +
                                                   firstAudio
                                            << QStringList{"h264", "640*360", "25 fps", "N/A"} +
                                                   firstAudio;
    // A rate that cannot be divided is no rate: not shown, an empty value.
    QTest::newRow("zero denominator") << 25 << 0 << 0 << true << 1 << -1
                                      << QStringList{"h264", "640*360", "N/A", "N/A"} + firstAudio
                                      << QStringList{"h264", "640*360", "", "N/A"} + firstAudio;
    // The record still holds h264 and 640 by 360, so this row shows that they are ignored when
    // there is no video stream. Values of an absent stream read "N/A" in the labels but are empty
    // in the file.
    QTest::newRow("no video") << 25 << 1 << 0 << false << 1 << -1
                              << QStringList{"N/A", "N/A", "N/A", "N/A"} + firstAudio
                              << QStringList{"", "", "", ""} + firstAudio;
    QTest::newRow("no audio") << 25 << 1 << 8000000 << true << 0 << -1
                              << QStringList{"h264", "640*360", "25 fps", "8000 kbps", "N/A",
                                             "N/A", "N/A", "N/A"}
                              << QStringList{"h264", "640*360", "25 fps", "8000 kbps", "", "", "",
                                             ""};
}

void TestFfVideoItemPropertyDlg::shownAndWritten()
{
    QFETCH(int, rateNum);
    QFETCH(int, rateDen);
    QFETCH(int, videoBitRate);
    QFETCH(bool, video);
    QFETCH(int, audios);
    QFETCH(int, selectedAudio);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, written);
    FfVideoItem *item = addTitle(mediaInfo(rateNum, rateDen, videoBitRate, video, audios));
    QVERIFY(item && item->input());
    item->input()->audioStreamId = selectedAudio;

    FfVideoItemPropertyDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties"));
    QVERIFY(dialog.init(m_model->itemIndex(item)));
    const char *labels[] = {"lblVideoCodec", "lblResolution", "lblFrameRate", "lblVideoBitrate",
                            "lblAudioCodec", "lblSampleRate", "lblChannels", "lblAudioBitrate"};
    for (int k = 0; k < 8; ++k)
        QCOMPARE(label(dialog, labels[k]), shown.at(k));
    // A picture of the dialog for a person to look at, when DW_SCREENSHOTS names a folder.
    if (qEnvironmentVariableIsSet("DW_SCREENSHOTS")) {
        dialog.adjustSize();
        dialog.grab().save(qEnvironmentVariable("DW_SCREENSHOTS") + "/properties-" +
                           QString(QTest::currentDataTag()).replace(' ', '_') + ".png");
    }
    const QStringList lines = exportLines(dialog, "property.txt");
    QCOMPARE(lines.size(), 28);
    const QStringList keys = FfVideoItemPropertyDlg::propertyKeys();
    for (int k = 0; k < 28; ++k)
        QVERIFY2(lines.at(k).startsWith(keys.at(k) + '\t'), qPrintable(lines.at(k)));
    // The value is everything after the first tab. These are the eight media lines;
    // editSettingsAndFile() compares the other twenty.
    for (int k = 0; k < 8; ++k)
        QCOMPARE(lines.at(k).section('\t', 1), written.at(k));

    // A language change puts the untranslated "N/A" back into every value label.
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the label can be checked on the next
    // line.
    QApplication::sendEvent(&dialog, &change);
    QCOMPARE(label(dialog, "lblResolution"), QStringLiteral("N/A"));
}

void TestFfVideoItemPropertyDlg::editSettingsAndFile()
{
    FfVideoItem *item = addTitle(mediaInfo(25, 1, 0, true, 1));
    QVERIFY(item);
    CIInput &input = *item->input();
    std::memset(input.path, 0, sizeof input.path);
    // Both "ufile:" marks have to vanish, the one inside the path as well: the file gets
    // "/videos/odd/clip.mkv".
    std::strcpy(input.path, "ufile:/videos/ufile:odd/clip.mkv");
    // Numbers are written with six significant digits, which turns this one into 1.23457e+06.
    input.trimLength = 1234567;
    input.trimStart = 0;
    input.timeOffset = 0.25;
    input.effect.brightness = 12.5;
    input.effect.contrast = -3;
    input.effect.volume = 384;
    input.effect.deinterlace = 1;
    input.crop = CICrop{4, 6, 600, 340};
    input.watermark.transparency = 30;
    input.watermark.x = 10, input.watermark.y = 20, input.watermark.width = 64;
    // markFile is a bare pointer into this array, so mark has to live at least until init() has
    // read it.
    const QByteArray mark = m_dir.filePath("mark.png").toLocal8Bit();
    input.markFile = mark.constData();
    input.zoomMode = ZoomPanScan;

    FfVideoItemPropertyDlg dialog;
    QVERIFY(dialog.init(m_model->itemIndex(item)));
    // The export below still has to name the mark, which shows that the dialog takes its values in
    // init() and not at the click. Clearing the pointer also matters because mark is destroyed
    // before cleanup() deletes the model.
    input.markFile = nullptr;
    const QStringList lines = exportLines(dialog, "edits.txt");
    QCOMPARE(lines.size(), 28);
    // The order is the file's, not the record's: the crop {4, 6, 600, 340} comes out as 340, 600,
    // 4, 6, and the watermark as transparency, width, x, y. The two zeros after -3 are settings
    // this test leaves alone, and the zoom mode is written as its number.
    const QStringList values{"/videos/odd/clip.mkv", "1.23457e+06", "0", "0.25", "12.5", "-3", "0",
                             "0", "384", "1", "340", "600", "4", "6", "30", "64", "10", "20",
                             QString::fromLocal8Bit(mark), "4"};
    for (int k = 0; k < values.size(); ++k)
        QCOMPARE(lines.at(8 + k).section('\t', 1), values.at(k));
    // A second export replaces the first.
    QCOMPARE(exportLines(dialog, "edits.txt").size(), 28);
}

void TestFfVideoItemPropertyDlg::noItem()
{
    FfVideoItemPropertyDlg dialog;
    // A failed init() leaves the dialog usable: the labels stay at "N/A" and the export still
    // writes all 28 keys, each followed by a tab and an empty value.
    QVERIFY(!dialog.init(QModelIndex()));
    QCOMPARE(label(dialog, "lblVideoCodec"), QStringLiteral("N/A"));
    const QStringList lines = exportLines(dialog, "empty.txt");
    QCOMPARE(lines.size(), 28);
    for (const QString &line : lines)
        QVERIFY(line.endsWith('\t'));
    // A cancelled question writes nothing.
    OvScriptedFileDialogs dialogs;
    dialogs.addCancel();
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QCOMPARE(dialogs.count(), 1);
}

void TestFfVideoItemPropertyDlg::exportThatCannotBeWritten()
{
    FfVideoItem *item = addTitle(mediaInfo(25, 1, 0, true, 1));
    FfVideoItemPropertyDlg dialog;
    QVERIFY(dialog.init(m_model->itemIndex(item)));
    OvScriptedFileDialogs dialogs;
    // The parent folders do not exist, so the file cannot be created and the dialog has to report
    // the full path in a message box.
    dialogs.addAnswer(m_dir.filePath("no/such/folder/property.txt"));
    OvScriptedMessageBoxes boxes;
    boxes.answer("cannot be written", QMessageBox::Ok);
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnExport"), Qt::LeftButton);
    QCOMPARE(boxes.requests().size(), 1);
    QVERIFY(boxes.requests().first().text.contains("no/such/folder/property.txt"));
}

QTEST_MAIN(TestFfVideoItemPropertyDlg)
#include "tst_ffvideoitempropertydlg.moc"
