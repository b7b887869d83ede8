#include "customtempaltexmlparse.h"
#include "menufixture.h"

#include <ovresourcemgr.h>

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

class TestCustomTemplateFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsPageCountEntries_data();
    void readsPageCountEntries();
    void missingSections();
    void missingOrBrokenFile();
    void writeAndReadBack();
    void writingNothing();
    void equallyNamedTemplatesKeepTheirOwnChoice();
    void sharedFileOfBeforeIsReadOnce();
    void failedWriteKeepsLastChoice();

private:
    void writeCustom(const QString &templatePath, const QByteArray &xml)
    {
        QVERIFY(MenuFixture::writeText(CustomTempalteXmlParse::customFilePath(templatePath), xml));
    }

    QTemporaryDir m_dir;
    QString m_picture;
};

void TestCustomTemplateFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    m_picture = m_dir.filePath("picture.png");
    QVERIFY(MenuFixture::writePicture(m_picture, 4, 4, Qt::red));
    QVERIFY(CustomTempalteXmlParse::customFilePath("Animal/Cat.rcc")
                .startsWith(OvResourceMgr::productDataDir()));
}

void TestCustomTemplateFile::readsPageCountEntries_data()
{
    QTest::addColumn<int>("elements");
    QTest::addColumn<int>("pages");
    QTest::newRow("three elements, one page") << 3 << 1;
    QTest::newRow("one element, three pages") << 1 << 3;
    QTest::newRow("no pages") << 2 << 0;
}

void TestCustomTemplateFile::readsPageCountEntries()
{
    QFETCH(int, elements);
    QFETCH(int, pages);
    QString xml = "<CustomTemplate><CustomBgPicture>";
    for (int i = 0; i < elements; ++i)
        xml += QString("<BanckgroundPicture file=\"%1\" state=\"%2\"/>").arg(m_picture).arg(i == 0);
    xml += "</CustomBgPicture><CustomBgMusic>";
    for (int i = 0; i < elements; ++i)
        xml += QString("<BanckgroundMusic file=\"%1\" state=\"1\"/>").arg(m_picture);
    xml += "</CustomBgMusic></CustomTemplate>";
    writeCustom("Animal/Counted", xml.toUtf8());
    CustomTempalteXmlParse reader(pages);
    QVERIFY(reader.parseCustomXml("Animal/Counted"));
    QCOMPARE(reader.getBackGroundImage().size(), pages);
    QCOMPARE(reader.getBackgroundMusic().size(), pages);
    for (int i = 0; i < pages; ++i) {
        QCOMPARE(reader.getBackGroundImage().at(i), i < elements ? m_picture : QString());
        QCOMPARE(reader.getImageState().at(i), i == 0 ? 1 : 0);
        QCOMPARE(reader.getMusicState().at(i), i < elements ? 1 : 0);
    }
}

void TestCustomTemplateFile::missingSections()
{
    writeCustom("Animal/PicturesOnly",
                "<CustomTemplate><CustomBgPicture><BanckgroundPicture file=\"/gone.png\" "
                "state=\"1\"/></CustomBgPicture></CustomTemplate>");
    CustomTempalteXmlParse pictures(1);
    QVERIFY(pictures.parseCustomXml("Animal/PicturesOnly"));
    // A picture that has gone reads as an empty entry, switched off.
    QCOMPARE(pictures.getBackGroundImage(), QStringList{""});
    QCOMPARE(pictures.getImageState(), QList<int>{0});
    QVERIFY(pictures.getBackgroundMusic().isEmpty());

    writeCustom("Animal/MusicOnly", "<CustomTemplate><CustomBgMusic/></CustomTemplate>");
    CustomTempalteXmlParse music(2);
    QVERIFY(music.parseCustomXml("Animal/MusicOnly"));
    QVERIFY(music.getBackGroundImage().isEmpty());
    QCOMPARE(music.getBackgroundMusic(), (QStringList{"", ""}));
}

void TestCustomTemplateFile::missingOrBrokenFile()
{
    CustomTempalteXmlParse missing(1);
    QVERIFY(!missing.parseCustomXml("Animal/NeverWritten"));
    writeCustom("Animal/Broken", "<CustomTemplate><CustomBgPicture>");
    CustomTempalteXmlParse broken(1);
    QVERIFY(!broken.parseCustomXml("Animal/Broken"));
    QVERIFY(broken.getBackGroundImage().isEmpty());
}

