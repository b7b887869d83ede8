/*
 * Maps one decoded picture onto a YUV 4:2:0 output frame. render() turns the source upright if a
 * rotation is set, lets place() decide which part of it lands where, paints the frame black if the
 * picture leaves bars, scales once per field, and ends with applyLook() for colours and watermark.
 * The tables and mark planes that applyLook() reads are prepared by FfPictureLook::build(), which
 * must run before the first picture. The look is held as shared and const, while each mapper keeps
 * its own scaler contexts and chroma buffer, reused from picture to picture.
 */
#include "ffconvertpicture.h"

#include "ffconvertcommon.h"

#include <QImage>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Limited-range black. The bars need luma 16 together with 128 in both colour planes; a colour
// plane left at 0 would show as strong green.
constexpr uint8_t kBlackLuma = 16;
constexpr uint8_t kNeutralChroma = 128;

// Clamps before the cast, so values outside a byte saturate instead of wrapping: 300 gives 255 and
// -5 gives 0. Halves round away from zero, so 63.75 gives 64 and 127.5 gives 128.
uint8_t clampByte(double value, double low = 0, double high = 255)
{
    return uint8_t(std::lround(std::clamp(value, low, high)));
}

// Division truncates towards zero, so this rounds down only for values of zero or more: 7 with
// alignment 4 gives 4, but -3 with 2 would give -2. Callers clip to the frame or the crop first.
int alignDown(int value, int alignment)
{
    return value / alignment * alignment;
}

// BT.601 limited range, as SD video is coded.
void rgbToYuv(int r, int g, int b, double *y, double *u, double *v)
{
    *y = 16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0;
    *u = 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
    *v = 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
}

// Position and size are in samples of this plane, so callers halve them for colour planes. mark
// and alpha are packed, width bytes per row without padding. Nothing is clipped here: the
// rectangle must lie inside the plane.
void blendPlane(uint8_t *plane,
                int linesize,
                int x,
                int y,
                int width,
                int height,
                const uint8_t *mark,
                const uint8_t *alpha)
{
    for (int row = 0; row < height; ++row) {
        uint8_t *out = plane + (y + row) * linesize + x;
        const uint8_t *in = mark + row * width;
        const uint8_t *a = alpha + row * width;
        for (int column = 0; column < width; ++column) {
            // The result stays between the old sample and the mark, so the cast cannot wrap. With
            // 100 in the picture, 200 in the mark and alpha 128 it is 100 + (12800 + 127) / 255 =
            // 150.
            if (a[column])
                out[column] =
                    uint8_t(out[column] + ((in[column] - out[column]) * a[column] + 127) / 255);
        }
    }
}

