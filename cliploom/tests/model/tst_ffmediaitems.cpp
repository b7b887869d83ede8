/*
 * Checks the items of a conversion list: inputs that load and describe a media file, titles with
 * their audio tracks, subtitles and outputs, and the steps taken before a conversion. initTestCase
 * makes the shared clips and probes the title clip once; init builds a new model for each test and
 * gives it the profiles. createTitleItem fills a title's track lists from a probe record. A title
 * kept outside the model is deleted by its test, while one inserted is left to the model. Message
 * boxes and overwrite questions are answered by script, set up before the call that opens them.
 */
#include "clipfactory.h"

#include "cfontspro.h"
#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "ffmediainputitem.h"
#include "ffmediaoutputitem.h"
#include "ffmediaoutputitemcontainer.h"
#include "ffsubtitleitem.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideomodelitemcontainer.h"
#include "fixedtext.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "profilarymodel.h"

#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using Item = FfVideoModelItem;

class TestFfMediaItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadChecks_data();
    void loadChecks();
    void loadFillsTheRecord();
    void probeResultAndDiscSources();
    void pathThatDoesNotFitIsRefused();
    void timeAndSizeTexts_data();
    void timeAndSizeTexts();
    void trimmedLengthColumn();
    void decorationThumbnailSize();
    void profileChecks_data();
    void profileChecks();
    void profileCheckAdjustsTheAudioStream();
    void streamChoices();
    void copyFromRepointsTheWatermark();
    void snapshots();
    void watermarkTextMarkFile();
    void outputNameAndProfile();
    void prepareConvertAsksAndRenames();
    void outputsContainerKeepsItsLastOutput();
    void audioTrackLanguages_data();
    void audioTrackLanguages();
    void audioTrackRecordAndCopies();
    void subtitleLanguagesAndFonts();
    void subtitleFilesAndCopies();
    void titleEstimate_data();
    void titleEstimate();
    void titleEstimateFromFileSize();
    void titleLoadAndConversionChecks();

private:
    FfVideoItem *newTitle(const QString &path);
    AVFileMediaInfo withAudioLanguage(const char *language) const;

    QTemporaryDir m_dir;
    QString m_titleClip;
    // Probed once from title.mkv: 160 x 120 video, a first audio stream in stereo, a second in
    // 5.1, and two subtitle streams. Tests that need other values change a copy.
    AVFileMediaInfo m_titleInfo{};
    // The model works from the address it is given: one test changes its local profile after
    // setVideoProfile and the estimate follows. A test that installs a local profile therefore has
    // to put this one back before it returns.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
};

void TestFfMediaItems::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_titleClip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_titleClip));
    QVERIFY(ClipFactory::probe(m_titleClip, m_titleInfo));
    // The two sound clips lie on either side of the one second limit: 0.99 is refused and 1.0
    // accepted. tiny and narrow do the same for the size limit of 16.
    QVERIFY(ClipFactory::makeAudioClip(m_dir.filePath("short.wav"), 0.99));
    QVERIFY(ClipFactory::makeAudioClip(m_dir.filePath("onesecond.wav"), 1.0));
    QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath("tiny.mkv"), 16, 16, 1.5, true));
    QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath("narrow.mkv"), 15, 200, 1.5, true));
    QVERIFY(ClipFactory::makeVideoClip(m_dir.filePath("silent.mkv"), 64, 48, 1.5, false));
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a media file\n");
    text.close();

    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

// Runs before each test, so a language, a profile choice or a remembered overwrite answer can't
// leak from one test into the next.
void TestFfMediaItems::init()
{
    OvSettings::setCurrentLanguage("en");
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
}

void TestFfMediaItems::cleanup()
{
    // The model goes before the profiles it was given, so that it doesn't outlive them.
    delete m_model;
    delete m_profiles;
}

// Gives null when the clip can't be probed. The new title is not yet in the model, so the caller
// has to delete it or insert it.
FfVideoItem *TestFfMediaItems::newTitle(const QString &path)
{
    AVFileMediaInfo info{};
    if (!ClipFactory::probe(path, info))
        return nullptr;
    return m_model->createTitleItem(path, &info, QImage(), false);
}

AVFileMediaInfo TestFfMediaItems::withAudioLanguage(const char *language) const
{
    AVFileMediaInfo info = m_titleInfo;
    FixedText::write(info.audio[0].language, QByteArray(language));
    return info;
}

void TestFfMediaItems::loadChecks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("needAudio");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "missing.mkv" << false << "File doesn't exist.";
    QTest::newRow("not media") << "notes.txt" << false << "Load file failed.";
    QTest::newRow("0.99 s") << "short.wav" << false << "File duration is less than 1 second.";
    QTest::newRow("1.0 s") << "onesecond.wav" << false << "";
    QTest::newRow("16 x 16") << "tiny.mkv" << true << "";
    QTest::newRow("15 x 200") << "narrow.mkv" << false << "Video width or height is less than 16.";
    // The wording differs from the text that the loading thread reports for a missing audio
    // stream, so the two can't share one expected string.
    QTest::newRow("no audio, needed") << "silent.mkv" << true << "No audio track found.";
    QTest::newRow("no audio") << "silent.mkv" << false << "";
    QTest::newRow("title") << "title.mkv" << true << "";
}

void TestFfMediaItems::loadChecks()
{
    QFETCH(QString, file);
    QFETCH(bool, needAudio);
    QFETCH(QString, reason);
    FfMediaInputItem item(m_model, nullptr);
    QString why;
    QCOMPARE(item.load(m_dir.filePath(file), why, needAudio), reason.isEmpty());
    QCOMPARE(why, reason);
}

void TestFfMediaItems::loadFillsTheRecord()
{
    FfMediaInputItem item(m_model, nullptr);
    QString reason;
    QVERIFY(item.load(m_titleClip, reason, false));
    const CIInput &record = *item.input();
    // The record stores the path in UTF-8 with the prefix ufile: in front; sourcePath gives it
    // back without the prefix.
    QCOMPARE(QByteArray(record.path), ("ufile:" + m_titleClip).toUtf8());
    QCOMPARE(item.sourcePath(), m_titleClip);
    QCOMPARE(item.name(), QString("title.mkv"));
    QCOMPARE(record.effect.volume, 256);
    QCOMPARE(record.trimStart, 0.0);
    // A new record keeps the whole clip: trimming starts at 0 and runs for the full duration, and
    // the crop covers the full 160 x 120 frame.
    QCOMPARE(record.trimLength, record.mediaInfo.duration);
    QCOMPARE(record.crop.width, 160);
    QCOMPARE(record.crop.height, 120);
    QCOMPARE(record.zoomMode, int(ZoomLetterbox));
    QVERIFY(!record.markFile);
    QCOMPARE(record.watermark.transparency, 50);
    QCOMPARE(record.videoStreamId, record.mediaInfo.videoStreamId);
    QCOMPARE(record.audioStreamId, record.mediaInfo.audio[0].streamId);
    // load chooses the first subtitle stream; a probe result chooses none.
    QCOMPARE(record.subtitleStreamId, record.mediaInfo.subtitle[0].streamId);
    QCOMPARE(item.frameRate(), 25000);
    // load makes the thumbnail itself and fits it into 48 x 36. A clip without video gets none,
    // and has stream -1, a crop width of 0 and a frame rate of 0.
    QVERIFY(!item.thumbnail().isNull());
    QVERIFY(item.thumbnail().width() <= 48 && item.thumbnail().height() <= 36);

    FfMediaInputItem audioOnly(m_model, nullptr);
    QVERIFY(audioOnly.load(m_dir.filePath("onesecond.wav"), reason, true));
    QVERIFY(audioOnly.thumbnail().isNull());
    QCOMPARE(audioOnly.input()->videoStreamId, -1);
    QCOMPARE(audioOnly.input()->crop.width, 0);
    QCOMPARE(audioOnly.frameRate(), 0);

    FfMediaInputItem fromProbe(m_model, nullptr);
    QVERIFY(fromProbe.setFileInfo(m_titleClip, &m_titleInfo, QImage(), false));
    QCOMPARE(fromProbe.input()->subtitleStreamId, -1);
    // Compares the whole probe record byte by byte, so a field altered while it is taken over
    // would show up.
    QCOMPARE(std::memcmp(&fromProbe.input()->mediaInfo, &m_titleInfo, sizeof(AVFileMediaInfo)), 0);
}

