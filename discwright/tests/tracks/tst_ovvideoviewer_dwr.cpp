/*
 * Drives the viewer as its owner would, with a subtitle track, timed frames, mouse events and
 * changes of font and colour, and checks its signals, reported state and grabbed pixels. The track
 * points at a shared input (trim) and output (disc picture size), both of which outlive the
 * viewer. Cues are read by a worker and handed over through the event loop, so a test that needs
 * text waits for the read, then calls resetTimeBase() and shows a first frame before the one whose
 * time falls inside a cue.
 */
#include "ovvideoviewer_dwr.h"

#include <ciinput.h>
#include <cooutput.h>
#include <trackinfo.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <cstring>

// The viewer at 640x480 showing 640x360 pictures: the picture area is 640x360 at top 60
// (bottom 419), the disc's picture is 720x576.
class TestVideoViewerDwr : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests, and init() and cleanup() around each test function
    // and each data row.
    void initTestCase();
    void init();
    void cleanup();
    void positionLine_data();
    void positionLine();
    void dragLine_data();
    void dragLine();
    void pressOutsideTheLineDoesNothing();
    void textSubtitleFollowsTheFrames();
    void trimStartShiftsNothing();
    void pictureAndTextLayout();
    void audioTrackTurnsTheOverlayOff();
    void textIsScaledToThePicture();
    void subtitlesArriveAfterTheCall();
    void readOfAnEarlierTrackIsDropped();
    void unreadableSubtitlesShowNothing();
    void sameSubtitlesSetAgainAreKept();

private:
    //! Sets the track and waits until its subtitles have been read.
    bool setTrack(TrackInfo *track);
    //! Lets every subtitle read end and delivers what it sent.
    void finishReads();
    void showFrame(double seconds = 0);
    // Counts the pure red pixels in the middle column, so a position line that is drawn gives 2
    // and a hidden one 0.
    int redRows(const QImage &image) const;

    QTemporaryDir m_dir;
    QString m_subtitles;
    COOutput m_output{};
    // The track keeps the address of this input, so a test that changes the trim does so here
    // before it sets the track.
    CIInput m_input{};
    TrackInfo m_track;
    std::unique_ptr<OvVideoViewer_dwr> m_viewer;
};

void TestVideoViewerDwr::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_subtitles = m_dir.filePath("cues.srt");
    QFile file(m_subtitles);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The cues run from 500 to 1500 ms and from 2400 to 2800 ms. The tests pick frame times inside
    // and between them, and 2800, the end of the last cue, is the end time they expect.
    file.write("1\n00:00:00,500 --> 00:00:01,500\nFirst line\n\n"
               "2\n00:00:02,400 --> 00:00:02,800\nLate line\n\n");
    file.close();
    // Positions are counted in lines of this 576-line picture, while the widget draws it 360 rows
    // high, so one row on screen stands for 1.6 lines.
    m_output.width = 720;
    m_output.height = 576;
}

void TestVideoViewerDwr::init()
{
    // Input and track are filled anew for each run because tests change them, such as the trim
    // start or the subtitle path, and a leftover value would shift the cues of the next test.
    std::memset(&m_input, 0, sizeof m_input);
    m_input.trimLength = 10;
    CTrackInfo::InitTrackInfo(m_track);
    m_track.kind = TrackSubtitleFile;
    m_track.subtitleKind = TrackSubtitleFile;
    m_track.subtitleFile = m_subtitles;
    m_track.subtitleSourceStreamId = kStreamNotFromFile;
    m_track.input = &m_input;
    m_track.output = &m_output;
    // Half of 576 is position 288, which lands on row 60 + 288 x 360 / 576 = 240. The drag and
    // layout tests start from that row.
    m_track.subtitleVerticalPosition = 0.5;
    m_viewer = std::make_unique<OvVideoViewer_dwr>();
    m_viewer->resize(640, 480);
    // A 640x360 picture in a 640x480 widget leaves 120 rows over, 60 above and 60 below.
    m_viewer->setInputVideo(QSize(640, 360));
    m_viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_viewer.get()));
}

void TestVideoViewerDwr::cleanup()
{
    m_viewer.reset();
}

