// The title editor playing a 720p25 clip with a crop, picture effects and a text watermark set:
// pictures painted in each of its two viewers against the source's frame rate, and the GUI
// thread's longest pause, first while it only plays, then while the crop rectangle is dragged
// at 60 Hz. Run by hand under a real X screen: xvfb-run -a editor_bench [seconds of both phases]
#include "ciinput.h"
#include "clipfactory.h"
#include "cooutput.h"
#include "duzovuvazazez.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ovsettings.h"
#include "ovvideooperationviewer.h"
#include "profilarymodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>

namespace {

const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name, nullptr};

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Counts the pictures a viewer painted: paint events that show a picture not shown before
// (repaints of the same picture, as a dragged rectangle causes, do not count).
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(OvVideoViewer *viewer) : m_viewer(viewer)
    {
        viewer->installEventFilter(this);
    }
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 key = m_viewer->currentImage().cacheKey();
            if (!m_viewer->currentImage().isNull() && key != m_last)
                ++count;
            m_last = key;
        }
        return false;
    }

private:
    OvVideoViewer *m_viewer;
    qint64 m_last = 0;
};

// The longest time between two turns of the GUI thread's event loop.
class GapMeter : public QObject
{
public:
    GapMeter()
    {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                longest = std::max(longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        longest = 0;
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 longest = 0; // ns

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
};

void runFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(4, atoi(argv[1])) : 12;
    QTemporaryDir dir;
    OvSettings::setSettingsFile(dir.filePath("settings.ini"));
    const QString clip = dir.filePath("clip.mp4");
    const int fps = 25;
    if (!ClipFactory::ffmpeg({"-f", "lavfi", "-i",
                              QString("testsrc2=s=1280x720:r=%1:d=%2").arg(fps).arg(seconds + 4),
                              "-f", "lavfi", "-i", "sine=f=440:r=48000", "-t",
                              QString::number(seconds + 4), "-c:v", "libx264", "-preset",
                              "ultrafast", "-c:a", "aac", clip}))
        return 1;

    COOutput videoProfile{};
    videoProfile.width = 720;
    videoProfile.height = 576;
    COOutput audioProfile{};
    std::strcpy(audioProfile.audioCodec, "mp2");
    ProfilaryModel profiles;
    FfVideoModel model;
    model.setProfileModel(&profiles);
    model.setVideoProfile(&videoProfile);
    model.setAudioDefaultProfile(&audioProfile);
    model.setShownColumns(kColumns);
    AVFileMediaInfo info{};
    if (!ClipFactory::probe(clip, info))
        return 1;
    FfVideoItem *title = model.createTitleItem(clip, &info, QImage(), false);
    model.insertItemsWithinLimit(model.virtualRoot(), {title}, -1);
    COOutput *output = title->output(0, false);
    output->width = 720;
    output->height = 576;
    output->aspectNumerator = 4;
    output->aspectDenominator = 3;

    DuZovuvAzazez editor;
    editor.resize(1100, 700);
    editor.Init(model.itemIndex(title), 3);
    editor.show();
    // A crop, the picture effects and a text watermark, as a user sets them.
    editor.findChild<QCheckBox *>("chkKeepAspectRatio")->setChecked(false);
    emit editor.findChild<OvVideoOperationViewer *>("wdgOrgVideo")
        ->focusRectChanged(QRect(160, 90, 960, 540));
    editor.findChild<QSpinBox *>("spxBrightness")->setValue(20);
    editor.findChild<QSpinBox *>("spxContrast")->setValue(15);
    editor.findChild<QSpinBox *>("spxSaturation")->setValue(-30);
    editor.findChild<QCheckBox *>("chkWatermarkEnable")->setChecked(true);
    auto *text = editor.findChild<QLineEdit *>("edtWatermarkText");
    text->setText("Holiday 2026");
    emit text->textEdited(text->text());

    auto *org = editor.findChild<OvVideoOperationViewer *>("wdgOrgVideo");
    auto *out = editor.findChild<OvVideoOperationViewer *>("wdgOutVideo");
    PaintCounter orgPaints(org), outPaints(out);
    GapMeter gaps;

    editor.on_play();
    runFor(1500); // the first pictures and the sound settle
    QTextStream report(stdout);
    report << "editor_bench: 1280x720 at " << fps << " fps, " << seconds / 2
           << " s per phase, load average " << loadAverage() << "\n";

    // Phase 1: playing only.
    orgPaints.count = outPaints.count = 0;
    gaps.start();
    runFor(seconds * 1000 / 2);
    gaps.stop();
    const double playSeconds = seconds / 2.0;
    report << QString("playing:  source viewer %1 pictures/s, output viewer %2 pictures/s "
                      "(ratio to the source rate %3 and %4), longest GUI gap %5 ms\n")
                  .arg(orgPaints.count / playSeconds, 0, 'f', 1)
                  .arg(outPaints.count / playSeconds, 0, 'f', 1)
                  .arg(orgPaints.count / playSeconds / fps, 0, 'f', 3)
                  .arg(outPaints.count / playSeconds / fps, 0, 'f', 3)
                  .arg(gaps.longest / 1e6, 0, 'f', 1);

    // Phase 2: the crop rectangle dragged back and forth at 60 Hz while it plays.
    orgPaints.count = outPaints.count = 0;
    const QPoint centre = org->focusViewRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, org->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(org, &press);
    int step = 0;
    QTimer drag;
    drag.setInterval(16);
    QObject::connect(&drag, &QTimer::timeout, [&] {
        const int offset = (step++ % 40) < 20 ? (step % 20) : 20 - (step % 20);
        const QPoint to = centre + QPoint(offset, offset / 2);
        QMouseEvent move(QEvent::MouseMove, to, org->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(org, &move);
    });
    gaps.start();
    drag.start();
    runFor(seconds * 1000 / 2);
    drag.stop();
    gaps.stop();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, org->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(org, &release);
    report << QString("dragging: %1 drags, source viewer %2 pictures/s, output viewer %3 "
                      "pictures/s (ratio %4 and %5), longest GUI gap %6 ms, crop now %7,%8\n")
                  .arg(step)
                  .arg(orgPaints.count / playSeconds, 0, 'f', 1)
                  .arg(outPaints.count / playSeconds, 0, 'f', 1)
                  .arg(orgPaints.count / playSeconds / fps, 0, 'f', 3)
                  .arg(outPaints.count / playSeconds / fps, 0, 'f', 3)
                  .arg(gaps.longest / 1e6, 0, 'f', 1)
                  .arg(editor.editedInput().crop.left)
                  .arg(editor.editedInput().crop.top);
    editor.on_stop();
    runFor(300);
    return 0;
}