void TestFfMediaItems::probeResultAndDiscSources()
{
    FfMediaInputItem item(m_model, nullptr);
    // UBF: and udvd: at the start are kept as they are. The match on udvd: is case-sensitive:
    // UDVD: counts as part of a file name and gets ufile: in front. localPath then removes the
    // leading ufile: and leaves UDVD: in place.
    QVERIFY(item.setFileInfo("UBF:/media/disc", &m_titleInfo, QImage(), false));
    QCOMPARE(QByteArray(item.input()->path), QByteArray("UBF:/media/disc"));
    QVERIFY(item.setFileInfo("udvd:/dev/sr0", &m_titleInfo, QImage(), false));
    QCOMPARE(QByteArray(item.input()->path), QByteArray("udvd:/dev/sr0"));
    QVERIFY(item.setFileInfo("UDVD:/dev/sr0", &m_titleInfo, QImage(), false));
    QCOMPARE(QByteArray(item.input()->path), QByteArray("ufile:UDVD:/dev/sr0"));
    QCOMPARE(FfMediaInputItem::localPath(*item.input()), QString("UDVD:/dev/sr0"));
}

void TestFfMediaItems::pathThatDoesNotFitIsRefused()
{
    FfMediaInputItem item(m_model, nullptr);
    // A valid path is set first, so that the refused call has a filled record it could damage.
    QVERIFY(item.setFileInfo(m_titleClip, &m_titleInfo, QImage(), false));
    const QString longPath = "/" + QString(600, 'x') + ".mkv";
    QVERIFY(!item.setFileInfo(longPath, &m_titleInfo, QImage(), false));
    // A cut path would name another file; the record keeps no part of the long one.
    QVERIFY(!QByteArray(item.input()->path).contains("xxxx"));

    // Each folder name of 250 characters fits the usual limit of 255 per name, but together with
    // clip.mkv they add 511 characters to the temporary folder's path. The file really exists, so
    // the refusal comes from the length and not from a missing file.
    const QString deep = m_dir.filePath(QString(250, 'd'));
    QVERIFY(QDir().mkpath(deep + "/" + QString(250, 'e')));
    const QString file = deep + "/" + QString(250, 'e') + "/clip.mkv";
    QVERIFY(QFile::copy(m_titleClip, file));
    QString reason;
    QVERIFY(!item.load(file, reason, false));
    QCOMPARE(reason, QString("The file path is too long."));
}

void TestFfMediaItems::timeAndSizeTexts_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("time");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("size");

    // Times drop the fraction of a second: 59.99 gives 59. Sizes are counted in units of 1048576
    // bytes with at most two decimals, cut and not rounded: 123456789 bytes are 117.7376 units and
    // show as 117.73MB.
    QTest::newRow("zero") << 0.0 << "00:00:00" << quint64(0) << "0MB";
    QTest::newRow("small") << 59.99 << "00:00:59" << quint64(1500000) << "1.43MB";
    QTest::newRow("hundreds") << 3725.9 << "01:02:05" << quint64(123456789) << "117.73MB";
    QTest::newRow("thousands") << 86399.0 << "23:59:59" << quint64(5000000000) << "4768.37MB";
    // Hours go past two digits rather than wrap into days: 400000 s is 111 h (399600 s) plus 400
    // s, which is 6 min 40 s. A whole size loses its decimals, but the zeros of 10, 100 and 1000
    // must stay.
    QTest::newRow("long hours") << 400000.0 << "111:06:40" << quint64(10) * 1048576 << "10MB";
    QTest::newRow("tens") << 61.0 << "00:01:01" << quint64(12345678) << "11.77MB";
    QTest::newRow("hundred") << 3600.0 << "01:00:00" << quint64(100) * 1048576 << "100MB";
    QTest::newRow("thousand") << 1.0 << "00:00:01" << quint64(1000) * 1048576 << "1000MB";
    QTest::newRow("a tebibyte") << 0.5 << "00:00:00" << (quint64(1) << 40) << "1048576MB";
}

void TestFfMediaItems::timeAndSizeTexts()
{
    QFETCH(double, seconds);
    QFETCH(QString, time);
    QFETCH(quint64, bytes);
    QFETCH(QString, size);
    QCOMPARE(FfMediaInputItem::timeText(seconds), time);
    QCOMPARE(FfMediaInputItem::sizeText(bytes), size);
}

void TestFfMediaItems::trimmedLengthColumn()
{
    FfMediaInputItem item(m_model, nullptr);
    AVFileMediaInfo info = m_titleInfo;
    info.duration = 125.0;
    QVERIFY(item.setFileInfo(m_titleClip, &info, QImage(), false));
    const QString trimmed = FfVideoModelItem::ffvideo_column_trimmed_length;
    // A kept length of 0.3 seconds is taken as no trimming, so the column falls back to the full
    // 125 s, shown as 00:02:05. With 61.5 the text drops the half second while the user role keeps
    // the exact number.
    item.input()->trimLength = 0.3;
    QCOMPARE(item.data(trimmed, Qt::DisplayRole).toString(), QString("00:02:05"));
    QCOMPARE(item.data(trimmed, Qt::UserRole).toDouble(), 125.0);
    item.input()->trimLength = 61.5;
    QCOMPARE(item.data(trimmed, Qt::ToolTipRole).toString(), QString("00:01:01"));
    QCOMPARE(item.data(trimmed, Qt::UserRole).toDouble(), 61.5);
    QCOMPARE(item.data(FfVideoModelItem::ffvideo_column_duration, Qt::DisplayRole).toString(),
             QString("00:02:05"));
    QCOMPARE(item.data(FfVideoModelItem::ffvideo_column_estimated_size, Qt::DisplayRole).toString(),
             FfMediaInputItem::sizeText(quint64(QFileInfo(m_titleClip).size())));
    QVERIFY(!item.data(FfVideoModelItem::ffvideo_column_profile, Qt::DisplayRole).isValid());
    QCOMPARE(item.flags(FfVideoModelItem::ffvideo_column_name), Qt::NoItemFlags);
}

void TestFfMediaItems::decorationThumbnailSize()
{
    // The zoom factor is read from the environment: 48 x 36 times 1.5 gives 72 x 54. By its own
    // proportions the 480 x 270 picture would be 72 x 40.5, so the result has the size of the
    // whole box. The variable is removed afterwards, so that it doesn't scale pictures in later
    // tests.
    qputenv("DISCWRIGHT_ZOOM_DPI", "1.5");
    FfMediaInputItem item(m_model, nullptr);
    QVERIFY(!item.isDecorationThumbnailValid());
    QVERIFY(item.decorationThumbnail().isNull());
    QImage picture(480, 270, QImage::Format_RGB32);
    picture.fill(Qt::red);
    item.setThumbnail(picture);
    QCOMPARE(item.decorationThumbnail().size(), QSize(72, 54));
    // A decoration picture derived from the thumbnail leaves this flag off; setDecorationThumbnail
    // turns it on.
    QVERIFY(!item.isDecorationThumbnailValid());
    item.setDecorationThumbnail(picture);
    QVERIFY(item.isDecorationThumbnailValid());
    QCOMPARE(item.decorationThumbnail().size(), QSize(72, 54));
    qunsetenv("DISCWRIGHT_ZOOM_DPI");

    // A new item: checked, no name or pictures, stopped, shown, no process, nothing to estimate.
    QCOMPARE(item.checkState(), Qt::Checked);
    // The qualified call reaches the base class's name and bypasses any override in the input
    // item.
    QVERIFY(item.FfVideoModelItem::name().isEmpty());
    QCOMPARE(item.playState(), FfVideoModelItem::PlayState_Stopped);
    QVERIFY(!item.isHidden());
    QCOMPARE(item.processState(), FfVideoModelItem::State_Undef);
    QCOMPARE(item.processPercentage(), -1);
    QCOMPARE(item.calcEstimateSize(), quint64(0));
}

