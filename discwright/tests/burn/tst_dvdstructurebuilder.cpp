/*
 * Builds a DVD element tree from a small project of generated titles and checks its shape: title
 * sets, track lists, sizes, menu chains, format, aspect and chapter settings. The clip, its probed
 * info and the menu template are made once, while the model, the profiles and the menu are made
 * anew for each test and each data row. A test adds titles to the model, may change the shared
 * output or the stored settings, and then passes project() to the builder. The static helpers walk
 * the finished tree, so what is checked is the structure itself and no disc is written.
 */
#include "burnkeys.h"
#include "clipfactory.h"
#include "dvdstructurebuilder.h"

#include <cooutput.h>
#include <dvdcontainerelements.h>
#include <dvdelement.h>
#include <dvdmediaelements.h>
#include <dvdmenuinfo.h>
#include <ffaudiotrackitemcontainer.h>
#include <ffmergeditem.h>
#include <ffsubtitleitemcontainer.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitemcontainer.h>
#include <menufixture.h>
#include <menuvaneconstants.h>
#include <ovsettings.h>
#include <profilarymodel.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// Qt Test runs the private slots in the order declared here. A slot named with the suffix _data
// fills the table for the test of the same name, which then runs once per row, with init() and
// cleanup() around each row.
class TestDVDStructureBuilder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nullTreeIsRefused();
    void formatAndAspect_data();
    void formatAndAspect();
    void titlesTracksAndSizes();
    void menuDecision_data();
    void menuDecision();
    void chapterAndSkipSettings();
    void emptyListGivesTheVideoManagerOnly();

private:
    FfVideoItem *addTitle(bool hidden = false);
    // Hands out pointers only: the builder sees m_video as it is at the time of the call, so a
    // test may change the output after init() and before building. The result must not be used
    // after cleanup(), which destroys the menu and the model.
    DVDStructureBuilder::Project project(bool hasMenu = true)
    {
        return {&m_video, hasMenu, m_menu.get(), m_model};
    }
    //! The title sets of a tree, in order.
    static QList<CDVDTitleset *> titlesets(const CDVDElement &tree);
    static CDVDTitle *titleOf(CDVDTitleset *set);
    // Counts the program chains in the menus of the video manager; menus inside title sets are not
    // counted.
    static int menuChains(const CDVDElement &tree);

    QTemporaryDir m_dir;
    QString m_clip;
    // Filled once by the probe in initTestCase() and then shared by every title that addTitle()
    // creates.
    AVFileMediaInfo m_info{};
    COOutput m_video{};
    COOutput m_audio{};
    // The profiles and the model have no QObject parent, so cleanup() has to delete them.
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
    std::unique_ptr<CDVDMenuInfo> m_menu;
};

void TestDVDStructureBuilder::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Comes before the first setting is written, so that the settings made by these tests land in
    // the temporary folder and not in the user's own file.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    // Two audio streams and two subtitle streams.
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip));
    QVERIFY(ClipFactory::probe(m_clip, m_info));
    // Only the fields set here differ from zero, because both outputs are value-initialised
    // members. Width, height and aspect are the ones a test changes, and cleanup() puts back
    // exactly these values; keep the two places in step.
    m_video.width = 720;
    m_video.height = 576;
    m_video.frameRate = 25000;
    m_video.videoBitRate = 5000000;
    m_video.aspectNumerator = 4;
    m_video.aspectDenominator = 3;
    std::strcpy(m_video.videoCodec, "mpeg2video");
    std::strcpy(m_audio.audioCodec, "mp2");
    m_audio.audioSampleRate = 48000;
    m_audio.audioChannels = 2;
    m_audio.audioBitRate = 192000;

    // A two-slot template: three titles make two menu pages.
    const QString templates = m_dir.filePath("templates");
    OvSettings::setApplicationParam(QLatin1String(Menuvane::SettingsKey::MenuPath), templates);
    QVERIFY(MenuFixture::writeTemplate(templates + "/Grid2", MenuFixture::gridConfig(2)));
}

