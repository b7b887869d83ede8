/*
 * Checks how a work folder is named, found, chosen and emptied, on a made-up volume list and real
 * directories under a temporary root. init() builds a fresh root and points the generic cache
 * location into it, useVolumes() installs the list through a static hook, and cleanup() takes the
 * hook away and deletes the root. The list only describes volumes: the folders it names have to be
 * made on disk by the test, unless a missing one is the case at hand. Tests that choose a folder
 * also read back the output directory setting, since choosing writes it.
 */
#include "workfolder.h"

#include <ovsettings.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The first factor makes the product unsigned 64-bit, so that 90 * kGB = 90,000,000,000 does not
// overflow.
constexpr quint64 kGB = 1000ULL * 1000 * 1000;

// False when the file cannot be opened or is written short. Parent folders are not made, so
// callers run mkpath() first.
bool writeFile(const QString &path, const QByteArray &data = "data")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TestWorkFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameIsHiddenProductDigest();
    void candidatesMostFreeFirst();
    void candidatesLeaveOutUnusableVolumes_data();
    void candidatesLeaveOutUnusableVolumes();
    void choosesFirstUsableCandidate();
    void existingFolderIsTakenAsItIs();
    void noneUsableLeavesSettingEmpty();
    void recognisesOnlyOwnFolder();
    void clearingEmptiesOnlyTheFolder();
    void clearingRemovesLinksNotTheirTargets();

private:
    // Works only between init() and cleanup(), while m_dir is set. The name must be relative:
    // QTemporaryDir::filePath() gives an empty string for an absolute one.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    //! The cache folder on the 10 GB volume "/", and the given further volumes.
    void useVolumes(const QList<WorkFolder::Volume> &others, quint64 cacheFree = 10 * kGB);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept without a trailing slash, as the tests add "/" themselves and compare it with candidate
    // bases as plain text.
    QString m_cache;
};

void TestWorkFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_cache = path("home/.cache");
    QVERIFY(QDir().mkpath(m_cache));
    // Has to be set before anything asks for the cache location. The comparison below stops the
    // test if the variable has no effect, since the work folder would then land in the user's real
    // cache.
    qputenv("XDG_CACHE_HOME", m_cache.toUtf8());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), m_cache);
}

void TestWorkFolder::cleanup()
{
    // The hook is static and outlives this test, so a list left in it would carry over into the
    // next one.
    WorkFolder::setVolumeListFunction({});
    m_dir.reset();
}

void TestWorkFolder::useVolumes(const QList<WorkFolder::Volume> &others, quint64 cacheFree)
{
    QList<WorkFolder::Volume> all;
    // The fields are root, file system type, free bytes, read-only and ready. This volume shows up
    // in the results as m_cache, not as "/".
    all << WorkFolder::Volume{"/", "ext4", cacheFree, false, true};
    all << others;
    // Captured by value, because the function is called after this method has returned and its
    // list is gone.
    WorkFolder::setVolumeListFunction([all]() { return all; });
}

void TestWorkFolder::nameIsHiddenProductDigest()
{
    const QString name = WorkFolder::folderName();
    // The dot and 32 hex digits: an MD5 digest has 16 bytes, two digits each.
    QCOMPARE(name.size(), 33);
    QVERIFY(name.startsWith('.'));
    // The braces are part of the hashed text. Any change to that text gives another name, and
    // folders made under the old one would no longer count as the program's own.
    QCOMPARE(name.mid(1),
             QString::fromLatin1(QCryptographicHash::hash("{6f1c7a52-3d0e-4b8f-9a21-d15c0a7e4b90}",
                                                          QCryptographicHash::Md5)
                                     .toHex()));
    QCOMPARE(name, name.toLower());
}

void TestWorkFolder::candidatesMostFreeFirst()
{
    // The folders must exist, as a volume whose root is gone is left out of the candidates.
    QVERIFY(QDir().mkpath(path("big")));
    QVERIFY(QDir().mkpath(path("small")));
    QVERIFY(QDir().mkpath(path("tie")));
    // Given out of order and in untidy spellings, with a trailing slash and a "..", while clean
    // paths are expected back.
    useVolumes({{path("small"), "xfs", 5 * kGB, false, true},
                {path("big") + "/", "btrfs", 50 * kGB, false, true},
                // Equal to the cache folder's: the cache folder stays before it.
                {path("small") + "/../tie", "ext4", 10 * kGB, false, true}});
    const QList<WorkFolder::Candidate> list = WorkFolder::candidates();
    QStringList bases;
    for (const WorkFolder::Candidate &candidate : list)
        bases << candidate.base;
    // By free space this is 50, 10, 10 and 5 GB.
    QCOMPARE(bases, (QStringList{path("big"), m_cache, path("tie"), path("small")}));
    QCOMPARE(list.first().bytesFree, 50 * kGB);
    QCOMPARE(list.at(1).bytesFree, 10 * kGB);
}

