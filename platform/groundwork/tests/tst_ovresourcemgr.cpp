/*
 * Tests how resources, skins, languages, product parameters and the zoom factor are looked up, and
 * how the application starts and shuts down. The lookups depend on process-wide state: environment
 * variables, the settings file, cached product parameters and the application style sheet. init
 * therefore points the resource root and the settings into a fresh temporary directory, and
 * cleanup puts the shared state back. Tests that need skins or a product.ini write them there with
 * writeFile before asking for them.
 */
#include "groundwork.h"
#include "ovproductinfo.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestOvResourceMgr : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resourceRootFromEnvironment();
    void resourceRootBesideTheApplication();
    void dataDirExists();
    void zoomFactor_data();
    void zoomFactor();
    void skins();
    void languages();
    void productParameters();
    void productIniOverrides();
    void startUpAndShutDown();

private:
    void writeFile(const QString &path, const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_savedRoot;
};

void TestOvResourceMgr::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
    // Kept so that cleanup can restore the root; resourceRootFromEnvironment also compares it with
    // the build's folder.
    m_savedRoot = qgetenv("DISCWRIGHT_RESOURCE_ROOT");
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_dir->filePath("resources").toLocal8Bit());
    // Drops parameters loaded or set earlier, so the next read reflects this test's resource
    // folder.
    OvProductInfo::resetExtendParams();
}

void TestOvResourceMgr::cleanup()
{
    qputenv("DISCWRIGHT_RESOURCE_ROOT", m_savedRoot);
    // zoomFactor sets this variable for some rows only; left in place, it would override the
    // setting in the rows that follow.
    qunsetenv("DISCWRIGHT_ZOOM_DPI");
    OvProductInfo::resetExtendParams();
    OvSettings::setSettingsFile(QString());
    qApp->setStyleSheet(QString());
    m_dir.reset();
}