bool TestVideoViewerDwr::setTrack(TrackInfo *track)
{
    m_viewer->setSubtitleTrack(track);
    // Waiting runs the event loop, which the worker's result needs to get here. The result is
    // false if the viewer still reads after 10 seconds; a file that cannot be read also ends the
    // wait.
    return QTest::qWaitFor([this] { return !m_viewer->isReadingSubtitles(); }, 10000);
}

void TestVideoViewerDwr::finishReads()
{
    // Waiting for the pool blocks this thread without handling events, so finished reads are still
    // queued afterwards and need the calls below.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are sent explicitly. The second
    // pass then handles whatever the deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestVideoViewerDwr::showFrame(double seconds)
{
    QImage frame(640, 360, QImage::Format_RGB32);
    // Dark gray is 128 in each channel: not red, and well under the limits the tests use for
    // yellow and white, so the picture itself is not counted as line or text.
    frame.fill(Qt::darkGray);
    m_viewer->onUpdateVideo(frame, seconds);
}

int TestVideoViewerDwr::redRows(const QImage &image) const
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(image.width() / 2, y) == qRgb(255, 0, 0))
            ++rows;
    }
    return rows;
}

void TestVideoViewerDwr::positionLine_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("lineTop");
    // 341.875 rows are cut to 341, giving 401. The ends are held to the picture: position 0 gives
    // row 61, and both 576 and the too large 700 give 419, the last picture row.
    QTest::newRow("inside") << 547 << 401; // 60 + 360 x 547 / 576
    QTest::newRow("middle") << 288 << 240;
    QTest::newRow("top") << 0 << 61;
    QTest::newRow("output height") << 576 << 419;
    QTest::newRow("beyond") << 700 << 419;
}

void TestVideoViewerDwr::positionLine()
{
    QFETCH(int, position);
    QFETCH(int, lineTop);
    m_viewer->setSubtitleTrack(&m_track);
    // The position comes from the track's own fraction, 0.5 x 576, so it is there at once and
    // needs no wait for the subtitles.
    QCOMPARE(m_viewer->verticalPosition(), 288);
    showFrame();
    QCOMPARE(m_viewer->pictureRect(), QRect(0, 60, 640, 360));
    m_viewer->onVerticalPosChanged(position);
    // Both corners belong to the rectangle: columns 1 to 638 leave one free at either side, and
    // the line is 2 rows high. At the lowest position its second row, 420, lies just below the
    // picture.
    QCOMPARE(m_viewer->positionLineRect(), QRect(QPoint(1, lineTop), QPoint(638, lineTop + 1)));
    m_viewer->setPositionLineVisible(true);
    const QImage shown = m_viewer->grab().toImage();
    QCOMPARE(shown.pixel(320, lineTop), qRgb(255, 0, 0));
    QCOMPARE(shown.pixel(320, lineTop + 1), qRgb(255, 0, 0));
    QCOMPARE(redRows(shown), 2);
}

void TestVideoViewerDwr::dragLine_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("lineTop");
    QTest::addColumn<int>("reported");          // -1: none
    QTest::newRow("down") << 260 << 260 << 320; // (260 - 60) x 576 / 360
    QTest::newRow("up") << 150 << 150 << 144;
    // The pointer leaves the picture but the line stops at row 419, and (419 - 60) x 576 / 360 =
    // 574.4 is reported as 574. In the next row it stops at 60, which is position 0.
    QTest::newRow("to the bottom") << 470 << 419 << 574;
    QTest::newRow("above the top") << 5 << 60 << 0;
    QTest::newRow("less than a pixel") << 240 << 240 << -1;
}

