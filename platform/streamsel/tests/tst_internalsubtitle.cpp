/*
 * Exercises the extractor that turns subtitles inside a media file into pictures with a position
 * and a time in milliseconds, and the step that reduces a picture to four colours. The media files
 * are made once in a shared temporary directory before the tests run. A conversion test describes
 * the stream in a TrackInfo, gives it to setTrackInfo and then calls startSubtitleConvert, which
 * hands the pictures one by one to a callback that gathers them in a Collector. The checks then
 * compare the gathered pictures with the known contents of the made files.
 */
#include "ciinput.h"
#include "cooutput.h"
#include "internalsubtitletrackopt.h"
#include "subtitlefixture.h"
#include "subtitlepicture.h"
#include "trackinfo.h"

#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Extracted
{
    QImage picture;
    QPoint position;
    qint64 start = 0;
    qint64 end = 0;
};

struct Collector
{
    QVector<Extracted> pictures;
    // Negative means no limit; with 1, the callback asks for a stop as soon as it has the first
    // picture.
    int stopAfter = -1;
};

// Conversion callback: a non-zero result asks for the next picture, zero ends the conversion. The
// context pointer must be the Collector passed to startSubtitleConvert.
int collect(INTERNALSUBINFO *info, int, void *context)
{
    auto *collector = static_cast<Collector *>(context);
    collector->pictures << Extracted{*info->picture, QPoint(info->xOffset, info->yOffset),
                                     info->start, info->end};
    // The callback owns the picture object and has to free it. The QImage copied into the
    // collector shares the pixel data by reference count, so it stays valid.
    delete info->picture;
    return collector->stopAfter < 0 || collector->pictures.size() < collector->stopAfter;
}

// Counts distinct ARGB values, so the same colour at two alpha levels counts twice, and full
// transparency is an entry of its own.
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) == 0 ? 0 : image.pixel(x, y));
    return colours;
}

} // namespace

class TestInternalSubtitle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds();
    void picturesAsAuthored();
    void trimDelayAndScale();
    void callbackStops();
    void quantize();

private:
    TrackInfo track(CIInput *input, COOutput *output) const;

    QTemporaryDir m_dir;
};

void TestInternalSubtitle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(SubtitleFixture::makeSubtitledVob(m_dir.path()));
    QVERIFY(SubtitleFixture::makeTextSubtitleMkv(m_dir.path()));
}

// Only the pointers to input and output are kept in the result, so the caller's objects must
// outlive the conversion. Either may be null: no trimming without an input, no target frame
// without an output.
TrackInfo TestInternalSubtitle::track(CIInput *input, COOutput *output) const
{
    TrackInfo info;
    info.kind = TrackOwnSubtitle;
    info.subtitleKind = TrackOwnSubtitle;
    info.subtitleSourceFile = m_dir.filePath("subtitled.vob");
    info.subtitleSourceStreamId = SubtitleFixture::kPictureStreamId;
    info.input = input;
    info.output = output;
    return info;
}

void TestInternalSubtitle::kinds()
{
    InternalSubtitleTrackOpt extractor;
    TrackInfo info = track(nullptr, nullptr);
    QVERIFY(extractor.setTrackInfo(&info));
    QCOMPARE(extractor.getSubtitleConvertType(), int(InternalSubtitleTrackOpt::PictureSubtitles));

    TrackInfo text;
    text.subtitleSourceFile = m_dir.filePath("text.mkv");
    text.subtitleSourceStreamId = SubtitleFixture::kTextStreamId;
    QVERIFY(extractor.setTrackInfo(&text));
    QCOMPARE(extractor.getSubtitleConvertType(), int(InternalSubtitleTrackOpt::TextSubtitles));
    // A text stream is accepted by setTrackInfo but has no pictures to hand out, so the conversion
    // reports 0.
    Collector collector;
    QCOMPARE(extractor.startSubtitleConvert(collect, &collector), 0);

    TrackInfo video = info;
    video.subtitleSourceStreamId = 1; // the video stream
    QVERIFY(!extractor.setTrackInfo(&video));
    // A refused track also clears the kind found for the text track before it; the extractor does
    // not fall back to its earlier state.
    QCOMPARE(extractor.getSubtitleConvertType(), int(InternalSubtitleTrackOpt::NoSubtitles));
    QVERIFY(!extractor.setTrackInfo(nullptr));
}

