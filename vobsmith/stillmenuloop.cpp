#include "stillmenuloop.h"

#include <QList>

namespace StillMenuLoop {

namespace {

constexpr char kPictureStart = char(0x00);
constexpr char kSequenceHeader = char(0xB3);
constexpr char kExtension = char(0xB5);
constexpr char kUserData = char(0xB2);
constexpr char kSequenceEnd = char(0xB7);
constexpr char kGopHeader = char(0xB8);
//! The GOP header's time code, closed-GOP and broken-link bits; the rest is stuffing.
constexpr quint32 kGopBitsMask = 0xFFFFFFE0u;

struct StartCode
{
    int position;
    char code;
};

QList<StartCode> startCodes(const QByteArray &data)
{
    QList<StartCode> codes;
    const char prefix[] = {0, 0, 1};
    for (qsizetype at = data.indexOf(QByteArray::fromRawData(prefix, 3));
         at >= 0 && at + 3 < data.size();
         at = data.indexOf(QByteArray::fromRawData(prefix, 3), at + 3))
        codes.append({int(at), data.at(at + 3)});
    return codes;
}

quint32 readBits(const QByteArray &data, int at)
{
    quint32 bits = 0;
    for (int i = 0; i < 4; ++i)
        bits = (bits << 8) | quint8(data.at(at + i));
    return bits;
}

//! One GOP of the stream, with the sequence header and extensions before it.
struct Unit
{
    int begin = 0;
    int end = 0;
    int gopHeader = 0; // where its GOP start code is
    int pictures = 0;
};

} // namespace

Plan plan(int totalFrames, int gopFrames, int timeCodeRate)
{
    Plan result;
    result.totalFrames = totalFrames;
    result.gopFrames = gopFrames;
    result.timeCodeRate = timeCodeRate;
    if (totalFrames <= 0 || gopFrames <= 0 || timeCodeRate <= 0)
        return result;
    const int rest = totalFrames % gopFrames;
    const int coded = gopFrames + rest;
    if (coded < totalFrames)
        result.codedFrames = coded;
    return result;
}

quint32 gopHeaderBits(qint64 firstFrame, int timeCodeRate)
{
    const qint64 seconds = firstFrame / timeCodeRate;
    const quint32 pictures = quint32(firstFrame % timeCodeRate);
    return (quint32((seconds / 3600) % 24) << 26) | (quint32((seconds / 60) % 60) << 20) |
           (1u << 19) | (quint32(seconds % 60) << 13) | (pictures << 7) | (1u << 6);
}

QByteArray expand(const QByteArray &coded, const Plan &plan, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QByteArray();
    };
    if (plan.codedFrames <= 0 || plan.gopFrames <= 0)
        return refuse(QStringLiteral("nothing to repeat"));
    const QList<StartCode> codes = startCodes(coded);
    QList<Unit> units;
    int streamEnd = int(coded.size());
    // Where the headers before the next GOP begin: a sequence header and what belongs to it.
    int headersBegin = -1;
    for (const StartCode &code : codes) {
        switch (code.code) {
        case kSequenceHeader:
            if (headersBegin < 0)
                headersBegin = code.position;
            break;
        case kExtension:
        case kUserData:
            break;
        case kGopHeader: {
            Unit unit;
            unit.begin = units.isEmpty() ? 0 : (headersBegin >= 0 ? headersBegin : code.position);
            unit.gopHeader = code.position;
            if (!units.isEmpty())
                units.last().end = unit.begin;
            units.append(unit);
            headersBegin = -1;
            break;
        }
        case kPictureStart:
            if (units.isEmpty())
                return refuse(QStringLiteral("a picture before the first GOP"));
            ++units.last().pictures;
            headersBegin = -1;
            break;
        case kSequenceEnd:
            streamEnd = code.position;
            headersBegin = -1;
            break;
        default:
            // Slices, and headers that follow a picture: part of the picture before.
            headersBegin = -1;
            break;
        }
    }
    if (units.isEmpty())
        return refuse(QStringLiteral("no GOP"));
    units.last().end = streamEnd;

    const int rest = plan.codedFrames - plan.gopFrames;
    const int expectedUnits = rest > 0 ? 2 : 1;
    if (units.size() != expectedUnits)
        return refuse(
            QStringLiteral("%1 GOPs where %2 were expected").arg(units.size()).arg(expectedUnits));
    if (units.first().pictures != plan.gopFrames || (rest > 0 && units.last().pictures != rest))
        return refuse(QStringLiteral("GOPs of other lengths"));
    for (int i = 0; i < units.size(); ++i) {
        const Unit &unit = units.at(i);
        if (unit.gopHeader + 8 > streamEnd ||
            (readBits(coded, unit.gopHeader + 4) & kGopBitsMask) !=
                gopHeaderBits(qint64(i) * plan.gopFrames, plan.timeCodeRate))
            return refuse(QStringLiteral("a GOP header that is not closed or not in time"));
    }

    const int repeats = plan.totalFrames / plan.gopFrames;
    const QByteArray first =
        coded.mid(units.first().begin, units.first().end - units.first().begin);
    const int firstHeader = units.first().gopHeader - units.first().begin + 4;
    QByteArray loop;
    loop.reserve(qsizetype(first.size()) * repeats + coded.size());
    auto append = [&loop](const QByteArray &unit, int header, qint64 firstFrame, int rate) {
        const qsizetype at = loop.size() + header;
        loop.append(unit);
        const quint32 bits =
            (readBits(unit, header) & ~kGopBitsMask) | gopHeaderBits(firstFrame, rate);
        for (int i = 0; i < 4; ++i)
            loop[at + i] = char(bits >> (24 - 8 * i));
    };
    for (int i = 0; i < repeats; ++i)
        append(first, firstHeader, qint64(i) * plan.gopFrames, plan.timeCodeRate);
    if (rest > 0) {
        const Unit &last = units.last();
        append(coded.mid(last.begin, last.end - last.begin), last.gopHeader - last.begin + 4,
               qint64(repeats) * plan.gopFrames, plan.timeCodeRate);
    }
    loop.append(coded.mid(streamEnd));
    return loop;
}

} // namespace StillMenuLoop