void TestDVDStructureBuilder::init()
{
    // The model gets the addresses of the profiles and of both outputs, so all of them have to
    // exist as long as it is in use.
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_video);
    m_model->setAudioDefaultProfile(&m_audio);
    m_menu = std::make_unique<CDVDMenuInfo>();
    m_menu->setResolution(720, 576);
    m_menu->setAspectRatio(0);
    m_menu->setTemplate("Online/Grid2");
    m_menu->setOutput(&m_video, &m_audio);
    // One thumbnail for each of the three titles that menuDecision() adds. The red part runs 40,
    // 100, 160, which gives each picture its own colour; with this step a fifth picture would
    // reach 280, beyond the limit of 255.
    for (int i = 0; i < 3; ++i) {
        QImage picture(64, 48, QImage::Format_ARGB32);
        picture.fill(QColor(40 + 60 * i, 160, 90));
        m_menu->addTitleThumbnails(&picture);
    }
    // Settings outlive a single test because they are stored in the shared settings file. Removing
    // the keys here brings back the defaults, so the values chapterAndSkipSettings() leaves behind
    // cannot reach the test after it.
    for (const char *key :
         {BurnKey::SkipMenu, BurnKey::ChapterDurationSetting, BurnKey::ChapterDurations})
        OvSettings::removeApplicationParam(QLatin1String(key));
}

void TestDVDStructureBuilder::cleanup()
{
    m_menu.reset();
    // The model goes before the profiles, since it was given a pointer to them in init().
    delete m_model;
    delete m_profiles;
    m_model = nullptr;
    // The outputs belong to the whole run, not to one test: without this reset the last row of
    // formatAndAspect() would pass its size and aspect on to the tests that follow.
    m_video.width = 720;
    m_video.height = 576;
    m_video.aspectNumerator = 4;
    m_video.aspectDenominator = 3;
}

// Returns null when the item cannot be created or the model does not take exactly one item, so
// callers wrap the call in QVERIFY. A hidden title goes in at row 0, ahead of the others, and a
// normal one is appended through position -1.
FfVideoItem *TestDVDStructureBuilder::addTitle(bool hidden)
{
    FfVideoItem *title = m_model->createTitleItem(m_clip, &m_info, QImage(), false);
    if (!title)
        return nullptr;
    title->setHidden(hidden);
    if (m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, hidden ? 0 : -1) != 1)
        return nullptr;
    return title;
}

QList<CDVDTitleset *> TestDVDStructureBuilder::titlesets(const CDVDElement &tree)
{
    QList<CDVDTitleset *> list;
    // The root also holds the video manager; the cast yields null for it and so leaves it out of
    // the list.
    for (CDVDBaseElement *child : *tree.getDVDRoot()->getChildren())
        if (auto *set = dynamic_cast<CDVDTitleset *>(child))
            list << set;
    return list;
}

// Gives the first title of the set, or null if it has none. The set itself must not be null, as it
// is dereferenced at once.
CDVDTitle *TestDVDStructureBuilder::titleOf(CDVDTitleset *set)
{
    for (CDVDBaseElement *child : *set->getChildren())
        if (auto *title = dynamic_cast<CDVDTitle *>(child))
            return title;
    return nullptr;
}

int TestDVDStructureBuilder::menuChains(const CDVDElement &tree)
{
    int chains = 0;
    for (CDVDBaseElement *child : *tree.getDVDRoot()->getChildren()) {
        if (child->getType() != DVDElementType::Vmgm)
            continue;
        // The type is checked before the static_cast, which does no check of its own. Chains of
        // several menu elements are added up, and a tree without menus gives 0.
        for (CDVDBaseElement *menus : *child->getChildren())
            if (menus->getType() == DVDElementType::Menus)
                chains += static_cast<CDVDMenus *>(menus)->getPgcList()->size();
    }
    return chains;
}

void TestDVDStructureBuilder::nullTreeIsRefused()
{
    // The project is a usable one, and emptyListGivesTheVideoManagerOnly() shows that an empty
    // title list is accepted, so the refusal can only come from the null tree.
    QVERIFY(!DVDStructureBuilder::buildDVDStructure(nullptr, project()));
}

void TestDVDStructureBuilder::formatAndAspect_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("aspect");
    // Reading the rows together gives the codes: format 1 for height 576 and 2 for 480, aspect 1
    // for 4:3 and 2 for 16:9. The last two rows fix the fallbacks: 1280x720 yields format 1 while
    // keeping aspect 2, and 5:4 yields aspect 1.
    QTest::newRow("PAL 4:3") << 720 << 576 << 4 << 3 << 1 << 1;
    QTest::newRow("NTSC 16:9") << 720 << 480 << 16 << 9 << 2 << 2;
    QTest::newRow("NTSC 4:3") << 720 << 480 << 4 << 3 << 2 << 1;
    QTest::newRow("PAL 16:9") << 720 << 576 << 16 << 9 << 1 << 2;
    QTest::newRow("no TV size") << 1280 << 720 << 16 << 9 << 1 << 2;
    QTest::newRow("other aspect") << 720 << 576 << 5 << 4 << 1 << 1;
}

