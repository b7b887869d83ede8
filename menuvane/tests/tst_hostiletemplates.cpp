/*
 * Gives the template readers damaged packages, named pipes in place of files, and XML that is too
 * deep or too large, and checks that they refuse quickly. goodPackage builds one valid package,
 * and the package tests alter copies of it at chosen words or at random. Both go through
 * readPackage, which stores the bytes as an online template, parses it and, if it was accepted,
 * reads everything in it, so that a bad offset that was let through shows up as a crash. The
 * remaining tests put the file readers to work on a FIFO and on XML at its limits.
 */
#include "customtempaltexmlparse.h"
#include "menufixture.h"
#include "menumaterialset.h"
#include "menuresourceregistry.h"
#include "menuvaneconstants.h"
#include "menuxmlfile.h"
#include "templatexmlparse.h"

#include <ovsettings.h>

#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

using namespace Menuvane;

// Damaged or hostile files in the template folders: none may crash or hang the reader.
class TestHostileTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void damagedPackages_data();
    void damagedPackages();
    void randomDamageNeverReachesQt();
    void fifoNamedLikeATemplateFile_data();
    void fifoNamedLikeATemplateFile();
    void nestingAndElementLimits_data();
    void nestingAndElementLimits();

private:
    QString online(const QString &entry) const { return m_dir.filePath("online/" + entry); }
    //! The bytes of a good template package, compiled once by Qt's resource compiler.
    QByteArray goodPackage();
    //! Writes bytes as an online package and reads it; true when the template was read.
    bool readPackage(const QString &entry, const QByteArray &bytes);
    //! Every file under the package's resource root, read whole (what a crash would hit).
    static void readEveryFile(const QString &root);

    QTemporaryDir m_dir;
    // Empty until goodPackage succeeds, and still empty after a failure, so callers check for
    // emptiness before using it.
    QByteArray m_package;
};

void TestHostileTemplates::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
}

void TestHostileTemplates::init()
{
    // init runs before each data row as well as each test, so every case starts with the same menu
    // path and language.
    OvSettings::setApplicationParam(SettingsKey::MenuPath, m_dir.filePath("online"));
    OvSettings::setCurrentLanguage("en");
}

QByteArray TestHostileTemplates::goodPackage()
{
    if (!m_package.isEmpty())
        return m_package;
    const QString folder = m_dir.filePath("source/Packed");
    if (!MenuFixture::writeTemplate(folder, MenuFixture::gridConfig(2)))
        return {};
    QString qrc = "<RCC><qresource prefix=\"/\">";
    // The alias puts each file at the package's root under its bare name, although its source lies
    // at an absolute path.
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        qrc += QString("<file alias=\"%1\">%2</file>").arg(file, QDir(folder).filePath(file));
    qrc += "</qresource></RCC>";
    const QString qrcPath = folder + ".qrc";
    const QString packageFile = m_dir.filePath("source/Packed.rcc");
    if (!MenuFixture::writeText(qrcPath, qrc.toUtf8()) ||
        QProcess::execute(MENUVANE_RCC, {"-binary", "-o", packageFile, qrcPath}) != 0)
        return {};
    QFile file(packageFile);
    if (file.open(QIODevice::ReadOnly))
        m_package = file.readAll();
    return m_package;
}

// The result is also false when the file cannot be written. Callers pass a different entry name
// for each input, so each package gets a path of its own.
bool TestHostileTemplates::readPackage(const QString &entry, const QByteArray &bytes)
{
    QDir().mkpath(m_dir.filePath("online"));
    const QString path = online(entry + ".rcc");
    if (!MenuFixture::writeText(path, bytes))
        return false;
    CTemplateXmlParse parse;
    const bool read = parse.setTemplatePath("Online/" + entry + ".rcc", 0);
    // Only an accepted package is read through its resource root.
    if (read)
        readEveryFile(CMenuResourceRegistry::packageRoot(path));
    return read;
}

void TestHostileTemplates::readEveryFile(const QString &root)
{
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The contents are dropped: reaching and reading the data is itself the check.
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
}