void TestWorkFolder::candidatesLeaveOutUnusableVolumes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("taken");
    // The row the others are measured against: each of them changes one input only, so a failing
    // row points to one rule.
    QTest::newRow("local") << "ext4" << false << true << true << true;
    QTest::newRow("read-only") << "ext4" << true << true << true << false;
    QTest::newRow("not ready") << "ext4" << false << false << true << false;
    QTest::newRow("network") << "nfs4" << false << true << true << false;
    QTest::newRow("samba") << "cifs" << false << true << true << false;
    QTest::newRow("memory") << "tmpfs" << false << true << true << false;
    QTest::newRow("pseudo") << "proc" << false << true << true << false;
    // A FAT volume counts as usable; the file system type alone does not rule out a stick.
    QTest::newRow("usb stick") << "vfat" << false << true << true << true;
    QTest::newRow("root gone") << "ext4" << false << true << false << false;
}

void TestWorkFolder::candidatesLeaveOutUnusableVolumes()
{
    QFETCH(QString, type);
    QFETCH(bool, readOnly);
    QFETCH(bool, ready);
    QFETCH(bool, exists);
    QFETCH(bool, taken);
    if (exists)
        QVERIFY(QDir().mkpath(path("volume")));
    // With 90 GB against the cache volume's 10 GB, a volume that is taken must come first.
    useVolumes({{path("volume"), type, 90 * kGB, readOnly, ready}});
    QStringList bases;
    for (const WorkFolder::Candidate &candidate : WorkFolder::candidates())
        bases << candidate.base;
    // The cache folder stays in the list whether or not the other volume is taken.
    QCOMPARE(bases, taken ? (QStringList{path("volume"), m_cache}) : QStringList{m_cache});
}

void TestWorkFolder::choosesFirstUsableCandidate()
{
    QVERIFY(QDir().mkpath(path("big")));
    QVERIFY(QDir().mkpath(path("middle")));
    // On the volume with most space a file already holds the name: the folder cannot be made.
    QVERIFY(writeFile(path("big/") + WorkFolder::folderName()));
    useVolumes({{path("big"), "ext4", 50 * kGB, false, true},
                {path("middle"), "ext4", 20 * kGB, false, true}});
    // Preset to an unrelated path, so that the check of the setting below proves that choosing
    // wrote it.
    OvSettings::setOutputDocumentDir("/somewhere/else");
    const QString chosen = WorkFolder::chooseWorkFolder();
    // "big" (50 GB) fails on the file, so "middle" (20 GB) is next, ahead of the cache volume (10
    // GB).
    QCOMPARE(chosen, path("middle/") + WorkFolder::folderName());
    QVERIFY(QFileInfo(chosen).isDir());
    QCOMPARE(OvSettings::outputDocumentDir(), chosen);

    // A link in the folder's place is never taken.
    QVERIFY(QFile::remove(path("big/") + WorkFolder::folderName()));
    // The link's target is a real folder, so code that followed the link would find a usable
    // directory there.
    QVERIFY(QDir().mkpath(path("elsewhere")));
    QVERIFY(QFile::link(path("elsewhere"), path("big/") + WorkFolder::folderName()));
    // The folder made in "middle" by the first call is found again and reused.
    QCOMPARE(WorkFolder::chooseWorkFolder(), chosen);

    // Without other volumes the cache folder is left.
    useVolumes({});
    QCOMPARE(WorkFolder::chooseWorkFolder(), m_cache + "/" + WorkFolder::folderName());
}

void TestWorkFolder::existingFolderIsTakenAsItIs()
{
    const QString existing = m_cache + "/" + WorkFolder::folderName();
    QVERIFY(QDir().mkpath(existing + "/temp_12"));
    QVERIFY(writeFile(existing + "/temp_12/left.vob"));
    useVolumes({});
    // Choosing does not clear: leftovers of an earlier run stay until clearDirRecursively() is
    // called.
    QCOMPARE(WorkFolder::chooseWorkFolder(), existing);
    QVERIFY(QFileInfo::exists(existing + "/temp_12/left.vob"));
}

void TestWorkFolder::noneUsableLeavesSettingEmpty()
{
    // The cache folder cannot take it either: its name is held by a file.
    QVERIFY(writeFile(m_cache + "/" + WorkFolder::folderName()));
    // This root is never made, so the blocked cache folder is the only candidate.
    useVolumes({{path("gone"), "ext4", 50 * kGB, false, true}});
    OvSettings::setOutputDocumentDir("/somewhere/else");
    QCOMPARE(WorkFolder::chooseWorkFolder(), QString());
    // The old value is wiped rather than kept, so an empty setting tells that there is no work
    // folder.
    QCOMPARE(OvSettings::outputDocumentDir(), QString());
}