void TestFfMediaItems::profileChecks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("audioOnly");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("reason");

    // %1 stays open in these texts and is filled with the file name by arg in the test. The result
    // is compared character for character, spelling included.
    const QString psp = "\"%1\" doesn't have a video stream or audio stream, so it cann't be "
                        "converted with PSP/PS3 mp4 profiles.";
    const QString dv = "\"%1\" doesn't have a video stream, so it cann't be converted with "
                       "Digital Video Format profiles.";
    const QString audio = "\"%1\" doesn't have a audio stream, so it cann't be converted with a "
                          "audio output profile.";
    const QString wma = "For \"%1\", its current audio stream codec is wmapro_dmo and its channel "
                        "is 5.1 Channels, you cannot specify 1 Channel with the profile output "
                        "audio. Please click Settings and make sure the Channel is not 1 Channel.";
    const QString surround = "For \"%1\". Make sure your selected audio track input has the same "
                             "channels when using 5.1 channels or higher audio output.";
    QTest::newRow("psp, audio only") << "onesecond.wav"
                                     << ".mp4"
                                     << "psp" << false << 2 << "" << psp;
    QTest::newRow("psp, no audio") << "silent.mkv"
                                   << ".mp4"
                                   << "psp" << false << 2 << "" << psp;
    QTest::newRow("psp, both") << "title.mkv"
                               << ".mp4"
                               << "psp" << false << 2 << ""
                               << "";
    // The extension .mp4 alone demands nothing: without the format name psp, a clip with no sound
    // passes.
    QTest::newRow("mp4, not psp") << "silent.mkv"
                                  << ".mp4"
                                  << "mp4" << false << 2 << ""
                                  << "";
    QTest::newRow("dv, no video") << "onesecond.wav"
                                  << ".dv"
                                  << "dv" << false << 2 << "" << dv;
    QTest::newRow("dv, video") << "silent.mkv"
                               << ".dv"
                               << "dv" << false << 0 << ""
                               << "";
    QTest::newRow("audio, none") << "silent.mkv"
                                 << ".mp2"
                                 << "" << true << 2 << "" << audio;
    QTest::newRow("audio") << "onesecond.wav"
                           << ".mp2"
                           << "" << true << 2 << ""
                           << "";
    // Both codec names, wmapro and wmapro_dmo, lead to the same text when the output is mono; with
    // two channels the check passes.
    QTest::newRow("wma pro, mono") << "title.mkv"
                                   << ".m2v"
                                   << "" << false << 1 << "wmapro" << wma;
    QTest::newRow("wma pro dmo") << "title.mkv"
                                 << ".m2v"
                                 << "" << false << 1 << "wmapro_dmo" << wma;
    QTest::newRow("wma pro, stereo") << "title.mkv"
                                     << ".m2v"
                                     << "" << false << 2 << "wmapro"
                                     << "";
    QTest::newRow("5.1, stereo stream") << "title.mkv"
                                        << ".m2v"
                                        << "" << false << 6 << "" << surround;
    // With no audio stream there is nothing to compare with the six channels, so the profile
    // passes.
    QTest::newRow("5.1, no audio") << "silent.mkv"
                                   << ".m2v"
                                   << "" << false << 6 << ""
                                   << "";
}

void TestFfMediaItems::profileChecks()
{
    QFETCH(QString, file);
    QFETCH(QString, extension);
    QFETCH(QString, format);
    QFETCH(bool, audioOnly);
    QFETCH(int, channels);
    QFETCH(QString, codec);
    QFETCH(QString, reason);

    AVFileMediaInfo info{};
    QVERIFY(ClipFactory::probe(m_dir.filePath(file), info));
    // The codec name is written into the local probe record, which lets title.mkv serve for codecs
    // it doesn't contain.
    if (!codec.isEmpty())
        FixedText::write(info.audio[0].codecName, codec.toLatin1());
    FfMediaInputItem item(m_model, nullptr);
    QVERIFY(item.setFileInfo(m_dir.filePath(file), &info, QImage(), false));
    ProfilaryItem profile;
    profile.setFileExtension(extension);
    profile.setFormatName(format);
    profile.setAudioOnly(audioOnly);
    profile.setChannels(channels);

    OvScriptedMessageBoxes boxes;
    QString why;
    // The check is made twice. With the third argument false the reason comes back in why and no
    // box opens; with true the same refusal also shows one critical box.
    QCOMPARE(item.checkProfileUsablity(&profile, false, false, why), reason.isEmpty());
    QCOMPARE(why, reason.isEmpty() ? QString() : reason.arg(file));
    QCOMPARE(boxes.count(), 0);
    why.clear();
    QCOMPARE(item.checkProfileUsablity(&profile, false, true, why), reason.isEmpty());
    QCOMPARE(boxes.count(), reason.isEmpty() ? 0 : 1);
    if (!reason.isEmpty()) {
        QCOMPARE(boxes.last().kind, QString("critical"));
        QCOMPARE(boxes.last().title, QString("Profile"));
        QCOMPARE(boxes.last().text, reason.arg(file));
    }
}

void TestFfMediaItems::profileCheckAdjustsTheAudioStream()
{
    FfMediaInputItem item(m_model, nullptr);
    QVERIFY(item.setFileInfo(m_titleClip, &m_titleInfo, QImage(), false));
    ProfilaryItem surround;
    surround.setChannels(6);
    QString why;
    QVERIFY(!item.checkProfileUsablity(&surround, false, false, why));
    // The second argument allows the item to switch streams: six channels are refused at first,
    // then accepted after a move to audio[1]. Eight channels match no stream; the call still
    // succeeds and leaves the choice where it was.
    QVERIFY(item.checkProfileUsablity(&surround, true, false, why));
    QCOMPARE(item.input()->audioStreamId, m_titleInfo.audio[1].streamId); // the 5.1 stream

    ProfilaryItem eight;
    eight.setChannels(8);
    QVERIFY(item.checkProfileUsablity(&eight, true, false, why));
    QCOMPARE(item.input()->audioStreamId, m_titleInfo.audio[1].streamId); // no match: kept
}

