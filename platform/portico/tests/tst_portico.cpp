#include "porticoargs.h"
#include "porticowindow.h"

#include <QLabel>
#include <QtTest>

namespace {

QString encoded(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace

class TestPortico : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryFlag();
    void ignoresWhatItDoesNotKnow();
    void messagesFollowOneAnother();
    void screenshot();
};

void TestPortico::decodesEveryFlag()
{
    const QStringList arguments{"-l",  encoded("ja"),          "-m1", encoded("<b>one</b>"),
                                "-c",  encoded("\u00a9 2026"), "-v",  encoded("Version: 1.0\u03b2"),
                                "-m2", encoded("two"),         "-m3", encoded("three"),
                                "-m4", encoded("vier \u00e4")};
    const PorticoTexts texts = decodePorticoArgs(arguments);
    QCOMPARE(texts.language, QString("ja"));
    QCOMPARE(texts.notice, QString("\u00a9 2026"));
    QCOMPARE(texts.version, QString("Version: 1.0\u03b2"));
    QCOMPARE(texts.messages, QStringList({"<b>one</b>", "two", "three", QString("vier \u00e4")}));
}

void TestPortico::ignoresWhatItDoesNotKnow()
{
    // Messages come in flag order, whatever the order on the command line; an unknown flag,
    // a flag of -m out of range and a last flag without value are dropped.
    const QStringList arguments{"-m3", encoded("three"), "-x",  encoded("other"),
                                "-m1", encoded("one"),   "-m9", encoded("nine"),
                                "-v"};
    const PorticoTexts texts = decodePorticoArgs(arguments);
    QCOMPARE(texts.messages, QStringList({"one", "three"}));
    QVERIFY(texts.version.isEmpty());
    QVERIFY(texts.language.isEmpty());
}

void TestPortico::messagesFollowOneAnother()
{
    PorticoTexts texts;
    texts.version = "<b>Version: 1</b>";
    texts.messages = QStringList{"first", "second"};
    PorticoWindow window(texts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *message = window.findChild<QLabel *>("message");
    QVERIFY(message);
    QCOMPARE(message->text(), QString("first"));
    window.showNextMessage();
    QCOMPARE(message->text(), QString("second"));
    window.showNextMessage(); // stays on the last
    QCOMPARE(window.currentMessage(), QString("second"));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestPortico::screenshot()
{
    PorticoTexts texts;
    texts.language = "en";
    texts.version = "<b><font color = #ffd27f>Version: 1.0.0</font>";
    texts.notice = "<font color = #9fb3c8>Copyright <font face=\"Arial\">\u00a9</font> 2026 The "
                   "Discwright Developers. All rights reserved.</font>";
    texts.messages = QStringList{"<font color = #e8eef5>Loading language...</font>"};
    PorticoWindow window(texts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.size() / shot.devicePixelRatio(), QSize(480, 280));
    const QString folder = QStringLiteral(DW_BUILD_DIR) + "/screenshots";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(shot.save(folder + "/portico.png"));
}

QTEST_MAIN(TestPortico)
#include "tst_portico.moc"