// Where the cropped source lands in the output frame for a zoom mode, and which part of it is
// shown (pan and scan and medium cut off what falls outside the frame).
void fitPicture(int zoomMode,
                const QRect &crop,
                double sourcePixelAspect,
                int width,
                int height,
                double outputPixelAspect,
                int alignment,
                QRect *sourcePart,
                QRect *targetPart)
{
    // Sizes in output pixels of the whole cropped picture when it fits inside the frame
    // (letterbox) and when it fills it (pan and scan).
    const double sourceAspect = crop.width() * sourcePixelAspect / crop.height();
    // Both aspects are display shapes with the pixel shape included: a 720x576 frame with 16:15
    // pixels counts as 4:3, although it stores 5:4.
    const double frameAspect = width * outputPixelAspect / height;
    double fitW = width, fitH = height, fillW = width, fillH = height;
    // The source is wider than the frame. A 1920x1080 square-pixel picture in a 4:3 frame of
    // 720x576 gets fitH = 432, leaving bars above and below, and fillW = 960, overhanging at the
    // sides.
    if (sourceAspect > frameAspect) {
        fitH = height * frameAspect / sourceAspect;
        fillW = width * sourceAspect / frameAspect;
    } else {
        // The source is narrower or equal. A 4:3 picture in a 16:9 frame of 720x576 gets fitW =
        // 540 and fillH = 768; with equal aspects all four sizes stay those of the frame.
        fitW = width * sourceAspect / frameAspect;
        fillH = height * frameAspect / sourceAspect;
    }
    double w = width, h = height;
    switch (zoomMode) {
    // Keeps w and h at the frame size, so the picture is stretched and its aspect ignored.
    case ZoomFull:
        break;
    case ZoomPanScan:
        w = fillW;
        h = fillH;
        break;
    case ZoomMedium:
        // Halfway between the two fits. For 16:9 in a 4:3 frame of 720x576 this is 840x504: 60
        // pixels are cut from each side and bars of 36 lines remain above and below.
        w = (fitW + fillW) / 2;
        h = (fitH + fillH) / 2;
        break;
    default:
        w = fitW;
        h = fitH;
        break;
    }
    // Centres the picture. A negative x or y means it overhangs the frame by that much on each
    // side, and the visible range below cuts it off.
    const double x = (width - w) / 2, y = (height - h) / 2;
    const double visibleX0 = std::max(0.0, x), visibleX1 = std::min<double>(width, x + w);
    const double visibleY0 = std::max(0.0, y), visibleY1 = std::min<double>(height, y + h);

    const int targetX = alignDown(int(std::lround(visibleX0)), 2);
    // A colour row covers two lines, and in an interlaced picture each field needs whole colour
    // rows of its own, which makes four lines. A top of 74 therefore moves to 72 with alignment 4
    // but stays with 2.
    const int targetY = alignDown(int(std::lround(visibleY0)), alignment);
    // A very thin picture could round down to nothing, which the scaler cannot take, so at least
    // one colour sample's worth is kept. The std::min below then holds it inside the frame.
    const int targetW = std::max(2, alignDown(int(std::lround(visibleX1)) - targetX, 2));
    const int targetH =
        std::max(alignment, alignDown(int(std::lround(visibleY1)) - targetY, alignment));
    *targetPart = QRect(targetX, targetY, std::min(targetW, width - targetX),
                        std::min(targetH, height - targetY));

    // Source pixels per output pixel, taken from the unclipped size so that cutting at the frame
    // does not change the scale. Pan and scan of 1920x1080 to 960x576 gives scaleX = 2: x = -120
    // starts 240 pixels into the source and shows 1440.
    const double scaleX = crop.width() / w, scaleY = crop.height() / h;
    int sourceX = crop.x() + int(std::floor((visibleX0 - x) * scaleX));
    int sourceY = crop.y() + int(std::floor((visibleY0 - y) * scaleY));
    // An interlaced part has to start on an even source line; from an odd one, render() would read
    // the bottom field as the top one.
    sourceY = alignDown(sourceY, alignment == 4 ? 2 : 1);
    const int sourceW = std::max(1, int(std::lround((visibleX1 - visibleX0) * scaleX)));
    // Keeps at least one line for each field. The limit below stops rounding from reaching past
    // the crop.
    const int sourceH =
        std::max(alignment == 4 ? 2 : 1, int(std::lround((visibleY1 - visibleY0) * scaleY)));
    *sourcePart = QRect(sourceX, sourceY, std::min(sourceW, crop.right() + 1 - sourceX),
                        std::min(sourceH, crop.bottom() + 1 - sourceY));
}

