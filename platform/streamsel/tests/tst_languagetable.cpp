/*
 * Checks the fixed table of languages and the lookups built on it. The first test proves the shape
 * that the lookups rely on: main rows stand at the position given by their index, and the
 * alternative rows after them point back to a main row. The others look up rows by number, DVD
 * codes by language number and language numbers by the tag of a stream, including the answers for
 * input that matches nothing.
 */
#include "languagetable.h"

#include <QtTest>

#include <cstring>

class TestLanguageTable : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreWellFormed();
    void rowLookup();
    void dvdCode_data();
    void dvdCode();
    void streamLanguage_data();
    void streamLanguage();
};

void TestLanguageTable::rowsAreWellFormed()
{
    QCOMPARE(int(std::size(languageCodeTable)), 142);
    int emptyCodes = 0;
    int fonts = 0;
    for (int i = 0; i < LanguageTable::kRowCount; ++i) {
        const LanguageCodeInfo &info = languageCodeTable[i];
        // The terminators are checked first, because the strlen calls below would run past a field
        // that has none.
        QVERIFY(std::memchr(info.code, 0, sizeof info.code));
        QVERIFY(std::memchr(info.dvdCode, 0, sizeof info.dvdCode));
        QVERIFY(std::memchr(info.code3, 0, sizeof info.code3));
        QVERIFY(std::memchr(info.name, 0, sizeof info.name));
        QVERIFY(std::strlen(info.name) > 0);
        // Holds even for the two rows without a stream code, so a DVD code is two letters in every
        // row.
        QCOMPARE(std::strlen(info.dvdCode), std::size_t(2));
        if (i < LanguageTable::kLanguageCount) {
            // A language number is used directly as a row number, so a row inserted or moved
            // without renumbering breaks here.
            QCOMPARE(info.index, i);
            const bool noCode = info.code[0] == 0;
            // The short and the three-letter code are either both present or both empty.
            QCOMPARE(info.code3[0] == 0, noCode);
            if (noCode)
                ++emptyCodes;
            else
                QCOMPARE(std::strlen(info.code3), std::size_t(3));
        } else {
            // An alternative row carries the number of the main row it stands for, never its own
            // position: row 141 has index 133.
            QVERIFY(info.index >= 0 && info.index < LanguageTable::kLanguageCount);
            QCOMPARE(info.fontFile[0], '\0');
        }
        if (info.fontFile[0])
            ++fonts;
    }
    QCOMPARE(emptyCodes, 2);
    QCOMPARE(fonts, 2);
    QCOMPARE(QByteArray(languageCodeTable[23].fontFile), QByteArray("simkai.ttf"));
    QCOMPARE(QByteArray(languageCodeTable[55].fontFile), QByteArray("simhei.ttf"));
    QCOMPARE(QByteArray(languageCodeTable[27].code3), QByteArray("deu"));
    QCOMPARE(QByteArray(languageCodeTable[39].code3), QByteArray("ell"));
    QCOMPARE(QByteArray(languageCodeTable[29].name), QByteArray("English"));
    QCOMPARE(QByteArray(languageCodeTable[135].name), QByteArray("Zulu"));
}

void TestLanguageTable::rowLookup()
{
    QCOMPARE(LanguageTable::row(-1), nullptr);
    QCOMPARE(LanguageTable::row(142), nullptr);
    QCOMPARE(LanguageTable::row(0)->name, "Abkhazian");
    QCOMPARE(LanguageTable::row(13)->name, "Bengali, Bangla");
    const LanguageCodeInfo *last = LanguageTable::row(141);
    QCOMPARE(last->index, 133);
    QCOMPARE(last->code, "ji");
    QCOMPARE(LanguageTable::row(140)->code, "in");
    // The stream code and the DVD code of a row can differ: "in" is matched in streams, while "id"
    // is the code for the disc.
    QCOMPARE(LanguageTable::row(140)->dvdCode, "id");
}

void TestLanguageTable::dvdCode_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("English") << 29 << QByteArray("en");
    QTest::newRow("German") << 27 << QByteArray("de");
    QTest::newRow("Vietnamese") << 128 << QByteArray("vi");
    QTest::newRow("Javanese") << 56 << QByteArray("jw");
    QTest::newRow("Moldavian") << 77 << QByteArray("mo");
    QTest::newRow("Serbo-Croatian") << 98 << QByteArray("sh");
    QTest::newRow("Zulu") << 135 << QByteArray("zu");
    // The capitals tell the fallback "EN" from the "en" found for English. Row 136 exists but is
    // not a language number, so it gets the fallback just like 500 and -1.
    QTest::newRow("first alternative row") << 136 << QByteArray("EN");
    QTest::newRow("past the table") << 500 << QByteArray("EN");
    QTest::newRow("negative") << -1 << QByteArray("EN");
}

void TestLanguageTable::dvdCode()
{
    QFETCH(int, language);
    QFETCH(QByteArray, code);
    QCOMPARE(LanguageTable::dvdLanguageCode(language), code);
}

void TestLanguageTable::streamLanguage_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("alternatives");
    QTest::addColumn<int>("language");
    QTest::newRow("eng") << QByteArray("eng") << false << 29;
    QTest::newRow("en") << QByteArray("en") << false << 29;
    QTest::newRow("deu") << QByteArray("deu") << false << 27;
    // Which three-letter form sits in the main row varies: French has "fre" there and "fra" as the
    // alternative, while German has "deu" there and "ger" as the alternative.
    QTest::newRow("fre") << QByteArray("fre") << false << 35;
    QTest::newRow("jpn") << QByteArray("jpn") << false << 55;
    QTest::newRow("ger, audio") << QByteArray("ger") << true << 27;
    QTest::newRow("ger, subtitle") << QByteArray("ger") << false << -7;
    QTest::newRow("fra, audio") << QByteArray("fra") << true << 35;
    QTest::newRow("fra, subtitle") << QByteArray("fra") << false << -7;
    // The match is in row 141, but the answer is the language that row points to.
    QTest::newRow("ji, audio") << QByteArray("ji") << true << 133;
    QTest::newRow("case matters") << QByteArray("ENG") << true << -7;
    // Two main rows have empty codes, so a plain comparison would match an empty tag to the first
    // of them.
    QTest::newRow("empty tag") << QByteArray() << true << -7;
    QTest::newRow("unknown") << QByteArray("und") << true << -7;
}

void TestLanguageTable::streamLanguage()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, alternatives);
    QFETCH(int, language);
    // -7 is handed in as the answer for no match; being no row number, it cannot be mistaken for a
    // language.
    QCOMPARE(LanguageTable::languageForCode(text, alternatives, -7), language);
}

QTEST_GUILESS_MAIN(TestLanguageTable)
#include "tst_languagetable.moc"
