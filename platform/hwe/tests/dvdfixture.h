#pragma once

// Test inputs for writing: a real one-title DVD-Video folder made with ffmpeg and dvdauthor,
// and a comparison of an image with what genisoimage itself makes of the same folder.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>

namespace dvdfixture {

inline bool run(const QString &program,
                const QStringList &args,
                QString *error,
                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                QByteArray *out = nullptr)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + " failed: " + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

//! Makes `root`/VIDEO_TS holding one PAL title of `seconds` seconds.
inline bool makeDvdFolder(const QString &root, QString *error, int seconds = 1)
{
    if (!QDir().mkpath(root)) {
        *error = "cannot create " + root;
        return false;
    }
    const QString mpeg = root + "/title.mpg";
    if (!run("ffmpeg",
             {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=720x576:rate=25", "-f", "lavfi",
              "-i", "anullsrc=r=48000:cl=stereo", "-t", QString::number(seconds), "-target",
              "pal-dvd", "-y", mpeg},
             error))
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VIDEO_FORMAT", "PAL");
    bool ok = run("dvdauthor", {"-o", root, "-t", mpeg}, error, env) &&
              run("dvdauthor", {"-o", root, "-T"}, error, env);
    QFile::remove(mpeg);
    return ok;
}

//! The arguments the engine gives genisoimage for an image of `root`.
inline QStringList imageArguments(const QString &label, const QString &root)
{
    return {"-input-charset", "utf-8", "-dvd-video", "-udf", "-V", label, root};
}

//! Compares `image` with genisoimage's own image of `root`. genisoimage puts the clock,
//! a random volume serial and unset padding bytes into a few sectors, so two of its own
//! runs differ there: those sectors (found by making two references in different seconds)
//! are left out, every other sector must match, and so must the size.
inline bool matchesReference(const QString &image,
                             const QString &root,
                             const QString &label,
                             const QString &workDir,
                             QString *error)
{
    // The two references must carry different times, or their volume descriptors match and it
    // is compared as if it were fixed. Waiting for the next second is not always enough: on a
    // busy machine both have been seen with one time, so the second is made again until it
    // differs.
    QStringList references;
    QByteArray firstDescriptor;
    for (int i = 0, tries = 0; i < 2; ++i) {
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        while (i > 0 && QDateTime::currentSecsSinceEpoch() == second)
            QThread::msleep(20);
        const QString reference = workDir + QString("/reference%1.iso").arg(i);
        QStringList args = imageArguments(label, root);
        args.insert(args.size() - 1, "-o");
        args.insert(args.size() - 1, reference);
        if (!run("genisoimage", args, error))
            return false;
        QFile made(reference);
        if (!made.open(QIODevice::ReadOnly) || !made.seek(16 * 2048)) {
            *error = "cannot read " + reference;
            return false;
        }
        const QByteArray descriptor = made.read(2048);
        if (i == 0) {
            firstDescriptor = descriptor;
        } else if (descriptor == firstDescriptor && ++tries < 5) {
            --i;
            continue;
        }
        references << reference;
    }
    QFile files[3] = {QFile(image), QFile(references[0]), QFile(references[1])};
    for (QFile &file : files)
        if (!file.open(QIODevice::ReadOnly)) {
            *error = "cannot read " + file.fileName();
            return false;
        }
    if (files[0].size() != files[1].size() || files[1].size() != files[2].size()) {
        *error = QString("sizes differ: %1 against %2").arg(files[0].size()).arg(files[1].size());
        return false;
    }
    const qint64 sectors = files[0].size() / 2048;
    qint64 volatileSectors = 0;
    for (qint64 sector = 0; sector < sectors; ++sector) {
        const QByteArray ours = files[0].read(2048);
        const QByteArray first = files[1].read(2048);
        const QByteArray second = files[2].read(2048);
        if (first != second) {
            ++volatileSectors;
            continue;
        }
        if (ours != first) {
            *error = QString("sector %1 differs").arg(sector);
            return false;
        }
    }
    // Nearly all of the image must have been compared for the check to mean anything.
    if (volatileSectors * 5 > sectors) {
        *error = QString("%1 of %2 sectors vary between runs").arg(volatileSectors).arg(sectors);
        return false;
    }
    return true;
}

} // namespace dvdfixture
