/*
 * Checks compiled resource packages and shares their registration with Qt among several users.
 * registerPackage() reads a file, has isSoundPackage() walk its tree and hands the bytes to Qt.
 * Further calls for the same file and root only raise a count, which unregisterPackage() lowers
 * until the last user releases the bytes. The registrations are shared through instance() and not
 * locked, so calls must not overlap between threads.
 */
#include "menuresourceregistry.h"

#include "menuvaneconstants.h"
#include "menuxmlfile.h"
#include "scribbit.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QResource>
#include <QSet>
#include <QtEndian>

namespace {

// Layout of a compiled resource package: a header of big-endian words ("qres", version,
// tree, data and names offsets, and flags from version 3), a tree of fixed-size nodes
// (14 bytes, 22 from version 2), names (16-bit length, 32-bit hash, UTF-16 text) and data
// (32-bit size, bytes).
constexpr int HeaderWords = 5;
constexpr quint16 NodeCompressed = 0x01;
constexpr quint16 NodeDirectory = 0x02;
constexpr quint16 NodeCompressedZstd = 0x04;
//! Far more nodes than any template package holds; bounds the walk of a hostile tree.
constexpr qint64 MaxNodes = 100000;

// Reads big-endian numbers from a buffer it only refers to. word() and half() check nothing
// themselves, so has() must have passed for their range first.
struct PackageReader
{
    const QByteArray &bytes;

