/*
 * Checks how output profiles are built, kept in the settings as the raw bytes of a COOutput, and
 * read back. Every test starts with an empty settings file in a directory of its own, and
 * restart() opens that file again so that a check sees what was really written. Two things decide
 * what a load returns: whether the stored value is long enough, and whether the profile was saved
 * on purpose or is only a default, which follows the language. Many tests compare whole byte
 * images, so a stray or unset byte fails them too.
 */
#include "audioprofile.h"
#include "fixedtext.h"
#include "outputprofiles.h"
#include "ovsettings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Writes in the machine's own byte order, as the struct has it in memory. The offset plus four
// must lie inside the array.
void putInt(QByteArray &bytes, int offset, qint32 value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Copies no terminator; the zero-filled array around the text supplies it.
void putText(QByteArray &bytes, int offset, const char *text)
{
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
}

QByteArray storedBytes(const char *key)
{
    return OvSettings::applicationParam(key).toByteArray();
}

} // namespace

class TestOutputProfiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartDefaults_data();
    void firstStartDefaults();
    void defaultAudioProfileBytes();
    void storedBytesRoundTrip();
    void savedProfileSurvivesLanguageChange();
    void unsavedProfileFollowsLanguage();
    void extraOptionsResetAtStart();
    void shortStoredValueIsAbsent_data();
    void shortStoredValueIsAbsent();
    void menuAudioProfile();
    void wholeVideoProfileOnly_data();
    void wholeVideoProfileOnly();
    void screenHeight_data();
    void screenHeight();

private:
    // Reads the settings file again, as the next run of the application would.
    void restart() { OvSettings::setSettingsFile(m_dir->filePath("settings.ini")); }

    // Held by pointer so that init can give each test a new directory and cleanup can delete it at
    // once.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOutputProfiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    restart();
}

void TestOutputProfiles::cleanup()
{
    // The settings let go of the file before its directory is deleted.
    OvSettings::setSettingsFile(QString());
    m_dir.reset();
}

void TestOutputProfiles::firstStartDefaults_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("frameRate");
    // Frame rates are in thousandths of a frame per second: 25000 is 25, and 29970 is 29.97.
    QTest::newRow("de") << "de" << 576 << 25000;
    QTest::newRow("fr") << "fr" << 576 << 25000;
    QTest::newRow("en") << "en" << 480 << 29970;
    QTest::newRow("ja") << "ja" << 480 << 29970;
}

void TestOutputProfiles::firstStartDefaults()
{
    QFETCH(QString, language);
    QFETCH(int, height);
    QFETCH(int, frameRate);
    OvSettings::setCurrentLanguage(language);
    COOutput profile;
    // Filled with a pattern to show that a load sets every byte; one left alone would still be
    // 0x77 and fail the comparison.
    std::memset(&profile, 0x77, sizeof profile);
    OutputProfiles::loadVideoProfile(&profile);

    // The layout is written out by hand: a field added, moved or resized in COOutput fails here,
    // where it would otherwise make profiles already stored unreadable or shift their values.
    QByteArray expected(1160, '\0');
    putText(expected, 548, "mpeg2video");
    putInt(expected, 580, 720);
    putInt(expected, 584, height);
    putInt(expected, 588, frameRate);
    putInt(expected, 592, 5000000);
    putInt(expected, 596, 4);
    putInt(expected, 600, 3);
    putText(expected, 648, " -minrate 0K -bufsize 1792K");
    QCOMPARE(OutputProfiles::toBytes(profile), expected);
    restart();
    // The first load also writes the default it made, and after the restart it is read from the
    // file and not from memory.
    QCOMPARE(storedBytes(OutputProfileKey::VideoOutput), expected);
    // "N" records that nobody chose this profile, which is what later lets a change of language
    // replace it.
    QCOMPARE(OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString(),
             QString("N"));
}