void TestDVDStructureBuilder::formatAndAspect()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, format);
    QFETCH(int, aspect);
    m_video.width = width;
    m_video.height = height;
    m_video.aspectNumerator = numerator;
    m_video.aspectDenominator = denominator;
    QVERIFY(addTitle());
    CDVDElement tree;
    QVERIFY(DVDStructureBuilder::buildDVDStructure(&tree, project()));
    QCOMPARE(tree.getDVDRoot()->getTVFormat(), format);
    QCOMPARE(tree.getDVDRoot()->getAspectRatio(), aspect);
    // Stamped on the streams made afterwards too.
    CDVDTitle *title = titleOf(titlesets(tree).value(0));
    QVERIFY(title);
    QCOMPARE(title->getVideoList()->size(), 1);
    QCOMPARE(title->getVideoList()->first()->getTVFormat(), format);
    QCOMPARE(title->getVideoList()->first()->getAspectRatio(), aspect);
}

void TestDVDStructureBuilder::titlesTracksAndSizes()
{
    // Row 0: the opening film. Rows 1-3: titles; row 4: a merged title (no title row).
    FfVideoItem *film = addTitle(true);
    FfVideoItem *first = addTitle();
    FfVideoItem *second = addTitle();
    FfVideoItem *third = addTitle();
    QVERIFY(film && first && second && third);
    auto *merged = new FfMergedItem(m_model, m_model);
    merged->setParentItem(m_model->virtualRoot());
    QCOMPARE(m_model->insertItemsWithinLimit(m_model->virtualRoot(), {merged}, -1), 1);
    const int rows = m_model->rowCount();
    // Confirms the order the rest relies on: the film is first and the merged item last. Otherwise
    // a missing title set could not be told from a misplaced one.
    QCOMPARE(m_model->virtualRoot()->item(rows - 1)->itemType(),
             int(FfVideoModelItem::Type_MergedItem));
    QCOMPARE(m_model->virtualRoot()->item(0), film);

    // The first title: only its second audio track and its first subtitle stay ticked.
    FfVideoModelItem *audio = first->audioTrackItemContainer();
    FfVideoModelItem *subtitles = first->subtitleItemContainer();
    QCOMPARE(audio->itemCount(), 2);
    QCOMPARE(subtitles->itemCount(), 2);
    audio->item(0)->setCheckState(Qt::Unchecked);
    subtitles->item(1)->setCheckState(Qt::Unchecked);
    // The third title's record is not a title video: it is left out.
    third->trackInfo()->kind = TrackSecondVideo;

    CDVDElement tree;
    QVERIFY(DVDStructureBuilder::buildDVDStructure(&tree, project()));

    const QList<CDVDTitleset *> sets = titlesets(tree);
    QCOMPARE(sets.size(), 3);
    // Set i must come from sources[i]. Five rows give three sets, because the third title and the
    // merged item drop out.
    const QList<FfVideoItem *> sources{film, first, second};
    for (int i = 0; i < sets.size(); ++i) {
        CDVDTitle *title = titleOf(sets.at(i));
        QVERIFY(title);
        QCOMPARE(sets.at(i)->m_bIntroMovie, i == 0);
        QCOMPARE(title->m_bIntroMovie, i == 0);
        FfVideoItem *source = sources.at(i);
        QCOMPARE(title->getVideoList()->size(), 1);
        // Compares pointers, not contents: the stream has to refer to the very record held by the
        // model's item. The track lists below are compared in the same way, so equal-looking
        // copies would fail.
        QCOMPARE(title->getVideoList()->first()->getTrackInfo(), source->trackInfo());
        QCOMPARE(title->getVideoList()->first()->m_nSize, source->calcEstimateSize());
        // Its ticked tracks, in order, and its size: video and ticked audio, no subtitles.
        QList<TrackInfo *> audioTracks;
        // Starts with the video estimate and adds each ticked audio track. For the first title
        // that is the video plus its second audio track; for the film and the second title it is
        // the video plus both.
        quint64 size = source->calcEstimateSize();
        FfVideoModelItem *audioList = source->audioTrackItemContainer();
        for (int n = 0; n < audioList->itemCount(); ++n)
            if (audioList->item(n)->checkState() == Qt::Checked) {
                audioTracks << audioList->item(n)->trackInfo();
                size += audioList->item(n)->calcEstimateSize();
            }
        QList<TrackInfo *> made;
        for (CDVDAudio *stream : *title->getAudioList())
            made << stream->getTrackInfo();
        QCOMPARE(made, audioTracks);
        QList<TrackInfo *> subtitleTracks;
        FfVideoModelItem *subtitleList = source->subtitleItemContainer();
        for (int n = 0; n < subtitleList->itemCount(); ++n)
            if (subtitleList->item(n)->checkState() == Qt::Checked)
                subtitleTracks << subtitleList->item(n)->trackInfo();
        made.clear();
        for (CDVDSubpicture *stream : *title->getSubpictureList())
            made << stream->getTrackInfo();
        QCOMPARE(made, subtitleTracks);
        QCOMPARE(title->m_nSize, size);
        // Makes sure the audio estimates are not zero; if they were, the comparison above would
        // pass even for a builder that ignored audio.
        QVERIFY(size > source->calcEstimateSize());
    }
    CDVDTitle *firstTitle = titleOf(sets.at(1));
    QCOMPARE(firstTitle->getAudioList()->size(), 1);
    QCOMPARE(firstTitle->getAudioList()->first()->getTrackInfo(), audio->item(1)->trackInfo());
    QCOMPARE(firstTitle->getSubpictureList()->size(), 1);
    QCOMPARE(firstTitle->getSubpictureList()->first()->getTrackInfo(),
             subtitles->item(0)->trackInfo());
    QCOMPARE(titleOf(sets.at(2))->getAudioList()->size(), 2);

    // Nothing of the project changed.
    QCOMPARE(m_model->rowCount(), rows);
    QCOMPARE(audio->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(film->isHidden());
}

void TestDVDStructureBuilder::menuDecision_data()
{
    QTest::addColumn<bool>("hasMenu");
    QTest::addColumn<int>("chains");
    // The menu template has two slots, so three titles need two pages, and each page is one chain.
    QTest::newRow("menu") << true << 2;
    // No menu: one chain that starts the first title.
    QTest::newRow("no menu") << false << 1;
}

void TestDVDStructureBuilder::menuDecision()
{
    QFETCH(bool, hasMenu);
    QFETCH(int, chains);
    for (int i = 0; i < 3; ++i)
        QVERIFY(addTitle());
    CDVDElement tree;
    // The menu object is passed in both rows, so the flag alone has to decide whether the menu
    // pages are built.
    QVERIFY(DVDStructureBuilder::buildDVDStructure(&tree, project(hasMenu)));
    QCOMPARE(tree.getDVDRoot()->hasMenu(), hasMenu);
    QCOMPARE(menuChains(tree), chains);
    QCOMPARE(titlesets(tree).size(), 3);
}

void TestDVDStructureBuilder::chapterAndSkipSettings()
{
    QVERIFY(addTitle());
    {
        // With the keys removed by init(), this first build shows the defaults: chapters on, 15
        // minutes, menu not skipped. The second build uses the same model, so only the stored
        // settings can account for the different result.
        CDVDElement tree;
        QVERIFY(DVDStructureBuilder::buildDVDStructure(&tree, project()));
        CDVDVideo *video = titleOf(titlesets(tree).first())->getVideoList()->first();
        QVERIFY(video->hasChapters());
        QCOMPARE(video->getChapterMinutes(), 15);
        QVERIFY(!tree.getDVDRoot()->isMenuSkipped());
    }
    OvSettings::setApplicationParam(QLatin1String("DVD/chapterDurationSetting"), false);
    OvSettings::setApplicationParam(QLatin1String("DVD/chapterDuraitons"), 7);
    OvSettings::setApplicationParam(QLatin1String("DVD/skipMenu"), true);
    CDVDElement tree;
    QVERIFY(DVDStructureBuilder::buildDVDStructure(&tree, project()));
    CDVDVideo *video = titleOf(titlesets(tree).first())->getVideoList()->first();
    QVERIFY(!video->hasChapters());
    QCOMPARE(video->getChapterMinutes(), 7);
    QVERIFY(tree.getDVDRoot()->isMenuSkipped());
}

void TestDVDStructureBuilder::emptyListGivesTheVideoManagerOnly()
{
    CDVDElement tree;
    QVERIFY(DVDStructureBuilder::buildDVDStructure(&tree, project()));
    QCOMPARE(titlesets(tree).size(), 0);
    QCOMPARE(tree.getDVDRoot()->getChildren()->size(), 1);
    QCOMPARE(tree.getDVDRoot()->getChildren()->first()->getType(), int(DVDElementType::Vmgm));
    // Without a model at all, the same.
    CDVDElement bare;
    // The video output is the only pointer given here, so neither the menu nor the model may be
    // required when the menu flag is false.
    QVERIFY(DVDStructureBuilder::buildDVDStructure(&bare, {&m_video, false, nullptr, nullptr}));
    QCOMPARE(bare.getDVDRoot()->getChildren()->size(), 1);
}

QTEST_MAIN(TestDVDStructureBuilder)
#include "tst_dvdstructurebuilder.moc"
