/*
 * Tests the dialog frames, file dialogs, path helpers, waiting bar and colour dialog. A modal
 * exec() blocks its caller, so tests that show a real window queue the user's action with
 * whenModal() before they call it. Other tests install a responder or an OvScriptedFileDialogs
 * object, which supplies the answers. Responders are set through static functions and outlast a
 * single dialog, so the tests that set one clear it at their end.
 */
#include "ovcolordialog.h"
#include "ovdialogbase.h"
#include "ovdialogcontainer.h"
#include "ovfiledialog.h"
#include "ovfileutils.h"
#include "ovwaitingbar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// A content dialog like the overwrite question: its buttons end it with their own codes.
class AnswerDialog : public QDialog
{
public:
    explicit AnswerDialog(QWidget *parent) : QDialog(parent)
    {
        setWindowTitle("Overwrite Existed File");
        auto *layout = new QVBoxLayout(this);
        yes = new QPushButton("Yes", this);
        cancel = new QPushButton("Cancel", this);
        layout->addWidget(yes);
        layout->addWidget(cancel);
        // Neither Accepted (1) nor Rejected (0), so the test can see that the container hands on
        // the content's own code.
        connect(yes, &QPushButton::clicked, this, [this] { done(0x4000); });
        // Ends the content with Rejected (0), which the container is expected to turn into its
        // escape code.
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    QPushButton *yes;
    QPushButton *cancel;
};

// Runs action on the modal window once exec() has started it.
void whenModal(QObject *context, std::function<void(QWidget *)> action)
{
    // A timer of 0 ms fires when an event loop next runs, which is the one inside exec(). So
    // whenModal() must be called before exec(), and what the action captures by reference must
    // live until exec() returns.
    QTimer::singleShot(0, context, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        // On failure QVERIFY returns from this lambda only; the test function itself goes on.
        QVERIFY(modal);
        action(modal);
        // Keeps a test from hanging: a dialog still open two seconds after the action is ended
        // with 0x7fff, which no test expects, so the comparison after exec() fails. With modal as
        // the context, the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(2000, modal, [modal] {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(0x7fff);
        });
    });
}

} // namespace

class TestOvDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first and then the test of the same name once for each
    // row.
    void containerReturnsTheContentCode_data();
    void containerReturnsTheContentCode();
    void containerTitle();
    void dialogBaseFrame();
    void caseInsensitiveFilter_data();
    void caseInsensitiveFilter();
    void filterMatchesEitherCase();
    void scriptedFileDialogs();
    void realFileDialog();
    void fileUtils();
    void waitingBarAndColour();
};

// The last three rows leave in different ways (Cancel button, Escape key, closing the frame) and
// must all give the same code.
void TestOvDialogs::containerReturnsTheContentCode_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::newRow("content button") << "yes" << 0x4000;
    QTest::newRow("content reject") << "cancel" << int(QMessageBox::Cancel);
    QTest::newRow("escape") << "escape" << int(QMessageBox::Cancel);
    QTest::newRow("close") << "close" << int(QMessageBox::Cancel);
}

void TestOvDialogs::containerReturnsTheContentCode()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    OvDialogContainer<AnswerDialog> box(nullptr, 1);
    QVERIFY(box.content());
    QCOMPARE(box.content()->parentWidget(), &box);
    // A QDialog is normally a window of its own; inside the container it has to be a plain child
    // widget.
    QVERIFY(!box.content()->isWindow());

    // The Escape key is sent to a button inside the content, not to the frame, so the row also
    // covers the way the key takes from a focused child up to the dialog.
    whenModal(this, [&](QWidget *modal) {
        // The frame has to be the modal window, not the dialog it holds.
        QCOMPARE(modal, &box);
        QVERIFY(box.content()->isVisible());
        if (how == "yes")
            QTest::mouseClick(box->yes, Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(box->cancel, Qt::LeftButton);
        else if (how == "escape")
            QTest::keyClick(box.content()->yes, Qt::Key_Escape);
        else
            box.close();
    });
    QCOMPARE(box.exec(), expected);
}