void TestOutputProfiles::defaultAudioProfileBytes()
{
    // An audio profile uses the same struct as a video profile, with the video fields left at
    // zero.
    QByteArray expected(1160, '\0');
    putInt(expected, 544, 1);
    putText(expected, 604, "mp2");
    putInt(expected, 636, 48000);
    putInt(expected, 640, 2);
    putInt(expected, 644, 192000);
    QCOMPARE(OutputProfiles::toBytes(OutputProfiles::defaultAudioProfile()), expected);

    // The four numbers pick from lists, except that the last one comes back as the channel count:
    // 6 gives 6 channels.
    const COOutput ac3 = AudioProfileToCOOutput({1, 13, 9, 6});
    QCOMPARE(QByteArray(ac3.audioCodec), QByteArray("ac3"));
    QCOMPARE(ac3.audioBitRate, 448000);
    QCOMPARE(ac3.audioSampleRate, 48000);
    QCOMPARE(ac3.audioChannels, 6);
    // Numbers outside the lists are not an error; the result is the default audio profile, byte
    // for byte.
    const COOutput outside = AudioProfileToCOOutput({9, -1, 99, 7});
    QCOMPARE(OutputProfiles::toBytes(outside), expected);
}

void TestOutputProfiles::storedBytesRoundTrip()
{
    // Every byte value, zeros and high bytes included, comes back as it went in.
    COOutput video;
    auto *raw = reinterpret_cast<unsigned char *>(&video);
    for (std::size_t i = 0; i < sizeof video; ++i)
        raw[i] = static_cast<unsigned char>((i * 37 + 11) & 0xff);
    const COOutput menuAudio = OutputProfiles::defaultAudioProfile();
    OutputProfiles::storePreferences(video, menuAudio);
    restart();
    QCOMPARE(storedBytes(OutputProfileKey::VideoOutput), OutputProfiles::toBytes(video));
    QCOMPARE(storedBytes(OutputProfileKey::MenuAudioOutput), OutputProfiles::toBytes(menuAudio));
    // Storing the preferences is what marks the video profile as chosen.
    QVERIFY(OutputProfiles::isVideoOutputSet());

    COOutput loaded{};
    OutputProfiles::loadVideoProfile(&loaded);
    COOutput expected = video;
    // A load keeps everything stored except the extra options, which it sets back to the default,
    // so the expected profile needs the same change.
    QVERIFY(FixedText::write(expected.extraOptions, kDefaultVideoExtraOptions));
    QCOMPARE(OutputProfiles::toBytes(loaded), OutputProfiles::toBytes(expected));
}

void TestOutputProfiles::savedProfileSurvivesLanguageChange()
{
    OvSettings::setCurrentLanguage("en");
    COOutput profile{};
    OutputProfiles::loadVideoProfile(&profile);
    // These are the values for 25 frames per second, although both languages used here default to
    // 480 lines; if the change of language replaced the profile, the height would show it.
    profile.height = 576;
    profile.frameRate = 25000;
    profile.videoBitRate = 8000000;
    OutputProfiles::storePreferences(profile, OutputProfiles::defaultAudioProfile());
    const QByteArray saved = OutputProfiles::toBytes(profile);

    OvSettings::setCurrentLanguage("ja");
    // False means the profile was left alone, in the caller's struct as well as in the settings.
    QVERIFY(!OutputProfiles::languageChanged(&profile));
    QCOMPARE(OutputProfiles::toBytes(profile), saved);
    QCOMPARE(storedBytes(OutputProfileKey::VideoOutput), saved);
}

