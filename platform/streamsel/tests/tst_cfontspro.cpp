/*
 * Tests CFontsPro against the fonts installed on the machine: the family list, the way between
 * family and file, and the families given for Windows font files. initTestCase runs first and sets
 * the instance and the list that the other tests share. Language coverage is asked of fontconfig
 * directly, so the expected answer does not come from the class under test. DejaVu Sans has to be
 * installed.
 */
#include "cfontspro.h"

#include <QtTest>

#include <fontconfig/fontconfig.h>

namespace {

// Families of installed fonts that cover a language, straight from fontconfig.
QStringList familiesForLanguage(const char *lang)
{
    FcPattern *pattern = FcPatternCreate();
    FcLangSet *langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8 *>(lang));
    // The pattern takes its own copy of the language set, so both are destroyed separately below.
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QStringList families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr;
        // The string belongs to the font set and is copied into a QString before the set is
        // destroyed. Index 0 takes just the first of a font's family names.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families << QString::fromUtf8(reinterpret_cast<const char *>(family));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    return families;
}

} // namespace

class TestCFontsPro : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontList();
    void familyOfAFile();
    void windowsLatinFont();
    void windowsCjkFonts_data();
    void windowsCjkFonts();
    void emptyNames();

private:
    CFontsPro *m_fonts = nullptr;
    QStringList m_families;
};

void TestCFontsPro::initTestCase()
{
    m_fonts = CFontsPro::getInstance();
    // A second call must return the same object, not a new one.
    QCOMPARE(CFontsPro::getInstance(), m_fonts);
    QVERIFY(m_fonts->init());
    m_families = m_fonts->getFontList();
}

void TestCFontsPro::fontList()
{
    QVERIFY(m_families.contains("DejaVu Sans"));
    // removeDuplicates returns how many entries it removed, so 0 means the list had none.
    QCOMPARE(m_families.removeDuplicates(), 0);
    // Neighbours must be in order regardless of case; equality is allowed for names that differ in
    // case alone.
    for (int i = 1; i < m_families.size(); ++i)
        QVERIFY(m_families[i - 1].compare(m_families[i], Qt::CaseInsensitive) <= 0);
}

void TestCFontsPro::familyOfAFile()
{
    const QString file = m_fonts->getFontFile("DejaVu Sans");
    QVERIFY2(file.endsWith("/DejaVuSans.ttf"), qPrintable(file));
    QCOMPARE(m_fonts->getFontName(file), QString("DejaVu Sans"));
    // An installed file named without its folder, in any letter case.
    QCOMPARE(m_fonts->getFontName("DejaVuSans.ttf"), QString("DejaVu Sans"));
    QCOMPARE(m_fonts->getFontName("dejavusans.TTF"), QString("DejaVu Sans"));
}

void TestCFontsPro::windowsLatinFont()
{
    const QString family = m_fonts->getFontName("arial.ttf");
    QVERIFY(m_families.contains(family));
    // The exact family is checked where Liberation Sans is installed; elsewhere any installed
    // family will do.
    if (m_families.contains("Liberation Sans"))
        QCOMPARE(family, QString("Liberation Sans"));
}

void TestCFontsPro::windowsCjkFonts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("lang");
    QTest::newRow("Chinese") << "simkai.ttf" << QByteArray("zh-cn");
    QTest::newRow("Japanese") << "simhei.ttf" << QByteArray("ja");
}

void TestCFontsPro::windowsCjkFonts()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, lang);
    const QString family = m_fonts->getFontName(file);
    QVERIFY2(m_families.contains(family), qPrintable(family));
    const QStringList covering = familiesForLanguage(lang.constData());
    // Without a covering font there is nothing to compare with. The check above has still shown
    // that the family is an installed one.
    if (covering.isEmpty())
        QSKIP("No installed font covers this script (fonts-noto-cjk is missing).");
    QVERIFY2(covering.contains(family), qPrintable(family));
}

void TestCFontsPro::emptyNames()
{
    // An empty name must give an empty answer, not a default font.
    QVERIFY(m_fonts->getFontName(QString()).isEmpty());
    QVERIFY(m_fonts->getFontFile(QString()).isEmpty());
}

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestCFontsPro)
#include "tst_cfontspro.moc"
