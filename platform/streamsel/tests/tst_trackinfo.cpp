/*
 * Exercises the track-record functions on stack-built records: reset, plain copy, the editable
 * temporary copy with its write-back, and the input records built for a conversion or a preview.
 * Ownership is the common thread: a plain copy points at the giver's records, while a temporary
 * copy holds heap copies that have to be released. Address comparisons show which record a track
 * uses, and value comparisons show where an edit arrived. The tests share no state, so their order
 * does not matter.
 */
#include "ciinput.h"
#include "cooutput.h"
#include "fixedtext.h"
#include "trackinfo.h"

#include <QtTest>

class TestTrackInfo : public QObject
{
    Q_OBJECT

private slots:
    void initGivesAnEmptyTrack();
    void copyKeepsTheGiversRecords();
    void tempCopyEditsNeverTouchTheItem();
    void rebuildTakesTheEdits();
    void tempInputHasItsOwnWatermarkText();
    void displayInputForAudioTracks();
};

void TestTrackInfo::initGivesAnEmptyTrack()
{
    TrackInfo info;
    CIInput input{};
    info.kind = TrackAddedAudio;
    info.language = 3;
    // A stack record can hang on the track because the reset deletes records only when ownsRecords
    // is set, and here it is false.
    info.input = &input;
    info.addedAudioFile = "/music/a.mp3";
    CTrackInfo::InitTrackInfo(info);
    QCOMPARE(info.kind, 0);
    QCOMPARE(info.language, 29);
    QCOMPARE(info.selectedLanguage, -1);
    QCOMPARE(info.input, nullptr);
    QVERIFY(info.addedAudioFile.isEmpty());
    QVERIFY(!info.ownsRecords);
}

void TestTrackInfo::copyKeepsTheGiversRecords()
{
    CIInput input{};
    COOutput output{};
    TrackInfo from;
    from.kind = TrackOwnAudio;
    from.ownAudioInput = &input;
    from.ownAudioOutput = &output;
    from.subtitleColor = Qt::yellow;
    TrackInfo to;
    QVERIFY(CTrackInfo::TrackInfoCopy(to, from));
    QCOMPARE(to.kind, int(TrackOwnAudio));
    QCOMPARE(to.ownAudioInput, &input);
    QCOMPARE(to.ownAudioOutput, &output);
    QCOMPARE(to.subtitleColor, QColor(Qt::yellow));
    // With the flag unset, a later reset or release of the copy leaves the giver's records alone.
    QVERIFY(!to.ownsRecords);
}

void TestTrackInfo::tempCopyEditsNeverTouchTheItem()
{
    CIInput titleInput{};
    COOutput titleOutput{};
    COOutput audioOutput{};
    QVERIFY(FixedText::write(audioOutput.audioCodec, "mp2"));
    TrackInfo item;
    item.kind = TrackOwnAudio;
    item.input = &titleInput;
    item.output = &titleOutput;
    item.ownAudioInput = &titleInput; // two members naming one record
    item.ownAudioOutput = &audioOutput;

    TrackInfo temp;
    QVERIFY(CTrackInfo::GenerateTempTrackInfo(&temp, &item));
    QVERIFY(temp.ownsRecords);
    QVERIFY(temp.ownAudioOutput && temp.ownAudioOutput != &audioOutput);
    QVERIFY(temp.input && temp.input != &titleInput);
    // The copier maps source addresses to their copies, so input and ownAudioInput again name one
    // record. Release also tracks addresses, to delete that record just once.
    QCOMPARE(temp.ownAudioInput, temp.input);
    QCOMPARE(QByteArray(temp.ownAudioOutput->audioCodec), QByteArray("mp2"));
    QCOMPARE(temp.addedAudioInput, nullptr);

    QVERIFY(FixedText::write(temp.ownAudioOutput->audioCodec, "ac3"));
    temp.ownAudioOutput->audioBitRate = 448000;
    QCOMPARE(QByteArray(audioOutput.audioCodec), QByteArray("mp2"));
    QCOMPARE(audioOutput.audioBitRate, 0);

    QVERIFY(CTrackInfo::ReleaseTempTrackInfo(&temp));
    QVERIFY(!temp.ownsRecords);
    QCOMPARE(temp.input, nullptr);
    QCOMPARE(temp.ownAudioOutput, nullptr);
    // A second release is harmless.
    QVERIFY(CTrackInfo::ReleaseTempTrackInfo(&temp));
    QVERIFY(!CTrackInfo::GenerateTempTrackInfo(&temp, nullptr));
}

