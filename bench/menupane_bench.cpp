// The menu pane's Next on a 16:9 template with 12 titles: rebuilding the menu's pages from the
// next template and drawing the first page into the pane, against rendering that page alone.
// Run by hand: menupane_bench [--shots DIR] (DIR gets pictures of the pane and the editor).
#include "mainwindow.h"
#include "menueditorcontainerdlg.h"
#include "menupreviewframe.h"
#include "menuselandpreviewform.h"

#include <dvdmenuinfo.h>
#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <ovsettings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

QImage thumbnail(int index)
{
    QImage picture(160, 120, QImage::Format_ARGB32);
    picture.fill(QColor::fromHsv(index * 47 % 360, 150, 220));
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(48);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::number(index + 1));
    return picture;
}

// The caller owns the menu. The forms are handed only the bare pointer, so each caller declares
// the menu before them and it is destroyed after them.
std::unique_ptr<CDVDMenuInfo> makeMenu(int titles, int aspect)
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    menu->setResolution(720, 576);
    menu->setAspectRatio(aspect);
    menu->setTemplate(QStringLiteral("Animal/Meadow"));
    for (int i = 0; i < titles; ++i) {
        QImage picture = thumbnail(i);
        menu->addTitleThumbnails(&picture);
    }
    return menu;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // Keeps the 1, 5 and 15 minute averages: "0.52 0.58 0.59 1/389 4242" becomes "0.52 0.58 0.59".
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// Takes the list by value, so sorting leaves the caller's list in run order. It must not be empty.
// An even count averages the middle two: for 10 runs, the sorted values at 4 and 5.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = int(values.size());
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

void takeShots(const QString &folder)
{
    auto menu = makeMenu(6, 1);
    MenuSelAndPreviewForm pane;
    pane.setMenuInfo(menu.get(), nullptr);
    int wide = 1;
    pane.setAspectRatio(wide);
    pane.updateMenuPreview(menu.get());
    pane.resize(360, 336);
    pane.show();
    // Delivers the pending show and paint events before the pane is grabbed.
    QApplication::processEvents();
    pane.grab().save(folder + "/menupane_16x9_six_titles.png");

    // What the keyboard reaches, in Tab order.
    QStringList chain;
    QWidget *start = pane.nextInFocusChain();
    // The focus chain is a ring through the whole window, so the walk ends when the next widget is
    // the start again. The pane has to be visible by now, or isVisible() would reject all its
    // children.
    for (QWidget *w = start; w && chain.size() < 30; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->focusPolicy() & Qt::TabFocus && pane.isAncestorOf(w))
            chain << w->objectName();
        if (w->nextInFocusChain() == start)
            break;
    }
    QTextStream(stdout) << "pane tab chain: " << chain.join(", ") << "\n";

    MenuEditorContainerDlg dialog;
    dialog.Init(menu.get());
    dialog.show();
    QTextStream(stdout) << "editor dialog opens at " << dialog.width() << "x" << dialog.height()
                        << "\n";
    // About 400 ms of event handling, so that work started by timers or queued events, which one
    // pass could miss, can reach the picture.
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    dialog.grab().save(folder + "/menueditor_dialog.png");
    dialog.done(QDialog::Rejected);

    MainWindow window;
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    window.grab().save(folder + "/mainwindow.png");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Both paths are redirected before any form exists, so data looked up through XDG_DATA_HOME
    // and the settings come from a fresh directory that is removed at exit.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    OvSettings::setSettingsFile(home.filePath(QStringLiteral("settings.ini")));
    QTextStream out(stdout);
    const QStringList arguments = app.arguments();
    const int shots = int(arguments.indexOf(QStringLiteral("--shots")));
    // indexOf() gives -1 without the option, and index 0 is the program itself. "--shots" as the
    // last argument has no directory after it, so the benchmark runs instead.
    if (shots > 0 && shots + 1 < arguments.size()) {
        takeShots(arguments.at(shots + 1));
        out << "pictures written to " << arguments.at(shots + 1) << "\n";
        return 0;
    }

    auto menu = makeMenu(12, 1);
    MenuSelAndPreviewForm pane;
    pane.setMenuInfo(menu.get(), nullptr);
    int wide = 1;
    pane.setAspectRatio(wide);
    pane.updateMenuPreview(menu.get());
    pane.resize(360, 336);
    pane.show();
    // Gets the first showing and painting done before the clock starts.
    QApplication::processEvents();

    const int runs = 10;
    QList<double> next;
    QList<double> renderOnly;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        pane.on_NextMenuStyle();
        // repaint() draws at once, where update() would only queue a paint event that falls
        // outside the timed span.
        pane.previewFrame()->repaint();
        next << timer.nsecsElapsed() / 1e6;

        timer.restart();
        // The first page is looked up anew in each run because Next has just rebuilt the pages;
        // both times of a run thus concern the same template.
        CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
        // The caller owns the returned image; freeing it counts towards the render time.
        delete renderer.getImage();
        renderOnly << timer.nsecsElapsed() / 1e6;
    }
    // Each run steps to another template and one may be slow, so medians are compared; a single
    // outlier hardly moves them.
    const double nextMedian = median(next);
    const double renderMedian = median(renderOnly);
    out << "Next on a 16:9 template, 12 titles (" << menu->getListMenuPages()->size()
        << " pages now), " << runs << " runs, load average " << loadAverage() << "\n";
    out << "  Next (page build and draw): median " << QString::number(nextMedian, 'f', 1)
        << " ms, min " << QString::number(*std::min_element(next.cbegin(), next.cend()), 'f', 1)
        << ", max " << QString::number(*std::max_element(next.cbegin(), next.cend()), 'f', 1)
        << "\n";
    // The ratio sets the cost of Next against one page's rendering: 30 ms against 20 ms prints
    // 1.50.
    out << "  first page rendered alone: median " << QString::number(renderMedian, 'f', 1)
        << " ms; ratio " << QString::number(nextMedian / renderMedian, 'f', 2) << "\n";
    return 0;
}