void TestOutputProfiles::unsavedProfileFollowsLanguage()
{
    OvSettings::setCurrentLanguage("en");
    COOutput profile{};
    OutputProfiles::loadVideoProfile(&profile);
    QCOMPARE(profile.height, 480);
    OvSettings::setCurrentLanguage("it");
    // Nothing was saved on purpose, so the profile moves from 480 to 576 lines, and the caller
    // learns from the result that its struct has changed.
    QVERIFY(OutputProfiles::languageChanged(&profile));
    QCOMPARE(profile.height, 576);
    QCOMPARE(profile.frameRate, 25000);
    restart();
    COOutput stored{};
    // The replacement is stored at once, without a call to storePreferences.
    QVERIFY(OutputProfiles::fromBytes(storedBytes(OutputProfileKey::VideoOutput), &stored));
    QCOMPARE(stored.height, 576);
}

void TestOutputProfiles::extraOptionsResetAtStart()
{
    COOutput video = OutputProfiles::defaultVideoProfile("de");
    std::memset(video.extraOptions, 0, sizeof video.extraOptions);
    QVERIFY(FixedText::write(video.extraOptions, " -maxrate 9000K -g 12"));
    OutputProfiles::storePreferences(video, OutputProfiles::defaultAudioProfile());
    restart();
    COOutput loaded{};
    OutputProfiles::loadVideoProfile(&loaded);
    // The saved options are dropped although the profile counts as chosen; only the rest of it
    // survives a restart.
    QCOMPARE(QByteArray(loaded.extraOptions), QByteArray(" -minrate 0K -bufsize 1792K"));
    // Nothing of the old options is left after the terminator.
    QCOMPARE(loaded.extraOptions[std::strlen(kDefaultVideoExtraOptions) + 1], '\0');
}

void TestOutputProfiles::shortStoredValueIsAbsent_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<bool>("used");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one byte short") << 1159 << false;
    QTest::newRow("half") << 580 << false;
    QTest::newRow("exact") << 1160 << true;
    QTest::newRow("longer") << 1300 << true;
}

void TestOutputProfiles::shortStoredValueIsAbsent()
{
    QFETCH(int, storedSize);
    QFETCH(bool, used);
    OvSettings::setCurrentLanguage("de");
    // An "en" profile with an unusual bit rate is stored while the language is "de", so the result
    // shows its source: 480 lines and 7000000 if the stored value was used, 576 and 5000000 if
    // not.
    QByteArray stored = OutputProfiles::toBytes(OutputProfiles::defaultVideoProfile("en"));
    putInt(stored, 592, 7000000);
    // The last argument allows cutting, so this shortens the value to 0, 580 or 1159 bytes, or
    // pads it to 1300.
    stored = stored.leftJustified(storedSize, 'x', true);
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, stored);
    // Marked as chosen, so that only the length decides whether the value is used.
    OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, "Y");

    COOutput profile{};
    OutputProfiles::loadVideoProfile(&profile);
    if (used) {
        QCOMPARE(profile.videoBitRate, 7000000);
        QCOMPARE(profile.height, 480);
        // Surplus bytes are ignored when reading and are left in the settings.
        QCOMPARE(storedBytes(OutputProfileKey::VideoOutput), stored);
    } else {
        QCOMPARE(OutputProfiles::toBytes(profile),
                 OutputProfiles::toBytes(OutputProfiles::defaultVideoProfile("de")));
        // A value that is too short is overwritten with the default that took its place.
        QCOMPARE(storedBytes(OutputProfileKey::VideoOutput), OutputProfiles::toBytes(profile));
    }

    COOutput untouched;
    std::memset(&untouched, 0x33, sizeof untouched);
    const QByteArray before = OutputProfiles::toBytes(untouched);
    QCOMPARE(OutputProfiles::fromBytes(stored, &untouched), used);
    // A failed read must not leave a half-filled profile behind.
    if (!used)
        QCOMPARE(OutputProfiles::toBytes(untouched), before);
}