namespace {

// Reads a big-endian number without checking bounds, so the caller must make sure that four bytes
// exist at offset.
quint32 word(const QByteArray &bytes, int offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

void setWord(QByteArray &bytes, qint64 offset, quint32 value)
{
    // An offset outside the data leaves the bytes unchanged instead of writing past the end.
    if (offset >= 0 && offset + 4 <= bytes.size())
        qToBigEndian(value, bytes.data() + offset);
}

// Offsets of a package's first file node and of the root folder's child fields.
struct Layout
{
    qint64 tree = 0;
    // Nodes take 22 bytes from format version 2 on, which adds an 8-byte modification time to the
    // earlier 14.
    qint64 nodeSize = 22;
    // A node begins with a 4-byte name offset and 2 bytes of flags, so a folder's child count is
    // at 6 and the index of its first child at 10.
    qint64 rootChildCount() const { return tree + 6; }
    qint64 rootFirstChild() const { return tree + 10; }
    qint64 firstChild(const QByteArray &bytes) const
    {
        // The stored value counts nodes, not bytes: index 1 with 22-byte nodes means tree + 22.
        return tree + qint64(word(bytes, int(rootFirstChild()))) * nodeSize;
    }
};

Layout layoutOf(const QByteArray &bytes)
{
    Layout layout;
    // The header has the version at offset 4, followed by the starts of the tree at 8, the data at
    // 12 and the names at 16.
    layout.tree = word(bytes, 8);
    layout.nodeSize = word(bytes, 4) >= 2 ? 22 : 14;
    return layout;
}

} // namespace

void TestHostileTemplates::damagedPackages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QByteArray good = goodPackage();
    QVERIFY(!good.isEmpty());
    const Layout layout = layoutOf(good);
    // Every call starts from a fresh copy, so each row differs from the good package in one word
    // and shows that this word alone causes the refusal.
    const auto changed = [&](qint64 offset, quint32 value) {
        QByteArray bytes = good;
        setWord(bytes, offset, value);
        return bytes;
    };
    const qint64 child = layout.firstChild(good);

    QTest::newRow("good package") << good << true;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("header only") << good.left(20) << false;
    QTest::newRow("cut in half") << good.left(good.size() / 2) << false;
    QTest::newRow("cut by one byte") << good.chopped(1) << false;
    QTest::newRow("not a package") << QByteArray("\x89PNG\r\n\x1a\n garbage and more") << false;
    QTest::newRow("unknown version") << changed(4, 9) << false;
    QTest::newRow("tree beyond the end") << changed(8, 0x7fffff00) << false;
    QTest::newRow("data beyond the end") << changed(12, 0x7fffff00) << false;
    QTest::newRow("names beyond the end") << changed(16, 0x7fffff00) << false;
    QTest::newRow("unknown flags") << changed(20, 0x80) << false;
    QTest::newRow("huge child count") << changed(layout.rootChildCount(), 0x00ffffff) << false;
    // 50000 nodes of 22 bytes would put the children 1,100,000 bytes after the start of the tree.
    QTest::newRow("children beyond the tree") << changed(layout.rootFirstChild(), 50000) << false;
    // Index 0 is the root folder itself, so a walk that followed it would go round without end.
    QTest::newRow("folder listing itself") << changed(layout.rootFirstChild(), 0) << false;
    QTest::newRow("name beyond the end") << changed(child, 0x7fffff00) << false;
    // In a file node, offset 10 holds the position of the file's data; in a folder node the same
    // place holds the first child.
    QTest::newRow("file data beyond the end") << changed(child + 10, 0x7fffff00) << false;
    // The first data entry's size word, made far larger than the file.
    QTest::newRow("file size beyond the end") << changed(word(good, 12), 0x7fffff00) << false;
}

void TestHostileTemplates::damagedPackages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    // The row's name, without spaces, becomes the file name: "cut in half" is stored as
    // "Damagedcutinhalf.rcc".
    QCOMPARE(readPackage(QStringLiteral("Damaged%1").arg(QTest::currentDataTag()).remove(' '),
                         bytes),
             accepted);
}