void TestFfMediaItems::streamChoices()
{
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(title);
    const int firstSubtitle = m_titleInfo.subtitle[0].streamId;
    const int secondSubtitle = m_titleInfo.subtitle[1].streamId;
    // A subtitle stream has to exist in the probe record: an unknown id is refused and the earlier
    // choice stays. -1 switches subtitles off and is accepted.
    QVERIFY(title->setSubtitleTrack(secondSubtitle));
    QCOMPARE(title->input()->subtitleStreamId, secondSubtitle);
    QVERIFY(!title->setSubtitleTrack(secondSubtitle + 7));
    QCOMPARE(title->input()->subtitleStreamId, secondSubtitle);
    QVERIFY(title->setSubtitleTrack(-1));
    QCOMPARE(title->input()->subtitleStreamId, -1);
    QVERIFY(title->setSubtitleTrack(firstSubtitle));

    // A title's stream choice is checked against its output's channels.
    OvScriptedMessageBoxes boxes;
    QVERIFY(title->setAudioTrack(m_titleInfo.audio[1].streamId)); // stereo output: fine
    // Asks for six channels in the title's output, so the stereo audio[0] no longer fits.
    // setAudioTrack then returns false and warns, but the stream is stored: a false result doesn't
    // mean that the choice was undone.
    title->output(0, false)->audioChannels = 6;
    QVERIFY(!title->setAudioTrack(m_titleInfo.audio[0].streamId));
    QCOMPARE(title->input()->audioStreamId, m_titleInfo.audio[0].streamId); // kept all the same
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().title, QString("Warning"));
    QVERIFY(title->setAudioTrack(m_titleInfo.audio[1].streamId));
    QVERIFY(!title->setAudioTrack(999));

    // A track's parent is its list, which has no output.
    auto *track = static_cast<FfAudioTrackItem *>(title->audioTrackItemContainer()->item(0));
    // The false here comes from the lack of an output to check against; the stream is set
    // nevertheless.
    QVERIFY(!track->setAudioTrack(m_titleInfo.audio[1].streamId));
    QCOMPARE(track->input()->audioStreamId, m_titleInfo.audio[1].streamId);
    delete title;
}

void TestFfMediaItems::copyFromRepointsTheWatermark()
{
    FfMediaInputItem source(m_model, nullptr);
    // The folder name contains ufile: too, so removing the prefix anywhere but at the start would
    // spoil the path.
    QVERIFY(
        source.setFileInfo(m_dir.filePath("a ufile: dir/clip.mkv"), &m_titleInfo, QImage(), false));
    source.setName("Source name");
    FfWatermarkHelper &mark = *source.ffWatermarkHelper();
    QVERIFY(mark.createTextMarkFile());
    QFile markFile(mark.textMarkFile);
    QVERIFY(markFile.open(QIODevice::WriteOnly));
    markFile.write("mark picture");
    markFile.close();
    mark.enabled = true;
    mark.text = "Hello";
    mark.font = QFont("DejaVu Sans", 31);
    mark.relX = 0.25;
    // The record holds a bare pointer into the bytes of markFileUtf8, so these have to stay alive
    // and unchanged while the record uses them. A plain copy of the record would still point into
    // the source's helper.
    mark.markFileUtf8 = mark.textMarkFile.toUtf8();
    source.input()->markFile = mark.markFileUtf8.constData();
    source.ffCropHelper()->aspectRatioMode = 3;
    source.input()->effect.brightness = 40;

    FfMediaInputItem copy(m_model, nullptr);
    QVERIFY(copy.copyFrom(&source));
    QCOMPARE(copy.sourcePath(), m_dir.filePath("a ufile: dir/clip.mkv"));
    QCOMPARE(copy.input()->effect.brightness, 40.0);
    QCOMPARE(copy.ffCropHelper()->aspectRatioMode, 3);
    const FfWatermarkHelper &copied = *copy.ffWatermarkHelper();
    QVERIFY(copied.enabled);
    QCOMPARE(copied.text, QString("Hello"));
    QCOMPARE(copied.relX, 0.25);
    QVERIFY(!copied.textMarkFile.isEmpty());
    // The copy gets a mark file of its own with the same content, so removing or redrawing one
    // does not touch the other.
    QVERIFY(copied.textMarkFile != mark.textMarkFile);
    QFile copiedFile(copied.textMarkFile);
    QVERIFY(copiedFile.open(QIODevice::ReadOnly));
    QCOMPARE(copiedFile.readAll(), QByteArray("mark picture"));
    QCOMPARE(copy.input()->markFile, copied.markFileUtf8.constData());
    // This compares addresses, not text: the copy must point into its own bytes, which stay valid
    // when the source is deleted.
    QVERIFY(copy.input()->markFile != source.input()->markFile);
    QCOMPARE(QByteArray(copy.input()->markFile), copied.textMarkFile.toUtf8());

    // Without a watermark in the copied record the receiver's own settings stay.
    FfMediaInputItem plain(m_model, nullptr);
    QVERIFY(plain.setFileInfo(m_titleClip, &m_titleInfo, QImage(), false));
    FfMediaInputItem receiver(m_model, nullptr);
    // The source has no mark file, so copyFrom leaves the receiver's watermark settings as they
    // are: its text stays, along with the starting font, Arial bold at 20 points.
    receiver.ffWatermarkHelper()->text = "Mine";
    QVERIFY(receiver.copyFrom(&plain));
    QCOMPARE(receiver.ffWatermarkHelper()->text, QString("Mine"));
    QCOMPARE(receiver.ffWatermarkHelper()->font.family(), QString("Arial"));
    QCOMPARE(receiver.ffWatermarkHelper()->font.pointSize(), 20);
    QCOMPARE(receiver.ffWatermarkHelper()->font.weight(), QFont::Bold);
    QVERIFY(!receiver.input()->markFile);

    // The temporary mark files go with their items.
    auto *gone = new FfMediaInputItem(m_model, nullptr);
    QVERIFY(gone->copyFrom(&source));
    const QString gonePath = gone->ffWatermarkHelper()->textMarkFile;
    QVERIFY(QFile::exists(gonePath));
    delete gone;
    QVERIFY(!QFile::exists(gonePath));
    QVERIFY(QFile::exists(copied.textMarkFile));
    QVERIFY(QFile::exists(mark.textMarkFile));
    QVERIFY(!copy.copyFrom(nullptr));
}

void TestFfMediaItems::snapshots()
{
    FfMediaInputItem item(m_model, nullptr);
    QVERIFY(item.setFileInfo(m_titleClip, &m_titleInfo, QImage(), false));
    QImage original(40, 30, QImage::Format_RGB32);
    original.fill(Qt::blue);
    item.setThumbnail(original);
    QImage shot(64, 48, QImage::Format_RGB32);
    shot.fill(Qt::green);

    const QString folder = m_dir.filePath("shots");
    QVERIFY(QDir().mkpath(folder));
    OvSettings::setSnapshotDir(folder);
    OvSettings::setSnapshotFormat("PNG");
    // With true as the second argument the shot is saved and also becomes the item's thumbnail,
    // here 64 x 48.
    item.saveSnapshotPicture(shot, true);
    const QStringList saved = QDir(folder).entryList({"title.mkv_*.png"}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    // The name carries the time of the shot, so its length is compared instead of its text: 10
    // characters for title.mkv_, 14 digits and 4 for .png make 28.
    QCOMPARE(saved.first().size(), QString("title.mkv_20261226103000.png").size());
    QCOMPARE(item.thumbnail().size(), QSize(64, 48));

    // A snapshot that cannot be written is reported and the pictures stay.
    OvScriptedMessageBoxes boxes;
    OvSettings::setSnapshotDir(m_dir.filePath("no/such/folder"));
    item.setThumbnail(original);
    item.saveSnapshotPicture(shot, true);
    QCOMPARE(item.thumbnail().size(), QSize(40, 30));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().kind, QString("critical"));
}

void TestFfMediaItems::watermarkTextMarkFile()
{
    FfWatermarkHelper mark;
    QVERIFY(mark.createTextMarkFile());
    const QString first = mark.textMarkFile;
    QVERIFY(first.endsWith(".png"));
    QVERIFY(QFile::exists(first));
    QVERIFY(mark.createTextMarkFile());
    QCOMPARE(mark.textMarkFile, first);
    QFile file(first);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("own");
    file.close();
    FfWatermarkHelper none;
    // Copying from a helper without a mark file succeeds and leaves the receiver's file content
    // alone.
    QVERIFY(mark.copyTextMarkFile(none));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("own"));
    file.close();
    mark.removeTextMarkFile();
    QVERIFY(!QFile::exists(first));
}