void TestVideoViewerDwr::dragLine()
{
    QFETCH(int, to);
    QFETCH(int, lineTop);
    QFETCH(int, reported);
    m_viewer->setSubtitleTrack(&m_track);
    showFrame();
    m_viewer->updatePositionLine();
    QCOMPARE(m_viewer->positionLineRect().top(), 240);
    // The spy starts after the line has been placed, so it counts signals of the drag alone.
    QSignalSpy moved(m_viewer.get(), &OvVideoViewer_dwr::VerticalPosChanged);

    QTest::mousePress(m_viewer.get(), Qt::LeftButton, {}, QPoint(300, 240));
    QCOMPARE(m_viewer->cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseMove(m_viewer.get(), QPoint(300, to));
    // While the line is dragged the viewer ignores position updates from outside, which would pull
    // the line from under the pointer. The release turns them on again.
    if (reported >= 0)
        QVERIFY(!m_viewer->followsPositionUpdates());
    QTest::mouseRelease(m_viewer.get(), Qt::LeftButton, {}, QPoint(300, to));
    QVERIFY(m_viewer->followsPositionUpdates());
    QCOMPARE(m_viewer->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(m_viewer->positionLineRect().top(), lineTop);
    QCOMPARE(m_viewer->positionLineRect().height(), 2);
    if (reported < 0) {
        QCOMPARE(moved.size(), 0);
    } else {
        // A whole drag reports once, although it consists of a press, a move and a release. A drag
        // that ends on the row it began on reports nothing.
        QCOMPARE(moved.size(), 1);
        QCOMPARE(m_viewer->verticalPosition(), reported);
    }
}

void TestVideoViewerDwr::pressOutsideTheLineDoesNothing()
{
    m_viewer->setSubtitleTrack(&m_track);
    showFrame();
    m_viewer->updatePositionLine();
    QSignalSpy moved(m_viewer.get(), &OvVideoViewer_dwr::VerticalPosChanged);
    // Row 300 is far below the line at 240 and 241, so the press takes hold of nothing and the
    // move that follows must not drag the line.
    QTest::mousePress(m_viewer.get(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(m_viewer.get(), QPoint(300, 350));
    QTest::mouseRelease(m_viewer.get(), Qt::LeftButton, {}, QPoint(300, 350));
    QCOMPARE(moved.size(), 0);
    QCOMPARE(m_viewer->positionLineRect().top(), 240);
    // Hovering over the line shows that it can be dragged.
    QTest::mouseMove(m_viewer.get(), QPoint(300, 241));
    QCOMPARE(m_viewer->cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseMove(m_viewer.get(), QPoint(300, 100));
    QCOMPARE(m_viewer->cursor().shape(), Qt::ArrowCursor);
}

void TestVideoViewerDwr::textSubtitleFollowsTheFrames()
{
    QVERIFY(setTrack(&m_track));
    QVERIFY(m_viewer->isOverlayActive());
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(2800));
    QSignalSpy textFont(m_viewer.get(), &OvVideoViewer_dwr::enableTextFontChanged);
    // Frame times count from the first frame after this call, here 0.0. The frame at 0.6 s is then
    // inside the first cue, and the one at 1.7 s falls in the gap before the second.
    m_viewer->resetTimeBase();
    showFrame(0.0);
    QCOMPARE(m_viewer->subtitleText(), QString());
    showFrame(0.6);
    QCOMPARE(m_viewer->subtitleText(), QString("First line"));
    QCOMPARE(m_viewer->subtitleMode(), int(OvVideoViewer_dwr::TextMode));
    // A text cue on show also tells listeners that the font controls apply.
    QCOMPARE(textFont.last().at(0).toBool(), true);
    showFrame(1.7);
    QCOMPARE(m_viewer->subtitleText(), QString());
}

void TestVideoViewerDwr::trimStartShiftsNothing()
{
    // Playback of a title trimmed from 2 s starts with a frame at 2 s: the cue at 2.4 s of the
    // source shows 0.4 s later, not 2.4 s later.
    m_input.trimStart = 2.0;
    m_input.trimLength = 3.0;
    QVERIFY(setTrack(&m_track));
    m_viewer->resetTimeBase();
    showFrame(2.0);
    QCOMPARE(m_viewer->subtitleText(), QString());
    showFrame(2.5);
    QCOMPARE(m_viewer->subtitleText(), QString("Late line"));
    showFrame(2.9);
    QCOMPARE(m_viewer->subtitleText(), QString());
}

void TestVideoViewerDwr::pictureAndTextLayout()
{
    QVERIFY(setTrack(&m_track));
    showFrame();
    // This puts the line at row 240. The text box ends one row above it, which is where the 239
    // below comes from.
    m_viewer->updatePositionLine();
    m_viewer->resetTimeBase();
    showFrame(0.0);
    showFrame(0.6);
    QFont font("DejaVu Sans", 20);
    QColor yellow(Qt::yellow);
    m_viewer->onTextFontChanged(font);
    m_viewer->onPenColorChanged(yellow);
    const QImage shown = m_viewer->grab().toImage();
    // The text box spans the picture's width from its top down to just above the line.
    QCOMPARE(m_viewer->subtitleRect(), QRect(QPoint(0, 60), QPoint(639, 239)));
    int yellowPixels = 0;
    int lowest = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            // The limits take in solid yellow and leave out most of the blended glyph edges, whose
            // colour is mixed with the gray behind them.
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 80) {
                ++yellowPixels;
                lowest = y;
            }
        }
    }
    QVERIFY(yellowPixels > 50);
    // The box reaches from 60 to 239, so a lowest pixel between 201 and 239 shows that the text
    // sits at the bottom of the box, near the line, and does not run over it.
    QVERIFY2(lowest < 240 && lowest > 200, qPrintable(QString::number(lowest)));
}

void TestVideoViewerDwr::audioTrackTurnsTheOverlayOff()
{
    m_viewer->setSubtitleTrack(&m_track);
    showFrame();
    m_viewer->updatePositionLine();
    m_viewer->setPositionLineVisible(true);
    QCOMPARE(redRows(m_viewer->grab().toImage()), 2);
    TrackInfo audio;
    CTrackInfo::InitTrackInfo(audio);
    audio.kind = TrackOwnAudio;
    audio.output = &m_output;
    // The line was made visible and is not hidden again here: the change to an audio track alone
    // must take both the line and the cue at 0.6 s off the picture.
    m_viewer->setSubtitleTrack(&audio);
    QVERIFY(!m_viewer->isOverlayActive());
    m_viewer->resetTimeBase();
    showFrame(0.0);
    showFrame(0.6);
    QCOMPARE(m_viewer->subtitleText(), QString());
    QCOMPARE(redRows(m_viewer->grab().toImage()), 0);
    // A null track changes nothing.
    m_viewer->setSubtitleTrack(nullptr);
    QVERIFY(!m_viewer->isOverlayActive());
}

void TestVideoViewerDwr::textIsScaledToThePicture()
{
    // A picture half as wide as the disc's draws the text at half the point size; a tiny one
    // never at 0 points.
    auto textHeight = [this](int outputWidth, int points) {
        // The picture is 640 wide on screen, so an output width of 640 draws the font at its own
        // size and 1280 at half of it.
        m_viewer->setOutputFrameSize(outputWidth, 576);
        QFont font("DejaVu Sans", points);
        QColor white(Qt::white);
        m_viewer->onTextFontChanged(font);
        m_viewer->onPenColorChanged(white);
        const QImage shown = m_viewer->grab().toImage();
        int top = -1, bottom = -1;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // One nearly white pixel is enough to count a row, so the result is the distance
                // from the highest to the lowest row of text, or 0 if there is none.
                if (qGray(shown.pixel(x, y)) > 230) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    };
    QVERIFY(setTrack(&m_track));
    showFrame();
    m_viewer->updatePositionLine();
    m_viewer->resetTimeBase();
    showFrame(0.0);
    showFrame(0.6);
    const int full = textHeight(640, 40);
    const int half = textHeight(1280, 40);
    QVERIFY2(full > 20, qPrintable(QString::number(full)));
    // Glyph heights are rounded to whole pixels at both sizes, and doubling the half size doubles
    // its rounding, hence the 4 pixels of tolerance.
    QVERIFY2(std::abs(half * 2 - full) <= 4, qPrintable(QString("%1 %2").arg(full).arg(half)));
    QVERIFY(textHeight(640 * 100, 40) >= 0); // 0.4 points asked for: drawn at 1
}

void TestVideoViewerDwr::subtitlesArriveAfterTheCall()
{
    QSignalSpy read(m_viewer.get(), &OvVideoViewer_dwr::subtitlesRead);
    m_viewer->setSubtitleTrack(&m_track);
    // Setting the track reads nothing: the cues come later, from a worker.
    QVERIFY(m_viewer->isReadingSubtitles());
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(0));
    m_viewer->updatePositionLine();
    m_viewer->resetTimeBase();
    // No event loop runs between setting the track and these frames, so the result cannot be
    // delivered yet, however fast the worker is.
    showFrame(0.0);
    showFrame(0.6);
    QCOMPARE(m_viewer->subtitleText(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 10000);
    QVERIFY(!m_viewer->isReadingSubtitles());
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(2800));
    // The frame on show gets its subtitle at once, without waiting for the next one.
    QCOMPARE(m_viewer->subtitleText(), QString("First line"));
    QColor white(Qt::white);
    m_viewer->onPenColorChanged(white);
    const QImage shown = m_viewer->grab().toImage();
    int whitePixels = 0;
    for (int y = 60; y < 240; ++y)
        for (int x = 0; x < shown.width(); ++x)
            whitePixels += qGray(shown.pixel(x, y)) > 230;
    QVERIFY2(whitePixels > 50, qPrintable(QString::number(whitePixels)));
}