void TestWorkFolder::recognisesOnlyOwnFolder()
{
    const QString own = path("base/") + WorkFolder::folderName();
    QVERIFY(QDir().mkpath(own));
    QVERIFY(WorkFolder::isOwnWorkFolder(own));
    // QFileInfo::fileName() is empty for a path that ends in a slash, so the slash must not take
    // part in the name check.
    QVERIFY(WorkFolder::isOwnWorkFolder(own + "/"));
    // A folder the user chose, another hidden folder, the name without its dot, a link.
    QVERIFY(QDir().mkpath(path("mine")));
    QVERIFY(!WorkFolder::isOwnWorkFolder(path("mine")));
    QVERIFY(QDir().mkpath(path("base/.other")));
    QVERIFY(!WorkFolder::isOwnWorkFolder(path("base/.other")));
    const QString undotted = path("base/") + WorkFolder::folderName().mid(1);
    QVERIFY(QDir().mkpath(undotted));
    QVERIFY(!WorkFolder::isOwnWorkFolder(undotted));
    const QString linked = path("links/") + WorkFolder::folderName();
    QVERIFY(QDir().mkpath(path("links")));
    // The link has the right name and leads to an existing folder; being a link is all that rules
    // it out.
    QVERIFY(QFile::link(path("mine"), linked));
    QVERIFY(!WorkFolder::isOwnWorkFolder(linked));
    QVERIFY(!WorkFolder::isOwnWorkFolder(QString()));
    QVERIFY(!WorkFolder::isOwnWorkFolder(path("base/") + WorkFolder::folderName() + "x"));
}

void TestWorkFolder::clearingEmptiesOnlyTheFolder()
{
    // A plain name on purpose: clearing goes by the path alone, so checking with isOwnWorkFolder()
    // is up to the caller.
    const QString folder = path("work");
    QVERIFY(QDir().mkpath(folder + "/temp_1/My DVD/VIDEO_TS"));
    QVERIFY(writeFile(folder + "/temp_1/My DVD/VIDEO_TS/VTS_01_1.VOB"));
    QVERIFY(writeFile(folder + "/dvdauthor.xml"));
    QVERIFY(QDir().mkpath(folder + "/temp_2/kept"));
    QVERIFY(writeFile(folder + "/temp_2/kept/.hidden"));
    QVERIFY(writeFile(path("beside.txt")));

    // True here does not mean that the folder is empty afterwards, as temp_2 shows below.
    QVERIFY(WorkFolder::clearDirRecursively(folder));
    QVERIFY(QFileInfo(folder).isDir());
    // Hidden entries are not listed, so they stay, and so do the folders that hold them.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"temp_2"});
    QVERIFY(QFileInfo::exists(folder + "/temp_2/kept/.hidden"));
    QVERIFY(QFileInfo::exists(path("beside.txt")));

    // An empty path, a missing folder and a plain file are each refused with false.
    QVERIFY(!WorkFolder::clearDirRecursively(QString()));
    QVERIFY(!WorkFolder::clearDirRecursively(path("missing")));
    QVERIFY(!WorkFolder::clearDirRecursively(path("beside.txt")));
}

void TestWorkFolder::clearingRemovesLinksNotTheirTargets()
{
    const QString folder = path("work");
    const QString outside = path("user");
    QVERIFY(QDir().mkpath(folder + "/temp_1"));
    QVERIFY(QDir().mkpath(outside + "/Videos"));
    QVERIFY(writeFile(outside + "/Videos/holiday.mkv"));
    QVERIFY(writeFile(outside + "/notes.txt"));
    // Three kinds of link: to a folder, one level down; to a file; and to nothing.
    QVERIFY(QFile::link(outside, folder + "/temp_1/linked folder"));
    QVERIFY(QFile::link(outside + "/notes.txt", folder + "/linked file"));
    QVERIFY(QFile::link(path("nowhere"), folder + "/broken"));

    QVERIFY(WorkFolder::clearDirRecursively(folder));
    // QDir::System is needed to list broken links; without it a leftover "broken" would go
    // unnoticed.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(QFileInfo::exists(outside + "/Videos/holiday.mkv"));
    QVERIFY(QFileInfo::exists(outside + "/notes.txt"));

    // A link given as the folder itself is not entered.
    const QString linkedWork = path("linked-work");
    QVERIFY(QFile::link(outside, linkedWork));
    // The call still reports success for a link, but what the link leads to keeps its contents.
    QVERIFY(WorkFolder::clearDirRecursively(linkedWork));
    QVERIFY(QFileInfo::exists(outside + "/Videos/holiday.mkv"));
}

QTEST_MAIN(TestWorkFolder)
#include "tst_workfolder.moc"
