#include "ifopatch.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr qint64 kSectorSize = 2048;
//! Offset in the title-set information of the sector of its program chain table.
constexpr qint64 kPgciSectorOffset = 0xCC;
//! Offset of a chain's prohibited user operations word.
constexpr qint64 kUserOperationsOffset = 8;
//! User operations 10 (title menu call) and 11 (root menu call).
constexpr char kMenuCallsProhibited[4] = {0x00, 0x00, 0x0C, 0x00};

bool readAt(QFile &file, qint64 offset, char *data, qint64 size)
{
    return offset >= 0 && offset + size <= file.size() && file.seek(offset) &&
           file.read(data, size) == size;
}

bool patchFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    char word[4];
    if (!readAt(file, kPgciSectorOffset, word, 4))
        return false;
    const qint64 table = qint64(qFromBigEndian<quint32>(word)) * kSectorSize;
    char count[2];
    if (!readAt(file, table, count, 2))
        return false;
    const int chainCount = qFromBigEndian<quint16>(count);
    for (int k = 0; k < chainCount; ++k) {
        if (!readAt(file, table + 12 + 8 * k, word, 4))
            return false;
        const qint64 userOperations = table + qFromBigEndian<quint32>(word) + kUserOperationsOffset;
        // The word must lie inside the file: writing past its end would grow it.
        if (!readAt(file, userOperations, word, 4) || !file.seek(userOperations) ||
            file.write(kMenuCallsProhibited, 4) != 4)
            return false;
    }
    return file.flush();
}
} // namespace

int patchVtsUserOperations(const QString &videoTsDir, int titlesetCount)
{
    int patched = 0;
    for (int n = 1; n <= titlesetCount; ++n) {
        for (const char *suffix : {"IFO", "BUP"}) {
            const QString path = QStringLiteral("%1/VTS_%2_0.%3")
                                     .arg(videoTsDir)
                                     .arg(n, 2, 10, QLatin1Char('0'))
                                     .arg(QLatin1String(suffix));
            if (patchFile(path))
                ++patched;
        }
    }
    return patched;
}