// Averages each 2x2 block of one colour plane of a 4:4:4 picture into one sample of a 4:2:0
// plane (rounded; an odd last column or row is paired with itself).
void halvePlane(const uint8_t *source, int sourceLine, int width, int height, uint8_t *target,
                int targetLine)
{
    // Sizes round up, while pairs counts only complete column pairs: a width of 5 gives halfWidth
    // 3 and pairs 2, and the last sample is made after the loops.
    const int halfWidth = (width + 1) / 2;
    const int halfHeight = (height + 1) / 2;
    const int pairs = width / 2;
    for (int row = 0; row < halfHeight; ++row) {
        const uint8_t *top = source + ptrdiff_t(2 * row) * sourceLine;
        const uint8_t *bottom = 2 * row + 1 < height ? top + sourceLine : top;
        uint8_t *out = target + ptrdiff_t(row) * targetLine;
        int column = 0;
#ifdef __SSE2__
        // Sixteen samples at a time: the even and odd bytes of each row as 16-bit sums.
        const __m128i lowBytes = _mm_set1_epi16(0x00ff);
        const __m128i two = _mm_set1_epi16(2);
        // Each round reads 32 bytes from both rows, so it runs only while 16 whole pairs remain
        // and never loads past the picture's width. With 40 pairs, two rounds write 32 samples and
        // the plain loop does the other 8.
        for (; column + 16 <= pairs; column += 16) {
            __m128i sums[2];
            for (int half = 0; half < 2; ++half) {
                const __m128i t = _mm_loadu_si128(
                    reinterpret_cast<const __m128i *>(top + 2 * column + 16 * half));
                const __m128i b = _mm_loadu_si128(
                    reinterpret_cast<const __m128i *>(bottom + 2 * column + 16 * half));
                // The mask keeps the even bytes and the shift below the odd ones. Four samples
                // plus the rounding 2 reach at most 1022, which fits a 16-bit lane.
                const __m128i even = _mm_add_epi16(_mm_and_si128(t, lowBytes),
                                                   _mm_and_si128(b, lowBytes));
                const __m128i odd = _mm_add_epi16(_mm_srli_epi16(t, 8), _mm_srli_epi16(b, 8));
                sums[half] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(even, odd), two), 2);
            }
            // The averages are at most 255, so the saturating pack changes no value; it joins the
            // two halves in column order.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + column),
                             _mm_packus_epi16(sums[0], sums[1]));
        }
#endif
        // Same rounding as the vector loop, so results do not depend on which loop made a sample:
        // 10, 11, 12 and 12 sum to 45, and 47 >> 2 is 11.
        for (; column < pairs; ++column) {
            out[column] = uint8_t((top[2 * column] + top[2 * column + 1] + bottom[2 * column] +
                                   bottom[2 * column + 1] + 2) >>
                                  2);
        }
        // With the last column counted twice, (2a + 2b + 2) / 4 reduces to (a + b + 1) / 2.
        if (pairs < halfWidth)
            out[pairs] = uint8_t((top[width - 1] + bottom[width - 1] + 1) >> 1);
    }
}

// A 4:4:4 picture made much smaller is scaled from 4:2:0: its colour planes are halved first
// by averaging. The bicubic filter grows with the ratio it shrinks by, and on full colour
// planes its taps cost as much as the luma's; after the halving the colour still shrinks by
// half the ratio, so the bicubic filter, not the averaging, decides what is kept.
constexpr int kHalveChromaRatio = 3;

// Both directions must shrink enough. 1920x1080 to 720x432 qualifies, as 1920 >= 1080 and 1080 >=
// 648; 1280x720 to 720x576 does not, as 720 < 864. For interlaced pictures render() passes the
// heights of one field.
bool halvesChroma(AVPixelFormat format, int sourceWidth, int sourceHeight, int targetWidth,
                  int targetHeight)
{
    // halvePlane() reads one byte per sample from separate full-size colour planes, which both of
    // these formats have.
    if (format != AV_PIX_FMT_YUV444P && format != AV_PIX_FMT_YUVJ444P)
        return false;
    // The target's colour planes are half its size.
    return sourceWidth >= kHalveChromaRatio * (targetWidth / 2) &&
           sourceHeight >= kHalveChromaRatio * (targetHeight / 2);
}

