/*
 * Tests that settings reach an INI file and come back unchanged in value and, where it matters, in
 * type. Each test works on its own file in a temporary directory. A plain read after a write could
 * be served from memory, so the round-trip tests call reload, which switches the store away and
 * back and forces the values to be parsed from disk. Other tests cover the fallbacks for unset
 * keys and the setters that refuse unknown values.
 */
#include "ovsettings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestOvSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void storesGroupNameKeysInTheFile();
    void bytesRoundTripExactly_data();
    void bytesRoundTripExactly();
    void valuesSurviveAReload();
    void defaultsWhenUnset();
    void snapshotFormatStaysValid();
    void updateIntervalOnlyKnownValues();

private:
    void reload();
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOvSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
}

void TestOvSettings::cleanup()
{
    // The store lets go of the file before its directory is removed.
    OvSettings::setSettingsFile(QString());
    m_dir.reset();
}

void TestOvSettings::reload()
{
    // Drop the cached store so the next read comes from the file alone.
    OvSettings::setSettingsFile(QString());
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
}

void TestOvSettings::storesGroupNameKeysInTheFile()
{
    OvSettings::instance()->setApplicationParam("DVD/skipMenu", true);
    OvSettings::setApplicationParam("Burn/DoneAction", 2);
    QCOMPARE(OvSettings::settingsFile(), m_dir->filePath("settings.ini"));

    // Written at once: another reader of the file sees the values without any sync call.
    QSettings file(m_dir->filePath("settings.ini"), QSettings::IniFormat);
    // Groups are listed alphabetically, so Burn precedes DVD although DVD was written first. The
    // part of a key before the slash becomes the INI section.
    QCOMPARE(file.childGroups(), QStringList({"Burn", "DVD"}));
    QCOMPARE(file.value("DVD/skipMenu").toBool(), true);
    QCOMPARE(file.value("Burn/DoneAction").toInt(), 2);
    QVERIFY(OvSettings::contains("DVD/skipMenu"));
    OvSettings::removeApplicationParam("DVD/skipMenu");
    QVERIFY(!OvSettings::contains("DVD/skipMenu"));
}

void TestOvSettings::bytesRoundTripExactly_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QTest::newRow("all 256 values") << all;

    // Every byte after a NUL and before digits: escapes like "\0" followed by "1" must not
    // merge into another octal or hex escape.
    QByteArray pairs;
    // 256 first bytes times 11 followers, two bytes each, give one array of 5632 bytes.
    for (int i = 0; i < 256; ++i) {
        for (char next : {'\0', '0', '7', 'a', 'F', '\\', ')', '"', ';', '\n', ' '}) {
            pairs.append(char(i));
            pairs.append(next);
        }
    }
    QTest::newRow("all values beside escapes and digits") << pairs;

    // Each replace swaps a span for text of the same length, for example 12 bytes at offset 0, so
    // the record stays 1160 bytes long and the later offsets hold.
    QByteArray record(1160, '\0');
    record.replace(0, 12, "ufile:/a.mpg");
    record.replace(548, 10, "mpeg2video");
    record.replace(648, 27, " -minrate 0K -bufsize 1792K");
    QTest::newRow("record with embedded NULs") << record;

    QByteArray noise(1160, '\0');
    // The fixed seed yields the same bytes in each run, so a failure can be reproduced.
    QRandomGenerator generator(1160);
    for (char &c : noise)
        c = char(generator.bounded(256));
    QTest::newRow("random record") << noise;
    // A value cut at the first NUL would come back empty, which the size comparison catches.
    QTest::newRow("only NULs") << QByteArray(64, '\0');
    QTest::newRow("empty") << QByteArray("");
    // QSettings marks byte arrays in INI files with @ByteArray(...), so data that looks like the
    // marker must not be unpacked a second time.
    QTest::newRow("looks like a marker") << QByteArray("@ByteArray(x)@@");
    // INI readers strip blanks around an unquoted value, so these survive only if they are quoted
    // or escaped.
    QTest::newRow("trailing blanks") << QByteArray("  x  \t");
}

void TestOvSettings::bytesRoundTripExactly()
{
    QFETCH(QByteArray, bytes);
    OvSettings::setApplicationParam("Preferences/VideoOutput", bytes);
    // Checked once before the reload, so a failure shows whether the value was damaged at once or
    // on its way through the file.
    QCOMPARE(OvSettings::applicationParam("Preferences/VideoOutput").toByteArray(), bytes);
    reload();
    const QVariant back = OvSettings::applicationParam("Preferences/VideoOutput");
    // The type is compared first because toByteArray() would also convert a string and hide a lost
    // type.
    QCOMPARE(back.typeId(), QMetaType::QByteArray);
    QCOMPARE(back.toByteArray().size(), bytes.size());
    QCOMPARE(back.toByteArray(), bytes);
}

