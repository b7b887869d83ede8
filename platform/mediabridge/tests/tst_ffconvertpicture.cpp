#include <ffconvertpicture.h>

#include <QtTest>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cmath>

// The picture work of a conversion: a 4:4:4 source made much smaller has its colour halved
// before it is scaled. What comes out must be what scaling the whole colour planes gives, to
// the eye: the same luma, colour within a small error, each field's colour its own, the range
// of a full-range source still widened to the DVD's.
class TestPictureMapper : public QObject
{
    Q_OBJECT

private slots:
    void matchesWholeScale_data();
    void matchesWholeScale();
    void fieldsKeepTheirColour();
};

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;

FfFramePtr makeFrame(AVPixelFormat format, int width, int height)
{
    FfFramePtr frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    return frame;
}

// Gradients with fine detail in every plane, the detail near the source's own resolution so
// that a filter which lets too much through shows as aliasing.
FfFramePtr makeSource(AVPixelFormat format, int width, int height)
{
    FfFramePtr frame = makeFrame(format, width, height);
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(format);
    for (int plane = 0; plane < 3; ++plane) {
        const int planeWidth = plane ? AV_CEIL_RSHIFT(width, descriptor->log2_chroma_w) : width;
        const int planeHeight =
            plane ? AV_CEIL_RSHIFT(height, descriptor->log2_chroma_h) : height;
        for (int y = 0; y < planeHeight; ++y) {
            uint8_t *line = frame->data[plane] + y * frame->linesize[plane];
            for (int x = 0; x < planeWidth; ++x) {
                const double broad = std::sin(x * (0.004 + 0.002 * plane) + y * 0.007) * 70;
                const double fine = std::sin(x * 0.9 + y * (0.3 + 0.2 * plane)) * 30;
                line[x] = uint8_t(std::lround(128 + broad + fine));
            }
        }
    }
    return frame;
}

// The source scaled straight to the output (the whole colour planes through the bicubic filter).
FfFramePtr scaleWhole(const AVFrame *source, const QRect &crop, bool interlaced)
{
    FfFramePtr target = makeFrame(AV_PIX_FMT_YUV420P, kWidth, kHeight);
    const int fields = interlaced ? 2 : 1;
    SwsContext *scaler =
        sws_getContext(crop.width(), crop.height() / fields, AVPixelFormat(source->format), kWidth,
                       kHeight / fields, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    for (int field = 0; field < fields; ++field) {
        const uint8_t *from[4] = {};
        int fromLines[4] = {};
        uint8_t *to[4] = {};
        int toLines[4] = {};
        for (int plane = 0; plane < 3; ++plane) {
            from[plane] = source->data[plane] + (crop.y() + field) * source->linesize[plane] +
                          crop.x();
            fromLines[plane] = source->linesize[plane] * fields;
            to[plane] = target->data[plane] + field * target->linesize[plane];
            toLines[plane] = target->linesize[plane] * fields;
        }
        sws_scale(scaler, from, fromLines, 0, crop.height() / fields, to, toLines);
    }
    sws_freeContext(scaler);
    return target;
}

FfFramePtr render(const AVFrame *source, const QRect &crop, bool interlaced)
{
    FfConvertSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.sampleAspect = AVRational{64, 45};
    settings.zoomMode = ZoomFull;
    settings.crop = crop;
    auto look = std::make_shared<FfPictureLook>();
    QString reason;
    if (!look->build(settings, &reason))
        return nullptr;
    FfPictureMapper mapper(settings, look);
    FfFramePtr target = makeFrame(AV_PIX_FMT_YUV420P, kWidth, kHeight);
    if (!mapper.render(source, target.get(), interlaced, &reason))
        return nullptr;
    return target;
}

double planePsnr(const AVFrame *a, const AVFrame *b, int plane)
{
    const int width = plane ? kWidth / 2 : kWidth, height = plane ? kHeight / 2 : kHeight;
    double squares = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t *la = a->data[plane] + y * a->linesize[plane];
        const uint8_t *lb = b->data[plane] + y * b->linesize[plane];
        for (int x = 0; x < width; ++x)
            squares += double(la[x] - lb[x]) * (la[x] - lb[x]);
    }
    const double mse = squares / (width * height);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

void TestPictureMapper::matchesWholeScale_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<bool>("interlaced");
    // Lowest colour PSNR against the whole planes' scale; 99: the same bytes.
    QTest::addColumn<double>("chromaPsnr");

    QTest::newRow("1080p 4:4:4") << int(AV_PIX_FMT_YUV444P) << 1920 << 1080 << QRect() << false
                                 << 45.0;
    QTest::newRow("1080i 4:4:4") << int(AV_PIX_FMT_YUV444P) << 1920 << 1080 << QRect() << true
                                 << 45.0;
    // The levels of a full-range source are still narrowed to the DVD's.
    QTest::newRow("1080p full-range 4:4:4")
        << int(AV_PIX_FMT_YUVJ444P) << 1920 << 1080 << QRect() << false << 45.0;
    // An odd part of the picture: the last column and row of colour have no pair.
    QTest::newRow("1080p 4:4:4 odd crop")
        << int(AV_PIX_FMT_YUV444P) << 1920 << 1080 << QRect(3, 1, 1913, 1077) << false << 45.0;
    // Too little smaller for the halving to leave the bicubic filter in charge: scaled whole.
    QTest::newRow("720p 4:4:4") << int(AV_PIX_FMT_YUV444P) << 1280 << 720 << QRect() << false
                                << 99.0;
    QTest::newRow("1080p 4:2:0") << int(AV_PIX_FMT_YUV420P) << 1920 << 1080 << QRect() << false
                                 << 99.0;
}