// Copies one plane turned clockwise by degrees (90, 180 or 270) into target.
void turnPlane(const uint8_t *source,
               int sourceLine,
               int width,
               int height,
               uint8_t *target,
               int targetLine,
               int degrees)
{
    // width and height are those of the source plane. For 90 and 270 degrees the target must have
    // them swapped.
    for (int row = 0; row < height; ++row) {
        const uint8_t *in = source + size_t(row) * sourceLine;
        switch (degrees) {
        case 90:
            // Each source row becomes a column, the top row the rightmost one. In a plane 3 wide
            // and 2 high, the top left sample lands in row 0, column 1 of the 2 wide target.
            for (int column = 0; column < width; ++column)
                target[size_t(column) * targetLine + (height - 1 - row)] = in[column];
            break;
        case 270:
            // The top row becomes the leftmost column, filled from the bottom up: in the same 3x2
            // plane the top left sample lands in row 2, column 0.
            for (int column = 0; column < width; ++column)
                target[size_t(width - 1 - column) * targetLine + row] = in[column];
            break;
        default: {
            // Half a turn reverses the order of the rows and the samples within each row.
            uint8_t *out = target + size_t(height - 1 - row) * targetLine;
            for (int column = 0; column < width; ++column)
                out[width - 1 - column] = in[column];
            break;
        }
        }
    }
}

} // namespace