void TestInternalSubtitle::picturesAsAuthored()
{
    // The frame is the size the pictures were authored for, so position and size must come back
    // unscaled.
    COOutput pal{};
    pal.width = 720;
    pal.height = 576;
    TrackInfo info = track(nullptr, &pal);
    InternalSubtitleTrackOpt extractor;
    QVERIFY(extractor.setTrackInfo(&info));
    Collector collector;
    // The result is a success flag and not a count: it is 1 here although two pictures arrive.
    QCOMPARE(extractor.startSubtitleConvert(collect, &collector), 1);
    QCOMPARE(collector.pictures.size(), 2);
    const Extracted &first = collector.pictures[0];
    QCOMPARE(first.picture.size(), QSize(200, 40));
    QCOMPARE(first.position, QPoint(100, 400));
    // Program stream timestamps are 90 kHz ticks: within 2 ms.
    QVERIFY2(qAbs(first.start - 1000) <= 2, qPrintable(QString::number(first.start)));
    QVERIFY2(qAbs(first.end - 2500) <= 2, qPrintable(QString::number(first.end)));
    // The disc's palette is YUV: black and white come back within a step or two.
    QCOMPARE(coloursOf(first.picture).size(), 2);
    // The middle of the 200 x 40 picture is white and its left edge is black, opaque and not
    // transparent.
    QVERIFY(qGray(first.picture.pixel(100, 20)) >= 250);
    QVERIFY(qGray(first.picture.pixel(1, 20)) <= 5);
    QCOMPARE(qAlpha(first.picture.pixel(1, 20)), 255);
    const Extracted &second = collector.pictures[1];
    QCOMPARE(second.position, QPoint(300, 100));
    QVERIFY(qAbs(second.start - 3000) <= 2);
    QVERIFY(qAbs(second.end - 4000) <= 2);
}

void TestInternalSubtitle::trimDelayAndScale()
{
    CIInput title{};
    title.trimStart = 2.0;
    title.trimLength = 1.5;
    COOutput ntsc{};
    ntsc.width = 720;
    ntsc.height = 480;
    TrackInfo info = track(&title, &ntsc);
    info.subtitleDelay = 0.25;
    InternalSubtitleTrackOpt extractor;
    QVERIFY(extractor.setTrackInfo(&info));
    Collector collector;
    QCOMPARE(extractor.startSubtitleConvert(collect, &collector), 1);
    QCOMPARE(collector.pictures.size(), 2);
    // Moved by 0.25 - 2 s: the first is cut at the start of the kept part, the second at its end.
    const Extracted &first = collector.pictures[0];
    // The first picture runs from 1000 to 2500 ms; adding 250 and taking off 2000 gives -750 to
    // 750, and the negative part is cut. The cut edge is exactly 0, so it needs no tolerance.
    QCOMPARE(first.start, qint64(0));
    QVERIFY(qAbs(first.end - 750) <= 2);
    // 576 lines become 480: y 400 -> 333, moved to the even line 332; height 40 -> 33.
    QCOMPARE(first.position, QPoint(100, 332));
    QCOMPARE(first.picture.size(), QSize(200, 33));
    // Scaling may blend neighbouring colours, so the bound is the four colours a picture may have,
    // not the two it was authored with.
    QVERIFY(coloursOf(first.picture).size() <= 4);
    const Extracted &second = collector.pictures[1];
    QVERIFY(qAbs(second.start - 1250) <= 2);
    // 4000 ms moves to 2250, past the 1500 ms that are kept, so the end becomes the trim length
    // itself.
    QCOMPARE(second.end, qint64(1500));
    QCOMPARE(second.position, QPoint(300, 82));

    // The title is changed without another setTrackInfo, so the trim has to be read through the
    // pointer at conversion time. The later picture would now end at 4000 + 250 - 4500 = -250 ms,
    // so both fall before the kept part. Having nothing to hand out still counts as success.
    title.trimStart = 4.5;
    title.trimLength = 1.0;
    collector.pictures.clear();
    QCOMPARE(extractor.startSubtitleConvert(collect, &collector), 1);
    QVERIFY(collector.pictures.isEmpty());
}

