/*
 * Checks the tree of disc elements and the builder that fills it, without running any conversion.
 * The first tests create elements directly and look at ids, accepted child types, tracks and the
 * texts derived from their settings. The later ones go through DiscFixture: the builder returns
 * the id of what it created, the test puts such ids together as a path, and disc.element() follows
 * that path to the element to be checked. Since ids follow the order of creation, the expected
 * numbers depend on the order of calls in each test.
 */
#include "discfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDvdStructure : public QObject
{
    Q_OBJECT

private slots:
    // Ids count successful creations over all child types together. The refused button uses up no
    // number, which is why the audio created after it gets 1 and not 2.
    void childIdsCountCreations()
    {
        CDVDTitle title(nullptr, 0);
        CDVDBaseElement *video = title.createChild(DVDElementType::Video);
        QCOMPARE(video->getID(), 0);
        QCOMPARE(video->getParent(), &title);
        QVERIFY(!title.createChild(DVDElementType::Button)); // not a child of a title
        QCOMPARE(title.createChild(DVDElementType::Audio)->getID(), 1);
        QCOMPARE(title.createChild(DVDElementType::Subpicture)->getID(), 2);
        QCOMPARE(title.getVideoCount(), 1);
        QCOMPARE(title.getAudioCount(), 1);
        QCOMPARE(title.getSubpictureCount(), 1);
        // An id that was never given out yields null rather than some neighbouring child.
        QVERIFY(!title.getChild(7));
        QCOMPARE(title.getChildren()->size(), 3);
        QCOMPARE(title.getChildren()->keys(), (QList<int>{0, 1, 2}));
    }

    // Each row names a parent type and the complete list of child types it accepts; what is
    // missing from the list has to be refused. Video and Button accept nothing, so they are leaves
    // of the tree.
    void createTable_data()
    {
        QTest::addColumn<int>("parentType");
        QTest::addColumn<QList<int>>("accepted");

        using namespace DVDElementType;
        QTest::newRow("root") << int(Root) << QList<int>{Vmgm, Titleset, IntroMovieTitleset};
        QTest::newRow("vmgm") << int(Vmgm) << QList<int>{Menus};
        QTest::newRow("menus") << int(Menus) << QList<int>{Pgc, Audio, Subpicture};
        QTest::newRow("titleset") << int(Titleset) << QList<int>{Menus, Title};
        QTest::newRow("title") << int(Title) << QList<int>{Video, Audio, Subpicture, Pgc};
        QTest::newRow("pgc") << int(Pgc) << QList<int>{Vob, Button};
        QTest::newRow("video") << int(Video) << QList<int>{};
        QTest::newRow("button") << int(Button) << QList<int>{};
    }

    void createTable()
    {
        QFETCH(int, parentType);
        QFETCH(QList<int>, accepted);
        // Reach each kind of parent through the tree, as the builder does.
        CDVDRoot root(nullptr, 0);
        CDVDBaseElement *parent = &root;
        // Root has no entry here: value() then returns an empty list, the loop below makes no step
        // and the parent stays the root itself.
        const QMap<int, QList<int>> pathTo{
            {DVDElementType::Vmgm, {DVDElementType::Vmgm}},
            {DVDElementType::Menus, {DVDElementType::Vmgm, DVDElementType::Menus}},
            {DVDElementType::Titleset, {DVDElementType::Titleset}},
            {DVDElementType::Title, {DVDElementType::Titleset, DVDElementType::Title}},
            {DVDElementType::Pgc,
             {DVDElementType::Vmgm, DVDElementType::Menus, DVDElementType::Pgc}},
            {DVDElementType::Video,
             {DVDElementType::Titleset, DVDElementType::Title, DVDElementType::Video}},
            {DVDElementType::Button,
             {DVDElementType::Vmgm, DVDElementType::Menus, DVDElementType::Pgc,
              DVDElementType::Button}},
        };
        // Each step needs the one before it to have succeeded, because createChild returns null
        // for a refused type. A path must therefore list accepted pairs only, such as Titleset,
        // Title, Video.
        for (int type : pathTo.value(parentType))
            parent = parent->createChild(type);
        QCOMPARE(parent->getType(), parentType);
        // Trying the whole range also covers numbers that name no accepted type. The children pile
        // up on the same parent, so having one kind of child must not keep the next kind from
        // being created.
        for (int type = 0; type <= 14; ++type) {
            CDVDBaseElement *child = parent->createChild(type);
            QCOMPARE(child != nullptr, accepted.contains(type));
            if (child)
                QCOMPARE(child->getType(), type);
        }
    }

    // Each media element accepts only tracks of its own sort and reports a refusal by returning
    // false. A refused track leaves the element as it was, which the null track after the subtitle
    // attempt shows.
    void trackKindsPerElement()
    {
        TrackInfo video, audio, subtitle;
        CTrackInfo::InitTrackInfo(video);
        CTrackInfo::InitTrackInfo(audio);
        CTrackInfo::InitTrackInfo(subtitle);
        video.kind = TrackTitleVideo;
        audio.kind = TrackAddedAudio;
        subtitle.kind = TrackOwnSubtitle;

        CDVDTitle title(nullptr, 0);
        CDVDBaseElement *videoElement = title.createChild(DVDElementType::Video);
        QVERIFY(!videoElement->setTrackInfo(&subtitle));
        QVERIFY(!videoElement->getTrackInfo());
        QVERIFY(!videoElement->setTrackInfo(nullptr));
        QVERIFY(videoElement->setTrackInfo(&video));
        CDVDBaseElement *audioElement = title.createChild(DVDElementType::Audio);
        QVERIFY(!audioElement->setTrackInfo(&video));
        QVERIFY(audioElement->setTrackInfo(&audio));
        CDVDBaseElement *subElement = title.createChild(DVDElementType::Subpicture);
        QVERIFY(!subElement->setTrackInfo(&audio));
        QVERIFY(subElement->setTrackInfo(&subtitle));
        QVERIFY(!title.setTrackInfo(&video)); // a title takes no track
    }

    // The number is an index into a language table. Both rows outside its range expect the
    // upper-case "EN", so the fallback can be told from a real hit on English, which gives the
    // lower-case "en".
    void languageCodes_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("code");
        QTest::newRow("english") << 29 << "en";
        QTest::newRow("javanese") << 56 << "jw";
        QTest::newRow("outside the table") << 136 << "EN";
        QTest::newRow("negative") << -1 << "EN";
    }

    void languageCodes()
    {
        QFETCH(int, language);
        QFETCH(QString, code);
        TrackInfo audio;
        CTrackInfo::InitTrackInfo(audio);
        audio.kind = TrackOwnAudio;
        audio.language = language;
        CDVDAudio element(nullptr, 0);
        // Without a track the answer is the same fallback as for an index outside the table.
        QCOMPARE(element.getLanguageCode(), QStringLiteral("EN")); // no track yet
        element.setTrackInfo(&audio);
        QCOMPARE(element.getLanguageCode(), code);
    }

    // Only whole codec names count. "mp2x" starts like a known name and still gives an empty text,
    // as does the PCM codec.
    void audioFormat_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<QString>("format");
        QTest::newRow("own mp2") << int(TrackOwnAudio) << QByteArray("mp2") << "mp2";
        QTest::newRow("added ac3") << int(TrackAddedAudio) << QByteArray("ac3") << "ac3";
        QTest::newRow("other codec") << int(TrackOwnAudio) << QByteArray("pcm_s16le") << "";
        QTest::newRow("prefix only") << int(TrackOwnAudio) << QByteArray("mp2x") << "";
    }

    void audioFormat()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, codec);
        QFETCH(QString, format);
        // The braces zero the record, so copying at most one byte less than the array size always
        // leaves a terminating zero.
        COOutput output{};
        std::strncpy(output.audioCodec, codec.constData(), sizeof(output.audioCodec) - 1);
        TrackInfo audio;
        CTrackInfo::InitTrackInfo(audio);
        audio.kind = kind;
        // The profile of the other kind must not be read.
        COOutput wrong{};
        std::strcpy(wrong.audioCodec, "ac3");
        // Exactly one of the two pointers leads to the profile under test. In the "own mp2" row
        // the added profile says ac3, so reading the wrong one would return "ac3" instead of
        // "mp2".
        audio.ownAudioOutput = kind == TrackOwnAudio ? &output : &wrong;
        audio.addedAudioOutput = kind == TrackAddedAudio ? &output : &wrong;
        CDVDAudio element(nullptr, 0);
        QCOMPARE(element.getFormatText(), QString());
        element.setTrackInfo(&audio);
        QCOMPARE(element.getFormatText(), format);
    }

    // Unset values give empty texts, so a caller can tell "nothing to say" from a real setting.
    void mediaTexts()
    {
        CDVDVideo video(nullptr, 0);
        QCOMPARE(video.getTVFormatText(), QString());
        QCOMPARE(video.getAspectRatioText(), QString());
        video.setTVFormat(DVDFormat::Ntsc);
        video.setAspectRatio(DVDFormat::Aspect16x9);
        QCOMPARE(video.getTVFormatText(), QStringLiteral("ntsc"));
        QCOMPARE(video.getAspectRatioText(), QStringLiteral("16:9"));
        // The pause has three special values: PauseUnset is refused by the setter, -1 becomes
        // "inf" and 0 gives an empty text. Other values, such as 30, appear as their number.
        QVERIFY(!video.setPause(CDVDMedia::PauseUnset));
        QCOMPARE(video.getPauseText(), QString());
        QVERIFY(video.setPause(-1));
        QCOMPARE(video.getPauseText(), QStringLiteral("inf"));
        video.setPause(30);
        QCOMPARE(video.getPauseText(), QStringLiteral("30"));
        video.setPause(0);
        QCOMPARE(video.getPauseText(), QString());
        // An empty file name is refused.
        QVERIFY(!video.setFile(QString()));
        QVERIFY(video.setFile(QStringLiteral("a.m2v")));
        QCOMPARE(video.getFile(), QStringLiteral("a.m2v"));
    }

    // Setting the same file name again with false does not take back the ready state. A different
    // name does: "t.xml" starts with the flag passed along with it.
    void subtitleReadyFlagSticksToTheSameFile()
    {
        CDVDSubpicture subpicture(nullptr, 0);
        QCOMPARE(subpicture.getSubtitleFile(), QStringLiteral(""));
        subpicture.setSubtitleFile(QStringLiteral("s.xml"), true);
        subpicture.setSubtitleFile(QStringLiteral("s.xml"), false);
        QVERIFY(subpicture.isSubtitleReady());
        subpicture.setSubtitleFile(QStringLiteral("t.xml"), false);
        QVERIFY(!subpicture.isSubtitleReady());
    }

    // A stream counts as produced when its file exists with at least one byte, or when the element
    // is marked as multiplexed. The steps go through the states in the order a stream meets them:
    // no name, no file, empty file, filled file, file deleted after multiplexing.
    void producedStreams()
    {
        QTemporaryDir dir;
        CDVDAudio audio(nullptr, 0);
        QVERIFY(!audio.isStreamProduced());
        const QString path = dir.filePath(QStringLiteral("a.mp2"));
        audio.setFile(path);
        QVERIFY(!audio.isStreamProduced()); // not there
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!audio.isStreamProduced()); // empty
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QVERIFY(audio.isStreamProduced());
        QFile::remove(path); // multiplexed, then deleted
        // From here on the mark alone decides; without it the deleted file would make a finished
        // stream look as if it still had to be made.
        audio.setMultiplexed(true);
        QVERIFY(audio.isStreamProduced());
    }

    // The builder's create calls return the new element's id, or -1 when the path leads nowhere or
    // to a parent that cannot hold the child. Later calls in this test use the returned ids as
    // their path.
    void builderChecksItsPaths()
    {
        DiscFixture disc;
        QCOMPARE(disc.vmgm, 0);
        QCOMPARE(disc.dvd.createTitle(disc.vmgm), -1); // a video manager holds no title
        QCOMPARE(disc.dvd.createTitle(9), -1);
        const int titleset = disc.dvd.createTitleset();
        // The video manager already took id 0 under the root, so the first titleset gets 1. Its
        // first title starts again at 0, because ids are counted per parent.
        QCOMPARE(titleset, 1);
        const int title = disc.dvd.createTitle(titleset);
        QCOMPARE(title, 0);
        TrackInfo added;
        CTrackInfo::InitTrackInfo(added);
        added.kind = TrackAddedAudio;
        // A missing track is refused outright, and so is a missing title.
        QCOMPARE(disc.dvd.createTitleVideo(titleset, title, nullptr, 1, false, 15), -1);
        QCOMPARE(disc.dvd.createTitleVideo(titleset, 5, &added, 1, false, 15), -1);
        // A track of the wrong kind still gives a video element, without track.
        const int video = disc.dvd.createTitleVideo(titleset, title, &added, 1234, true, 10);
        QCOMPARE(video, 0);
        auto *element = static_cast<CDVDVideo *>(disc.element({titleset, title, video}));
        QVERIFY(!element->getTrackInfo());
        // Neither the TV format nor the aspect ratio is an argument of createTitleVideo. The
        // values that were passed, 1234, true and 10, show up below as size, chapter switch and
        // chapter minutes.
        QCOMPARE(element->getTVFormat(), int(DVDFormat::Pal));
        QCOMPARE(element->getAspectRatio(), int(DVDFormat::Aspect4x3));
        QVERIFY(element->hasChapters());
        QCOMPARE(element->getChapterMinutes(), 10);
        QCOMPARE(element->m_nSize, quint64(1234));
        // The video took id 0, so audio gets 1 and the subpicture 2; the numbering is shared by
        // all children of the title.
        QCOMPARE(disc.dvd.createTitleAudio(titleset, title, &added, 55), 1);
        QCOMPARE(disc.element({titleset, title, 1})->m_nSize, quint64(55));
        QCOMPARE(disc.dvd.createTitleSubpicture(titleset, title, &added), 2);
        QCOMPARE(disc.element({titleset, title, 2})->getTVFormat(), int(DVDFormat::Pal));

        // An empty path stands for the root itself, and a path with an unknown id gives null.
        QCOMPARE(disc.element({}), disc.root());
        QVERIFY(!disc.element({titleset, 3}));
        QCOMPARE(disc.root()->getTotalTitleCount(), 1);
    }

    // Lays out three pages holding 4, 4 and 2 titles and reads every chain back. The title and
    // navigation commands are gathered separately, so that title numbering can be checked over all
    // pages and navigation page by page.
    void menuPagesAndTheirButtons()
    {
        DiscFixture disc;
        // The trailing 3 is a button type the builder does not know. It must be dropped without
        // leaving a gap in the button names.
        disc.setMenuPages({4, 4, 2}, {CDVDElement::First, CDVDElement::Prior, CDVDElement::Play,
                                      CDVDElement::Next, CDVDElement::Last, 3});
        const auto *menus = static_cast<const CDVDMenus *>(disc.element({disc.vmgm, 0}));
        QCOMPARE(menus->getPgcList()->size(), 3);
        QStringList titleCommands;
        QList<QStringList> navigation;
        for (const CDVDPgc *pgc : *menus->getPgcList()) {
            QCOMPARE(pgc->getVobList()->size(), 1);
            // Id 0 shows that the VOB was created before the buttons.
            QCOMPARE(pgc->getVobList()->first()->getID(), 0); // the VOB comes first
            QCOMPARE(pgc->getVobList()->first()->getTVFormat(), int(DVDFormat::Pal));
            QStringList pageNavigation;
            int number = 0;
            for (const CDVDButton *button : *pgc->getButtonList()) {
                QCOMPARE(button->getName(), QStringLiteral("Button_%1").arg(++number));
                // A title command sets g0 before it jumps and is therefore wrapped in braces,
                // while a navigation command is a bare jump. This first character is all that
                // separates the two lists.
                if (button->getCommand().startsWith(QLatin1Char('{')))
                    titleCommands << button->getCommand();
                else
                    pageNavigation << button->getCommand();
            }
            // Pages 1 and 2 come to 4 + 5 = 9 buttons, page 3 to 2 + 5 = 7.
            QCOMPARE(number, pgc->getTitleCount() + 5); // the unknown type 3 has no button
            navigation << pageNavigation;
        }
        QStringList expectedTitles;
        for (int n = 1; n <= 10; ++n)
            expectedTitles << QStringLiteral("{ g0 = 888; jump title %1; }").arg(n);
        QCOMPARE(titleCommands, expectedTitles);
        // First, Prior, Play, Next, Last, in ascending type.
        QCOMPARE(navigation.at(1), (QStringList{"jump menu 1;", "jump menu 1;", "jump title 1;",
                                                "jump menu 3;", "jump menu 3;"}));
        // Prior on the first page and Next on the last one stay on their own page, so no jump
        // leads to a menu that does not exist.
        QCOMPARE(navigation.at(0).at(1), QStringLiteral("jump menu 1;")); // no menu 0
        QCOMPARE(navigation.at(2).at(3), QStringLiteral("jump menu 3;")); // no menu 4
        QCOMPARE(menus->getPgcList()->at(2)->getButtonList()->at(2)->getCommand(),
                 QStringLiteral("jump menu 1;")); // page 3 navigation starts at Button_3
    }

    // An empty page list returns 0 but still leaves a childless menus element under the video
    // manager. With an id that does not exist, the call also returns 0 although a page was given.
    void emptyMenuGivesNothingButTheMenusElement()
    {
        DiscFixture disc;
        QCOMPARE(disc.dvd.createVmgmMenuPages(disc.vmgm, {}), 0);
        const CDVDBaseElement *vmgm = disc.element({disc.vmgm});
        QCOMPARE(vmgm->getChildren()->size(), 1);
        QVERIFY(vmgm->getChildren()->first()->getChildren()->isEmpty());
        QCOMPARE(disc.dvd.createVmgmMenuPages(7, {DVDMenuPageLayout{}}), 0);
    }

    // Without a menu the disc gets one chain that holds only a command, with neither VOB nor
    // buttons. The returned 1 counts that chain.
    void noMenuChainStartsTitleOne()
    {
        DiscFixture disc;
        QCOMPARE(disc.dvd.createVmgmNoMenu(disc.vmgm), 1);
        const auto *pgc = static_cast<const CDVDPgc *>(disc.element({disc.vmgm, 0, 0}));
        QCOMPARE(pgc->getCommand(), QStringLiteral("jump title 1;"));
        QVERIFY(pgc->getChildren()->isEmpty());
        QCOMPARE(disc.dvd.createVmgmNoMenu(3), 0);
    }
};

// Runs without a GUI application, so tests in this class cannot create widgets or pixmaps.
QTEST_GUILESS_MAIN(TestDvdStructure)
#include "tst_dvdstructure.moc"
