#include "convertrecords.h"
#include "dvdstreamcheck.h"
#include "qffconverterwrapper.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A title is encoded by several encoders at once, each taking whole GOPs in turn; the joined
// stream must still keep the decoder buffer its sequence header declares at every picture,
// stay under the DVD peak rate, and start near the asked rate rather than far above it.

namespace {

bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << arguments << process.readAllStandardError().right(2000);
        return false;
    }
    return true;
}

} // namespace

class TestDvdRateControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joinedStreamKeepsBuffer_data();
    void joinedStreamKeepsBuffer();

private:
    QTemporaryDir m_dir;
};

void TestDvdRateControl::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // 12 s at the DVD picture size: a clean test pattern and the same under heavy moving noise,
    // which takes every bit the encoder may spend.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=25", "-t", "12", "-c:v", "libx264",
                    "-preset", "ultrafast", "-crf", "12", m_dir.filePath("clean.mp4")}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=720x576:r=25,noise=alls=16:allf=t", "-t", "12",
                    "-c:v", "libx264", "-preset", "ultrafast", "-crf", "8",
                    m_dir.filePath("noisy.mp4")}));
}

void TestDvdRateControl::joinedStreamKeepsBuffer_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<QByteArray>("options");

    const QByteArray profile(kDefaultVideoExtraOptions);
    const QByteArray topRate = profile + " -maxrate 9800K";
    for (const char *source : {"clean", "noisy"}) {
        QTest::addRow("%s 2 Mbit/s", source) << source << 2000000 << profile;
        QTest::addRow("%s 5 Mbit/s", source) << source << 5000000 << profile;
        QTest::addRow("%s 8 Mbit/s", source) << source << 8000000 << profile;
        QTest::addRow("%s 9.8 Mbit/s", source) << source << 9800000 << topRate;
    }
}

void TestDvdRateControl::joinedStreamKeepsBuffer()
{
    QFETCH(QString, source);
    QFETCH(int, bitRate);
    QFETCH(QByteArray, options);

    const QString input = m_dir.filePath(source + ".mp4");
    const QString video = m_dir.filePath(QString("%1_%2.m2v").arg(source).arg(bitRate));
    CIInput record = wholeVideoRecord(input);
    COOutput output = palVideoOutput(video, bitRate, 4, 3, options);

    QFFConverterWrapper converter;
    QVERIFY(converter.Init(QString(), true, QSize(0, 0), 1));
    QVERIFY(converter.AddTask(&output, &record));
    QSignalSpy stopped(&converter, &QFFConverterWrapper::convertStopped);
    QString log;
    connect(&converter, &QFFConverterWrapper::gotOutputLog, this,
            [&log](const QString &text) { log += text; });
    converter.Start();
    QVERIFY(stopped.wait(120000));
    QVERIFY2(!stopped.at(0).at(0).toBool(), qPrintable(log));

    const CodedStream stream = readPictures(video);
    QCOMPARE(stream.pictureBits.size(), 300);
    QVERIFY(stream.gopStarts.size() >= 20);
    QVERIFY(stream.vbvBits > 0 && stream.vbvBits <= 112 * 16384);
    QVERIFY(stream.peakRate > 0 && stream.peakRate <= 9800000);
    QCOMPARE(stream.vbvDelay, 0xFFFF); // variable rate: the buffer model above applies
    QCOMPARE(stream.openGops, 0);

    const BufferCheck buffer = simulateBuffer(stream, 25);
    QVERIFY2(buffer.underflows == 0,
             qPrintable(QString("%1 pictures break the %2-bit buffer, the first is picture %3, "
                                "the worst by %4 bits")
                            .arg(buffer.underflows)
                            .arg(stream.vbvBits)
                            .arg(buffer.firstUnderflow)
                            .arg(buffer.worstShortfall)));

    // At the profile's 9 Mbit/s peak no second of video goes over the DVD's 9.8 Mbit/s; at a
    // declared 9.8 Mbit/s peak a second holds at most what the buffer model lets through.
    const qint64 peak = peakSecond(stream, 25);
    const qint64 peakLimit =
        stream.peakRate <= 9000000 ? 9800000 : stream.peakRate + stream.vbvBits;
    QVERIFY2(peak <= peakLimit, qPrintable(QString("a second holds %1 bits").arg(peak)));

    // The first GOPs (every encoder's first) against the asked rate: no source may take more
    // than 15 % over it. A clean picture may need less; a noisy one starts somewhat low with
    // many encoders (about 0.7 of 2 Mbit/s with four), but never far below.
    const int gops = 8;
    const int pictures = stream.gopStarts.at(gops);
    qint64 bits = 0;
    for (int n = 0; n < pictures; ++n)
        bits += stream.pictureBits[n];
    const double rate = bits * 25.0 / pictures;
    // The average is kept a little under the peak.
    const double asked = std::min<double>(bitRate, stream.peakRate * 0.95);
    qInfo("%s: first %d GOPs at %.2f Mbit/s (asked %.2f), peak second %.2f Mbit",
          QTest::currentDataTag(), gops, rate / 1e6, asked / 1e6, peak / 1e6);
    QVERIFY2(rate <= asked * 1.15,
             qPrintable(QString("the first GOPs run at %1 bit/s").arg(qint64(rate))));
    if (source == "noisy")
        QVERIFY2(rate >= asked * 0.6,
                 qPrintable(QString("the first GOPs run at %1 bit/s").arg(qint64(rate))));
}

QTEST_MAIN(TestDvdRateControl)
#include "tst_dvdratecontrol.moc"