// A setting left at zero keeps its flag false and its table empty, and applyLook() skips that
// pass; without a watermark to draw, markRect stays empty to the same effect. settings.width and
// settings.height must already hold the output size, since the mark is clipped to it.
bool FfPictureLook::build(const FfConvertSettings &settings, QString *reason)
{
    adjustLuma = settings.brightness != 0 || settings.contrast != 0;
    if (adjustLuma) {
        // Contrast turns about mid grey; full brightness moves luma by 100 levels.
        const double gain = 1 + settings.contrast / 100.0;
        const double offset = settings.brightness;
        luma.resize(256);
        // With brightness 20 and contrast 50, level 100 becomes -28 * 1.5 + 128 + 20 = 106.
        // Results are held to limited range, so samples outside 16 to 235 are pulled in too.
        for (int level = 0; level < 256; ++level)
            luma[level] = clampByte((level - 128) * gain + 128 + offset, 16, 235);
    }
    adjustChroma = settings.hue != 0 || settings.saturation != 0;
    if (adjustChroma) {
        // Hue turns the colour plane by up to half a turn either way.
        const double angle = settings.hue * 1.8 * M_PI / 180.0;
        // Saturation -100 gives a gain of 0, which turns every colour grey; 100 doubles the
        // distance from grey.
        const double gain = 1 + settings.saturation / 100.0;
        const double c = std::cos(angle) * gain;
        const double s = std::sin(angle) * gain;
        // Each new value depends on both u and v, so two tables of 256 entries would not do. The
        // pairs are interleaved: u at the index, v right after it.
        chroma.resize(65536 * 2);
        for (int u = 0; u < 256; ++u) {
            for (int v = 0; v < 256; ++v) {
                const double du = u - 128.0;
                const double dv = v - 128.0;
                const int index = (u * 256 + v) * 2;
                // Hue 50 is a quarter turn, so c is 0 and s is 1 at unchanged saturation: the pair
                // (148, 128) becomes (128, 148).
                chroma[index] = clampByte(128 + du * c - dv * s, 16, 240);
                chroma[index + 1] = clampByte(128 + du * s + dv * c, 16, 240);
            }
        }
    }

    if (settings.watermarkFile.isEmpty())
        return true;
    QImage picture(settings.watermarkFile);
    if (picture.isNull()) {
        *reason =
            QStringLiteral("cannot read the watermark picture \"%1\"").arg(settings.watermarkFile);
        return false;
    }
    // Without a usable size the picture keeps its own, at the given position.
    QRect rect = settings.watermarkRect;
    if (rect.width() <= 0 || rect.height() <= 0)
        rect.setSize(picture.size());
    rect = rect.intersected(QRect(0, 0, settings.width, settings.height));
    // The mark's colour planes are exactly half its size, so position and size must be even.
    // Clipping came first, so no coordinate is negative here: x 33 with width 101 becomes x 32
    // with width 100.
    rect = QRect(alignDown(rect.x(), 2), alignDown(rect.y(), 2), alignDown(rect.width(), 2),
                 alignDown(rect.height(), 2));
    if (rect.width() < 2 || rect.height() < 2)
        return true; // wholly outside the frame: nothing to draw
    // The rectangle was given before it was clipped: scale to the asked size, then take the part
    // inside the frame.
    const QSize asked = settings.watermarkRect.width() > 0 && settings.watermarkRect.height() > 0
                            ? settings.watermarkRect.size()
                            : picture.size();
    // ARGB32 holds colours not multiplied by alpha. The blending applies alpha itself, so
    // premultiplied colours would be darkened twice.
    const QImage scaled = picture.scaled(asked, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    // How much of the mark was cut off at the left and top: a mark at x -10 is drawn from its
    // column 10. Rounding x 33 down to 32 makes the shift -1, which the std::max below turns into
    // 0.
    const QPoint shift = rect.topLeft() - settings.watermarkRect.topLeft();
    // Scales the picture's own alpha: transparency 25 turns alpha 200 into 150, and 100 hides the
    // mark.
    const double opacity = (100 - settings.watermarkTransparency) / 100.0;
    markRect = rect;
    const int w = rect.width(), h = rect.height();
    markY.assign(size_t(w) * h, 0);
    markA.assign(size_t(w) * h, 0);
    // Colour stays at full size and unrounded until the 2x2 averaging below.
    std::vector<double> us(size_t(w) * h), vs(size_t(w) * h);
    for (int row = 0; row < h; ++row) {
        const int sourceRow = std::clamp(row + std::max(0, shift.y()), 0, scaled.height() - 1);
        const QRgb *line = reinterpret_cast<const QRgb *>(scaled.constScanLine(sourceRow));
        for (int column = 0; column < w; ++column) {
            const QRgb pixel =
                line[std::clamp(column + std::max(0, shift.x()), 0, scaled.width() - 1)];
            double y, u, v;
            rgbToYuv(qRed(pixel), qGreen(pixel), qBlue(pixel), &y, &u, &v);
            const size_t index = size_t(row) * w + column;
            markY[index] = clampByte(y);
            markA[index] = clampByte(qAlpha(pixel) * opacity);
            us[index] = u;
            vs[index] = v;
        }
    }
    const int cw = w / 2, ch = h / 2;
    markU.assign(size_t(cw) * ch, kNeutralChroma);
    markV.assign(size_t(cw) * ch, kNeutralChroma);
    markChromaA.assign(size_t(cw) * ch, 0);
    for (int row = 0; row < ch; ++row) {
        for (int column = 0; column < cw; ++column) {
            // Colour is averaged by weight of alpha, so the hidden colour of transparent pixels
            // does not bleed into the mark's edge. One opaque pixel with u 90 beside three
            // transparent ones gives u 90 at alpha 64.
            double alphaSum = 0, uSum = 0, vSum = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const size_t index = size_t(row * 2 + dy) * w + column * 2 + dx;
                    alphaSum += markA[index];
                    uSum += us[index] * markA[index];
                    vSum += vs[index] * markA[index];
                }
            }
            const size_t index = size_t(row) * cw + column;
            markChromaA[index] = clampByte(alphaSum / 4);
            // A wholly transparent block would divide by zero; it keeps the neutral colour and
            // alpha 0.
            if (alphaSum > 0) {
                markU[index] = clampByte(uSum / alphaSum);
                markV[index] = clampByte(vSum / alphaSum);
            }
        }
    }
    return true;
}

// Settings are copied, the look is shared. look must not be null, as applyLook() dereferences it
// for every picture.
FfPictureMapper::FfPictureMapper(const FfConvertSettings &settings,
                                 std::shared_ptr<const FfPictureLook> look)
    : m_settings(settings), m_look(std::move(look))
{
}

