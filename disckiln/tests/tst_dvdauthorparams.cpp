/*
 * Checks the job record and its helper functions without a burner or an engine. Each test starts
 * from emptyRecord(), changes one aspect through the helpers and reads the result back, except the
 * layout test, which compares fixed byte offsets. The text tests pin down the limits of a 257-byte
 * field from both sides: what setText() stores or refuses, and what text() makes of a field with
 * no terminating zero.
 */
#include "dvdauthorparams.h"

#include <QtTest>

#include <cstddef>

class TestDvdAuthorParams : public QObject
{
    Q_OBJECT

private slots:
    void keepsFieldOrder();
    void emptyRecordIsZero();
    void textFieldLimits_data();
    void textFieldLimits();
    void unterminatedFieldReadsEmpty();
    void kindSetsStrictMedia();
    void copiesAtLeastOne();
};

void TestDvdAuthorParams::keepsFieldOrder()
{
    // The fixed part keeps its byte places; the burner pointer takes its natural place.
    QCOMPARE(offsetof(DVDAUTHORPARAMS, kind), size_t(0));
    // Each text field takes 257 bytes: 4 + 257 = 261, then 518, 775 and 1032. That last offset is
    // a multiple of 4, so writeSpeed follows without a gap, and the explicit padding brings
    // writerIndex to 1040.
    QCOMPARE(offsetof(DVDAUTHORPARAMS, label), size_t(4));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, tempDir), size_t(261));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, workDVD), size_t(518));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, target), size_t(775));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, writeSpeed), size_t(1032));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, strictMedia), size_t(1036));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, writerIndex), size_t(1040));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, discType), size_t(1044));
    QCOMPARE(offsetof(DVDAUTHORPARAMS, copies), size_t(1048));
    // Only a lower bound, because pointer alignment decides: 1052 fits 4-byte pointers, while
    // 8-byte ones move it to 1056.
    QVERIFY(offsetof(DVDAUTHORPARAMS, burner) >= size_t(1052));
}

void TestDvdAuthorParams::emptyRecordIsZero()
{
    const DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    // Looks at raw bytes rather than members, so the padding is covered too.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
    for (size_t i = 0; i < sizeof(record); ++i)
        QCOMPARE(int(bytes[i]), 0);
    QCOMPARE(DvdAuthorParams::text(record.label), QString());
}

void TestDvdAuthorParams::textFieldLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("short path") << "/home/ann/Videos/Holiday" << true;
    // 1 + 255 bytes plus the terminating zero fill the field exactly; the next row is one byte
    // over.
    QTest::newRow("256 bytes") << "/" + QString(255, 'p') << true;
    QTest::newRow("257 bytes") << "/" + QString(256, 'p') << false;
    // 128 two-byte letters are 256 bytes; one more is too many although it is 129 letters.
    QTest::newRow("256 bytes of letters") << QString(128, QChar(0xE9)) << true;
    QTest::newRow("258 bytes of letters") << QString(129, QChar(0xE9)) << false;
}

void TestDvdAuthorParams::textFieldLimits()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    // An earlier value makes both outcomes visible: it must vanish completely when the new text
    // fits and survive when it does not.
    QVERIFY(DvdAuthorParams::setText(record.workDVD, "/previous"));
    QString error;
    QCOMPARE(DvdAuthorParams::setText(record.workDVD, text, &error), fits);
    if (fits) {
        QCOMPARE(DvdAuthorParams::text(record.workDVD), text);
        // The last byte stays zero even for a text of 256 bytes.
        QCOMPARE(record.workDVD[256], '\0');
        QVERIFY(error.isEmpty());
    } else {
        // Refused whole, never cut: the field keeps what it had.
        QCOMPARE(DvdAuthorParams::text(record.workDVD), QString("/previous"));
        QVERIFY(error.contains("too long"));
    }
    // The neighbouring field is untouched either way.
    QCOMPARE(int(record.target[0]), 0);
}

void TestDvdAuthorParams::unterminatedFieldReadsEmpty()
{
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    // Fills all 257 bytes, so a reader that did not stop at the field's end would run on into
    // writeSpeed.
    memset(record.target, 'x', sizeof(record.target));
    QCOMPARE(DvdAuthorParams::text(record.target), QString());
}

void TestDvdAuthorParams::kindSetsStrictMedia()
{
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    DvdAuthorParams::setKind(record, DVDAUTHORPARAMS::KindIsoImage);
    QCOMPARE(record.kind, 2);
    QCOMPARE(int(record.strictMedia), 1);
    DvdAuthorParams::setKind(record, DVDAUTHORPARAMS::KindDisc);
    QCOMPARE(record.kind, 3);
    QCOMPARE(int(record.strictMedia), 1);
    // The folder kind comes last so that the flag has to go back from 1 to 0; on a fresh record it
    // would be 0 anyway.
    DvdAuthorParams::setKind(record, DVDAUTHORPARAMS::KindDVDFolder);
    QCOMPARE(record.kind, 1);
    QCOMPARE(int(record.strictMedia), 0);
}

void TestDvdAuthorParams::copiesAtLeastOne()
{
    DVDAUTHORPARAMS record = DvdAuthorParams::emptyRecord();
    DvdAuthorParams::setCopies(record, 0);
    QCOMPARE(record.copies, 1);
    DvdAuthorParams::setCopies(record, -4);
    QCOMPARE(record.copies, 1);
    DvdAuthorParams::setCopies(record, 3);
    QCOMPARE(record.copies, 3);
}

QTEST_GUILESS_MAIN(TestDvdAuthorParams)
#include "tst_dvdauthorparams.moc"
