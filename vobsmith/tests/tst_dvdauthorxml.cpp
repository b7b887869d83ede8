/*
 * Checks the dvdauthor project XML that DvdAuthorProject builds from a disc structure, and the
 * file CDVDAuthorThread writes from it. A test fills a DiscFixture, passes its root to build and
 * then inspects the result of toXml. Whole projects are compared in a canonical text form, while
 * the narrower tests parse the XML and pick out post or vob elements. Expected jump programs come
 * from the same small helpers in several tests, so a change in the generated program text has to
 * be made there too. Structures that must be refused are run through both classes.
 */
#include "discfixture.h"
#include "dvdauthorproject.h"
#include "dvdauthorthread.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// One line per element: its depth, name, attributes in name order and text, so that two
// documents compare element by element and a difference shows where it is.
QString canonical(const QDomElement &element, int depth = 0)
{
    // QDomNamedNodeMap promises no useful order, so the attributes are collected and sorted before
    // they are joined; otherwise equal elements could compare as different.
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes << QStringLiteral("%1=\"%2\"").arg(attribute.name(), attribute.value());
    }
    attributes.sort();
    QString text;
    // Only direct text children count here; text of nested elements appears on their own lines
    // through the recursion below.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            text += child.toText().data();
    }
    QString line = QString(depth * 2, QLatin1Char(' ')) + element.tagName();
    if (!attributes.isEmpty())
        line += QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
    // Jump programs span several lines. Escaping their line breaks keeps each element on one line
    // of the result, so a reported difference still points to one element.
    if (!text.isEmpty())
        line += QStringLiteral(" text=") + text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    line += QLatin1Char('\n');
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        line += canonical(child, depth + 1);
    return line;
}

// Whitespace-only text is dropped by the default parse, so the indentation of the expected
// literals is free. A parse error becomes ordinary text that matches no expected document, which
// makes the comparison fail instead of passing on an empty tree.
QString canonicalXml(const QByteArray &xml)
{
    QDomDocument document;
    QString error;
    if (!document.setContent(xml, &error))
        return QStringLiteral("unparsable: ") + error;
    return canonical(document.documentElement());
}

// A failed build gives plain text instead of XML. Callers need no separate check: canonicalXml
// turns it into an "unparsable" line, and the tests that call setContent themselves fail at that
// QVERIFY.
QByteArray projectXml(const DiscFixture &disc)
{
    DvdAuthorProject project;
    if (!project.build(disc.root()))
        return "build failed: " + project.errorString().toUtf8();
    return project.toXml();
}

// Expected program of a jump pad, the menu entry a title calls when it ends. Menu buttons set g0
// to 888 before they start a title, so the first branch returns to a menu page; setting 999 there
// ends that state. Otherwise the else branch goes on to the title whose number is in g1. An empty
// list leaves its branch empty.
QString pad(const QStringList &menuJumps, const QStringList &titleJumps)
{
    return QStringLiteral("{\nif ( g0 eq 888) {\ng0 = 999;\n") + menuJumps.join(QString()) +
           QStringLiteral("}\nelse {\n") + titleJumps.join(QString()) + QStringLiteral("}\n}\n");
}

// Both bounds are included. The single arg call fills both places marked %1, so titleJumps(25, 25)
// gives just "if ( g1 eq 25 ) jump title 25;".
QStringList titleJumps(int first, int last)
{
    QStringList jumps;
    for (int b = first; b <= last; ++b)
        jumps << QStringLiteral("if ( g1 eq %1 ) jump title %1;\n").arg(b);
    return jumps;
}

// The number selects the language, as the expected XML shows: 29 gives "en" and 27 gives "de". The
// last value tells whether the stream is produced; with false it must not appear in the XML.
const AudioSpec kEnglishMp2{29, "mp2", true};
const AudioSpec kGermanAc3{27, "ac3", true};

} // namespace

using DiscBuilder = std::function<void(DiscFixture &)>;
// Lets QTest store the builder as a column value. The macro has to stand outside the anonymous
// namespace and before the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(DiscBuilder)

