#include "porticoarguments.h"

#include "porticoargs.h"

#include "ovportico.h"
#include "ovproductinfo.h"

#include <QTranslator>
#include <QtTest>

namespace {

// Stands for an installed translation of the splash texts, with letters beyond ASCII.
class SplashTranslator : public QTranslator
{
public:
    // A null string tells Qt that there is no translation here, and it goes on to the source text.
    // So texts of other contexts, and splash texts not listed, stay English.
    QString translate(const char *context,
                      const char *sourceText,
                      const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "VideoConverter_Main") != 0)
            return QString();
        if (qstrcmp(sourceText, "Version:") == 0)
            return QString::fromUtf8("Versi\u00f3n \u7248\u672c:");
        if (qstrcmp(sourceText, "Loading skin...") == 0)
            return QString::fromUtf8("Chargement de l'habillage\u2026");
        return QString();
    }
    // A QTranslator that has loaded no file reports itself as empty, and installTranslator() would
    // then return false.
    bool isEmpty() const override { return false; }
};

// Reverses the encoding of a single value. Base64 is pure ASCII, so Latin-1 is enough for the way
// back to bytes.
QString decoded(const QString &value)
{
    return QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
}

} // namespace

class TestPorticoArguments : public QObject
{
    Q_OBJECT

private slots:
    void flagsAndValues();
    void valuesTravelAsBase64OfUtf8();
    void translatedTextsArriveWhole();
    void noticeYear_data();
    void noticeYear();
    void programBesideTheExecutable();
};

void TestPorticoArguments::flagsAndValues()
{
    const QStringList arguments = buildPorticoArgs("en");
    // Flags sit at even positions and their values one further: -v is the fourth flag, at 6, and
    // its text is at 7. The numbers used below follow from this order, so a new flag in the middle
    // would shift them.
    QCOMPARE(arguments.size(), 14);
    QStringList flags;
    for (int i = 0; i < arguments.size(); i += 2)
        flags << arguments.at(i);
    QCOMPARE(flags, QStringList({"-l", "-m1", "-c", "-v", "-m2", "-m3", "-m4"}));

    QCOMPARE(decoded(arguments.at(1)), QString("en"));
    const QString message = "<font color = " + OvPortico::MessageColor() + ">%1</font>";
    QCOMPARE(decoded(arguments.at(3)), message.arg("Loading language..."));
    QCOMPARE(decoded(arguments.at(9)), message.arg("Groundwork initializing..."));
    QCOMPARE(decoded(arguments.at(11)), message.arg("Loading skin..."));
    QCOMPARE(decoded(arguments.at(13)), message.arg("Preparing main window..."));
    QCOMPARE(decoded(arguments.at(7)), "<b><font color = " + OvPortico::VersionColor() +
                                           ">Version: " + OvProductInfo::productVersion() +
                                           "</font>");
    const QString notice = decoded(arguments.at(5));
    QVERIFY(notice.startsWith("<font color = " + OvPortico::CopyrightColor() + ">"));
    QVERIFY(notice.contains("<font face=\"Arial\">\u00a9</font>"));
    // The notice names a single year even when the product information gives a range;
    // porticoNoticeYear() picks it.
    QVERIFY(notice.contains(porticoNoticeYear(OvProductInfo::foundToYear()) + " " +
                            OvProductInfo::companyFullName() + "."));
    QVERIFY(notice.endsWith("</font>"));
}

void TestPorticoArguments::valuesTravelAsBase64OfUtf8()
{
    // Two letters outside Latin-1, which would be lost if the text were not turned into UTF-8
    // before the Base64 step.
    const QString language = QString::fromUtf8("zh_\u4e2d\u6587");
    const QStringList arguments = buildPorticoArgs(language);
    for (int i = 1; i < arguments.size(); i += 2) {
        // Nothing but the Base64 alphabet reaches the command line.
        static const QRegularExpression base64("^[A-Za-z0-9+/]+=*$");
        QVERIFY2(base64.match(arguments.at(i)).hasMatch(), qPrintable(arguments.at(i)));
    }
    // The splash program reads back what was sent.
    const PorticoTexts texts = decodePorticoArgs(arguments);
    QCOMPARE(texts.language, language);
    // The texts of -m1 to -m4, in that order.
    QCOMPARE(texts.messages.size(), 4);
    QVERIFY(texts.version.contains(OvProductInfo::productVersion()));
    QVERIFY(texts.notice.contains(OvProductInfo::companyFullName()));
}

void TestPorticoArguments::translatedTextsArriveWhole()
{
    SplashTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const PorticoTexts texts = decodePorticoArgs(buildPorticoArgs("es"));
    // The texts are translated while the arguments are built, so the translator can go before the
    // checks, which may leave the function early.
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(texts.version.contains(QString::fromUtf8("Versi\u00f3n \u7248\u672c: ")),
             qPrintable(texts.version));
    // Index 2 is the third message, "Loading skin...", whose translation ends in a character of
    // three UTF-8 bytes.
    QVERIFY(texts.messages.at(2).contains(QString::fromUtf8("l'habillage\u2026")));
}

// The year is what follows the last dash: "2009-2013-2020" gives "2020". A text without a dash is
// returned whole, and an empty one stays empty.
void TestPorticoArguments::noticeYear_data()
{
    QTest::addColumn<QString>("foundToYear");
    QTest::addColumn<QString>("year");
    QTest::newRow("range") << "2009-2013"
                           << "2013";
    QTest::newRow("one year") << "2013"
                              << "2013";
    QTest::newRow("several dashes") << "2009-2013-2020"
                                    << "2020";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPorticoArguments::noticeYear()
{
    QFETCH(QString, foundToYear);
    QFETCH(QString, year);
    QCOMPARE(porticoNoticeYear(foundToYear), year);
}

void TestPorticoArguments::programBesideTheExecutable()
{
    // Cleared first, so that a value from the surrounding environment does not decide the default
    // path.
    qunsetenv("DISCWRIGHT_PORTICO");
    QCOMPARE(porticoProgram(), QCoreApplication::applicationDirPath() + "/portico");
    // Needs the splash program to be built into the same folder as this test.
    QVERIFY(QFileInfo(porticoProgram()).isExecutable());
    qputenv("DISCWRIGHT_PORTICO", "/nowhere/portico");
    // The variable wins over the default and is returned as it stands, even though nothing exists
    // at that path.
    QCOMPARE(porticoProgram(), QString("/nowhere/portico"));
    qunsetenv("DISCWRIGHT_PORTICO");
}

QTEST_MAIN(TestPorticoArguments)
#include "tst_porticoarguments.moc"