void TestFfMediaItems::outputNameAndProfile()
{
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(title);
    // The result is the number of items inserted; from here on the title is left to the model, so
    // the test doesn't delete it.
    QVERIFY(m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, -1) == 1);
    auto *output = static_cast<FfMediaOutputItem *>(title->outputs()->item(0));
    QCOMPARE(output->owner(), title);
    QVERIFY(!output->profileIndex().isValid());

    const QModelIndex profile = m_profiles->indexOfProfile(ProfilaryModel::DvdPal16x9Ac3);
    const ProfilaryItem *chosen = m_profiles->profileByModelIndex(profile);
    QVERIFY(chosen);
    // The characters :, | and ? are dropped from the name. The .d stays, since it is part of the
    // name and not taken for an extension; the profile supplies that.
    output->setOutputName(profile, "a:b|c?.d");
    QCOMPARE(output->baseName(), QString("abc.d"));
    QCOMPARE(output->profileIndex(), profile);
    QCOMPARE(output->extension(), chosen->fileExtension());
    const COOutput &record = *output->output(0, false);
    QCOMPARE(FixedText::read(record.videoCodec), chosen->videoCodec().toLatin1());
    QCOMPARE(FixedText::read(record.audioCodec), chosen->audioCodec().toLatin1());
    QCOMPARE(FixedText::read(record.formatName), chosen->formatName().toLatin1());
    QCOMPARE(record.width, chosen->outputWidth());
    QCOMPARE(record.height, chosen->outputHeight());
    QCOMPARE(record.frameRate, chosen->frameRate());
    QCOMPARE(record.videoBitRate, chosen->videoBitRate());
    QCOMPARE(record.audioSampleRate, chosen->sampleRate());
    QCOMPARE(record.audioChannels, chosen->channels());
    QCOMPARE(record.audioBitRate, chosen->audioBitRate());
    QCOMPARE(record.streamSelection, OutputStreams::VideoWithAudio);

    const QString key = FfVideoModelItem::ffvideo_column_output;
    // The display text is the name with its extension, while the edit text is the bare name, so
    // the extension is not part of what the user edits.
    QCOMPARE(output->data(key, Qt::DisplayRole).toString(), "abc.d" + output->extension());
    QCOMPARE(output->data(key, Qt::EditRole).toString(), QString("abc.d"));
    QCOMPARE(output->data(FfVideoModelItem::ffvideo_column_resolution, Qt::DisplayRole).toString(),
             QString("%1*%2").arg(record.width).arg(record.height));
    // A typed name cannot point into another folder.
    QVERIFY(output->setData(key, "../other/name", Qt::EditRole));
    // Both slashes are dropped and the dots stay, so ../other/name becomes the plain file name
    // ..othername.
    QCOMPARE(output->baseName(), QString("..othername"));
    QVERIFY(!output->setData(key, "x", Qt::DisplayRole));

    QVERIFY(!output->output(1, false));
    // The check state is set through the name column. With true, output and outputCount skip an
    // unchecked output, which gives null and 0; with false it is still counted.
    QVERIFY(
        output->setData(FfVideoModelItem::ffvideo_column_name, Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!output->output(0, true));
    QCOMPARE(output->outputCount(true), 0);
    QCOMPARE(output->outputCount(false), 1);

    // An audio-only profile asks the source first; a source without audio refuses it.
    FfVideoItem *silent = newTitle(m_dir.filePath("silent.mkv"));
    QVERIFY(silent);
    QString reason;
    OvScriptedMessageBoxes boxes;
    // The refusal comes back in reason without a box, and the title's profile stays unset rather
    // than pointing at one the clip can't use.
    QVERIFY(!silent->setProfileIndex(m_profiles->indexOfProfile(ProfilaryModel::AudioMp2), false,
                                     true, reason));
    QVERIFY(reason.contains("doesn't have a audio stream"));
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!silent->profileIndex().isValid());
    // An invalid index is refused too, while a profile with video is accepted for the same silent
    // clip.
    QVERIFY(!silent->setProfileIndex(QModelIndex(), false, true, reason));
    QVERIFY(silent->setProfileIndex(profile, false, true, reason));
    QCOMPARE(silent->profileIndex(), profile);
    delete silent;
}

// Answers the next overwrite question with a click on one of its buttons, or with Escape.
static void answerOverwriteQuestion(const QString &button, bool applyToFollowing)
{
    // prepareConvert blocks in the question's own event loop, so the click is queued beforehand
    // and finds the dialog as the active modal widget. Call this directly before a prepareConvert
    // that will ask; otherwise the timer fires in some later event loop, where no dialog or
    // another one may be active.
    QTimer::singleShot(0, [button, applyToFollowing] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // Returns before the tick box is looked at, so applyToFollowing has no effect together
        // with escape.
        if (button == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        if (applyToFollowing)
            dialog->findChild<QCheckBox *>("chkApplyToFollowing")->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    });
}

void TestFfMediaItems::prepareConvertAsksAndRenames()
{
    const QString folder = m_dir.filePath("out");
    QVERIFY(QDir().mkpath(folder));
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    FfVideoItem *other = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title, other}, -1) == 2);
    auto *output = static_cast<FfMediaOutputItem *>(title->outputs()->item(0));
    auto *otherOutput = static_cast<FfMediaOutputItem *>(other->outputs()->item(0));

    OvScriptedMessageBoxes boxes;
    // No profile has been chosen yet, so the call fails with one message and asks no question.
    QVERIFY(!title->prepareConvert(folder, nullptr));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text,
             QString("There are items without profile specified. Please specify one for them."));

    output->setOutputName(m_profiles->defaultIndex(), "clip");
    otherOutput->setOutputName(m_profiles->defaultIndex(), "other");
    const QString ext = output->extension();
    auto touch = [&](const QString &name) {
        QFile file(folder + "/" + name + ext);
        return file.open(QIODevice::WriteOnly);
    };
    QVERIFY(touch("clip"));
    QVERIFY(touch("clip(1)"));

    // Escape is Cancel, never an overwrite.
    answerOverwriteQuestion("escape", false);
    QVERIFY(!title->prepareConvert(folder, nullptr));
    QCOMPARE(output->baseName(), QString("clip"));
    // The tick doesn't make Cancel a lasting answer: the next call asks again.
    answerOverwriteQuestion("btnCancel", true);
    QVERIFY(!title->prepareConvert(folder, nullptr));

    answerOverwriteQuestion("btnYes", false);
    // Yes keeps the name, and the record then holds the full target path with ufile: in front.
    QVERIFY(title->prepareConvert(folder, nullptr));
    QCOMPARE(QByteArray(output->output(0, false)->outputFile),
             ("ufile:" + folder + "/clip" + ext).toUtf8());
    QCOMPARE(QByteArray(output->output(0, false)->extraOptions),
             m_profiles->profileByModelIndex(m_profiles->defaultIndex())
                 ->extraOptions()
                 .trimmed()
                 .toLatin1());

    answerOverwriteQuestion("btnNo", false);
    QVERIFY(title->prepareConvert(folder, nullptr));
    // clip and clip(1) exist, so the first free name is clip(2).
    QCOMPARE(output->baseName(), QString("clip(2)"));
    QCOMPARE(QByteArray(output->output(0, false)->outputFile),
             ("ufile:" + folder + "/clip(2)" + ext).toUtf8());

    // A later run strips the suffix it added and tries (1) first.
    QVERIFY(touch("clip(2)"));
    QVERIFY(QFile::remove(folder + "/clip(1)" + ext));
    // The output is now called clip(2), which exists as well. The suffix is taken off, clip is in
    // use, and clip(1), just deleted, is free. Without the stripping, a suffix would be added to a
    // suffix.
    answerOverwriteQuestion("btnNo", true);
    QVERIFY(title->prepareConvert(folder, nullptr));
    QCOMPARE(output->baseName(), QString("clip(1)"));
    bool overwrite = true;
    // The return value tells whether an answer is remembered, and the argument receives it: false
    // for no to all. overwrite starts as true, so a variable left untouched would fail the next
    // check.
    QVERIFY(m_model->useGlobalOutputConflictMethod(overwrite));
    QVERIFY(!overwrite);

    // The remembered answer renames without asking.
    QVERIFY(touch("other"));
    QVERIFY(other->prepareConvert(folder, nullptr));
    QCOMPARE(otherOutput->baseName(), QString("other(1)"));

    // Forgets the remembered answer, so the next conflict is asked about again.
    m_model->setGlobalOutputConflictMethod(false, false);
    QVERIFY(touch("other(1)"));
    answerOverwriteQuestion("btnYes", true);
    // Yes to all keeps other(1), although that file exists: the suffix is stripped when renaming,
    // not when overwriting.
    QVERIFY(other->prepareConvert(folder, nullptr));
    QCOMPARE(otherOutput->baseName(), QString("other(1)"));
    QVERIFY(m_model->useGlobalOutputConflictMethod(overwrite));
    QVERIFY(overwrite);
    QVERIFY(touch("clip(1)"));
    QVERIFY(title->prepareConvert(folder, nullptr)); // overwrites without asking
    QCOMPARE(output->baseName(), QString("clip(1)"));

    // An output path that does not fit the record is refused, not cut.
    const QString deep = m_dir.filePath(QString(240, 'f') + "/" + QString(240, 'g'));
    QVERIFY(QDir().mkpath(deep));
    boxes.clear();
    QVERIFY(!title->prepareConvert(deep, nullptr));
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().text.contains("too long"));
}