    bool has(qint64 offset, qint64 length) const
    {
        // Compares length with the space left rather than adding it to offset, so no sum can
        // overflow. An offset equal to the size passes with length 0.
        return offset >= 0 && length >= 0 && offset <= bytes.size() &&
               length <= bytes.size() - offset;
    }
    quint32 word(qint64 offset) const
    {
        return qFromBigEndian<quint32>(bytes.constData() + offset);
    }
    quint16 half(qint64 offset) const
    {
        return qFromBigEndian<quint16>(bytes.constData() + offset);
    }
};

// Returns false so that a check can set its reason and leave in one statement.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

CMenuResourceRegistry *CMenuResourceRegistry::instance()
{
    // Created on first use and not deleted here, so a set destroyed late still finds it.
    static CMenuResourceRegistry *registry = new CMenuResourceRegistry;
    return registry;
}

QString CMenuResourceRegistry::key(const QString &packageFile, const QString &root)
{
    return packageFile + "->" + root;
}

bool CMenuResourceRegistry::isSoundPackage(const QByteArray &data, QString *reason)
{
    const PackageReader in{data};
    // The 5 words take 20 bytes, which covers the reads at offsets 4 to 16 below. The flags word
    // at 20 needs its own check.
    if (!in.has(0, HeaderWords * 4) || !data.startsWith("qres"))
        return fail(reason, QStringLiteral("not a resource package"));
    const quint32 version = in.word(4);
    if (version < 1 || version > 3)
        return fail(reason, QStringLiteral("unknown package version %1").arg(version));
    // Held in 64 bits, so that adding node or name offsets to these 32-bit values cannot wrap
    // around.
    const qint64 tree = in.word(8);
    const qint64 dataStart = in.word(12);
    const qint64 names = in.word(16);
    if (version >= 3) {
        if (!in.has(20, 4))
            return fail(reason, QStringLiteral("header cut short"));
        if (in.word(20) & ~quint32(NodeCompressed | NodeCompressedZstd))
            return fail(reason, QStringLiteral("unknown package flags"));
    }
    if (!in.has(tree, 0) || !in.has(dataStart, 0) || !in.has(names, 0))
        return fail(reason, QStringLiteral("a section starts beyond the end of the file"));

    const qint64 nodeSize = version >= 2 ? 22 : 14;
    // With a version 2 tree at 100, node 3 starts at 100 + 3 * 22 = 166.
    const auto nodeAt = [&](qint64 node) { return tree + node * nodeSize; };
    if (!in.has(nodeAt(0), nodeSize) || !(in.half(nodeAt(0) + 4) & NodeDirectory))
        return fail(reason, QStringLiteral("no root folder"));

    // The folders list serves as a stack of folders still to be read. The root counts as seen from
    // the start, so a folder listing node 0 as its child is refused too.
    QSet<qint64> seen{0};
    QList<qint64> folders{0};
    while (!folders.isEmpty()) {
        const qint64 folder = nodeAt(folders.takeLast());
        // A folder's children are consecutive nodes, given by their count and first index. The
        // folder's own node was bounds-checked before it went on the stack.
        const qint64 count = in.word(folder + 6);
        const qint64 first = in.word(folder + 10);
        // Tested before the children are visited: with 99990 nodes seen, a folder of 11 more gives
        // 100001 and is refused.
        if (count > MaxNodes || first > MaxNodes || seen.size() + count > MaxNodes)
            return fail(reason, QStringLiteral("too many entries"));
        for (qint64 child = first; child < first + count; ++child) {
            const qint64 node = nodeAt(child);
            if (!in.has(node, nodeSize))
                return fail(reason, QStringLiteral("an entry lies beyond the end of the file"));
            // An entry listed twice would let the walk (and Qt's lookups) run in circles.
            if (seen.contains(child))
                return fail(reason, QStringLiteral("an entry is listed twice"));
            seen.insert(child);
            const qint64 name = names + in.word(node);
            // The fixed 6 bytes must be inside before the length in them is read. A name of 5
            // characters then needs 6 + 5 * 2 = 16 bytes.
            if (!in.has(name, 6) || !in.has(name + 6, qint64(in.half(name)) * 2))
                return fail(reason, QStringLiteral("a name lies beyond the end of the file"));
            const quint16 flags = in.half(node + 4);
            if (flags & NodeDirectory) {
                folders.append(child);
                continue;
            }
            const qint64 content = dataStart + in.word(node + 10);
            // Again the size word is checked before it is used: a file of 10 bytes needs 14 from
            // here.
            if (!in.has(content, 4) || !in.has(content + 4, in.word(content)))
                return fail(reason, QStringLiteral("a file's data lies beyond the end of the file"));
            if ((flags & NodeCompressed) && in.word(content) < 4)
                return fail(reason, QStringLiteral("a compressed file has no size"));
        }
    }
    return true;
}

bool CMenuResourceRegistry::registerPackage(QString packageFile, QString root)
{
    const QString k = key(packageFile, root);
    auto it = m_registrations.find(k);
    if (it != m_registrations.end()) {
        // The file is not read again; later users share the bytes that were checked for the first
        // one.
        ++it->users;
        return true;
    }
    Registration registration;
    // Stays as the logged reason unless isSoundPackage() replaces it with its own.
    QString reason = QStringLiteral("cannot be read");
    // The order matters: evaluation stops at the first failure, so Qt only gets bytes that were
    // read in full and passed the check.
    if (!MenuXmlFile::readRegularFile(packageFile, Menuvane::Limit::MaxPackageBytes,
                                      &registration.data) ||
        !isSoundPackage(registration.data, &reason) ||
        !QResource::registerResource(
            reinterpret_cast<const uchar *>(registration.data.constData()), root)) {
        Log("Discwright", Scribbit::Error, "Skipped the menu package \"%s\": %s",
            qUtf8Printable(packageFile), qUtf8Printable(reason));
        return false;
    }
    registration.users = 1;
    // The copy in the map shares its buffer with the local one, so the address given to Qt stays
    // valid after return. Changing data later could move the bytes away from under Qt.
    m_registrations.insert(k, registration);
    return true;
}

void CMenuResourceRegistry::unregisterPackage(QString packageFile, QString root)
{
    const QString k = key(packageFile, root);
    auto it = m_registrations.find(k);
    if (it == m_registrations.end())
        return;
    if (it->users > 1) {
        --it->users;
        return;
    }
    // Qt needs the same address and root as at registration, and must let go of the bytes before
    // erase() frees them.
    QResource::unregisterResource(reinterpret_cast<const uchar *>(it->data.constData()), root);
    m_registrations.erase(it);
}

int CMenuResourceRegistry::useCount(const QString &packageFile, const QString &root) const
{
    const auto it = m_registrations.constFind(key(packageFile, root));
    return it == m_registrations.constEnd() ? 0 : it->users;
}

QString CMenuResourceRegistry::packageRoot(const QString &packageFile)
{
    const QFileInfo info(packageFile);
    const QByteArray digest =
        QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    // For "/a/set.v2.rcc" this gives ":/set.v2_" followed by eight hex digits; only the last
    // suffix is dropped.
    return QString(":/%1_%2").arg(info.completeBaseName(),
                                  QString::fromLatin1(digest.toHex().left(8)));
}