void TestTrackInfo::rebuildTakesTheEdits()
{
    CIInput titleInput{};
    COOutput audioOutput{};
    TrackInfo item;
    item.kind = TrackAddedAudio;
    item.input = &titleInput;
    item.addedAudioOutput = &audioOutput;
    item.language = 29;

    TrackInfo temp;
    QVERIFY(CTrackInfo::GenerateTempTrackInfo(&temp, &item));
    temp.language = 27;
    temp.addedAudioDelay = 1.5;
    temp.addedAudioOutput->audioChannels = 1;
    temp.input->effect.volume = 128;

    // temp owns its records, so this takes the write-back path: the values replace the item's, the
    // item's pointers are put back, and the record contents are copied through them. Volume 128
    // thus lands in titleInput.
    QVERIFY(CTrackInfo::RebuildTrackInfo(item, temp));
    QCOMPARE(item.language, 27);
    QCOMPARE(item.addedAudioDelay, 1.5);
    QCOMPARE(item.addedAudioOutput, &audioOutput);
    QCOMPARE(item.input, &titleInput);
    QCOMPARE(audioOutput.audioChannels, 1);
    QCOMPARE(titleInput.effect.volume, 128);
    QVERIFY(!item.ownsRecords);
    // Release has to follow the rebuild, which still reads the temporary records. The channel
    // count survives because it was copied into audioOutput.
    QVERIFY(CTrackInfo::ReleaseTempTrackInfo(&temp));
    QCOMPARE(audioOutput.audioChannels, 1);
}

void TestTrackInfo::tempInputHasItsOwnWatermarkText()
{
    QByteArray mark("/pictures/logo.png");
    CIInput from{};
    from.markFile = mark.constData();
    from.trimLength = 12.0;
    CIInput to{};
    QVERIFY(CTrackInfo::BuildTempCIInput(&to, &from, QString()));
    QCOMPARE(to.trimLength, 12.0);
    QVERIFY(to.markFile && to.markFile != from.markFile);
    QCOMPARE(QByteArray(to.markFile), mark);
    // Overwriting the giver's buffer shows that the copy holds its own text, not a second pointer
    // to the same bytes.
    mark.fill('x');
    QCOMPARE(QByteArray(to.markFile), QByteArray("/pictures/logo.png"));
    // The builder overwrites its target without freeing an earlier markFile, so a record is
    // released before it is built again.
    CTrackInfo::ReleaseTempCIInput(&to);
    QCOMPARE(to.markFile, nullptr);

    CIInput plain{};
    QVERIFY(CTrackInfo::BuildTempCIInput(&to, &plain, QString()));
    QCOMPARE(to.markFile, nullptr);
    CTrackInfo::ReleaseTempCIInput(&to);
    QVERIFY(!CTrackInfo::BuildTempCIInput(nullptr, &plain, QString()));
}

void TestTrackInfo::displayInputForAudioTracks()
{
    CIInput title{};
    QVERIFY(writeInputPath(title, "ufile:/videos/title.mp4"));
    title.audioStreamId = 1;
    title.effect.volume = 256;

    CIInput disp{};
    QVERIFY(CTrackInfo::BuildDispCIInput(&disp, &title, nullptr));
    QCOMPARE(disp.audioStreamId, 1);
    QCOMPARE(externalAudioPath(disp), QByteArray());
    CTrackInfo::ReleaseTempCIInput(&disp);

    CIInput ownAudio{};
    ownAudio.effect.volume = 128;
    TrackInfo own;
    // The builder branches on audioKind, not kind. The volume comes from ownAudio, so 128 replaces
    // the title's 256.
    own.audioKind = TrackOwnAudio;
    own.ownAudioStreamId = 2;
    own.ownAudioDelay = -0.5;
    own.ownAudioInput = &ownAudio;
    QVERIFY(CTrackInfo::BuildDispCIInput(&disp, &title, &own));
    QCOMPARE(disp.audioStreamId, 2);
    QCOMPARE(disp.effect.audio_delay, -0.5);
    QCOMPARE(disp.effect.volume, 128);
    QCOMPARE(disp.effect.externalAudio, 0);
    CTrackInfo::ReleaseTempCIInput(&disp);

    // This track has no addedAudioInput, so the builder leaves the title's volume and padding in
    // place.
    TrackInfo added;
    added.audioKind = TrackAddedAudio;
    added.addedAudioFile = "/music/song.mp3";
    added.addedAudioStreamId = 0;
    added.addedAudioDelay = 2.0;
    QVERIFY(CTrackInfo::BuildDispCIInput(&disp, &title, &added));
    QCOMPARE(QByteArray(disp.path), QByteArray("ufile:/videos/title.mp4"));
    QCOMPARE(externalAudioPath(disp), QByteArray("ufile:/music/song.mp3"));
    QCOMPARE(disp.effect.externalAudio, 0); // not looped
    QCOMPARE(disp.audioStreamId, 0);
    QCOMPARE(disp.effect.audio_delay, 2.0);
    CTrackInfo::ReleaseTempCIInput(&disp);

    // The loop flag goes with the track.
    added.addedAudioOption = true;
    QVERIFY(CTrackInfo::BuildDispCIInput(&disp, &title, &added));
    QCOMPARE(disp.effect.externalAudio, 1);
    CTrackInfo::ReleaseTempCIInput(&disp);

    // 600 letters plus the "ufile:" prefix make 606 bytes, which the external path is expected to
    // refuse. The builder then releases the record itself, so no release follows.
    added.addedAudioFile = QString(600, QLatin1Char('m'));
    QVERIFY(!CTrackInfo::BuildDispCIInput(&disp, &title, &added));
}

QTEST_GUILESS_MAIN(TestTrackInfo)
#include "tst_trackinfo.moc"