void TestFfMediaItems::outputsContainerKeepsItsLastOutput()
{
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, -1) == 1);
    FfMediaOutputItemContainer *outputs = title->outputs();
    QCOMPARE(outputs->itemType(), int(Item::Type_MediaOutputItemContainer));
    // A title has to keep at least one output, so removing the last one is refused and nothing
    // changes.
    QVERIFY(!outputs->removeItemNotify(outputs->item(0), true));
    QCOMPARE(outputs->itemCount(), 1);

    QVERIFY(title->addOutput());
    QCOMPARE(outputs->itemCount(), 2);
    QCOMPARE(title->outputCount(false), 2);
    // With two outputs there is no single profile to report, and setProfileIndex is refused as
    // well.
    QVERIFY(!title->profileIndex().isValid());
    QVERIFY(title->prepareConvert(m_dir.path(), nullptr)); // two outputs: nothing prepared
    QString reason;
    QVERIFY(!title->setProfileIndex(m_profiles->defaultIndex(), true, true, reason));
    // The outputs are never rows: a title's rows stay its two track lists.
    QCOMPARE(title->itemCount(), 2);
    QCOMPARE(title->itemIndex(outputs), -1);
    // QPointer turns null when its object is deleted, which shows that the removal also destroyed
    // the output.
    QPointer<FfVideoModelItem> second = outputs->item(1);
    QVERIFY(outputs->removeItemNotify(second, true));
    QVERIFY(!second);
    QCOMPARE(outputs->itemCount(), 1);
    QCOMPARE(outputs->moveDown(outputs->item(0)), -1);
}

void TestFfMediaItems::audioTrackLanguages_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    // The numbers are language ids, with the matching name in the caption beside them. fre and fra
    // are two codes for French and have to give the same id, 35.
    QTest::newRow("eng") << QByteArray("eng") << 29 << "English(title.mkv)";
    QTest::newRow("jpn") << QByteArray("jpn") << 55 << "Japanese(title.mkv)";
    QTest::newRow("fre") << QByteArray("fre") << 35 << "French(title.mkv)";
    QTest::newRow("fra") << QByteArray("fra") << 35 << "French(title.mkv)";
    QTest::newRow("ger") << QByteArray("ger") << 27 << "Deutsch (German)(title.mkv)";
    // With the English interface that init sets, an unknown or empty tag ends up as English, 29.
    QTest::newRow("xx") << QByteArray("xx") << 29 << "English(title.mkv)";
    QTest::newRow("empty") << QByteArray() << 29 << "English(title.mkv)";
}

void TestFfMediaItems::audioTrackLanguages()
{
    QFETCH(QByteArray, tag);
    QFETCH(int, language);
    QFETCH(QString, caption);
    const AVFileMediaInfo info = withAudioLanguage(tag.constData());
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &info, QImage(), false);
    QVERIFY(title);
    auto *track = static_cast<FfAudioTrackItem *>(title->audioTrackItemContainer()->item(0));
    QCOMPARE(track->trackInfo()->language, language);
    QCOMPARE(track->trackInfo()->selectedLanguage, language);
    QCOMPARE(track->caption(), caption);
    delete title;
}

void TestFfMediaItems::audioTrackRecordAndCopies()
{
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(title);
    FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
    const int before = audio->itemCount();
    // The new track is tied to the list's title but not added to its rows, so the count stays the
    // same and the test has to delete the track itself.
    FfAudioTrackItem *added = audio->createAudioTrackItem();
    QCOMPARE(audio->itemCount(), before);
    const QString addedFile = m_dir.filePath("onesecond.wav");
    AVFileMediaInfo wav{};
    QVERIFY(ClipFactory::probe(addedFile, wav));
    QVERIFY(added->setFileInfo(addedFile, &wav, QImage(), true));
    // The result is ignored because it is false for a track even when the stream is stored; the
    // stored id is what initTrackInfo needs below.
    added->setAudioTrack(wav.audio[0].streamId);

    QVERIFY(!added->initTrackInfo(5, &m_videoProfile, &m_audioProfile, QString()));
    QCOMPARE(added->trackInfo()->kind, 0);
    // Without a default audio profile nothing is filled (and nothing crashes).
    QVERIFY(!added->initTrackInfo(TrackAddedAudio, &m_videoProfile, nullptr, QString()));
    QVERIFY(added->initTrackInfo(TrackAddedAudio, &m_videoProfile, &m_audioProfile, QString()));
    const TrackInfo &info = *added->trackInfo();
    QCOMPARE(info.kind, int(TrackAddedAudio));
    QCOMPARE(info.audioKind, int(TrackAddedAudio));
    // input points at the title's record and addedAudioInput at the track's own: the title's file
    // and the added file are described side by side.
    QCOMPARE(info.input, title->input());
    QCOMPARE(info.output, &m_videoProfile);
    QCOMPARE(info.file, m_titleClip);
    QCOMPARE(info.ownVideoStreamId, title->input()->videoStreamId);
    // For added sound, the title's own audio stream and the added file's video stream are marked
    // with -2, which is distinct from the -1 used for a stream that is switched off or absent.
    QCOMPARE(info.ownAudioStreamId, -2);
    QCOMPARE(info.addedAudioFile, addedFile);
    QCOMPARE(info.addedVideoStreamId, -2);
    QCOMPARE(info.addedAudioStreamId, wav.audio[0].streamId);
    QVERIFY(info.addedAudioOption);
    QCOMPARE(info.addedAudioInput, added->input());
    QCOMPARE(info.addedAudioOutput, added->audioOutput());
    QCOMPARE(added->audioOutput()->audioBitRate, 192000);
    QCOMPARE(added->caption(), QString("English(onesecond.wav)"));

    // The estimate takes the title's kept length: 60.9 s at 192 kbit/s.
    title->input()->trimLength = 60.9;
    // The length is cut to 60 s: 60 x 192000 / 8 = 1440000 bytes, and the expected 1512000 is 1.05
    // times that.
    QCOMPARE(added->calcEstimateSize(), quint64(1512000));

    // A copy points at its own record and profile; a copy from another kind is refused.
    FfAudioTrackItem *copy = audio->createAudioTrackItem();
    QVERIFY(copy->copyFrom(added));
    QCOMPARE(copy->trackInfo()->kind, int(TrackAddedAudio));
    // The pointers to the track's own data have to be set anew in the copy, or they would refer to
    // added and dangle once it is deleted. The pointer to the title's record stays, since both
    // tracks belong to the same title.
    QCOMPARE(copy->trackInfo()->addedAudioInput, copy->input());
    QCOMPARE(copy->trackInfo()->addedAudioOutput, copy->audioOutput());
    QCOMPARE(copy->trackInfo()->input, title->input());
    QCOMPARE(copy->audioOutput()->audioBitRate, 192000);
    auto *own = static_cast<FfAudioTrackItem *>(audio->item(0));
    // The source is now the title's own track, so a different pair of fields, ownAudioInput and
    // ownAudioOutput, has to point at the copy.
    QVERIFY(copy->copyFrom(own));
    QCOMPARE(copy->trackInfo()->ownAudioInput, copy->input());
    QCOMPARE(copy->trackInfo()->ownAudioOutput, copy->audioOutput());
    QVERIFY(!copy->copyFrom(title->subtitleItemContainer()->item(0)));
    QVERIFY(!copy->copyFrom(title));
    delete copy;
    delete added;
    delete title;
}