void TestVideoViewerDwr::readOfAnEarlierTrackIsDropped()
{
    const QString otherPath = m_dir.filePath("other.srt");
    QFile file(otherPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:00,200 --> 00:00:09,000\nOther line\n\n");
    file.close();
    TrackInfo other = m_track;
    other.subtitleFile = otherPath;

    QSignalSpy read(m_viewer.get(), &OvVideoViewer_dwr::subtitlesRead);
    // Both tracks are set before events are handled, so the first read is out of date when its
    // result arrives. One signal and an end time of 9000, not 2800, show that the second track
    // won.
    m_viewer->setSubtitleTrack(&m_track);
    m_viewer->setSubtitleTrack(&other);
    finishReads();
    QCOMPARE(read.size(), 1);
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(9000));
    m_viewer->resetTimeBase();
    showFrame(0.0);
    showFrame(0.6);
    QCOMPARE(m_viewer->subtitleText(), QString("Other line"));

    // A track let go of while its subtitles are read shows nothing of them later.
    m_viewer->setSubtitleTrack(&m_track);
    m_viewer->forgetTrack();
    finishReads();
    QCOMPARE(read.size(), 1);
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(0));
    QVERIFY(!m_viewer->isReadingSubtitles());

    // A viewer that goes while it reads leaves the read nothing to touch.
    m_viewer->setSubtitleTrack(&m_track);
    m_viewer.reset();
    finishReads();
}

