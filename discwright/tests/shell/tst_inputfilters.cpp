/*
 * Checks the option tables, the lookups over them and the file filters made from them. The filter
 * tests set a product parameter and then follow it through inputFilterString, inputFilterPieces
 * and buildInputFilter, down to the extension filters and the text file written beside them. That
 * parameter and the output folder variable belong to the whole process, so cleanup clears both
 * between tests. Expected rows and counts are literals, so a change to a table needs the matching
 * change here.
 */
#include "inputfilters.h"
#include "optiontables.h"

#include "fffileinputfilter.h"
#include "ovproductinfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Slots with a _data partner run once per row of that table; the others run once. No slot depends
// on what another left behind.
class TestInputFilters : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void tableRows();
    void lookups();
    void filterTexts();

    void chosenText_data();
    void chosenText();
    void pieces_data();
    void pieces();
    void builtFiltersMatchInEitherCase();
    void diagnosticFile_data();
    void diagnosticFile();
};

// QtTest calls this after each test function and after each data row, even when a check failed.
// Without it the input set "6" of one test would still be chosen in the next, and a later
// buildInputFilter could write into a folder that is already gone.
void TestInputFilters::cleanup()
{
    OvProductInfo::resetExtendParams();
    qunsetenv("DISCWRIGHT_TEST_OUTPUT_DIR");
}

void TestInputFilters::tableRows()
{
    using namespace OptionTables;
    QCOMPARE(audioEncoderProfile().count, 2);
    QCOMPARE(audioBitrateProfile().count, 14);
    QCOMPARE(audioSampleRateProfile().count, 10);
    QCOMPARE(audioChannelProfile().count, 7);
    QCOMPARE(videoResolutionProfile().count, 2);
    QCOMPARE(videoBitrateProfile().count, 8);
    QCOMPARE(InputFileFilters::inputFileFilterSet().count, 9);

    QCOMPARE(QByteArray(audioEncoderProfile()[1].codecName), QByteArray("ac3"));
    QCOMPARE(QByteArray(audioEncoderProfile()[1].label), QByteArray("AC3"));
    QCOMPARE(QByteArray(audioEncoderProfile()[0].extension), QByteArray(".mp2"));
    // Ids are unique and run through the table; MP2 offers up to 320, AC3 up to 448 kbps.
    for (int row = 0; row < audioBitrateProfile().count; ++row)
        QCOMPARE(audioBitrateProfile()[row].id, row);
    // The two groups hold 6 + 8 = 14 rows, the count checked above, so they split the whole table
    // between them.
    QCOMPARE(bitratesOfGroup(0).size(), 6);
    QCOMPARE(bitratesOfGroup(0).last()->bitRate, 320000);
    QCOMPARE(bitratesOfGroup(1).size(), 8);
    QCOMPARE(bitratesOfGroup(1).last()->bitRate, 448000);
    QCOMPARE(bitratesOfGroup(1).first()->listIndex, 0); // the default row, not offered
    QCOMPARE(audioSampleRateProfile()[0].rate, 44100);
    QCOMPARE(audioSampleRateProfile()[6].rate, 48000);
    QCOMPARE(channelsOfGroup(0).size(), 3);
    QCOMPARE(channelsOfGroup(1).last()->channels, 6);
    QCOMPARE(videoResolutionProfile()[1].label, QString("NTSC 720*480"));
    QCOMPARE(videoBitrateProfile()[0].label, QString("Auto"));
    // Auto shares its rate with row 4, so the rate alone cannot tell the two rows apart; the label
    // or the row does.
    QCOMPARE(videoBitrateProfile()[0].bitRate, videoBitrateProfile()[4].bitRate);
    QCOMPARE(videoBitrateProfile()[7].label, QString("2 MBit/s"));
}