void TestOvDialogs::containerTitle()
{
    OvDialogContainer<AnswerDialog> box(nullptr, 1);
    // Nothing has set a title on the frame yet, so this text can only come from the content's
    // constructor.
    QCOMPARE(box.windowTitle(), QString("Overwrite Existed File"));
    box.setWindowTitle("Profile");
    QCOMPARE(box.windowTitle(), QString("Profile"));
    box.setEscapeCode(0);
    QCOMPARE(box.escapeCode(), 0);

    // Tests of callers answer the frame without showing it, and can read the content.
    QString seenTitle;
    OvDialogEx::setResponder([&](OvDialogEx &frame) {
        seenTitle = frame.windowTitle();
        // The -1 would make the comparison of exec() below fail, so that comparison also proves
        // that contentWidget() gives the right dialog.
        return frame.contentWidget() == box.content() ? 0x8000 : -1;
    });
    QCOMPARE(box.exec(), 0x8000);
    QCOMPARE(box.result(), 0x8000);
    QCOMPARE(seenTitle, QString("Profile"));
    QVERIFY(!box.isVisible());
    // The responder refers to local variables of this test, so it must not outlive them.
    OvDialogEx::setResponder({});
}

void TestOvDialogs::dialogBaseFrame()
{
    OvDialogBase dialog(nullptr, Qt::WindowStaysOnTopHint);
    new QVBoxLayout(&dialog);
    // The flag given to the constructor must survive this call, which also settles the close and
    // maximize buttons.
    dialog.postCreateDerivedDialog(true, false, nullptr);
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!dialog.windowTitle().isEmpty());
    whenModal(this, [](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

// Each letter of a pattern becomes a bracket pair while digits, dots and stars stay, so "*.3g2"
// becomes "*.3[gG]2". Semicolons between patterns turn into single blanks, a blank is put before
// the bracket, and ";;" still parts the sections. "*.*" has no letters and comes back unchanged;
// an empty pattern list becomes "*".
void TestOvDialogs::caseInsensitiveFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one pattern") << "AVI Files(*.avi)"
                                 << "AVI Files (*.[aA][vV][iI])";
    QTest::newRow("semicolons") << "3GP Files(*.3gp;*.3g2)"
                                << "3GP Files (*.3[gG][pP] *.3[gG]2)";
    QTest::newRow("blanks and leading blank") << "Videos( *.mts *.MOV)"
                                              << "Videos (*.[mM][tT][sS] *.[mM][oO][vV])";
    QTest::newRow("sections") << "A(*.a);;B(*.b)"
                              << "A (*.[aA]);;B (*.[bB])";
    QTest::newRow("all files") << "All Files(*.*)"
                               << "All Files (*.*)";
    QTest::newRow("no name") << "*.srt"
                             << "*.[sS][rR][tT]";
    QTest::newRow("empty patterns") << "Nothing()"
                                    << "Nothing (*)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestOvDialogs::caseInsensitiveFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(OvFileDialog::caseInsensitiveFilter(filter), expected);
}

void TestOvDialogs::filterMatchesEitherCase()
{
    // The rewritten patterns as Qt's own file dialog applies them.
    const QString filter = OvFileDialog::caseInsensitiveFilter("Videos(*.mts;*.mp4 *.Mod)");
    // Cuts out the text between the brackets: mid() starts after "(", chopped(1) drops the ")",
    // and the split at blanks leaves one pattern per entry. The input mixes a semicolon and a
    // blank as separators, yet three patterns must result.
    const QStringList patterns = filter.mid(filter.indexOf('(') + 1).chopped(1).split(' ');
    QCOMPARE(patterns.size(), 3);
    auto matches = [&](const QString &name) {
        for (const QString &pattern : patterns) {
            // Matched case-sensitively, so that only the bracket pairs can make "A.MTS" fit.
            const auto re = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
            if (re.match(name).hasMatch())
                return true;
        }
        return false;
    };
    for (const QString name : {"a.mts", "A.MTS", "b.Mp4", "c.MOD", "d.mod"})
        QVERIFY2(matches(name), qPrintable(name));
    // The pattern has to match the whole name: "a.mts.txt" goes on after the extension, and "mts"
    // has no dot.
    for (const QString name : {"a.mts.txt", "a.avi", "mts"})
        QVERIFY2(!matches(name), qPrintable(name));
}

void TestOvDialogs::scriptedFileDialogs()
{
    OvScriptedFileDialogs dialogs;
    // The second argument is the filter that the dialog reports as the chosen one, checked below
    // through the filter variable.
    dialogs.addAnswer(QStringList{"/v/a.mp4", "/v/b.MTS"}, "Videos(*.mp4;*.mts)");
    dialogs.addAnswer("/out/list.txt");
    dialogs.addCancel();
    dialogs.addAnswer("/out");

    QString filter;
    QCOMPARE(OvFileDialog::getOpenFileNames(nullptr, "Add File(s)", "/v",
                                            "Videos(*.mp4;*.mts);;All(*.*)", &filter),
             QStringList({"/v/a.mp4", "/v/b.MTS"}));
    QCOMPARE(filter, QString("Videos(*.mp4;*.mts)"));
    QCOMPARE(OvFileDialog::getSaveFileName(nullptr, "Export", "loadError.txt", "Text(*.txt)"),
             QString("/out/list.txt"));
    // Takes the queued cancel, so the path is empty although an answer is still waiting behind it.
    QCOMPARE(OvFileDialog::getOpenFileName(nullptr, "Open", "/", "Any(*)"), QString());
    QCOMPARE(OvFileDialog::getExistingDirectory(nullptr, "Folder"), QString("/out"));
    // The fifth call finds the queue of four used up; it returns an empty path like a cancel, and
    // is still counted as a request.
    QCOMPARE(OvFileDialog::getOpenFileName(nullptr, "Nothing queued"), QString());

    QCOMPARE(dialogs.count(), 5);
    const OvFileDialogRequest first = dialogs.requests().first();
    QCOMPARE(first.kind, QString("openFiles"));
    QCOMPARE(first.caption, QString("Add File(s)"));
    QCOMPARE(first.dir, QString("/v"));
    QCOMPARE(first.filter, QString("Videos(*.mp4;*.mts);;All(*.*)"));
    QCOMPARE(dialogs.requests().at(1).kind, QString("saveFile"));
    QCOMPARE(dialogs.requests().at(3).kind, QString("directory"));
}

// Runs Qt's own dialog instead of a scripted one, to show that the rewritten filters reach it and
// that the caller's wording comes back.
void TestOvDialogs::realFileDialog()
{
    QTemporaryDir dir;
    // The name is in capitals while the filters passed below are in small letters.
    QFile clip(dir.filePath("CLIP.MTS"));
    QVERIFY(clip.open(QIODevice::WriteOnly));
    // Opening for writing has created the file; it must exist, because the dialog picks existing
    // files only.
    clip.close();

    QStringList shownFilters;
    whenModal(this, [&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        shownFilters = dialog->nameFilters();
        // Chooses the second filter, so that the reported one differs from the default first.
        dialog->selectNameFilter(shownFilters.at(1));
        dialog->selectFile(clip.fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    QString selected;
    const QString path = OvFileDialog::getOpenFileName(nullptr, "Add File(s)", dir.path(),
                                                       "Videos(*.mp4;*.mts);;Camera(*.mts)",
                                                       &selected, QFileDialog::DontUseNativeDialog);
    QCOMPARE(path, clip.fileName());
    QCOMPARE(shownFilters,
             QStringList({"Videos (*.[mM][pP]4 *.[mM][tT][sS])", "Camera (*.[mM][tT][sS])"}));
    QCOMPARE(selected, QString("Camera(*.mts)")); // the caller's own text
}

// Covers path clean-up, folder creation and the test for writable folders, with a missing folder,
// an empty path and a plain file as the cases that must be refused.
void TestOvDialogs::fileUtils()
{
    QTemporaryDir dir;
    // Double slashes, "." and the final slash go, and "c/.." cancels itself out.
    QCOMPARE(OvFileUtils::makeOSLikePath("/a//b/./c/../d/"), QString("/a/b/d"));
    QCOMPARE(OvFileUtils::makeOSLikePath(""), QString());
    QVERIFY(OvFileUtils::isFolderPathWritable(dir.path()));
    QVERIFY(!OvFileUtils::isFolderPathWritable(dir.filePath("missing")));
    QVERIFY(!OvFileUtils::isFolderPathWritable(""));
    // Creates the missing parent "x" along with "y".
    QVERIFY(OvFileUtils::makePath(dir.filePath("x/y")));
    QVERIFY(OvFileUtils::isFolderPathWritable(dir.filePath("x/y")));
    QFile file(dir.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!OvFileUtils::isFolderPathWritable(file.fileName()));
    // The probe leaves nothing behind.
    QCOMPARE(
        QDir(dir.filePath("x/y")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    QVERIFY(QFile(dir.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permission bits do not bind root, so the refusal can be checked only for an ordinary user.
    if (QFileInfo(dir.path()).isWritable())
        qDebug("running as root: a read-only folder stays writable");
    else
        QVERIFY(!OvFileUtils::isFolderPathWritable(dir.path()));
    // Write permission is given back because QTemporaryDir has to delete the folder's content when
    // it goes out of scope.
    QFile(dir.path())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestOvDialogs::waitingBarAndColour()
{
    OvWaitingBar bar;
    QVERIFY(bar.isBusy());
    // A maximum of 0 together with the minimum of 0 is the range that makes the bar move.
    QCOMPARE(bar.maximum(), 0);
    bar.setBusy(false);
    QCOMPARE(bar.maximum(), 100);

    OvWaitingWidget waiting(nullptr, true);
    QVERIFY(waiting.isModal());
    waiting.setMessage("Loading");
    QCOMPARE(waiting.message(), QString("Loading"));

    // An invalid starting colour is expected to become black.
    QCOMPARE(OvColorDialog(nullptr, QColor()).currentColor(), QColor(Qt::black));
    QCOMPARE(OvColorDialog(nullptr, QColor(10, 20, 30)).currentColor(), QColor(10, 20, 30));

    QColor offered;
    OvColorDialog::setResponder([&](const QColor &initial) {
        offered = initial;
        return QColor(Qt::yellow);
    });
    OvColorDialog chooser(nullptr, QColor(1, 2, 3));
    // The spy must be connected before exec(), since it records only signals sent after its
    // creation.
    QSignalSpy selected(&chooser, &QColorDialog::colorSelected);
    QCOMPARE(chooser.exec(), int(QDialog::Accepted));
    QCOMPARE(offered, QColor(1, 2, 3));
    QCOMPARE(chooser.currentColor(), QColor(Qt::yellow));
    QCOMPARE(chooser.selectedColor(), QColor(Qt::yellow));
    QCOMPARE(selected.count(), 1);
    // An invalid colour from the responder stands for a cancel: exec() gives Rejected and the
    // starting colour stays current.
    OvColorDialog::setResponder([](const QColor &) { return QColor(); });
    OvColorDialog cancelled(nullptr, QColor(1, 2, 3));
    QCOMPARE(cancelled.exec(), int(QDialog::Rejected));
    QCOMPARE(cancelled.currentColor(), QColor(1, 2, 3));
    OvColorDialog::setResponder({});
}

// Supplies main() with a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestOvDialogs)
#include "tst_ovdialogs.moc"
