#include "internalsubtitletrackopt.h"

#include "cooutput.h"
#include "ffsubtitlereader.h"
#include "subtitletiming.h"
#include "trackinfo.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Pixels at least this opaque are drawn; the rest is transparent.
constexpr int kOpaqueAlpha = 128;
// Squared distance in RGB below which two colours count as shades of one.
constexpr int kDistinctColourDistance = 48 * 48;

} // namespace

bool InternalSubtitleTrackOpt::setTrackInfo(TrackInfo *info)
{
    Release();
    if (!info || info->subtitleSourceFile.isEmpty() || info->subtitleSourceStreamId < 0)
        return false;
    const FfSubtitleReader::StreamType type =
        FfSubtitleReader::streamType(info->subtitleSourceFile, info->subtitleSourceStreamId);
    if (type == FfSubtitleReader::StreamType::None)
        return false;
    m_track = info;
    m_type = type == FfSubtitleReader::StreamType::Pictures ? PictureSubtitles : TextSubtitles;
    return true;
}

void InternalSubtitleTrackOpt::Release()
{
    m_track = nullptr;
    m_type = NoSubtitles;
}

int InternalSubtitleTrackOpt::startSubtitleConvert(InternalSubtitleCallback callback, void *context)
{
    if (!callback || !m_track || m_type != PictureSubtitles)
        return 0;
    const SubtitleTiming timing(*m_track);
    const COOutput *output = m_track->output;
    const bool scale = output && output->width > 0 && output->height > 0;

    const auto take = [&](const FfSubtitleReader::PictureCue &cue) {
        qint64 start = 0;
        qint64 end = 0;
        if (!timing.place(cue.startMs, cue.endMs, start, end))
            return true; // outside the kept part
        QImage picture = cue.image;
        QPoint position = cue.position;
        QSize frame = cue.canvas;
        if (scale && cue.canvas.width() > 0 && cue.canvas.height() > 0) {
            frame = QSize(output->width, output->height);
            const double sx = double(frame.width()) / cue.canvas.width();
            const double sy = double(frame.height()) / cue.canvas.height();
            const QSize size(std::max(1, int(std::lround(picture.width() * sx))),
                             std::max(1, int(std::lround(picture.height() * sy))));
            if (size != picture.size())
                picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            position =
                QPoint(int(std::lround(position.x() * sx)), int(std::lround(position.y() * sy)));
        }
        // Inside the frame, starting on an even line.
        position.setX(std::clamp(position.x(), 0, std::max(0, frame.width() - 1)));
        position.setY(std::clamp(position.y(), 0, std::max(0, frame.height() - 1)) & ~1);
        picture = picture.copy(0, 0, std::min(picture.width(), frame.width() - position.x()),
                               std::min(picture.height(), frame.height() - position.y()));
        if (picture.isNull())
            return true;
        INTERNALSUBINFO info{new QImage(quantizeToFourColours(picture)), position.x(), position.y(),
                             start, end};
        return callback(&info, 0, context) != 0;
    };
    return FfSubtitleReader::readPictures(m_track->subtitleSourceFile,
                                          m_track->subtitleSourceStreamId, take)
               ? 1
               : 0;
}

QImage InternalSubtitleTrackOpt::quantizeToFourColours(const QImage &picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The commonest colours (counted in coarse steps) that differ clearly from one another
    // become the palette, usually fill, outline and box; every other opaque pixel, such as an
    // antialiased edge, takes the nearest of them.
    struct Bin
    {
        qint64 count = 0;
        qint64 red = 0;
        qint64 green = 0;
        qint64 blue = 0;
    };
    QHash<int, Bin> bins;
    const auto key = [](QRgb pixel) {
        return (qRed(pixel) >> 4) << 8 | (qGreen(pixel) >> 4) << 4 | qBlue(pixel) >> 4;
    };
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < kOpaqueAlpha)
                continue;
            Bin &bin = bins[key(line[x])];
            ++bin.count;
            bin.red += qRed(line[x]);
            bin.green += qGreen(line[x]);
            bin.blue += qBlue(line[x]);
        }
    }
    QVector<Bin> byCount(bins.begin(), bins.end());
    std::sort(byCount.begin(), byCount.end(),
              [](const Bin &a, const Bin &b) { return a.count > b.count; });
    const auto distance = [](QRgb a, QRgb b) {
        const int red = qRed(a) - qRed(b);
        const int green = qGreen(a) - qGreen(b);
        const int blue = qBlue(a) - qBlue(b);
        return red * red + green * green + blue * blue;
    };
    QVector<QRgb> palette;
    for (const Bin &bin : byCount) {
        const QRgb colour =
            qRgb(int(bin.red / bin.count), int(bin.green / bin.count), int(bin.blue / bin.count));
        const bool distinct = std::all_of(palette.begin(), palette.end(), [&](QRgb chosen) {
            return distance(chosen, colour) >= kDistinctColourDistance;
        });
        if (distinct)
            palette << colour;
        if (palette.size() == 3)
            break;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < kOpaqueAlpha) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            const QRgb pixel = line[x];
            line[x] = *std::min_element(palette.begin(), palette.end(), [&](QRgb a, QRgb b) {
                return distance(a, pixel) < distance(b, pixel);
            });
        }
    }
    return image;
}