void TestFfMediaItems::subtitleLanguagesAndFonts()
{
    OvSettings::setCurrentLanguage("de");
    AVFileMediaInfo info = m_titleInfo;
    FixedText::write(info.subtitle[0].language, QByteArray("eng"));
    FixedText::write(info.subtitle[1].language, QByteArray("ger"));
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &info, QImage(), false);
    QVERIFY(title);
    FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
    QCOMPARE(subtitles->itemCount(), 2);
    auto *english = static_cast<FfSubtitleItem *>(subtitles->item(0));
    auto *german = static_cast<FfSubtitleItem *>(subtitles->item(1));
    // The stream's own tag wins over the interface language: eng gives 29 even though the language
    // was set to de.
    QCOMPARE(english->trackInfo()->language, 29);
    QCOMPARE(german->trackInfo()->language, 27); // the interface language stays
    const TrackInfo &record = *english->trackInfo();
    // For a subtitle inside the clip the source stream id is set and subtitleFile stays empty; for
    // a subtitle file, as below, the path is set and the stream id is -2.
    QCOMPARE(record.kind, int(TrackOwnSubtitle));
    QCOMPARE(record.subtitleKind, int(TrackOwnSubtitle));
    QCOMPARE(record.subtitleSourceStreamId, info.subtitle[0].streamId);
    QCOMPARE(record.subtitleInput, english->input());
    QCOMPARE(record.input, title->input());
    QCOMPARE(record.subtitleSourceFile, m_titleClip);
    QCOMPARE(record.subtitleFont.family(), QString("arial"));
    QCOMPARE(record.subtitleFont.pointSize(), 20);
    QCOMPARE(record.subtitleColor, QColor(Qt::white));
    QCOMPARE(record.subtitleVerticalPosition, 0.05);
    QCOMPARE(record.subtitleDelay, 0.0);
    QVERIFY(record.subtitleFile.isEmpty());

    // Chinese names its own font file; the family is the catalogue's, in lower case.
    OvSettings::setCurrentLanguage("zh");
    const QString srt = m_dir.filePath("cues.srt");
    QVERIFY(ClipFactory::makeSubtitleFile(srt));
    FfSubtitleItem *chinese = subtitles->createSubtitleItem();
    // No stream tag is at hand for a subtitle file, so the interface language decides: zh gives 23
    // and the caption Chinese.
    QVERIFY(chinese->initTrackInfo(TrackSubtitleFile, &m_videoProfile, nullptr, srt));
    QCOMPARE(chinese->trackInfo()->language, 23);
    QCOMPARE(chinese->trackInfo()->subtitleFont.family(),
             CFontsPro::getInstance()->getFontName("simkai.ttf").toLower());
    QCOMPARE(chinese->trackInfo()->subtitleSourceStreamId, -2);
    QCOMPARE(chinese->trackInfo()->subtitleFile, srt);
    QCOMPARE(chinese->caption(), QString("Chinese(cues.srt)"));

    // An empty interface language matches no row (Moldavian has no code): English stays.
    OvSettings::setCurrentLanguage("");
    FfSubtitleItem *none = subtitles->createSubtitleItem();
    QVERIFY(none->initTrackInfo(TrackSubtitleFile, nullptr, nullptr, srt));
    QCOMPARE(none->trackInfo()->language, 29);
    QCOMPARE(none->trackInfo()->subtitleVerticalPosition, 0.0); // no output: unchanged
    // These items were not added to the list's rows, so they go back through the container's
    // release call, which has to accept null as well.
    subtitles->releaseSubtitleItem(none);
    subtitles->releaseSubtitleItem(chinese);
    subtitles->releaseSubtitleItem(nullptr);
    OvSettings::setCurrentLanguage("en");
    delete title;
}

void TestFfMediaItems::subtitleFilesAndCopies()
{
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(title);
    FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
    const QString srt = m_dir.filePath("file.srt");
    QVERIFY(ClipFactory::makeSubtitleFile(srt));

    FfSubtitleItem *missing = subtitles->createSubtitleItem();
    // Three ways to fail follow: a file that is missing, a file that holds no subtitles, and an
    // empty path. The missing one is checked further: its kind stays 0 and it shows no name.
    QVERIFY(!missing->initTrackInfo(TrackSubtitleFile, &m_videoProfile, nullptr,
                                    m_dir.filePath("none.srt")));
    QCOMPARE(missing->trackInfo()->kind, 0);
    FfSubtitleItem *garbage = subtitles->createSubtitleItem();
    QVERIFY(!garbage->initTrackInfo(TrackSubtitleFile, &m_videoProfile, nullptr,
                                    m_dir.filePath("notes.txt")));
    FfSubtitleItem *empty = subtitles->createSubtitleItem();
    QVERIFY(!empty->initTrackInfo(TrackSubtitleFile, &m_videoProfile, nullptr, QString()));

    FfSubtitleItem *fromFile = subtitles->createSubtitleItem();
    QVERIFY(fromFile->initTrackInfo(TrackSubtitleFile, &m_videoProfile, nullptr, srt));
    QCOMPARE(fromFile->data(FfVideoModelItem::ffvideo_column_name, Qt::DisplayRole).toString(),
             QString("English(file.srt)"));
    QVERIFY(!missing->data(FfVideoModelItem::ffvideo_column_name, Qt::DisplayRole).isValid());

    // A copy reads its own record: the item it came from may be deleted.
    FfSubtitleItem *copy = subtitles->createSubtitleItem();
    auto *own = static_cast<FfSubtitleItem *>(subtitles->item(1));
    QVERIFY(copy->copyFrom(own));
    QCOMPARE(copy->trackInfo()->subtitleInput, copy->input());
    QVERIFY(copy->trackInfo()->subtitleInput != own->input());
    QCOMPARE(copy->trackInfo()->subtitleSourceStreamId, own->trackInfo()->subtitleSourceStreamId);
    QCOMPARE(copy->input()->subtitleStreamId, own->input()->subtitleStreamId);
    QVERIFY(!copy->copyFrom(title->audioTrackItemContainer()->item(0)));
    for (FfSubtitleItem *item : {missing, garbage, empty, fromFile, copy})
        subtitles->releaseSubtitleItem(item);
    delete title;
}