void TestOutputProfiles::menuAudioProfile()
{
    const COOutput defaultAudio = OutputProfiles::defaultAudioProfile();
    COOutput menuAudio{};
    // With nothing stored, the given default is both returned and stored.
    OutputProfiles::loadMenuAudioProfile(&menuAudio, defaultAudio);
    QCOMPARE(OutputProfiles::toBytes(menuAudio), OutputProfiles::toBytes(defaultAudio));
    QCOMPARE(storedBytes(OutputProfileKey::MenuAudioOutput), OutputProfiles::toBytes(defaultAudio));

    COOutput ac3 = AudioProfileToCOOutput({1, 9, 9, 5});
    OvSettings::setApplicationParam(OutputProfileKey::MenuAudioOutput,
                                    OutputProfiles::toBytes(ac3));
    restart();
    OutputProfiles::loadMenuAudioProfile(&menuAudio, defaultAudio);
    QCOMPARE(QByteArray(menuAudio.audioCodec), QByteArray("ac3"));

    // 100 bytes are too few for a profile, so the default returns even though menuAudio still
    // holds the ac3 profile from the load before.
    OvSettings::setApplicationParam(OutputProfileKey::MenuAudioOutput, QByteArray(100, 'z'));
    OutputProfiles::loadMenuAudioProfile(&menuAudio, defaultAudio);
    QCOMPARE(OutputProfiles::toBytes(menuAudio), OutputProfiles::toBytes(defaultAudio));
}

void TestOutputProfiles::wholeVideoProfileOnly_data()
{
    QTest::addColumn<int>("storedSize");
    QTest::addColumn<bool>("read");
    // -1 stands for no stored value at all, unlike 0, which stores an empty one.
    QTest::newRow("none") << -1 << false;
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("one byte short") << 1159 << false;
    QTest::newRow("exact") << 1160 << true;
    // Stricter than fromBytes, which accepts a longer value and ignores the rest.
    QTest::newRow("one byte longer") << 1161 << false;
}

void TestOutputProfiles::wholeVideoProfileOnly()
{
    QFETCH(int, storedSize);
    QFETCH(bool, read);
    COOutput wide = OutputProfiles::defaultVideoProfile("de");
    // Differs from the 4:3 default, so a profile that was really read cannot be confused with a
    // default one.
    wide.aspectNumerator = 16;
    wide.aspectDenominator = 9;
    if (storedSize >= 0)
        OvSettings::setApplicationParam(
            OutputProfileKey::VideoOutput,
            OutputProfiles::toBytes(wide).leftJustified(storedSize, 'x', true));

    COOutput profile;
    std::memset(&profile, 0x33, sizeof profile);
    const QByteArray before = OutputProfiles::toBytes(profile);
    QCOMPARE(OutputProfiles::readWholeVideoProfile(&profile), read);
    QCOMPARE(OutputProfiles::toBytes(profile), read ? OutputProfiles::toBytes(wide) : before);
}

void TestOutputProfiles::screenHeight_data()
{
    QTest::addColumn<int>("aspect");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("4:3") << 4 << 640 << 480;
    QTest::newRow("16:9") << 16 << 640 << 360;
    // 344 x 9 / 16 is 193.5 and becomes 194; in the next row 346 x 3 / 4 is 259.5 and becomes 260.
    // The height is always even.
    QTest::newRow("16:9 odd made even") << 16 << 344 << 194;
    QTest::newRow("4:3 odd made even") << 4 << 346 << 260;
    QTest::newRow("other shapes are 4:3") << 5 << 400 << 300;
}

void TestOutputProfiles::screenHeight()
{
    QFETCH(int, aspect);
    QFETCH(int, width);
    QFETCH(int, height);
    COOutput profile = OutputProfiles::defaultVideoProfile("de");
    // Only the numerator is changed, so it alone picks the shape: 16 gives 640 x 9 / 16 = 360
    // whatever the denominator says.
    profile.aspectNumerator = aspect;
    QCOMPARE(OutputProfiles::screenHeight(width, profile), height);
}

QTEST_GUILESS_MAIN(TestOutputProfiles)
#include "tst_outputprofiles.moc"
