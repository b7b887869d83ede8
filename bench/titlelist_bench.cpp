// The title list page holding 99 titles, each with two sound tracks and a subtitle, every row
// open: scrolling from top to bottom and back one scroll-bar step at a time, the mouse moving
// across the rows, and whole repaints; beside a plain QTreeView over a QStandardItemModel with
// the same rows, texts, thumbnails and check boxes, in the same run. Every step is one event of
// the GUI thread's loop; a heartbeat timer records the longest pause between its beats.
//
//   titlelist_bench [rounds]   (default 3; QT_QPA_PLATFORM=offscreen is set when unset)

#include "clipfactory.h"
#include "cooutput.h"
#include "ffvideoform.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ffvideomodelitemcontainer.h"
#include "ffvideoview.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kTitles = 99;

// What one run of exercise measures on one view; main reduces the paints to a median and a 95th
// percentile per round.
struct Figures
{
    std::vector<double> paints; // milliseconds per synchronous repaint
    double longestGap = 0;      // longest pause between heartbeats, milliseconds
    int steps = 0;
};

// Nearest-rank percentile without interpolation, on a sorted copy. For 100 values and 0.95 the
// index is 94.05 + 0.5, cut to 94. For two values and 0.5 it is 1, the larger one. An empty list
// gives 0.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at =
        std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[at];
}

// Runs the workload on view, one step per event, and measures it.
Figures exercise(QTreeView *view)
{
    Figures figures;
    QWidget *viewport = view->viewport();
    QScrollBar *bar = view->verticalScrollBar();
    std::vector<std::function<void()>> steps;
    // Captures figures by reference, so it must not outlive this call; the loop below ends before
    // the function returns.
    auto paint = [&figures, viewport] {
        QElapsedTimer clock;
        clock.start();
        // repaint() paints before it returns, so the clock covers the painting itself. update()
        // would only queue it and the time would be near zero.
        viewport->repaint();
        figures.paints.push_back(clock.nsecsElapsed() / 1e6);
    };
    // Brings the view to the top so that each round starts from the same place; this step adds no
    // paint sample.
    steps.push_back([bar] { bar->setValue(bar->minimum()); });
    // Read once, before the steps run, so the view must already be laid out and expanded. A range
    // of 1000 with a single step of 20 gives 51 steps down and 51 back up.
    const int range = bar->maximum() - bar->minimum();
    // Keeps the division below from dividing by zero.
    const int single = std::max(1, bar->singleStep());
    for (int i = 0; i < range / single + 1; ++i)
        steps.push_back([bar, paint] {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            paint();
        });
    for (int i = 0; i < range / single + 1; ++i)
        steps.push_back([bar, paint] {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            paint();
        });
    // The mouse across the visible rows, top to bottom, over the name column.
    for (int y = 2; y < viewport->height(); y += 6)
        steps.push_back([viewport, y, paint] {
            const QPoint at(60, y);
            // The real cursor is moved as well, so code that asks for the cursor position agrees
            // with the event sent next.
            QCursor::setPos(viewport->mapToGlobal(at));
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            // Delivered at once, so hover changes are in place before the repaint that is timed.
            QCoreApplication::sendEvent(viewport, &move);
            paint();
        });
    // A hundred repaints with nothing changed, which measure plain drawing cost.
    for (int i = 0; i < 100; ++i)
        steps.push_back(paint);
    figures.steps = int(steps.size());

    QEventLoop loop;
    QElapsedTimer beat;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    // The gap is the time between two timeouts, so a step that blocks the thread for 20 ms shows
    // up as a gap of at least 20 ms. Short steps cannot hide a long one, since only the maximum is
    // kept.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        figures.longestGap = std::max(figures.longestGap, beat.nsecsElapsed() / 1e6);
        beat.restart();
    });
    size_t next = 0;
    // Each step schedules the next through a zero timer instead of looping, which lets the event
    // loop turn and the heartbeat fire in between. The function refers to itself and to locals by
    // reference; that holds because exec() returns only after the last step has stopped
    // scheduling.
    std::function<void()> runNext = [&] {
        if (next == steps.size()) {
            loop.quit();
            return;
        }
        steps[next++]();
        QTimer::singleShot(0, runNext);
    };
    // The clock must run before the first heartbeat reads it.
    beat.start();
    heartbeat.start();
    QTimer::singleShot(0, runNext);
    loop.exec();
    return figures;
}