void TestPictureMapper::matchesWholeScale()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, crop);
    QFETCH(bool, interlaced);
    QFETCH(double, chromaPsnr);

    FfFramePtr source = makeSource(AVPixelFormat(format), width, height);
    QVERIFY(source);
    const QRect part = crop.isNull() ? QRect(0, 0, width, height) : crop;
    FfFramePtr ours = render(source.get(), part, interlaced);
    QVERIFY(ours);
    FfFramePtr whole = scaleWhole(source.get(), part, interlaced);

    QCOMPARE(planePsnr(ours.get(), whole.get(), 0), 99.0);
    for (int plane = 1; plane < 3; ++plane) {
        const double psnr = planePsnr(ours.get(), whole.get(), plane);
        QVERIFY2(psnr >= chromaPsnr, qPrintable(QString("plane %1: %2 dB").arg(plane).arg(psnr)));
    }
}

// An interlaced source's fields are two moments: colour that differs from field to field must
// not be averaged between them.
void TestPictureMapper::fieldsKeepTheirColour()
{
    FfFramePtr source = makeFrame(AV_PIX_FMT_YUV444P, 1920, 1080);
    for (int plane = 0; plane < 3; ++plane) {
        for (int y = 0; y < 1080; ++y)
            memset(source->data[plane] + y * source->linesize[plane],
                   plane == 0 ? 120 : (y % 2 ? 60 : 200), 1920);
    }
    FfFramePtr ours = render(source.get(), QRect(0, 0, 1920, 1080), true);
    QVERIFY(ours);
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < kHeight / 2; ++y) {
            const uint8_t *line = ours->data[plane] + y * ours->linesize[plane];
            const int expected = y % 2 ? 60 : 200;
            for (int x = 0; x < kWidth / 2; ++x) {
                if (std::abs(line[x] - expected) > 1)
                    QFAIL(qPrintable(QString("plane %1 row %2 column %3: %4, not %5")
                                         .arg(plane).arg(y).arg(x).arg(line[x]).arg(expected)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestPictureMapper)
#include "tst_ffconvertpicture.moc"