void TestHostileTemplates::randomDamageNeverReachesQt()
{
    const QByteArray good = goodPackage();
    QVERIFY(!good.isEmpty());
    const qint64 structure = qMax<qint64>(word(good, 12), word(good, 16));
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    QRandomGenerator random(20261229);
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = good;
        if (round % 3 == 0) {
            // bounded() stays below its argument, so the cut removes at least one byte and may
            // leave none.
            bytes.truncate(int(random.bounded(qint64(good.size()))));
        } else {
            // Header, tree and names are where a wrong byte sends Qt's lookup astray.
            for (int k = 0; k < 1 + round % 5; ++k) {
                const int offset = int(random.bounded(qMin<qint64>(structure + 64, good.size())));
                // The new byte may equal the old one or do no harm, so these rounds may be
                // accepted; readPackage then reads all the files.
                bytes[offset] = char(random.bounded(256));
            }
        }
        const bool read = readPackage(QStringLiteral("Random%1").arg(round), bytes);
        // A truncated package never passes: its last data entry lies beyond the end.
        if (round % 3 == 0 && bytes.size() < good.size())
            QVERIFY2(!read, qPrintable(QStringLiteral("round %1").arg(round)));
        refused += read ? 0 : 1;
    }
    // Rounds 0, 3, ... 297 are the 100 truncated ones, which must all be refused, so more than 100
    // means that changed bytes were caught too.
    QVERIFY(refused > 100);
}

void TestHostileTemplates::fifoNamedLikeATemplateFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("template config") << "template";
    QTest::newRow("material set config") << "material";
    QTest::newRow("saved template choice") << "custom";
}

void TestHostileTemplates::fifoNamedLikeATemplateFile()
{
    QFETCH(QString, what);
    const QString folder = m_dir.filePath("fifo-" + what);
    QVERIFY(MenuFixture::writeTemplate(folder, MenuFixture::gridConfig(2)));
    // mkfifo fails if the path exists, so the ordinary file has to go first.
    QVERIFY(QFile::remove(folder + "/config.xml"));
    // An ordinary open for reading waits on a FIFO until someone writes to it, and nobody does
    // here. A reader must therefore turn it down without waiting.
    QVERIFY(::mkfifo(QFile::encodeName(folder + "/config.xml").constData(), 0600) == 0);

    QElapsedTimer clock;
    clock.start();
    if (what == "template") {
        QVERIFY(MenuFixture::writeTemplate(online("FifoTemplate"), MenuFixture::gridConfig(2)));
        QVERIFY(QFile::remove(online("FifoTemplate/config.xml")));
        QVERIFY(::mkfifo(QFile::encodeName(online("FifoTemplate/config.xml")).constData(),
                         0600) == 0);
        CTemplateXmlParse parse;
        QVERIFY(!parse.setTemplatePath("Online/FifoTemplate", 0));
    } else if (what == "material") {
        MenuMaterialSet set;
        // The folder itself is accepted; the refusal is expected when its config is read.
        QVERIFY(set.open(folder));
        QDomDocument document;
        QVERIFY(!set.readConfig(&document));
    } else {
        QDomDocument document;
        QVERIFY(!MenuXmlFile::read(folder + "/config.xml", &document));
        QByteArray bytes;
        QVERIFY(!MenuXmlFile::readRegularFile(folder + "/config.xml", 1024, &bytes));
    }
    QVERIFY(clock.elapsed() < 1000);
}

void TestHostileTemplates::nestingAndElementLimits_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("accepted");
    // Produces exactly depth levels, so the rows for 64 and 65 sit on either side of the limit.
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
    };
    // The root element counts towards the total, hence count - 1 children.
    const auto siblings = [](int count) {
        return "<root>" + QByteArray("<b/>").repeated(count - 1) + "</root>";
    };
    QTest::newRow("a template") << MenuFixture::gridConfig(9) << true;
    QTest::newRow("64 levels") << nested(64) << true;
    QTest::newRow("65 levels") << nested(65) << false;
    QTest::newRow("40000 levels") << nested(40000) << false;
    // About 900 KB of nesting, under the file size limit.
    QTest::newRow("130000 levels") << nested(130000) << false;
    QTest::newRow("10000 elements") << siblings(10000) << true;
    QTest::newRow("10001 elements") << siblings(10001) << false;
    // Only two levels deep, so this one is refused for its syntax and not for a limit.
    QTest::newRow("not well-formed") << QByteArray("<a><b></a>") << false;
}

void TestHostileTemplates::nestingAndElementLimits()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, accepted);
    const QString path = m_dir.filePath("limits.xml");
    QVERIFY(MenuFixture::writeText(path, xml));
    // Started after the file is written, so the second allowed covers parsing alone, even for the
    // largest rows.
    QElapsedTimer clock;
    clock.start();
    QDomDocument document;
    QCOMPARE(MenuXmlFile::read(path, &document), accepted);
    QVERIFY(clock.elapsed() < 1000);
}

// The guiless form creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestHostileTemplates)
#include "tst_hostiletemplates.moc"