void TestCustomTemplateFile::writeAndReadBack()
{
    CustomTempalteXmlParse writer;
    writer.setBackGroundImage(m_picture);
    writer.setImageState(Qt::Checked);
    writer.setBackGroundImage(m_picture);
    // A state left unset is written as off.
    writer.setBackgroundMusic(m_picture);
    writer.setMusicState(Qt::PartiallyChecked);
    QVERIFY(writer.generateCustomXml("Scenery/Ünïcode"));
    CustomTempalteXmlParse reader(2);
    QVERIFY(reader.parseCustomXml("Scenery/Ünïcode"));
    QCOMPARE(reader.getBackGroundImage(), (QStringList{m_picture, m_picture}));
    QCOMPARE(reader.getImageState(), (QList<int>{1, 0}));
    QCOMPARE(reader.getBackgroundMusic(), (QStringList{m_picture, ""}));
    QCOMPARE(reader.getMusicState(), (QList<int>{0, 0}));
}

void TestCustomTemplateFile::writingNothing()
{
    CustomTempalteXmlParse writer;
    QVERIFY(writer.generateCustomXml("Other/Nothing"));
    QFile file(CustomTempalteXmlParse::customFilePath("Other/Nothing"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&file));
    QCOMPARE(doc.documentElement().tagName(), QString("CustomTemplate"));
    QVERIFY(doc.documentElement().firstChildElement("CustomBgPicture").firstChild().isNull());
    QVERIFY(!doc.documentElement().firstChildElement("CustomBgMusic").isNull());
}

void TestCustomTemplateFile::equallyNamedTemplatesKeepTheirOwnChoice()
{
    QVERIFY(CustomTempalteXmlParse::customFilePath("Animal/Cat.rcc") !=
            CustomTempalteXmlParse::customFilePath("City/Cat"));
    QVERIFY(CustomTempalteXmlParse::customFilePath("Animal/Cat") !=
            CustomTempalteXmlParse::customFilePath("Animal/Cat.rcc"));
    // "_" in either part cannot make two templates meet.
    QVERIFY(CustomTempalteXmlParse::customFilePath("A_B/C") !=
            CustomTempalteXmlParse::customFilePath("A/B_C"));
    QVERIFY(CustomTempalteXmlParse::storeTemplateChoice("Animal/Cat.rcc", m_picture, QString()));
    CustomTempalteXmlParse other(1);
    QVERIFY(!other.parseCustomXml("City/Cat"));
    QVERIFY(other.getBackGroundImage().isEmpty());
    CustomTempalteXmlParse own(1);
    QVERIFY(own.parseCustomXml("Animal/Cat.rcc"));
    QCOMPARE(own.getBackGroundImage(), QStringList{m_picture});
    QVERIFY(CustomTempalteXmlParse::storeTemplateChoice("Animal/Cat.rcc", QString(), QString()));
    QVERIFY(!QFile::exists(CustomTempalteXmlParse::customFilePath("Animal/Cat.rcc")));
}

void TestCustomTemplateFile::sharedFileOfBeforeIsReadOnce()
{
    // A choice saved under the base name alone comes to the first template read with it.
    const QByteArray xml = QString("<CustomTemplate><CustomBgPicture><BanckgroundPicture file=\"%1\""
                                   " state=\"1\"/></CustomBgPicture></CustomTemplate>")
                               .arg(m_picture)
                               .toUtf8();
    QVERIFY(MenuFixture::writeText(CustomTempalteXmlParse::sharedFilePath("Scenery/Lake"), xml));
    CustomTempalteXmlParse first(1);
    QVERIFY(first.parseCustomXml("Scenery/Lake"));
    QCOMPARE(first.getBackGroundImage(), QStringList{m_picture});
    QVERIFY(!QFile::exists(CustomTempalteXmlParse::sharedFilePath("Scenery/Lake")));
    CustomTempalteXmlParse again(1);
    QVERIFY(again.parseCustomXml("Scenery/Lake"));
    QCOMPARE(again.getBackGroundImage(), QStringList{m_picture});
    CustomTempalteXmlParse other(1);
    QVERIFY(!other.parseCustomXml("Other/Lake"));
}

void TestCustomTemplateFile::failedWriteKeepsLastChoice()
{
    const QString templatePath = "Festival/Kept";
    QVERIFY(CustomTempalteXmlParse::storeTemplateChoice(templatePath, m_picture, QString()));
    QFile stored(CustomTempalteXmlParse::customFilePath(templatePath));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();

    // A file-size limit stops the next write partway, as a full disk would.
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = 64;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = CustomTempalteXmlParse::storeTemplateChoice(
        templatePath, m_picture, m_dir.filePath("a music file with a long name.mp3"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), before);
}

QTEST_MAIN(TestCustomTemplateFile)
#include "tst_customtempaltexmlparse.moc"