FfPictureMapper::~FfPictureMapper()
{
    // Either context may still be null if no picture needed it; sws_freeContext() accepts that.
    sws_freeContext(m_scaler);
    sws_freeContext(m_planarScaler);
}

// Returns a new frame owned by the caller and leaves source untouched. A yuvj420p source keeps its
// format, so its full range is still known when render() scales it.
FfFramePtr FfPictureMapper::upright(const AVFrame *source, QString *reason)
{
    const AVFrame *planar = source;
    FfFramePtr converted;
    // turnPlane() moves single bytes in three planes, so other layouts are converted first. A
    // 4:4:4 source loses its full colour here, which means render() does not halve it again.
    if (source->format != AV_PIX_FMT_YUV420P && source->format != AV_PIX_FMT_YUVJ420P) {
        converted.reset(av_frame_alloc());
        converted->format = AV_PIX_FMT_YUV420P;
        converted->width = source->width;
        converted->height = source->height;
        // Hands back the same context while the sizes and format stay the same, and otherwise
        // frees it and makes a new one, so the result must replace the member.
        m_planarScaler = sws_getCachedContext(
            m_planarScaler, source->width, source->height, AVPixelFormat(source->format),
            source->width, source->height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr,
            nullptr);
        if (!m_planarScaler || av_frame_get_buffer(converted.get(), 0) < 0) {
            *reason = QStringLiteral("cannot turn %1 pictures upright")
                          .arg(QString::fromUtf8(
                              av_get_pix_fmt_name(AVPixelFormat(source->format))));
            return nullptr;
        }
        sws_scale(m_planarScaler, source->data, source->linesize, 0, source->height,
                  converted->data, converted->linesize);
        planar = converted.get();
    }
    const int degrees = m_settings.rotation;
    const bool quarterTurn = degrees == 90 || degrees == 270;
    FfFramePtr turned(av_frame_alloc());
    turned->format = planar->format;
    turned->width = quarterTurn ? planar->height : planar->width;
    turned->height = quarterTurn ? planar->width : planar->height;
    // Properties come from source and not from planar, because a converted frame was given only
    // format and size.
    if (av_frame_get_buffer(turned.get(), 0) < 0 || av_frame_copy_props(turned.get(), source) < 0) {
        *reason = QStringLiteral("out of memory");
        return nullptr;
    }
    for (int plane = 0; plane < 3; ++plane) {
        // Colour planes of odd sizes round up: 721 columns have 361 colour samples.
        const int width = plane ? (planar->width + 1) / 2 : planar->width;
        const int height = plane ? (planar->height + 1) / 2 : planar->height;
        turnPlane(planar->data[plane], planar->linesize[plane], width, height,
                  turned->data[plane], turned->linesize[plane], degrees);
    }
    // The pixel shape turns with the picture: 16:15 becomes 15:16. An unknown aspect, with a
    // numerator of 0, stays unknown.
    if (quarterTurn && source->sample_aspect_ratio.num > 0)
        turned->sample_aspect_ratio =
            AVRational{source->sample_aspect_ratio.den, source->sample_aspect_ratio.num};
    return turned;
}

// Works on the picture as render() hands it over, so with a rotation the crop counts in pixels of
// the upright picture.
FfPictureMapper::Placement FfPictureMapper::place(const AVFrame *source, bool interlaced) const
{
    const QRect whole(0, 0, source->width, source->height);
    QRect crop = m_settings.crop.intersected(whole);
    // An unset crop, or one that lies outside the picture, leaves too little after the
    // intersection and means the whole picture.
    if (crop.width() < 2 || crop.height() < 2)
        crop = whole;
    const AVRational sar = source->sample_aspect_ratio;
    const bool knownAspect = sar.num > 0 && sar.den > 0;
    double sourcePixelAspect = knownAspect ? av_q2d(sar) : 1.0;
    // A square-pixel picture of exactly the output frame's size was drawn for that frame (a
    // rendered menu page, whose button highlights are placed in frame pixels): map it pixel for
    // pixel instead of fitting its 5:4 or 3:2 shape into the display aspect.
    if ((!knownAspect || sar.num == sar.den) && source->width == m_settings.width
        && source->height == m_settings.height)
        sourcePixelAspect = av_q2d(m_settings.sampleAspect);
    Placement placement;
    fitPicture(m_settings.zoomMode, crop, sourcePixelAspect, m_settings.width, m_settings.height,
               av_q2d(m_settings.sampleAspect), interlaced ? 4 : 2, &placement.source,
               &placement.target);
    return placement;
}

