/*
 * Tests the message box wrapper in two ways: with scripted answers and with real boxes. While an
 * OvScriptedMessageBoxes object is alive, calls to OvMessageBox are answered from its rules and
 * recorded as requests, so no box blocks the test. The last test runs without one and drives a
 * real modal box from a timer. In both ways a dismissed box must return the escape button named by
 * the caller, even if that button is not shown.
 */
#include "ovmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QtTest>

class TestOvMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAnswersByTitleOrText();
    void actionRunsBeforeTheAnswer();
    void unmatchedBoxesGetTheEscapeButton();
    void answersOnlyShownButtons();
    void qt4StyleNumbersAreButtons();
    void realBox_data();
    void realBox();
};

void TestOvMessageBox::scriptedAnswersByTitleOrText()
{
    // Rules match on title or text. The first box fits both rules and takes the earlier one, so
    // the once-rule for "Edit Menu" is still unused when the second box asks for it.
    OvScriptedMessageBoxes boxes;
    boxes.answer("Are you sure to remove?", QMessageBox::Yes);
    boxes.answerOnce("Edit Menu", QMessageBox::No);

    QCOMPARE(OvMessageBox::question(nullptr, "Edit Menu", "Are you sure to remove?",
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                    QMessageBox::Cancel),
             QMessageBox::Yes); // first matching rule wins
    QCOMPARE(OvMessageBox::question(nullptr, "Edit Menu", "Save?"), QMessageBox::No);
    // The once-rule is used up: the next "Edit Menu" box is dismissed.
    QCOMPARE(OvMessageBox::question(nullptr, "Edit Menu", "Save?"), QMessageBox::Cancel);

    QCOMPARE(boxes.count(), 3);
    const OvMessageBoxRequest first = boxes.requests().first();
    QCOMPARE(first.kind, QString("question"));
    QCOMPARE(first.title, QString("Edit Menu"));
    // The request keeps the buttons as the caller passed them. Cancel is recorded as the escape
    // button without being added to the shown set.
    QCOMPARE(first.buttons, int(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(first.defaultButton, int(QMessageBox::Yes));
    QCOMPARE(first.escapeButton, int(QMessageBox::Cancel));
    QCOMPARE(first.answer, int(QMessageBox::Yes));
    QCOMPARE(boxes.last().answer, int(QMessageBox::Cancel));
}

void TestOvMessageBox::actionRunsBeforeTheAnswer()
{
    // The first warning uses the once-rule and returns Retry, while its action adds a lasting rule
    // that gives the second warning Cancel. This models a user who retries once and then gives up.
    OvScriptedMessageBoxes boxes;
    QStringList seen;
    // The action sees the boxes answered before this one, and may add a rule for the next.
    boxes.answerOnce("Insert a disc", QMessageBox::Retry, [&]() {
        // Adds nothing here, because no box has been answered yet when the action runs. If the
        // current box were recorded before its action, seen would begin with "Insert a disc" and
        // the comparison below would fail.
        seen << boxes.texts();
        boxes.answer("Insert a disc", QMessageBox::Cancel);
    });
    boxes.answer("Done.", QMessageBox::Ok, [&]() { seen << QStringLiteral("done"); });

    const int buttons = QMessageBox::Retry | QMessageBox::Cancel;
    QCOMPARE(OvMessageBox::warning(nullptr, "Burn", "Insert a disc", buttons), QMessageBox::Retry);
    QCOMPARE(OvMessageBox::warning(nullptr, "Burn", "Insert a disc", buttons), QMessageBox::Cancel);
    QCOMPARE(OvMessageBox::information(nullptr, "Burn", "Done."), QMessageBox::Ok);
    QCOMPARE(seen, (QStringList{"done"}));
    QCOMPARE(boxes.texts(), (QStringList{"Insert a disc", "Insert a disc", "Done."}));
}

void TestOvMessageBox::unmatchedBoxesGetTheEscapeButton()
{
    OvScriptedMessageBoxes boxes;
    // Yes/No with Cancel as escape: the caller must see "neither Yes nor No".
    QCOMPARE(OvMessageBox::question(nullptr, "Discwright", "You have some burn tasks.",
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                                    QMessageBox::Cancel),
             QMessageBox::Cancel);
    // Cancel comes back although only Ok is shown, so a caller can tell a dismissed box from an
    // accepted one.
    QCOMPARE(OvMessageBox::message(nullptr, "Add File(s)", "You can add 99 video files at most.", 1,
                                   QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Cancel),
             QMessageBox::Cancel);
    // The plain icon number 1 passed to message() is recorded as QMessageBox::Information.
    QCOMPARE(boxes.last().icon, int(QMessageBox::Information));
    // From here on unmatched boxes get Ok instead of their escape button.
    boxes.setDefaultAnswer(QMessageBox::Ok);
    QCOMPARE(OvMessageBox::information(nullptr, "t", "x"), QMessageBox::Ok);
    // Escape as a rule's answer stands for whichever escape button the box names, here Cancel, and
    // it wins over the default answer set above.
    boxes.answer("x", OvScriptedMessageBoxes::Escape);
    QCOMPARE(OvMessageBox::warning(nullptr, "t", "x", QMessageBox::Ignore | QMessageBox::Cancel,
                                   QMessageBox::NoButton, QMessageBox::Cancel),
             QMessageBox::Cancel);
}

void TestOvMessageBox::answersOnlyShownButtons()
{
    OvScriptedMessageBoxes boxes;
    // The rule fits by part of the text, since "not enough space" contains "space". Retry is not
    // among Yes and No, so the answer is refused with a warning and the escape button is used.
    boxes.answer("space", QMessageBox::Retry);
    // Has to be set up before the call that logs the warning. QtTest also fails the test if the
    // message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a button"));
    QCOMPARE(OvMessageBox::warning(nullptr, "Burn", "not enough space",
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                   QMessageBox::Cancel),
             QMessageBox::Cancel);
}

void TestOvMessageBox::qt4StyleNumbersAreButtons()
{
    OvScriptedMessageBoxes boxes;
    // The plain numbers have the values of Qt's buttons: 0x400 is Ok and 0x400000 is Cancel.
    // Callers that pass integers must get the same behaviour as those that pass the enum.
    boxes.answer("Profile", 0x400);
    QCOMPARE(OvMessageBox::critical(nullptr, "Profile",
                                    "There are items without profile specified.", 0x400, 0,
                                    0x400000),
             QMessageBox::Ok);
    QCOMPARE(boxes.last().buttons, int(QMessageBox::Ok));
    QCOMPARE(boxes.last().escapeButton, int(QMessageBox::Cancel));
    QCOMPARE(boxes.last().kind, QString("critical"));
    // No buttons at all: the box shows Ok, so Ok can be pressed.
    QCOMPARE(OvMessageBox::critical(nullptr, "Profile", "x", 0, 0, 0x400000), QMessageBox::Ok);
}

// A real box on the offscreen platform, dismissed the way a user would.
void TestOvMessageBox::realBox_data()
{
    // The column types must match the QFETCH types in realBox exactly, so button sets and single
    // buttons are cast to int.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("expected");

    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    // No click on a Yes/No box can produce Cancel, so this result has to come from the wrapper's
    // own handling of Escape.
    QTest::newRow("escape, escape button not shown")
        << "escape" << yesNo << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
    QTest::newRow("close, escape button not shown")
        << "close" << yesNo << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
    QTest::newRow("escape, escape button shown")
        << "escape" << int(QMessageBox::Ignore | QMessageBox::Cancel) << int(QMessageBox::Cancel)
        << int(QMessageBox::Cancel);
    QTest::newRow("escape, escape is No")
        << "escape" << yesNo << int(QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("click No") << "No" << yesNo << int(QMessageBox::Cancel) << int(QMessageBox::No);
    QTest::newRow("click Yes") << "Yes" << yesNo << int(QMessageBox::Cancel)
                               << int(QMessageBox::Yes);
    // Yes is the default button that realBox passes, so Enter has to choose it.
    QTest::newRow("enter takes the default")
        << "enter" << yesNo << int(QMessageBox::Cancel) << int(QMessageBox::Yes);
}

void TestOvMessageBox::realBox()
{
    QFETCH(QString, how);
    QFETCH(int, buttons);
    QFETCH(int, escape);
    QFETCH(int, expected);
    // A responder left over from an earlier test would answer the call, and no real box would
    // open.
    QVERIFY(!OvMessageBox::hasResponder());

    bool acted = false;
    // Queued before the box opens, because question() blocks until the box is closed. The lambda
    // then runs inside the box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        acted = true;
        if (how == "escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (how == "close") {
            box->close();
        } else if (how == "enter") {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            const auto standard = how == "Yes" ? QMessageBox::Yes : QMessageBox::No;
            box->button(standard)->click();
        }
        // A box that ignored the user would hang the test; end it with a value no case expects.
        QTimer::singleShot(2000, box, [box] { box->done(0x7fff); });
    });
    const int answer =
        OvMessageBox::question(nullptr, "Discwright", "Sure?", buttons, QMessageBox::Yes, escape);
    // A failed QVERIFY inside the lambda only leaves the lambda, so this confirms that the user
    // action was really reached.
    QVERIFY(acted);
    QCOMPARE(answer, expected);
}

QTEST_MAIN(TestOvMessageBox)
#include "tst_ovmessagebox.moc"
