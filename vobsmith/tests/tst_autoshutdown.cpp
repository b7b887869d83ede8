/*
 * Tests the shutdown countdown dialog and shutDownComputer(), with a counting fake in place of the
 * system's power-off. Some tests build the dialog themselves and watch its texts, bar and timer;
 * the others hand shutDownComputer() a minimized window and check its result, the number of
 * power-off calls and, in some, whether the window came back. The fake is shared state: init()
 * resets and installs it before each test, and cleanup() takes it out again.
 */
#include "autoshutdowndlg.h"
#include "shutdownaction.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Stands in for the system's power-off in every test.
class FakeShutdown : public ShutdownAction
{
public:
    bool powerOff() override
    {
        // Counted before the answer is given, so a refused attempt counts as well.
        ++calls;
        return succeed;
    }
    int calls = 0;
    bool succeed = true;
};

} // namespace

class TestAutoShutDown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAndTexts();
    void countsDownTwentyTicks();
    void timerStartsWhenShown();
    void countdownEndsInShutDown();
    void shutDownNow();
    void cancelKeepsComputerRunning();
    void refusedShutDownShowsWindowAgain();
    void withoutShutDownOnlyShowsWindow();

private:
    // Its address is registered with ShutdownAction, so it has to stay in place while a test runs;
    // init() assigns new values to it and does not replace the object.
    FakeShutdown m_fake;
    std::unique_ptr<QWidget> m_window;
};

void TestAutoShutDown::init()
{
    m_fake = FakeShutdown();
    ShutdownAction::setInstance(&m_fake);
    m_window = std::make_unique<QWidget>();
    // Minimized, so that a test can tell whether shutDownComputer() brought the window back.
    m_window->showMinimized();
}

void TestAutoShutDown::cleanup()
{
    m_window.reset();
    // Back to the default only after the test is done with it; no test calls it.
    ShutdownAction::setInstance(nullptr);
}

void TestAutoShutDown::formAndTexts()
{
    AutoShutDownDlg dialog;
    dialog.setCountdown(20);
    QCOMPARE(dialog.windowTitle(), QString("Auto Shut Down"));
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog.findChild<QLabel *>("lblShutDownCount")->text(),
             QString("System will be shut down in 20 second(s)."));
    QCOMPARE(dialog.findChild<QLabel *>("label_3")->text(), QString("Counting:"));
    QCOMPARE(dialog.findChild<QPushButton *>("btnOK")->text(), QString("Shut Down Now"));
    QCOMPARE(dialog.findChild<QPushButton *>("btnCancel")->text(), QString("Cancel"));
    auto *bar = dialog.findChild<QProgressBar *>("progressCounter");
    QCOMPARE(bar->maximum(), 20);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!bar->isTextVisible());
}

void TestAutoShutDown::countsDownTwentyTicks()
{
    AutoShutDownDlg dialog;
    dialog.setCountdown(20);
    dialog.show();
    QVERIFY(dialog.countdownTimerId() != 0);
    auto *label = dialog.findChild<QLabel *>("lblShutDownCount");
    auto *bar = dialog.findChild<QProgressBar *>("progressCounter");
    // Ticks delivered by hand: the text counts 19 .. 1 while the bar fills step by step.
    for (int tick = 1; tick < 20; ++tick) {
        // sendEvent() delivers on the caller's stack and no event loop runs in between, so the
        // real timer cannot add a tick of its own. At tick 7 the label reads 13 and the bar stands
        // at 7.
        QTimerEvent event(dialog.countdownTimerId());
        QCoreApplication::sendEvent(&dialog, &event);
        QCOMPARE(label->text(),
                 QString("System will be shut down in %1 second(s).").arg(20 - tick));
        QCOMPARE(bar->value(), tick);
        QVERIFY(dialog.isVisible());
    }
    QTimerEvent last(dialog.countdownTimerId());
    QCoreApplication::sendEvent(&dialog, &last);
    QCOMPARE(label->text(), QString("System will be shut down in 0 second(s)."));
    QCOMPARE(bar->value(), 20);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // Creating and counting the dialog alone shuts nothing down.
    QCOMPARE(m_fake.calls, 0);
}

void TestAutoShutDown::timerStartsWhenShown()
{
    AutoShutDownDlg dialog;
    dialog.setCountdown(5);
    // Setting the count alone starts nothing; the timer id stays 0 until the dialog is shown.
    QCOMPARE(dialog.countdownTimerId(), 0);
    dialog.show();
    QVERIFY(dialog.countdownTimerId() != 0);
    // The first real tick comes a second after showing.
    QTest::qWait(500);
    // After half a second the count is still whole. The drop to 4 is due about half a second
    // later, well inside the 1500 ms allowed.
    QCOMPARE(dialog.remainingSeconds(), 5);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.remainingSeconds(), 4, 1500);
}

void TestAutoShutDown::countdownEndsInShutDown()
{
    // Nobody clicks here, so the dialog has to end by itself; a count of 1 keeps the wait short.
    QVERIFY(shutDownComputer(m_window.get(), true, 1));
    QCOMPARE(m_fake.calls, 1);
}

void TestAutoShutDown::shutDownNow()
{
    // shutDownComputer() blocks in the modal dialog, so the click is scheduled first and runs from
    // the dialog's own event loop.
    QTimer::singleShot(100, []() {
        auto *dialog = qobject_cast<AutoShutDownDlg *>(QApplication::activeModalWidget());
        // Inside the lambda a failing QVERIFY returns from the lambda only, so the outer call
        // still waits for the dialog to end.
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(shutDownComputer(m_window.get(), true));
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(m_fake.calls, 1);
}

void TestAutoShutDown::cancelKeepsComputerRunning()
{
    QTimer::singleShot(100, []() {
        auto *dialog = qobject_cast<AutoShutDownDlg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>("btnCancel"), Qt::LeftButton);
    });
    QVERIFY(!shutDownComputer(m_window.get(), true));
    QCOMPARE(m_fake.calls, 0);
    QVERIFY(!m_window->isMinimized());
    QVERIFY(m_window->isVisible());
}

void TestAutoShutDown::refusedShutDownShowsWindowAgain()
{
    m_fake.succeed = false;
    QVERIFY(!shutDownComputer(m_window.get(), true, 1));
    // One call and no second attempt after the refusal.
    QCOMPARE(m_fake.calls, 1);
    QVERIFY(!m_window->isMinimized());
}

void TestAutoShutDown::withoutShutDownOnlyShowsWindow()
{
    QVERIFY(!shutDownComputer(m_window.get(), false));
    QCOMPARE(m_fake.calls, 0);
    QVERIFY(!m_window->isMinimized());
}

QTEST_MAIN(TestAutoShutDown)
#include "tst_autoshutdown.moc"