// On false, reason is set and target may already have been painted black, so its contents do not
// count.
bool FfPictureMapper::render(const AVFrame *source,
                             AVFrame *target,
                             bool interlaced,
                             QString *reason)
{
    // Declared outside the branch because source points into it until the end of the method.
    FfFramePtr turned;
    if (m_settings.rotation != 0) {
        turned = upright(source, reason);
        if (!turned)
            return false;
        source = turned.get();
    }
    const Placement placement = place(source, interlaced);
    const QRect &from = placement.source;
    const QRect &to = placement.target;

    // Bars are needed only if the picture does not cover the frame; without this they would show
    // whatever the target held before. The picture is scaled over the black afterwards.
    if (to != QRect(0, 0, target->width, target->height)) {
        for (int row = 0; row < target->height; ++row)
            memset(target->data[0] + row * target->linesize[0], kBlackLuma, target->width);
        for (int plane = 1; plane < 3; ++plane) {
            for (int row = 0; row < target->height / 2; ++row)
                memset(target->data[plane] + row * target->linesize[plane], kNeutralChroma,
                       target->width / 2);
        }
    }

    // The clone refers to the same pixel buffers, so cropping moves only its own pointers and
    // sizes, and the caller's frame stays as it was.
    FfFramePtr part(av_frame_clone(source));
    if (!part) {
        *reason = QStringLiteral("out of memory");
        return false;
    }
    // These fields count what is cut from each edge: x 240 and width 1440 of a 1920 wide source
    // give 240 on both left and right.
    part->crop_left = size_t(from.x());
    part->crop_top = size_t(from.y());
    part->crop_right = size_t(source->width - from.x() - from.width());
    part->crop_bottom = size_t(source->height - from.y() - from.height());
    // Without the unaligned flag the left edge may be rounded to suit memory alignment, which
    // would shift the picture. From here part->width and part->height are the cropped size.
    av_frame_apply_cropping(part.get(), AV_FRAME_CROP_UNALIGNED);

    const int fields = interlaced ? 2 : 1;
    const AVPixelFormat sourceFormat = AVPixelFormat(part->format);
    // An interlaced picture of 1080 lines is scaled as two pictures of 540, so lines of different
    // moments are not mixed.
    const int fieldHeight = part->height / fields;
    const bool halve =
        halvesChroma(sourceFormat, part->width, fieldHeight, to.width(), to.height() / fields);
    // The full-range variant stays full range, so the scaler still converts the levels.
    const AVPixelFormat scaledFormat =
        !halve ? sourceFormat
               : (sourceFormat == AV_PIX_FMT_YUVJ444P ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P);
    const int halfWidth = (part->width + 1) / 2;
    // Holds both halved planes of one field back to back. A field of 1920x540 needs 2 * 960 * 270
    // = 518400 bytes; the second field overwrites the first, which is scaled by then.
    if (halve)
        m_halfChroma.resize(size_t(2) * halfWidth * ((fieldHeight + 1) / 2));
    m_scaler = sws_getCachedContext(m_scaler, part->width, fieldHeight, scaledFormat,
                                    to.width(), to.height() / fields, AV_PIX_FMT_YUV420P,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_scaler) {
        *reason = QStringLiteral("cannot scale %1 pictures")
                      .arg(QString::fromUtf8(av_get_pix_fmt_name(sourceFormat)));
        return false;
    }
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(sourceFormat);
    const int planes = av_pix_fmt_count_planes(sourceFormat);
    for (int field = 0; field < fields; ++field) {
        const uint8_t *sourceData[4] = {};
        int sourceLines[4] = {};
        for (int plane = 0; plane < planes && plane < 4; ++plane) {
            // Field 1 starts one line lower, and the doubled line size then skips the lines of the
            // other field.
            sourceData[plane] = part->data[plane] + field * part->linesize[plane];
            sourceLines[plane] = part->linesize[plane] * fields;
        }
        // In palette formats data[1] is the colour table and not rows of samples, so the field
        // offset must not apply to it.
        if (descriptor->flags & AV_PIX_FMT_FLAG_PAL)
            sourceData[1] = part->data[1];
        if (halve) {
            // Each field is halved on its own: its rows are every other row of the picture.
            const size_t halfPlane = m_halfChroma.size() / 2;
            for (int plane = 1; plane < 3; ++plane) {
                uint8_t *half = m_halfChroma.data() + (plane - 1) * halfPlane;
                halvePlane(sourceData[plane], sourceLines[plane], part->width, fieldHeight, half,
                           halfWidth);
                sourceData[plane] = half;
                sourceLines[plane] = halfWidth;
            }
        }
        uint8_t *targetData[4] = {};
        int targetLines[4] = {};
        for (int plane = 0; plane < 3; ++plane) {
            const int shift = plane ? 1 : 0;
            // For interlaced pictures to.y() is a multiple of 4, so its colour row is even as well
            // and each field stays on its own lines: a top of 72 puts field 0 at colour row 36 and
            // field 1 at 37.
            targetData[plane] = target->data[plane] + field * target->linesize[plane] +
                                (to.y() >> shift) * target->linesize[plane] + (to.x() >> shift);
            targetLines[plane] = target->linesize[plane] * fields;
        }
        sws_scale(m_scaler, sourceData, sourceLines, 0, fieldHeight, targetData, targetLines);
    }
    // Runs once both fields are in place, on the whole frame, so the bars go through the colour
    // tables as well.
    applyLook(target);
    return true;
}

