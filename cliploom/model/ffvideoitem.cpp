/*
 * Loads a title from a file through its input item and estimates the bytes its video will take.
 * The estimate multiplies the kept length by a bit rate chosen from the source's rate, its width
 * and the output's setting.
 */
#include "ffvideoitem.h"

#include "ffmediainputitem.h"
#include "ffmediaoutputitem.h"
#include "fixedtext.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>

FfVideoItem::FfVideoItem(FfVideoModel *model, QObject *parent) : FfMediaItem(model, parent) {}

FfVideoItem::~FfVideoItem() = default;

bool FfVideoItem::load(const QString &path,
                       QString &reason,
                       bool needAudio,
                       const QModelIndex &profileIndex)
{
    if (!inputItem()->load(path, reason, needAudio))
        return false;
    // Reached only after a successful load, so a refused file leaves the output name alone. A file
    // "a.b.mp4" gives "a.b".
    firstOutput()->setOutputName(profileIndex, QFileInfo(path).completeBaseName());
    return true;
}

bool FfVideoItem::setFileInfo(const QString &path,
                              const AVFileMediaInfo *info,
                              const QImage &thumbnail,
                              bool thumbnailValid)
{
    return inputItem()->setFileInfo(path, info, thumbnail, thumbnailValid);
}

int FfVideoItem::itemType() const
{
    return Type_VideoItem;
}

quint64 FfVideoItem::calcEstimateSize()
{
    const CIInput *in = m_trackInfo.input;
    const COOutput *out = m_trackInfo.output;
    if (!in || !out)
        return 0;

    qint64 sourceRate = in->mediaInfo.bitRate;
    if (sourceRate == 0) {
        // Without a probed rate, the file's size over its duration stands in for it.
        QString path = QString::fromUtf8(FixedText::read(in->path));
        // Drops everything up to the first colon. Without a colon indexOf gives -1, so mid(0)
        // keeps the whole path.
        path = path.mid(path.indexOf(QLatin1Char(':')) + 1);
        const quint64 size = quint64(std::max<qint64>(0, QFileInfo(path).size()));
        if (in->mediaInfo.duration != 0) {
            const double rate = double(size * 8) / in->mediaInfo.duration;
            // Bounded before the cast, because a tiny duration could give a quotient too large for
            // the integer.
            sourceRate = qint64(std::min(rate, double(std::numeric_limits<std::int32_t>::max())));
        }
    }

    // Width is tested first: a source 1280 wide gets 7000000 even at a low rate, while one 640
    // wide at 400000 gets 3000000.
    qint64 cap = 5000000;
    if (in->mediaInfo.width > 720)
        cap = 7000000;
    else if (sourceRate > 0 && sourceRate < 500000)
        cap = 3000000;

    qint64 rate = out->videoBitRate;
    // An unknown source rate, or one not below the output's, keeps the output rate. With an output
    // rate of 8000000, a source of 3000000 gives 4500000, and one of 1000000 is held to the cap.
    if (sourceRate != 0 && sourceRate < rate) {
        if (sourceRate >= 2000000)
            rate = std::min(rate, sourceRate + sourceRate / 2);
        else
            rate = std::min(rate, cap);
    }

    // Fractions of a second are dropped and a negative length counts as 0. 60 seconds at 4500000
    // make 33750000 bytes, about 38.8 million after the 15 percent on top.
    const qint64 seconds = std::max<qint64>(0, qint64(in->trimLength * 1000 / 1000));
    const quint64 bytes = quint64(seconds * rate) / 8;
    return quint64(double(bytes) * 1.15);
}