void TestInternalSubtitle::callbackStops()
{
    TrackInfo info = track(nullptr, nullptr);
    InternalSubtitleTrackOpt extractor;
    QVERIFY(extractor.setTrackInfo(&info));
    Collector collector;
    collector.stopAfter = 1;
    // A stop asked for by the callback is a normal end, not a failure.
    QCOMPARE(extractor.startSubtitleConvert(collect, &collector), 1);
    QCOMPARE(collector.pictures.size(), 1);
    // Without a callback there is nobody to take the pictures, so the call is refused; after
    // Release it is refused because no track is loaded.
    QCOMPARE(extractor.startSubtitleConvert(nullptr, &collector), 0);
    extractor.Release();
    QCOMPARE(extractor.startSubtitleConvert(collect, &collector), 0);
}

void TestInternalSubtitle::quantize()
{
    // Antialiased text on a half-transparent box: many colours and alpha levels.
    QImage picture(240, 60, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it must be filled before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(QColor(20, 20, 120, 200));
    painter.setPen(QPen(Qt::yellow, 3));
    painter.drawEllipse(QRect(5, 5, 230, 50));
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, "Subtitle");
    painter.end();
    // Guards the test itself: a picture with four colours or fewer would pass the limit below
    // without any reduction.
    QVERIFY(coloursOf(picture).size() > 4);

    const QImage quantized = SubtitlePicture::quantize(picture);
    QCOMPARE(quantized.size(), picture.size());
    const QSet<QRgb> colours = coloursOf(quantized);
    QVERIFY2(colours.size() <= 4, qPrintable(QString::number(colours.size())));
    for (int y = 0; y < quantized.height(); ++y) {
        for (int x = 0; x < quantized.width(); ++x) {
            const int alpha = qAlpha(quantized.pixel(x, y));
            QVERIFY(alpha == 0 || alpha == 255);
            // Alpha becomes all or nothing at 128, so the box at alpha 200 turns opaque while
            // faint edge pixels below 128 vanish.
            QCOMPARE(alpha == 255, qAlpha(picture.pixel(x, y)) >= 128);
        }
    }
    // Box, outline and text keep colours of their own.
    const auto near = [](QRgb a, QColor b) {
        return qAbs(qRed(a) - b.red()) < 40 && qAbs(qGreen(a) - b.green()) < 40 &&
               qAbs(qBlue(a) - b.blue()) < 40;
    };
    QVERIFY(near(quantized.pixel(30, 30), QColor(20, 20, 120)));
    QVERIFY(near(quantized.pixel(120, 6), QColor(Qt::yellow)));
    // White is looked for among the colours and not at a fixed pixel, because the shape of the
    // letters depends on the font installed.
    QVERIFY(std::any_of(colours.begin(), colours.end(),
                        [&](QRgb colour) { return near(colour, QColor(Qt::white)); }));

    QImage empty(16, 16, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    // With no opaque pixel there are no colours to choose, and the result must be the single value
    // 0.
    QCOMPARE(coloursOf(SubtitlePicture::quantize(empty)), QSet<QRgb>{0});
}

// Drawing text with QPainter needs a GUI application object, so the guiless main would not do
// here.
QTEST_MAIN(TestInternalSubtitle)
#include "tst_internalsubtitle.moc"