// Lookups return a pointer to a row, or null when nothing matches. Those by value also take the
// group, because a value can exist in one group and not in another: 448000 gives id 13 in group 1
// and null in group 0.
void TestInputFilters::lookups()
{
    using namespace OptionTables;
    // Equal labels: the first row in table order, whatever its group.
    const AudioBitrateProfileRow *byLabel = bitrateByLabel("192 kbps");
    QVERIFY(byLabel);
    QCOMPARE(byLabel->id, 0);
    QCOMPARE(bitrateByValue(1, 448000)->id, 13);
    QVERIFY(!bitrateByValue(0, 448000));
    QCOMPARE(channelByCount(1, 6)->id, 6);
    QVERIFY(!channelByCount(0, 6));
    QCOMPARE(channelByTranslatedLabel("1 Channel Mono")->id, 1);
    QCOMPARE(encoderByCodecName("ac3")->id, 1);
    QVERIFY(!encoderByCodecName("aac"));
    QCOMPARE(resolutionByLabel("PAL 720*576")->height, 576);
    QCOMPARE(resolutionsOfTvFormat(kTvFormatNtsc).size(), 1);
    QCOMPARE(videoBitrateByLabel("5 MBit/s")->index, 4);
    QCOMPARE(tvFormatOfFrameSize(720, 480), kTvFormatNtsc);
    QCOMPARE(tvFormatOfFrameSize(720, 576), kTvFormatPal);
    // A size that is neither 720x480 nor 720x576 still gets a format: 1280x720 comes out as PAL.
    QCOMPARE(tvFormatOfFrameSize(1280, 720), kTvFormatPal);
}

void TestInputFilters::filterTexts()
{
    const QString audio = OptionTables::audioTrackFileFilter();
    QVERIFY(audio.endsWith(";;"));
    // 33 sections and the empty one after the last ";;".
    QCOMPARE(audio.split(";;").size(), 34);
    QVERIFY(audio.contains(";;AVI Files(*.avi);3GP Files(*.3gp;*.3g2);;"));
    QVERIFY(audio.startsWith("Supported Audios(*.mp3;*.mp2;*.aac;*.ac3;"));
    const QString subtitles = OptionTables::subtitleFileFilter();
    QCOMPARE(subtitles.split(";;").size(), 5);
    QVERIFY(subtitles.startsWith("Supported Subtitle Files(*.srt; *.sub; *.ssa; *.ass);;"));
}

void TestInputFilters::chosenText_data()
{
    QTest::addColumn<QString>("inputSetId");
    QTest::addColumn<QString>("startsWith");
    // The null string marks the row that leaves the parameter unset, so the product's own filter
    // is expected.
    QTest::newRow("the product's own") << QString() << "Supported Files ( *.ts;*.mts;";
    QTest::newRow("9") << "9"
                       << "Supported Files(*.mkv;*.ts;";
    QTest::newRow("4") << "4"
                       << "Supported Files(*.wmv;";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("unknown") << "10"
                             << "";
    QTest::newRow("no number") << "x"
                               << "";
}

void TestInputFilters::chosenText()
{
    QFETCH(QString, inputSetId);
    QFETCH(QString, startsWith);
    // The test is isNull and not isEmpty, so a value that is empty but not null is still set as
    // the parameter.
    if (!inputSetId.isNull())
        OvProductInfo::setExtendParam(OvProductParam::InputSetId, inputSetId);
    const QString text = inputFilterString();
    // With an empty expected start this comparison holds for whatever text came back. The next
    // check closes that gap by asking for an empty text exactly when an empty start is expected.
    QCOMPARE(text.left(startsWith.size()), startsWith);
    QCOMPARE(text.isEmpty(), startsWith.isEmpty());
}

void TestInputFilters::pieces_data()
{
    QTest::addColumn<QString>("inputSetId");
    QTest::addColumn<QStringList>("pieces");
    // Extensions that occur in several sections stay in the list, in text order: "ts" comes first
    // from the summary section and again from a later one. The empty piece at the end is what
    // follows the last ";;".
    QTest::newRow("9") << "9"
                       << QStringList{"mkv", "ts",   "mts", "m2ts", "trp", "tp",  "tod", "ts",
                                      "mts", "m2ts", "trp", "tp",   "mkv", "tod", ""};
    QTest::newRow("missing") << "" << QStringList{""};
    QTest::newRow("unknown") << "0" << QStringList{""};
}

