/*
 * Checks a recursive folder walk against a small tree on disk that contains links back into
 * itself. The walk hands each file to one callback and asks a second one whether to go on; the
 * folders already entered are kept in a set owned by the caller. initTestCase builds the tree
 * once, and the tests read it without changing it.
 */
#include "fffolderwalker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFfFolderWalker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    bool touch(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }

    // Starts with an empty visited set on each call, so walks made through this helper don't
    // affect one another. A negative stopAfter lets the walk run to its end; the paths come back
    // relative to m_dir.
    QStringList walk(const QString &relative, int stopAfter = -1, bool *completed = nullptr)
    {
        QSet<QString> visited;
        QStringList seen;
        const bool done = FfFolderWalker::walk(
            m_dir.filePath(relative), visited,
            [&seen, this](const QString &path) {
                seen << QDir(m_dir.path()).relativeFilePath(path);
            },
            [&seen, stopAfter] { return stopAfter < 0 || seen.size() < stopAfter; });
        if (completed)
            *completed = done;
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *file :
             {"tree/b.mp4", "tree/a.mp4", "tree/sub/c.mp4", "tree/sub/deep/d.mp4", "tree/aa/e.mp4"})
            QVERIFY(touch(QString::fromLatin1(file)));
        // A link back up the tree, and a second link to a folder already walked.
        QVERIFY(QFile::link(m_dir.filePath("tree"), m_dir.filePath("tree/sub/deep/up")));
        QVERIFY(QFile::link(m_dir.filePath("tree/sub"), m_dir.filePath("tree/zz")));
    }

    void filesByNameThenSubfoldersEachOnce()
    {
        bool completed = false;
        const QStringList seen = walk("tree", -1, &completed);
        QVERIFY(completed);
        // Files come before subfolders: b.mp4 precedes aa/e.mp4 although aa sorts before b. The
        // links up and zz add nothing, as their targets were already entered.
        QCOMPARE(seen, (QStringList{"tree/a.mp4", "tree/b.mp4", "tree/aa/e.mp4", "tree/sub/c.mp4",
                                    "tree/sub/deep/d.mp4"}));
    }

    void stopEndsTheWholeWalk()
    {
        // Stopped inside a subfolder: nothing after it is visited, at any level.
        bool completed = true;
        // The second callback answers false once four paths are collected, so tree/sub/deep/d.mp4
        // is left out and the walk returns false.
        const QStringList seen = walk("tree", 4, &completed);
        QVERIFY(!completed);
        QCOMPARE(seen,
                 (QStringList{"tree/a.mp4", "tree/b.mp4", "tree/aa/e.mp4", "tree/sub/c.mp4"}));
    }

    void sharedVisitedFoldersAcrossWalks()
    {
        // One run adding a folder and its parent walks the inner folder only once.
        QSet<QString> visited;
        int files = 0;
        const auto count = [&files](const QString &) { ++files; };
        const auto always = [] { return true; };
        QVERIFY(FfFolderWalker::walk(m_dir.filePath("tree/aa"), visited, count, always));
        QCOMPARE(files, 1);
        QVERIFY(FfFolderWalker::walk(m_dir.filePath("tree"), visited, count, always));
        // The first walk counted aa/e.mp4; the second adds the other four files, 1 + 4 = 5.
        QCOMPARE(files, 5);
    }

    void noFolder()
    {
        QSet<QString> visited;
        int files = 0;
        const auto count = [&files](const QString &) { ++files; };
        // A path to a file and a path to nothing both give false, without a call to count.
        QVERIFY(!FfFolderWalker::walk(m_dir.filePath("tree/a.mp4"), visited, count,
                                      [] { return true; }));
        QVERIFY(
            !FfFolderWalker::walk(m_dir.filePath("missing"), visited, count, [] { return true; }));
        QCOMPARE(files, 0);
    }
};

QTEST_GUILESS_MAIN(TestFfFolderWalker)
#include "tst_fffolderwalker.moc"