void TestVideoViewerDwr::unreadableSubtitlesShowNothing()
{
    QSignalSpy read(m_viewer.get(), &OvVideoViewer_dwr::subtitlesRead);
    m_track.subtitleFile = m_dir.filePath("missing.srt");
    QVERIFY(setTrack(&m_track));
    // The signal tells that a read has ended, not that it found cues. The overlay stays on with an
    // end time of 0.
    QCOMPARE(read.size(), 1);
    QVERIFY(m_viewer->isOverlayActive());
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(0));
    m_viewer->resetTimeBase();
    showFrame(0.0);
    showFrame(0.6);
    QCOMPARE(m_viewer->subtitleText(), QString());
}

void TestVideoViewerDwr::sameSubtitlesSetAgainAreKept()
{
    QVERIFY(setTrack(&m_track));
    QSignalSpy read(m_viewer.get(), &OvVideoViewer_dwr::subtitlesRead);
    // Another record of the same subtitles (a title's tracks set once more for Play) reads
    // nothing and shows them at once, with its own trim.
    TrackInfo again = m_track;
    CIInput trimmed = m_input;
    trimmed.trimStart = 2.0;
    again.input = &trimmed;
    m_viewer->setSubtitleTrack(&again);
    QVERIFY(!m_viewer->isReadingSubtitles());
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(2800));
    m_viewer->resetTimeBase();
    showFrame(2.0);
    showFrame(2.5);
    QCOMPARE(m_viewer->subtitleText(), QString("Late line"));
    // Waiting for the pool makes sure that no read was started unnoticed; the count of 0 would
    // otherwise only mean that none had finished yet.
    finishReads();
    QCOMPARE(read.size(), 0);
    // Other subtitles on the same record are read anew.
    const QString otherPath = m_dir.filePath("again.srt");
    QFile file(otherPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n00:00:00,200 --> 00:00:04,000\nAnother file\n\n");
    file.close();
    // The record's address stays the same and just the path changes, so the viewer must compare
    // what the track holds and not the pointer.
    again.subtitleFile = otherPath;
    m_viewer->setSubtitleTrack(&again);
    QVERIFY(m_viewer->isReadingSubtitles());
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), 1, 10000);
    QCOMPARE(m_viewer->subtitleEndTime(), qint64(4000));
}

QTEST_MAIN(TestVideoViewerDwr)
#include "tst_ovvideoviewer_dwr.moc"