void TestInputFilters::pieces()
{
    QFETCH(QString, inputSetId);
    QFETCH(QStringList, pieces);
    OvProductInfo::setExtendParam(OvProductParam::InputSetId, inputSetId);
    QCOMPARE(inputFilterPieces(inputFilterString()), pieces);

    // Blanks stay, a piece without "*." goes whole.
    QCOMPARE(inputFilterPieces("A ( *.ts; *.mts);;"), QStringList({" ts", " mts", ""}));
    QCOMPARE(inputFilterPieces("AVI Files(*.avi);3GP Files(*.3gp;*.3g2)"),
             QStringList({"avi", "3GP Files"}));
    QCOMPARE(inputFilterPieces("No patterns;;"), QStringList({"", ""}));
}

void TestInputFilters::builtFiltersMatchInEitherCase()
{
    OvProductInfo::setExtendParam(OvProductParam::InputSetId, "6");
    // The parameter is an id and not a position: "6" selects the row at index 4.
    QCOMPARE(inputFilterString(),
             QString::fromLatin1(InputFileFilters::inputFileFilterSet()[4].filter));
    // The caller owns both filters. The unique_ptrs free them even when a failing QVERIFY leaves
    // the function early.
    const InputFilters filters = buildInputFilter();
    std::unique_ptr<FfFileInputFilter> video(filters.video);
    std::unique_ptr<FfFileInputFilter> track(filters.track);
    // Suffixes are passed without a dot, one in upper and one in lower case.
    QVERIFY(video->isInputFileExtSupported("MOD"));
    QVERIFY(video->isInputFileExtSupported("mp4"));
    QVERIFY(!video->isInputFileExtSupported("mkv"));
    // The track filter does not follow the product parameter.
    for (const char *suffix : {"mp3", "FLAC", "avi", "3gp", "3G2", "mkv", "webm"})
        QVERIFY2(track->isInputFileExtSupported(suffix), suffix);
    QVERIFY(!track->isInputFileExtSupported("srt"));
}

void TestInputFilters::diagnosticFile_data()
{
    QTest::addColumn<QString>("inputSetId");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QByteArray>("contents");
    // The expected contents hold one filter section per line, with a newline after the last one
    // too.
    QTest::newRow("4") << "4" << true
                       << QByteArray("Supported Files(*.wmv;*.asf;*.vob;*.rm;*.rmvb)\n"
                                     "Windows Media Files(*.wmv;*.asf)\n"
                                     "Real Media Files (*.rm; *.rmvb)\nVOB HD Video (*.vob)\n");
    QTest::newRow("no filter") << "0" << true << QByteArray();
    QTest::newRow("no folder") << "4" << false << QByteArray();
}

void TestInputFilters::diagnosticFile()
{
    QFETCH(QString, inputSetId);
    QFETCH(bool, folderExists);
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    // The temporary folder is new and empty, so "missing" names a path that does not exist.
    const QString folder = folderExists ? dir.path() : dir.filePath("missing");
    // The variable and the parameter must both be set before buildInputFilter runs, because that
    // call writes the file.
    qputenv("DISCWRIGHT_TEST_OUTPUT_DIR", folder.toLocal8Bit());
    OvProductInfo::setExtendParam(OvProductParam::InputSetId, inputSetId);
    const InputFilters filters = buildInputFilter();
    delete filters.video;
    delete filters.track;

    QFile file(folder + "/inputFilter.txt");
    // The file depends on the folder and not on the filter: with input set "0" it is still
    // created, but empty.
    QCOMPARE(file.exists(), folderExists);
    // A folder that is not there must not be created just to hold the file.
    QVERIFY(!QFile::exists(dir.filePath("missing")));
    if (folderExists) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included at the
// end.
QTEST_MAIN(TestInputFilters)
#include "tst_inputfilters.moc"
