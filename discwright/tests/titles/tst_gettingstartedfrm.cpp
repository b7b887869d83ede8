/*
 * Drives the getting-started page through its child widgets' object names, through hand-made drag
 * events and through a language change. Each test builds its own page, so no state passes from one
 * to the next. Dropped files are observed through the page's fileDropped signal. The events go
 * straight to the page with sendEvent, which returns once they are handled, so their effects can
 * be compared at once.
 */
#include "gettingstartedfrm.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

class TestGettingStartedFrm : public QObject
{
    Q_OBJECT

private slots:
    void stepsAndTheirTexts();
    void drops();
    void languageChangeSetsTextsAgain();
};

// Joins the two labels and the button between them in reading order, so one comparison covers a
// whole step as the user reads it. The three names must exist in the page, because the pointers
// are used unchecked.
static QString
rowText(GettingStartedFrm &page, const char *before, const char *button, const char *after)
{
    return page.findChild<QLabel *>(before)->text() +
           page.findChild<QToolButton *>(button)->text() + page.findChild<QLabel *>(after)->text();
}

void TestGettingStartedFrm::stepsAndTheirTexts()
{
    GettingStartedFrm page;
    QCOMPARE(page.windowTitle(), QString("Frame"));
    QCOMPARE(page.contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(page.acceptDrops());
    QCOMPARE(page.findChild<QLabel *>("lblGettingStarted")->text(), QString("Getting Started"));
    QCOMPARE(rowText(page, "label", "lblBtnAddFile", "label_2"),
             QString("1. Click \"Add Video\" to import video files."));
    QCOMPARE(rowText(page, "label_3", "lblBtnEffect", "label_8"),
             QString("2. Click \"Effect\" to edit video file."));
    QCOMPARE(rowText(page, "label_19", "lblBtnEffect_2", "label_20"),
             QString("3. Click \"Audio\" to edit audio track."));
    QCOMPARE(rowText(page, "label_21", "lblBtnEdit", "label_22"),
             QString("4. Click \"Subtitle\" to edit subtitle."));
    QCOMPARE(rowText(page, "label_10", "lblBtnConvert", "label_12"),
             QString("5. Click \"Burn\" to burn."));
    // The frame's name is also the failure message, which tells which one of the loop is absent.
    for (const char *frame : {"frmInfomation", "frmGettingStartedTitle", "frmOperateTips",
                              "frmVideoNote1", "frmEditNote", "frmEditNote1", "frmEditNote2"})
        QVERIFY2(page.findChild<QFrame *>(frame), frame);
    const QToolButton *step = page.findChild<QToolButton *>("lblBtnAddFile");
    QCOMPARE(step->focusPolicy(), Qt::NoFocus);
    QCOMPARE(step->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(step->isEnabled());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Asked after the page is exposed, since every child of a window not yet shown reports itself
    // invisible and the check would prove nothing.
    QVERIFY(!page.findChild<QToolButton *>("lblCUDALogo")->isVisible());
    QVERIFY(!page.findChild<QToolButton *>("lblATILogo")->isVisible());
}

void TestGettingStartedFrm::drops()
{
    GettingStartedFrm page;
    QSignalSpy dropped(&page, &GettingStartedFrm::fileDropped);
    // True when the page takes the drag and settles on copying, although the source offers moving
    // too.
    auto enter = [&](QMimeData *data) {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&page, &event);
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    };
    auto drop = [&](QMimeData *data) {
        // A real drag enters before it drops, so the page gets the events in that order.
        enter(data);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&page, &event);
        return event.isAccepted();
    };

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/v/a.mp4"), QUrl::fromLocalFile("/v/b.vob")});
    QVERIFY(enter(&files));
    QVERIFY(drop(&files));
    // Two files in one drop give one signal with both paths, not a signal for each file.
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.last().at(0).toStringList(), (QStringList{"/v/a.mp4", "/v/b.vob"}));

    // A web address is no file: only the local one is reported; alone it reports nothing.
    QMimeData mixed;
    mixed.setUrls({QUrl("http://example.org/a.mp4"), QUrl::fromLocalFile("/v/c.mkv")});
    QVERIFY(drop(&mixed));
    QCOMPARE(dropped.last().at(0).toStringList(), QStringList{"/v/c.mkv"});
    QMimeData web;
    web.setUrls({QUrl("http://example.org/a.mp4")});
    drop(&web);
    QCOMPARE(dropped.count(), 2);

    QMimeData text;
    // Text that merely looks like a path carries no URLs, so it is refused at the enter and again
    // at the drop.
    text.setText("/v/a.mp4");
    QVERIFY(!enter(&text));
    QVERIFY(!drop(&text));
    QCOMPARE(dropped.count(), 2);
}

void TestGettingStartedFrm::languageChangeSetsTextsAgain()
{
    GettingStartedFrm page;
    page.show();
    auto *button = page.findChild<QToolButton *>("lblBtnConvert");
    auto *title = page.findChild<QLabel *>("lblGettingStarted");
    // Spoiling the texts first proves that the event sets them; otherwise the old texts would
    // pass.
    button->setText("changed");
    title->setText("changed");
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&page, &change);
    QCOMPARE(button->text(), QString("Burn"));
    QCOMPARE(title->text(), QString("Getting Started"));
    // Setting the texts again must not bring the hidden logo back.
    QVERIFY(!page.findChild<QToolButton *>("lblCUDALogo")->isVisible());
}

QTEST_MAIN(TestGettingStartedFrm)
#include "tst_gettingstartedfrm.moc"