void TestOvResourceMgr::writeFile(const QString &path, const QByteArray &bytes)
{
    // The temporary resource folder starts out empty, so parent folders such as skins/default must
    // be made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here only returns from this helper; QtTest still marks the running test as failed.
    // The file is flushed and closed when the helper returns, before the caller reads it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestOvResourceMgr::resourceRootFromEnvironment()
{
    QCOMPARE(OvResourceMgr::instance()->productResourceRoot(), m_dir->filePath("resources"));
    QCOMPARE(OvResourceMgr::previewInitPictruePath(),
             m_dir->filePath("resources") + "/preview/preview_init.png");
    // The build puts the real resources where the test environment points.
    QCOMPARE(QString(m_savedRoot), QString(DW_RESOURCE_DIR));
}

void TestOvResourceMgr::resourceRootBesideTheApplication()
{
    // With the variable gone, the root is derived from the program's folder. For a program in
    // /x/build/bin the path /x/build/bin/../share/discwright/resources is cleaned to
    // /x/build/share/discwright/resources. cleanup sets the variable again.
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
    QCOMPARE(
        OvResourceMgr::productResourceRoot(),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/discwright/resources"));
    // For the test binaries (build/bin) that is the build's resource folder.
    QCOMPARE(OvResourceMgr::productResourceRoot(), QDir::cleanPath(DW_RESOURCE_DIR));
}

void TestOvResourceMgr::dataDirExists()
{
    const QString dir = OvResourceMgr::instance()->productDataDir();
    QVERIFY(!dir.isEmpty());
    // The directory must exist on disk, not merely be named, since callers go on to write into it.
    QVERIFY(QFileInfo(dir).isDir());
    QCOMPARE(OvResourceMgr::dataDir(), dir);
    QVERIFY(OvResourceMgr::testOutputDir().startsWith(dir));
}

void TestOvResourceMgr::zoomFactor_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<double>("expected");

    // A null string leaves the environment variable unset and an invalid QVariant leaves the
    // setting unset. The environment wins over the setting, and values that are zero, negative,
    // not numeric or far too large end at 1.0.
    QTest::newRow("nothing set") << QString() << QVariant() << 1.0;
    QTest::newRow("setting") << QString() << QVariant(1.25) << 1.25;
    QTest::newRow("environment beats setting") << "1.5" << QVariant(1.25) << 1.5;
    QTest::newRow("zero") << "0" << QVariant() << 1.0;
    QTest::newRow("negative setting") << QString() << QVariant(-2.0) << 1.0;
    QTest::newRow("not a number") << "big" << QVariant("huge") << 1.0;
    // This text parses as a number, so it is the range check that must reject it.
    QTest::newRow("absurd") << "1e9" << QVariant() << 1.0;
}

void TestOvResourceMgr::zoomFactor()
{
    QFETCH(QString, environment);
    QFETCH(QVariant, setting);
    QFETCH(double, expected);
    if (!environment.isNull())
        qputenv("DISCWRIGHT_ZOOM_DPI", environment.toUtf8());
    if (setting.isValid())
        OvSettings::setApplicationParam(OvSettingsKey::ZoomDPI, setting);
    QCOMPARE(OvResourceMgr::getZoomDPI(), expected);
}

void TestOvResourceMgr::skins()
{
    const QString root = m_dir->filePath("resources");
    // ${SKIN} is replaced by the skin's own folder and ${RESOURCES} by the resource root, so
    // url(${SKIN}/b.png) in the default skin becomes url(<root>/skins/default/b.png).
    writeFile(root + "/skins/default/style.qss", "QPushButton { image: url(${SKIN}/b.png); }");
    writeFile(root + "/skins/dark/style.qss", "QWidget { background: ${RESOURCES}; }");
    QDir().mkpath(root + "/skins/broken"); // no style sheet: not a skin
    // The list is sorted by name: dark comes first although default was written first.
    QCOMPARE(OvResourceMgr::installSkins(), QStringList({"dark", "default"}));

    // Created before the first switch so that both successful changes are counted.
    QSignalSpy changed(OvResourceMgr::instance(), &OvResourceMgr::skinChanged);
    QVERIFY(OvResourceMgr::setCurrentSkin("default"));
    QCOMPARE(qApp->styleSheet(),
             QString("QPushButton { image: url(%1/skins/default/b.png); }").arg(root));
    QCOMPARE(OvResourceMgr::currentSkin(), QString("default"));
    QVERIFY(OvResourceMgr::setCurrentSkin("dark"));
    QCOMPARE(qApp->styleSheet(), QString("QWidget { background: %1; }").arg(root));
    QCOMPARE(changed.count(), 2);

    // Refused names must leave everything as it was. "../skins/dark" would lead to an existing
    // style sheet, yet it is refused because it is a path and not the name of an installed skin.
    for (const QString bad : {"broken", "missing", "../skins/dark", ""})
        QVERIFY2(!OvResourceMgr::setCurrentSkin(bad), qPrintable(bad));
    QCOMPARE(OvResourceMgr::currentSkin(), QString("dark"));
    // Still 2: the four failed attempts emitted no signal.
    QCOMPARE(changed.count(), 2);
}

void TestOvResourceMgr::languages()
{
    // English needs no translation file, so it is listed even though the temporary resource folder
    // holds none.
    QCOMPARE(OvResourceMgr::installLanguages(), QStringList({"en"}));
    QVERIFY(OvResourceMgr::setCurrentLanguage("en"));
    QCOMPARE(OvResourceMgr::currentLanguage(), QString("en"));
    // No translation file: the language stays as it was.
    QVERIFY(!OvResourceMgr::setCurrentLanguage("de"));
    QVERIFY(!OvResourceMgr::setCurrentLanguage("../../etc/x"));
    QCOMPARE(OvResourceMgr::currentLanguage(), QString("en"));
}

void TestOvResourceMgr::productParameters()
{
    // These values are built in, as this test writes no product.ini. The second argument is
    // returned only for a name that is not known.
    QCOMPARE(OvProductInfo::instance()->extendParam("isOnlyAudioOutput", "").toInt(), 0);
    QCOMPARE(OvProductInfo::extendParam("input_set_id", ""), QString("1"));
    QCOMPARE(OvProductInfo::extendParam("isAboutIconShow", ""), QString("1"));
    QCOMPARE(OvProductInfo::extendParam("no such parameter", "fallback"), QString("fallback"));
    QCOMPARE(OvProductInfo::extendParam("no such parameter"), QString());
    QCOMPARE(OvProductInfo::productName(), QString("Discwright"));
    QCOMPARE(OvProductInfo::defaultLanguage(), QString("en"));
    QVERIFY(!OvProductInfo::GUID().isEmpty());
    QVERIFY(!OvProductInfo::productVersion().isEmpty());
    QVERIFY(OvProductInfo::foundToYear().contains('-'));

    OvProductInfo::setExtendParam("isOnlyAudioOutput", "1");
    QCOMPARE(OvProductInfo::extendParam("isOnlyAudioOutput", ""), QString("1"));
    OvProductInfo::resetExtendParams();
    // Compared as text, because toInt() would give 0 for a missing value too. The reset must
    // remove the override and bring back the built-in "0".
    QCOMPARE(OvProductInfo::extendParam("isOnlyAudioOutput", ""), QString("0"));
}

void TestOvResourceMgr::productIniOverrides()
{
    writeFile(m_dir->filePath("resources/product.ini"),
              "[Params]\nonlineMenuUrl=https://example.org/menus\ninput_set_id=2\n");
    // Needed after the file is written, so that the parameters are read again with product.ini
    // present.
    OvProductInfo::resetExtendParams();
    QCOMPARE(OvProductInfo::extendParam("onlineMenuUrl", ""), QString("https://example.org/menus"));
    // The file is laid over the built-in values: input_set_id changes from 1 to 2, while
    // isOnlyAudioOutput, which the file does not name, keeps 0.
    QCOMPARE(OvProductInfo::extendParam("input_set_id", ""), QString("2"));
    QCOMPARE(OvProductInfo::extendParam("isOnlyAudioOutput", ""), QString("0"));
}

void TestOvResourceMgr::startUpAndShutDown()
{
    // The test's own QApplication exists: init keeps it and still names the application.
    int argc = 3;
    // Writable arrays, since argv is an array of char pointers and string literals are constant.
    // The closing null pointer is not counted in argc.
    char arg0[] = "discwright", arg1[] = "--open-url", arg2[] = "file:///bin/sh";
    char *argv[] = {arg0, arg1, arg2, nullptr};
    QVERIFY(Groundwork::init(0, argc, argv));
    QCOMPARE(QCoreApplication::applicationName(), QString("Discwright"));
    QVERIFY(Groundwork::isInitialized());
    // True because the arguments contain --open-url.
    QVERIFY(Groundwork::isAppUsedToPopUrl());
    QVERIFY(Groundwork::forceUpdatedCheck());
    Groundwork::setAboutIcnShow(false);
    QVERIFY(!Groundwork::isAboutIcnShow());
    Groundwork::uninit();
    QVERIFY(!Groundwork::isInitialized());
    // Singletons outlive uninit: windows destroyed later still read settings.
    OvSettings::setApplicationParam("DVD/deleteTempFiles", true);
    QVERIFY(OvSettings::applicationParam("DVD/deleteTempFiles").toBool());
    // uninit must not destroy an application object that init did not create; QTEST_MAIN still
    // needs it.
    QVERIFY(qApp);
}

QTEST_MAIN(TestOvResourceMgr)
#include "tst_ovresourcemgr.moc"