// The same heights as the title list's rows, so both views scroll the same distance.
int viewRowHeight(const FfVideoModelItem *item)
{
    switch (item->itemType()) {
    case FfVideoModelItem::Type_VideoItem:
        return 40;
    case FfVideoModelItem::Type_AudioTrackItemContainer:
    case FfVideoModelItem::Type_SubtitleItemContainer:
        return 35;
    default:
        return 25;
    }
}

// The plain view: the same rows, texts, check boxes and small thumbnails, no delegates.
void fillPlainModel(QStandardItemModel *plain, FfVideoModel *model)
{
    plain->setColumnCount(model->columnCount());
    QStringList headers;
    for (int column = 0; column < model->columnCount(); ++column)
        headers << model->headerData(column, Qt::Horizontal).toString();
    plain->setHorizontalHeaderLabels(headers);
    // Recursive, hence a named std::function that captures itself by reference: it copies the rows
    // under one source index and then descends into each of them.
    std::function<void(const QModelIndex &, QStandardItem *)> copyRows =
        [&](const QModelIndex &source, QStandardItem *target) {
            for (int row = 0; row < model->rowCount(source); ++row) {
                QList<QStandardItem *> cells;
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex cell = model->index(row, column, source);
                    auto *item = new QStandardItem(cell.data(Qt::DisplayRole).toString());
                    if (column == 0) {
                        FfVideoModelItem *entry = model->itemByModelIndex(cell);
                        const QImage small = entry->decorationThumbnail();
                        // An icon is set only when the entry has a thumbnail of its own as well as
                        // a small picture to draw.
                        if (!small.isNull() && !entry->thumbnail().isNull())
                            item->setIcon(QIcon(QPixmap::fromImage(small)));
                        const QVariant check = cell.data(Qt::CheckStateRole);
                        // A check state alone is not enough; the row must also be one the user can
                        // tick, or the plain view would show a box where the title list has none.
                        if (check.isValid() && (model->flags(cell) & Qt::ItemIsUserCheckable)) {
                            item->setCheckable(true);
                            item->setCheckState(Qt::CheckState(check.toInt()));
                        }
                        // Set on the first column only, since a tree row takes the height of its
                        // tallest cell.
                        item->setSizeHint(QSize(0, viewRowHeight(entry)));
                    }
                    cells << item;
                }
                // The row now belongs to the plain model, which deletes the cells.
                target->appendRow(cells);
                // Child rows hang on the first column in both models.
                copyRows(model->index(row, 0, source), cells.first());
            }
        };
    copyRows(QModelIndex(), plain->invisibleRootItem());
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is built, which is when the platform plugin is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number counts as 0 and is raised to one round.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    // The settings go to a file in the temporary folder, set before the page is created.
    OvSettings::setSettingsFile(dir.filePath("settings.ini"));

    const QString clip = dir.filePath("title.mkv");
    AVFileMediaInfo info{};
    QImage thumbnail;
    if (!ClipFactory::makeTitleClip(clip, 2) || !ClipFactory::probe(clip, info, &thumbnail)) {
        std::fprintf(stderr, "cannot make the clip (is ffmpeg installed?)\n");
        return 1;
    }
    info.subtitleCount = 1; // two sound tracks and one subtitle per title

    OvResourceMgr::setCurrentSkin(QStringLiteral("default"));
    FFVideoForm page;
    COOutput video{};
    video.width = 720;
    video.height = 576;
    video.videoBitRate = 5000000;
    COOutput audio{};
    std::strcpy(audio.audioCodec, "mp2");
    audio.audioChannels = 2;
    audio.audioBitRate = 192000;
    page.setOutputProfiles(nullptr, &video, &audio);
    FfVideoModel *model = page.videoModel();
    QList<FfVideoModelItem *> titles;
    // The titles share one clip, one probe result and one thumbnail, so a single file is enough.
    for (int i = 0; i < kTitles; ++i)
        titles << model->createTitleItem(clip, &info, thumbnail, true);
    // A partial insert would make the row count and the comparison wrong, so anything but 99 ends
    // the run.
    if (model->insertItemsWithinLimit(model->virtualRoot(), titles, -1) != kTitles) {
        std::fprintf(stderr, "the titles did not go in\n");
        return 1;
    }
    page.resize(900, 600);
    page.show();
    page.view()->expandAll();

    QStandardItemModel plainModel;
    // A snapshot, so it has to come after the titles are in.
    fillPlainModel(&plainModel, model);
    QTreeView plain;
    plain.setModel(&plainModel);
    plain.setAlternatingRowColors(true);
    plain.setSelectionBehavior(QAbstractItemView::SelectRows);
    plain.setAttribute(Qt::WA_MouseTracking);
    plain.header()->setStretchLastSection(false);
    // Equal column widths and an equal size below make both views paint the same area.
    for (int column = 0; column < plainModel.columnCount(); ++column)
        plain.setColumnWidth(column, page.view()->columnWidth(column));
    plain.setFrameShape(QFrame::NoFrame);
    plain.resize(page.view()->size());
    plain.show();
    plain.expandAll();
    // Lets both windows be shown and laid out before exercise reads their scroll ranges.
    QCoreApplication::processEvents();

    // Each title counts itself, two container rows and three track rows, so 99 titles make 594
    // rows.
    std::printf("rows: %d titles, %d rows in all, viewport %dx%d\n", kTitles, kTitles * (1 + 2 + 3),
                page.view()->viewport()->width(), page.view()->viewport()->height());
    std::vector<double> pageMedian, pageP95, pageGap, plainMedian, plainP95, plainGap;
    for (int round = 0; round < rounds; ++round) {
        // Both views run in each round, so a change in load affects the two alike.
        const Figures a = exercise(page.view());
        const Figures b = exercise(&plain);
        pageMedian.push_back(percentile(a.paints, 0.5));
        pageP95.push_back(percentile(a.paints, 0.95));
        pageGap.push_back(a.longestGap);
        plainMedian.push_back(percentile(b.paints, 0.5));
        plainP95.push_back(percentile(b.paints, 0.95));
        plainGap.push_back(b.longestGap);
        std::printf("round %d: title list %d steps, paint median %.2f ms, p95 %.2f ms, longest "
                    "gap %.1f ms | plain %d steps, median %.2f ms, p95 %.2f ms, gap %.1f ms\n",
                    round + 1, a.steps, pageMedian.back(), pageP95.back(), a.longestGap, b.steps,
                    plainMedian.back(), plainP95.back(), b.longestGap);
    }
    // The middle of the per-round figures: with three rounds the second in order, with an even
    // count the upper of the two in the middle.
    const double median = percentile(pageMedian, 0.5), median0 = percentile(plainMedian, 0.5);
    const double p95 = percentile(pageP95, 0.5), p950 = percentile(plainP95, 0.5);
    // The worst round counts here, not the middle one, since a single long pause is what a user
    // notices.
    const double gap = *std::max_element(pageGap.begin(), pageGap.end());
    std::printf("title list: paint median %.2f ms, p95 %.2f ms, longest GUI gap %.1f ms\n", median,
                p95, gap);
    std::printf("plain view: paint median %.2f ms, p95 %.2f ms, longest GUI gap %.1f ms\n", median0,
                p950, *std::max_element(plainGap.begin(), plainGap.end()));
    // Above 1 the title list paints slower than the plain view.
    std::printf("ratio (title list / plain): median %.2f, p95 %.2f\n", median / median0,
                p95 / p950);
    // The text read ends with its own newline, so the format has none.
    QFile load("/proc/loadavg");
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readAll().constData());
    return 0;
}
