/*
 * Runs the folder helpers and the IFO patch on real files in temporary folders. The removal and
 * size tests plant links that lead out of the folder or back into it, then check that only the
 * folder's own content was removed or counted. The patch test writes small made-up IFO files with
 * fakeIfo and reads the changed words back with wordAt.
 */
#include "folderfunctions.h"
#include "ifopatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Creates the missing parent folders first, so a test can name a nested path directly. The result
// is true only if all bytes were accepted.
bool writeFile(const QString &path, qsizetype size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
}

// A title-set IFO of two sectors whose program chain table (sector 1) lists `chains` chains.
QByteArray fakeIfo(int chains)
{
    QByteArray data(4096, '\0');
    qToBigEndian<quint32>(1, data.data() + 0xCC);
    qToBigEndian<quint16>(chains, data.data() + 2048);
    for (int k = 0; k < chains; ++k) {
        // The chains follow the list at a distance of 240 bytes. For three chains the starts are
        // 40, 280 and 520, counted from the table at byte 2048. Writing is unchecked, so at most
        // nine chains fit into the 4096 bytes.
        const quint32 start = 16 + 8 * chains + 240 * k;
        qToBigEndian<quint32>(start, data.data() + 2048 + 12 + 8 * k);
        // A value other than zero shows whether the patch replaces the word: 0x00000C00 is
        // expected afterwards, while merely adding bits would give 0x00000C01.
        qToBigEndian<quint32>(0x00000001, data.data() + 2048 + start + 8);
    }
    return data;
}

// Does no range check; the caller has to make sure that four bytes exist at the offset.
quint32 wordAt(const QByteArray &data, qsizetype at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

} // namespace

class TestFolderFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Links must go as links: their targets keep their content, and the cycle must not send the
    // walk round for ever. The folder that was passed in stays, empty.
    void removeEmptiesWithoutLeavingTheFolder()
    {
        QTemporaryDir target;
        QTemporaryDir outside;
        QVERIFY(writeFile(outside.filePath("precious.txt"), 10));
        QVERIFY(writeFile(target.filePath("a.txt"), 1));
        QVERIFY(writeFile(target.filePath("sub/deeper/b.txt"), 1));
        QVERIFY(QDir(target.path()).mkdir("empty"));
        QVERIFY(QFile::link(outside.path(), target.filePath("linked folder")));
        QVERIFY(QFile::link(outside.filePath("precious.txt"), target.filePath("sub/linked file")));
        QVERIFY(QFile::link(target.filePath("gone"), target.filePath("broken link")));
        QVERIFY(QFile::link(target.path(), target.filePath("sub/cycle")));

        QVERIFY(removeDirRecursively(target.path()));
        QVERIFY(QDir(target.path()).exists());
        QVERIFY(
            QDir(target.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                .isEmpty());
        QVERIFY(QFile::exists(outside.filePath("precious.txt")));
        QCOMPARE(QFileInfo(outside.filePath("precious.txt")).size(), 10);
    }

    // Hidden entries are left alone and, directly in the folder, do not count as a failure.
    void removeKeepsHiddenEntries()
    {
        QTemporaryDir target;
        QVERIFY(writeFile(target.filePath(".hidden"), 1));
        QVERIFY(writeFile(target.filePath("shown"), 1));
        QVERIFY(removeDirRecursively(target.path()));
        QVERIFY(QFile::exists(target.filePath(".hidden")));
        // A sub-folder with a hidden file cannot go, which the result says.
        QVERIFY(writeFile(target.filePath("sub/.hidden"), 1));
        QVERIFY(!removeDirRecursively(target.path()));
    }

    // A folder that does not exist counts as already emptied and has size 0.
    void removeOnMissingFolder()
    {
        QVERIFY(removeDirRecursively(QStringLiteral("/nonexistent/discwright")));
        QCOMPARE(dirSizeRecursively(QStringLiteral("/nonexistent/discwright")), quint64(0));
    }

    void sizeCountsOnlyRegularFilesInside()
    {
        QTemporaryDir target;
        QTemporaryDir outside;
        QVERIFY(writeFile(target.filePath("a"), 100));
        QVERIFY(writeFile(target.filePath("b"), 200));
        QVERIFY(writeFile(target.filePath("sub/c"), 50));
        QVERIFY(writeFile(outside.filePath("big"), 5000));
        QVERIFY(QFile::link(outside.path(), target.filePath("linked folder")));
        QVERIFY(QFile::link(outside.filePath("big"), target.filePath("linked file")));
        QVERIFY(QFile::link(target.path(), target.filePath("sub/cycle")));
        // 100 + 200 + 50; following either link to the outside would add 5000 to the sum.
        QCOMPARE(dirSizeRecursively(target.path()), quint64(350));
    }

    // Here the two DVD folders go completely, hidden files included, while everything beside them
    // stays. AUDIO_TS is a link, so only the link may vanish.
    void dvdFoldersAloneAreRemoved()
    {
        QTemporaryDir target;
        QTemporaryDir outside;
        QVERIFY(writeFile(target.filePath("VIDEO_TS/VTS_01_0.IFO"), 10));
        QVERIFY(writeFile(target.filePath("VIDEO_TS/.hidden"), 10));
        QVERIFY(writeFile(target.filePath("Holiday/notes.txt"), 10));
        QVERIFY(writeFile(target.filePath("keep.vob"), 10));
        QVERIFY(writeFile(outside.filePath("precious"), 10));
        QVERIFY(QFile::link(outside.path(), target.filePath("AUDIO_TS")));
        QVERIFY(removeDvdVideoFolders(target.path()));
        QVERIFY(!QFileInfo::exists(target.filePath("VIDEO_TS")));
        // Asks for the link itself, since exists() follows a link and would also be false for one
        // whose target is gone.
        QVERIFY(!QFileInfo(target.filePath("AUDIO_TS")).isSymLink());
        QVERIFY(QFile::exists(target.filePath("Holiday/notes.txt")));
        QVERIFY(QFile::exists(target.filePath("keep.vob")));
        QVERIFY(QFile::exists(outside.filePath("precious")));
        QVERIFY(removeDvdVideoFolders(target.path())); // nothing left to remove
    }

    void ifoPatchWritesEveryChainOfIfoAndBackup()
    {
        QTemporaryDir dir;
        for (const QString name :
             {"VTS_01_0.IFO", "VTS_01_0.BUP", "VTS_02_0.IFO", "VTS_03_0.IFO"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fakeIfo(3));
        }
        // A truncated file: the table lies past its end; it must not grow or change.
        QFile shortFile(dir.filePath("VTS_02_0.BUP"));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        shortFile.write(fakeIfo(3).left(1000));
        shortFile.close();

        // The 2 is the highest title set to patch, so VTS_03 stays as it was. The 3 counts the
        // patched files: both of VTS_01 and the IFO of VTS_02, whose backup is too short.
        QCOMPARE(patchVtsUserOperations(dir.path(), 2), 3);
        for (const QString name : {"VTS_01_0.IFO", "VTS_01_0.BUP", "VTS_02_0.IFO"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray data = file.readAll();
            QCOMPARE(data.size(), 4096);
            for (int k = 0; k < 3; ++k)
                QCOMPARE(wordAt(data, 2048 + 16 + 8 * 3 + 240 * k + 8), 0x00000C00u);
        }
        QFile untouched(dir.filePath("VTS_03_0.IFO"));
        QVERIFY(untouched.open(QIODevice::ReadOnly));
        QCOMPARE(untouched.readAll(), fakeIfo(3));
        QCOMPARE(QFileInfo(dir.filePath("VTS_02_0.BUP")).size(), 1000);
    }
};

QTEST_GUILESS_MAIN(TestFolderFunctions)
#include "tst_folderfunctions.moc"