void TestFfMediaItems::titleEstimate_data()
{
    QTest::addColumn<int>("sourceRate");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("outputRate");
    QTest::addColumn<double>("trimLength");
    QTest::addColumn<quint64>("expected");

    // The estimate is whole seconds x rate / 8 x 1.15, cut to whole bytes. A source rate above the
    // output's leaves the output rate in force: 10 x 4000008 / 8 = 5000010, times 1.15 =
    // 5750011.5, which gives 5750011.
    QTest::newRow("above output") << 8000000 << 720 << 4000008 << 10.9 << quint64(5750011);
    // A 1 Mbit/s source limits the rate to 5 Mbit/s instead of 6: 21 s give 13125000 bytes, times
    // 1.15 = 15093750. Double arithmetic lands just below that, hence 15093749.
    QTest::newRow("low rate, cap 5M") << 1000000 << 720 << 6000000 << 21.5 << quint64(15093749);
    // At 400 kbit/s the limit is 3 Mbit/s: 31 x 3000000 / 8 = 11625000, times 1.15 = 13368750,
    // again one less after the cut.
    QTest::newRow("very low, cap 3M") << 400000 << 720 << 4000000 << 31.0 << quint64(13368749);
    // A 3 Mbit/s source is limited to 1.5 times its own rate, 4.5 Mbit/s: 12 s give 6750000 bytes,
    // times 1.15 = 7762500, less one.
    QTest::newRow("one and a half") << 3000000 << 720 << 8000004 << 12.0 << quint64(7762499);
    // At a width of 1920 the limit for a low source rate is 7 Mbit/s: 10 s give 8750000 bytes,
    // times 1.15 = 10062500.
    QTest::newRow("wide, cap 7M") << 1500000 << 1920 << 9000004 << 10.0 << quint64(10062500);
    QTest::newRow("under a second") << 3000000 << 720 << 5000000 << 0.9 << quint64(0);
    // The limit lowers a rate but doesn't raise one: 2.5 Mbit/s stays, and 8 s give 2500000 bytes
    // before the factor.
    QTest::newRow("below the cap") << 1000000 << 720 << 2500000 << 8.0 << quint64(2875000);
}

void TestFfMediaItems::titleEstimate()
{
    QFETCH(int, sourceRate);
    QFETCH(int, width);
    QFETCH(int, outputRate);
    QFETCH(double, trimLength);
    QFETCH(quint64, expected);
    COOutput video = m_videoProfile;
    video.videoBitRate = outputRate;
    m_model->setVideoProfile(&video);
    FfVideoItem *title = m_model->createTitleItem(m_titleClip, &m_titleInfo, QImage(), false);
    QVERIFY(title);
    title->input()->mediaInfo.bitRate = sourceRate;
    title->input()->mediaInfo.width = width;
    title->input()->trimLength = trimLength;
    QCOMPARE(title->calcEstimateSize(), expected);
    delete title;
    m_model->setVideoProfile(&m_videoProfile);
}

void TestFfMediaItems::titleEstimateFromFileSize()
{
    // Without a probed rate the file's size over its duration is taken: 250,000,000 bytes in
    // 400 s is 5 Mbit/s, at or above the output's 4 Mbit/s.
    const QString big = m_dir.filePath("big.mkv");
    QFile sparse(big);
    QVERIFY(sparse.open(QIODevice::WriteOnly));
    // resize sets the length without writing any content. Such a file can't be probed, so the
    // title gets m_titleInfo, with rate and duration changed below.
    QVERIFY(sparse.resize(250000000));
    sparse.close();
    COOutput video = m_videoProfile;
    video.videoBitRate = 4000000;
    m_model->setVideoProfile(&video);
    FfVideoItem *title = m_model->createTitleItem(big, &m_titleInfo, QImage(), false);
    QVERIFY(title);
    title->input()->mediaInfo.bitRate = 0;
    title->input()->mediaInfo.duration = 400;
    title->input()->trimLength = 100;
    // 50,000,000 bytes x 1.15 in double precision truncates to 57,499,999.
    QCOMPARE(title->calcEstimateSize(), quint64(57499999));
    // 6,000,000 bit/s output: the 5 Mbit/s source is at least 2 Mbit/s, so 1.5 x 5M caps it
    // only above 7.5M; 6M stays.
    video.videoBitRate = 6000000;
    // The changed profile is seen through the pointer given before, without another
    // setVideoProfile: 100 x 6000000 / 8 = 75000000, times 1.15 = 86250000.
    QCOMPARE(title->calcEstimateSize(), quint64(86250000));
    // A huge file over a tiny duration does not wrap around.
    title->input()->mediaInfo.duration = 0.001;
    // 250000000 x 8 / 0.001 is 2000000000000 bit/s, far more than 32 bits hold. It has to count as
    // a rate above the output's, not wrap into a small one that would lower the estimate.
    QCOMPARE(title->calcEstimateSize(), quint64(86250000));
    title->input()->mediaInfo.duration = 0;
    QCOMPARE(title->calcEstimateSize(), quint64(86250000)); // no rate: the output's
    delete title;
    m_model->setVideoProfile(&m_videoProfile);

    FfVideoItem *unset = new FfVideoItem(m_model, nullptr);
    QCOMPARE(unset->calcEstimateSize(), quint64(0)); // no track record yet
    delete unset;
}

void TestFfMediaItems::titleLoadAndConversionChecks()
{
    FfVideoItem title(m_model, nullptr);
    QString reason;
    QVERIFY(!title.load(m_dir.filePath("missing.mkv"), reason, false, m_profiles->defaultIndex()));
    QCOMPARE(reason, QString("File doesn't exist."));
    // The failed load leaves the title without a profile, even though one was passed in, so it
    // isn't ready for conversion.
    QVERIFY(!title.isConvertExecutable(reason));
    QCOMPARE(reason, QString("Output profile is empty."));
    QVERIFY(title.load(m_titleClip, reason, false, m_profiles->defaultIndex()));
    auto *output = static_cast<FfMediaOutputItem *>(title.outputs()->item(0));
    // A successful load names the output after the file, without its extension, and applies the
    // profile passed in.
    QCOMPARE(output->baseName(), QString("title"));
    QCOMPARE(title.profileIndex(), m_profiles->defaultIndex());
    reason.clear();
    QVERIFY(title.isConvertExecutable(reason));
    QVERIFY(reason.isEmpty());

    QCOMPARE(title.itemType(), int(Item::Type_VideoItem));
    QCOMPARE(title.itemCount(), 2);
    QVERIFY(!title.item(2));
    QCOMPARE(title.itemIndex(nullptr), -1);
    QCOMPARE(title.data(FfVideoModelItem::ffvideo_column_name, Qt::DisplayRole).toString(),
             QString("title.mkv"));
    QVERIFY(!title.data(FfVideoModelItem::ffvideo_column_output, Qt::DisplayRole).isValid());
    QVERIFY(!title.setData(FfVideoModelItem::ffvideo_column_name, 0, Qt::CheckStateRole));

    // With true, a kept length up to 300 s counts half: 240 gives 120 and 300 gives 150. Above
    // that the result is 300, for 301 as for 600, so it jumps from 150 to 300 at the limit. With
    // false the length is returned as it is.
    title.input()->trimLength = 600;
    QCOMPARE(title.calcConvertTime(false), 600.0);
    QCOMPARE(title.calcConvertTime(true), 300.0);
    title.input()->trimLength = 240;
    QCOMPARE(title.calcConvertTime(true), 120.0);
    title.input()->trimLength = 300;
    QCOMPARE(title.calcConvertTime(true), 150.0);
    title.input()->trimLength = 301;
    QCOMPARE(title.calcConvertTime(true), 300.0);
}

QTEST_MAIN(TestFfMediaItems)
#include "tst_ffmediaitems.moc"