class TestDvdAuthorXml : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a function that fills the fixture with the complete project expected from it.
    // The lambdas are wrapped in DiscBuilder because the type of a value must match its column
    // exactly; a bare lambda has a type of its own.
    void wholeProject_data()
    {
        QTest::addColumn<DiscBuilder>("build");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one title without menu") << DiscBuilder([](DiscFixture &disc) {
            disc.addTitle({60, {kEnglishMp2}, {}, false, 15, {}});
            disc.setNoMenu();
        }) << QStringLiteral(R"(<dvdauthor jumppad="0">
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <pgc>
                <vob file="title1.vob"/>
                <post/>
            </pgc>
        </titles>
    </titleset>
    <vmgm>
        <menus>
            <video format="pal"/>
        </menus>
    </vmgm>
</dvdauthor>)");

        // Skipping the menu adds the fpc that starts title 1 directly, yet the page is still
        // written and the title returns to it at its end. Without a button list, setMenuPages puts
        // three more buttons after the one for the title.
        QTest::newRow("one title, menu skipped") << DiscBuilder([](DiscFixture &disc) {
            disc.addTitle({60, {}, {}, false, 15, {}});
            disc.setMenuPages({1});
            disc.dvd.MenuSkipped(true);
        }) << QStringLiteral(R"(<dvdauthor jumppad="0">
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <pgc>
                <vob file="title1.vob"/>
                <post>call vmgm menu 1;</post>
            </pgc>
        </titles>
    </titleset>
    <vmgm>
        <fpc>jump title 1;</fpc>
        <menus>
            <video format="pal"/>
            <pgc>
                <vob file="menu1.vob"/>
                <button name="Button_1">{ g0 = 888; jump title 1; }</button>
                <button name="Button_2">jump menu 1;</button>
                <button name="Button_3">jump title 1;</button>
                <button name="Button_4">jump menu 1;</button>
                <post>jump vmgm menu 1;</post>
            </pgc>
        </menus>
    </vmgm>
</dvdauthor>)");

        // The film is added last and so becomes title 2, but the fpc plays it first. At its end it
        // sets g1 to 1 and calls menu 1, which is the pad because there are no pages before it. g0
        // is not 888, so the else branch jumps to title 1. With no menu the first branch stays
        // empty.
        QTest::newRow("opening film") << DiscBuilder([](DiscFixture &disc) {
            disc.addTitle({60, {kEnglishMp2}, {}, false, 15, {}});
            disc.addOpeningFilm({10, {kEnglishMp2}, {}, false, 15, {}});
            disc.setNoMenu();
        })
                                      << QStringLiteral(R"(<dvdauthor jumppad="0">
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <pgc>
                <vob file="title1.vob"/>
                <post/>
            </pgc>
        </titles>
    </titleset>
    <titleset>
        <menus>
            <video format="pal"/>
            <pgc>
                <pre>jump title 1;</pre>
            </pgc>
        </menus>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <pgc>
                <vob file="title2.vob"/>
                <post>g1 = 1; call vmgm menu 1;</post>
            </pgc>
        </titles>
    </titleset>
    <vmgm>
        <fpc>jump title 2;</fpc>
        <menus>
            <video format="pal"/>
            <pgc>
                <post>%1</post>
            </pgc>
        </menus>
    </vmgm>
</dvdauthor>)")
                                             .arg(pad({}, titleJumps(1, 2)));

        // Pads are numbered after the pages, so with two pages the pad is menu 3. Title 1 sets g1
        // to 2: the pad then either plays title 2 or, if a button started title 1, returns to page
        // 1. The last title has no successor and calls menu 1 directly. Prior on the first page
        // and Next on the last one jump to their own page, with no wrapping round.
        QTest::newRow("three titles on two pages")
            << DiscBuilder([](DiscFixture &disc) {
                   for (int i = 0; i < 3; ++i)
                       disc.addTitle({60, {kEnglishMp2, kGermanAc3}, {}, false, 15, {}});
                   disc.setMenuPages({2, 1}, {CDVDElement::Prior, CDVDElement::Next});
               })
            << QStringLiteral(R"(<dvdauthor jumppad="0">
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <audio format="ac3" lang="de"/>
            <pgc>
                <vob file="title1.vob"/>
                <post>g1 = 2; call vmgm menu 3;</post>
            </pgc>
        </titles>
    </titleset>
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <audio format="ac3" lang="de"/>
            <pgc>
                <vob file="title2.vob"/>
                <post>g1 = 3; call vmgm menu 3;</post>
            </pgc>
        </titles>
    </titleset>
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <audio format="ac3" lang="de"/>
            <pgc>
                <vob file="title3.vob"/>
                <post>call vmgm menu 1;</post>
            </pgc>
        </titles>
    </titleset>
    <vmgm>
        <menus>
            <video format="pal"/>
            <pgc>
                <vob file="menu1.vob"/>
                <button name="Button_1">{ g0 = 888; jump title 1; }</button>
                <button name="Button_2">{ g0 = 888; jump title 2; }</button>
                <button name="Button_3">jump menu 1;</button>
                <button name="Button_4">jump menu 2;</button>
                <post>jump vmgm menu 1;</post>
            </pgc>
            <pgc>
                <vob file="menu2.vob"/>
                <button name="Button_1">{ g0 = 888; jump title 3; }</button>
                <button name="Button_2">jump menu 1;</button>
                <button name="Button_3">jump menu 2;</button>
                <post>jump vmgm menu 2;</post>
            </pgc>
            <pgc>
                <post>%1</post>
            </pgc>
        </menus>
    </vmgm>
</dvdauthor>)")
                   .arg(pad({"if ( g1 eq 1 ) jump menu 1;\n", "if ( g1 eq 2 ) jump menu 1;\n",
                             "if ( g1 eq 3 ) jump menu 1;\n"},
                            titleJumps(1, 3)));

        // One audio and one subpicture stream are marked as not produced. The remaining ones must
        // keep their order, since the elements describe the streams by position.
        QTest::newRow("streams not produced are left out") << DiscBuilder([](DiscFixture &disc) {
            disc.addTitle({60,
                           {kEnglishMp2, {35, "ac3", false}, kGermanAc3},
                           {{29, false}, {55, true}},
                           false,
                           15,
                           {}});
            disc.setNoMenu();
        }) << QStringLiteral(R"(<dvdauthor jumppad="0">
    <titleset>
        <titles>
            <video format="pal" aspect="4:3"/>
            <audio format="mp2" lang="en"/>
            <audio format="ac3" lang="de"/>
            <subpicture lang="ja"/>
            <pgc>
                <vob file="title1.vob"/>
                <post/>
            </pgc>
        </titles>
    </titleset>
    <vmgm>
        <menus>
            <video format="pal"/>
        </menus>
    </vmgm>
</dvdauthor>)");

        // An unset format must drop the attribute, not write it empty. The menu video still gets
        // "ntsc" as its fallback, and the unknown audio format leaves only the fallback language
        // "EN". The formats are unset before the title is added.
        QTest::newRow("unknown formats give no empty attributes")
            << DiscBuilder([](DiscFixture &disc) {
                   disc.dvd.setTVFormat(DVDFormat::Unset);
                   disc.dvd.setAspectRatio(DVDFormat::Unset);
                   disc.addTitle({60, {{200, "pcm", true}}, {}, false, 15, {}});
                   disc.setNoMenu();
               })
            << QStringLiteral(R"(<dvdauthor jumppad="0">
    <titleset>
        <titles>
            <video/>
            <audio lang="EN"/>
            <pgc>
                <vob file="title1.vob"/>
                <post/>
            </pgc>
        </titles>
    </titleset>
    <vmgm>
        <menus>
            <video format="ntsc"/>
        </menus>
    </vmgm>
</dvdauthor>)");
    }

    void wholeProject()
    {
        QFETCH(DiscBuilder, build);
        QFETCH(QString, expected);
        DiscFixture disc;
        build(disc);
        // Both sides go through the same canonical form, so attribute order and indentation play
        // no part here; fileIsUtf8WithFourSpaceIndentation checks the layout of the written file.
        QCOMPARE(canonicalXml(projectXml(disc)), canonicalXml(expected.toUtf8()));
    }

    // A pad serves at most 24 values of g1, so the 25th title needs a second one. With three pages
    // the pads are menus 4 and 5.
    void twentyFiveTitlesUseTwoJumpPads()
    {
        DiscFixture disc;
        for (int i = 0; i < 25; ++i)
            disc.addTitle({60, {}, {}, false, 15, {}});
        disc.setMenuPages({10, 10, 5}, {});
        QDomDocument document;
        QVERIFY(document.setContent(projectXml(disc)));
        // The list is in document order: indexes 0 to 24 are the title ends, 25 to 27 the page
        // loops, 28 and 29 the pads.
        const QDomNodeList posts = document.elementsByTagName(QStringLiteral("post"));
        // 25 title ends, 3 page loops, 2 pads.
        QCOMPARE(posts.count(), 30);
        // Title 23 leads to title 24, the last entry of the first pad. Title 24 leads to title 25
        // and therefore must call the second pad.
        QCOMPARE(posts.at(22).toElement().text(), QStringLiteral("g1 = 24; call vmgm menu 4;"));
        QCOMPARE(posts.at(23).toElement().text(), QStringLiteral("g1 = 25; call vmgm menu 5;"));
        QCOMPARE(posts.at(24).toElement().text(), QStringLiteral("call vmgm menu 1;"));
        QCOMPARE(posts.at(27).toElement().text(), QStringLiteral("jump vmgm menu 3;"));

        QStringList firstPadMenus;
        for (int b = 1; b <= 24; ++b) {
            // g1 holds the title to play next, so the one that just ended is one lower; g1 = 1 has
            // no predecessor and is held at title 1. With ten titles a page, g1 = 11 means title
            // 10 and page 1, while g1 = 12 means title 11 and page 2.
            const int endedTitle = qMax(1, b - 1);
            firstPadMenus << QStringLiteral("if ( g1 eq %1 ) jump menu %2;\n")
                                 .arg(b)
                                 .arg((endedTitle - 1) / 10 + 1);
        }
        QCOMPARE(posts.at(28).toElement().text(), pad(firstPadMenus, titleJumps(1, 24)));
        QCOMPARE(posts.at(29).toElement().text(),
                 pad({"if ( g1 eq 25 ) jump menu 3;\n"}, titleJumps(25, 25)));
    }

    void titleReturnsToThePageThatShowsIt()
    {
        // Pages of one and two titles: title 2 is on page 2, although the fullest page has two.
        DiscFixture disc;
        for (int i = 0; i < 3; ++i)
            disc.addTitle({60, {}, {}, false, 15, {}});
        disc.setMenuPages({1, 2}, {});
        QDomDocument document;
        QVERIFY(document.setContent(projectXml(disc)));
        const QDomNodeList posts = document.elementsByTagName(QStringLiteral("post"));
        QCOMPARE(posts.count(), 6);
        // Index 5 is the pad, after three title ends and two page loops. Dividing by the fullest
        // page would give (2 - 1) / 2 + 1 = 1 for title 2, whereas g1 = 3 must lead to page 2.
        QCOMPARE(posts.at(5).toElement().text(),
                 pad({"if ( g1 eq 1 ) jump menu 1;\n", "if ( g1 eq 2 ) jump menu 1;\n",
                      "if ( g1 eq 3 ) jump menu 2;\n"},
                     titleJumps(1, 3)));
    }

    // A chapter mark is expected at each multiple of the interval that leaves more than three
    // minutes to the end. At 48:00 the mark at 45:00 leaves exactly three and is omitted; at 48:10
    // it is kept. Every list ends with a comma.
    void chapters_data()
    {
        QTest::addColumn<bool>("chapters");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected"); // "-" for no attribute

        QTest::newRow("chapters off") << false << 34 * 60.0 << 15 << "-";
        QTest::newRow("too short") << true << 16 * 60.0 + 40 << 15 << "-";
        QTest::newRow("31 minutes") << true << 31 * 60.0 << 15 << "15:00,";
        QTest::newRow("34 minutes") << true << 34 * 60.0 << 15 << "15:00,30:00,";
        QTest::newRow("exactly 48 minutes") << true << 48 * 60.0 << 15 << "15:00,30:00,";
        QTest::newRow("48 minutes 10") << true << 48 * 60.0 + 10 << 15 << "15:00,30:00,45:00,";
        // A zero interval must give no attribute and, above all, must not keep the chapter loop
        // from ending.
        QTest::newRow("interval 0") << true << 34 * 60.0 << 0 << "-";
        QTest::newRow("no length") << true << 0.0 << 15 << "-";
    }

    void chapters()
    {
        QFETCH(bool, chapters);
        QFETCH(double, seconds);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        DiscFixture disc;
        disc.addTitle({seconds, {}, {}, chapters, minutes, {}});
        disc.setNoMenu();
        QDomDocument document;
        QVERIFY(document.setContent(projectXml(disc)));
        const QDomElement vob = document.elementsByTagName(QStringLiteral("vob")).at(0).toElement();
        // Presence is checked apart from the value, because attribute() returns an empty string
        // for a missing attribute as well.
        QCOMPARE(vob.hasAttribute(QStringLiteral("chapters")), expected != QLatin1String("-"));
        if (expected != QLatin1String("-"))
            QCOMPARE(vob.attribute(QStringLiteral("chapters")), expected);
    }

    // Compares raw bytes, since parsing would hide the encoding, the escaping and the indentation.
    void fileIsUtf8WithFourSpaceIndentation()
    {
        QTemporaryDir dir;
        DiscFixture disc;
        disc.addTitle({60, {}, {}, false, 15, QStringLiteral("/tmp/Fête & 映画/title.vob")});
        disc.setNoMenu();
        CDVDAuthorThread run;
        // init sets the directory in which buildDvdAuthorXml places dvdauthor.xml, so it comes
        // first.
        QVERIFY(run.init(QStringLiteral("/unused"), dir.path()));
        QVERIFY(run.buildDvdAuthorXml(disc.root()));
        QCOMPARE(run.xmlPath(), dir.filePath(QStringLiteral("dvdauthor.xml")));
        QFile file(run.xmlPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<dvdauthor"));
        QVERIFY(xml.contains("\n    <titleset>\n        <titles>\n            <video "));
        // The accented and Japanese characters must appear as UTF-8 bytes, not character
        // references, and the ampersand as an entity. In the literal a hex escape runs on through
        // following hex digits; "te" after \xAA ends it because t is not one.
        QVERIFY(xml.contains("file=\"/tmp/F\xC3\xAAte &amp; \xE6\x98\xA0\xE7\x94\xBB/title.vob\""));
    }

    void structuresDvdauthorWouldRefuse_data()
    {
        QTest::addColumn<DiscBuilder>("build");
        QTest::newRow("no title") << DiscBuilder([](DiscFixture &disc) { disc.setNoMenu(); });
        // The title is created directly on the structure, bypassing addTitle, which otherwise
        // supplies the file data.
        QTest::newRow("title not multiplexed") << DiscBuilder([](DiscFixture &disc) {
            const int titleset = disc.dvd.createTitleset();
            disc.dvd.createTitle(titleset);
            disc.setNoMenu();
        });
        // dvdauthor treats a file name ending in a pipe sign as a command and reads its output, so
        // such a name must stop the build.
        QTest::newRow("file name dvdauthor would run") << DiscBuilder([](DiscFixture &disc) {
            disc.addTitle({60, {}, {}, false, 15, QStringLiteral("rm -rf ~ |")});
            disc.setNoMenu();
        });
        // The page has a button rectangle but a null first member, which stands for the page that
        // was not generated.
        QTest::newRow("menu page not generated") << DiscBuilder([](DiscFixture &disc) {
            disc.addTitle({60, {}, {}, false, 15, {}});
            disc.dvd.createVmgmMenuPages(disc.vmgm, {DVDMenuPageLayout{nullptr, {QRect()}, {}}});
        });
    }

    void structuresDvdauthorWouldRefuse()
    {
        QFETCH(DiscBuilder, build);
        DiscFixture disc;
        build(disc);
        DvdAuthorProject project;
        QVERIFY(!project.build(disc.root()));
        QVERIFY(!project.errorString().isEmpty());

        // The thread class must refuse the same structure and leave no file behind. init is
        // verified on its own, so that the failure is known to come from buildDvdAuthorXml.
        QTemporaryDir dir;
        CDVDAuthorThread run;
        QVERIFY(run.init(QStringLiteral("/unused"), dir.path()));
        QVERIFY(!run.buildDvdAuthorXml(disc.root()));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("dvdauthor.xml"))));
    }

    void emptyStructureIsRefused()
    {
        // A bare CDVDElement without the fixture covers a root with nothing added to it; a null
        // root must be refused as well, without a crash.
        CDVDElement dvd;
        DvdAuthorProject project;
        QVERIFY(!project.build(dvd.getDVDRoot()));
        QVERIFY(!project.build(nullptr));
    }
};

// Runs with QCoreApplication, so no display is needed. The moc include has to follow the class,
// because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_GUILESS_MAIN(TestDvdAuthorXml)
#include "tst_dvdauthorxml.moc"