void TestOvSettings::valuesSurviveAReload()
{
    OvSettings::setApplicationParam("Titleselection/LastVideoFolder", QString("/tmp/Ünïcode ä/@x"));
    // The counterpart to the marker case above: text that starts like a byte array must come back
    // as a QString with the same characters.
    OvSettings::setApplicationParam("Text/leading", QString("@ByteArray(not bytes)"));
    OvSettings::setApplicationParam("Preview/volume", 37);
    OvSettings::setApplicationParam("DVD/chapterDuraitons", QStringList{"5", "10", "15"});
    OvSettings::setCurrentLanguage("de");
    OvSettings::setCurrentSkin("dark");
    OvSettings::setOutputDocumentDir("/tmp/work");
    OvSettings::setSnapshotDir("/tmp/snaps");
    reload();
    QCOMPARE(OvSettings::applicationParam("Titleselection/LastVideoFolder").toString(),
             QString("/tmp/Ünïcode ä/@x"));
    const QVariant text = OvSettings::applicationParam("Text/leading");
    QCOMPARE(text.typeId(), QMetaType::QString);
    QCOMPARE(text.toString(), QString("@ByteArray(not bytes)"));
    // Only the converted value is checked here, because an INI file holds numbers as text.
    QCOMPARE(OvSettings::applicationParam("Preview/volume").toInt(), 37);
    QCOMPARE(OvSettings::applicationParam("DVD/chapterDuraitons").toStringList(),
             QStringList({"5", "10", "15"}));
    // Read with fallbacks that differ from the stored values, so "de" and "dark" can only come
    // from the file.
    QCOMPARE(OvSettings::currentLanguage("en"), QString("de"));
    QCOMPARE(OvSettings::currentSkin("default"), QString("dark"));
    QCOMPARE(OvSettings::outputDocumentDir(), QString("/tmp/work"));
    QCOMPARE(OvSettings::instance()->snapshotDir(), QString("/tmp/snaps"));
}

void TestOvSettings::defaultsWhenUnset()
{
    QCOMPARE(OvSettings::currentLanguage("en"), QString("en"));
    // The second fallback must win, which shows that the first read did not store "en" as a
    // setting.
    QCOMPARE(OvSettings::currentLanguage("ja"), QString("ja"));
    QCOMPARE(OvSettings::currentSkin("default"), QString("default"));
    QCOMPARE(OvSettings::applicationParam("Conversion/CUDAEnabled", true).toBool(), true);
    // Without a fallback an unset key gives an invalid QVariant, which callers can tell apart from
    // a stored empty value.
    QVERIFY(!OvSettings::applicationParam("Preferences/VideoOutput").isValid());
    QCOMPARE(OvSettings::outputDocumentDir(), QString());
    QCOMPARE(OvSettings::snapshotDir(), OvSettings::defaultSnapshotDir());
    QVERIFY(!OvSettings::defaultSnapshotDir().isEmpty());
    QVERIFY(!OvSettings::defaultOutputRootDir().isEmpty());
    QVERIFY(!OvSettings::ffpresetDir().isEmpty());
    QCOMPARE(OvSettings::snapshotFormat(), QString("PNG"));
    QCOMPARE(OvSettings::appUpdateCheckInterval(), 7);
}

void TestOvSettings::snapshotFormatStaysValid()
{
    for (const QString format : {"BMP", "PNG", "JPEG"}) {
        OvSettings::setSnapshotFormat(format);
        QCOMPARE(OvSettings::snapshotFormat(), format);
    }
    OvSettings::setSnapshotFormat("jpeg"); // exact case only
    // The refused "jpeg" leaves the last accepted value, "JPEG" from the loop, instead of falling
    // back to PNG.
    QCOMPARE(OvSettings::snapshotFormat(), QString("JPEG"));
    // Writes the key directly and so bypasses the setter's check, as a hand-edited file would. The
    // getter has to check as well and falls back to PNG.
    OvSettings::setApplicationParam(OvSettingsKey::SnapshotFormat, "GIF87");
    QCOMPARE(OvSettings::snapshotFormat(), QString("PNG"));
}

void TestOvSettings::updateIntervalOnlyKnownValues()
{
    OvSettings::setAppUpdateCheckInterval(30);
    QCOMPARE(OvSettings::appUpdateCheckInterval(), 30);
    OvSettings::setAppUpdateCheckInterval(0);
    // The refused 0 leaves the stored 30; it does not bring back the default of 7.
    QCOMPARE(OvSettings::appUpdateCheckInterval(), 30);
    OvSettings::setAppAutoUpdateEnabled(true);
    QVERIFY(OvSettings::appAutoUpdateEnabled());
}

// Creates only a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestOvSettings)
#include "tst_ovsettings.moc"