// The mark is blended last, so brightness, contrast, hue and saturation do not alter it.
void FfPictureMapper::applyLook(AVFrame *target) const
{
    const FfPictureLook &look = *m_look;
    if (look.adjustLuma) {
        for (int row = 0; row < target->height; ++row) {
            uint8_t *line = target->data[0] + row * target->linesize[0];
            for (int column = 0; column < target->width; ++column)
                line[column] = look.luma[line[column]];
        }
    }
    if (look.adjustChroma) {
        for (int row = 0; row < target->height / 2; ++row) {
            uint8_t *u = target->data[1] + row * target->linesize[1];
            uint8_t *v = target->data[2] + row * target->linesize[2];
            for (int column = 0; column < target->width / 2; ++column) {
                // Both samples go into the index before either is overwritten, since each result
                // needs the old pair.
                const int index = (u[column] * 256 + v[column]) * 2;
                u[column] = look.chroma[index];
                v[column] = look.chroma[index + 1];
            }
        }
    }
    if (!look.markRect.isEmpty()) {
        const QRect &r = look.markRect;
        blendPlane(target->data[0], target->linesize[0], r.x(), r.y(), r.width(), r.height(),
                   look.markY.data(), look.markA.data());
        // build() made the rectangle even, so these halves are exact and match the size of the
        // mark's colour planes.
        blendPlane(target->data[1], target->linesize[1], r.x() / 2, r.y() / 2, r.width() / 2,
                   r.height() / 2, look.markU.data(), look.markChromaA.data());
        blendPlane(target->data[2], target->linesize[2], r.x() / 2, r.y() / 2, r.width() / 2,
                   r.height() / 2, look.markV.data(), look.markChromaA.data());
    }
}
