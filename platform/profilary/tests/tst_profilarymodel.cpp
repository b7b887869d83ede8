/*
 * Checks the profile model, the compliance rules of its items and the combo box that shows it.
 * Each test builds its own model, so ids and rows start from the same ten built-in profiles. The
 * settings file is replaced around every test because the default profile depends on the stored
 * language. Several tests rely on the model's central rule that an index names a profile by id,
 * whatever its row.
 */
#include "ovsettings.h"
#include "profilarybox.h"
#include "profilarymodel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestProfilaryModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dvdProfiles_data();
    void dvdProfiles();
    void everyBuiltInProfileIsDvdCompliant();
    void audioOnlyProfiles();
    void indexesNameProfilesById();
    void defaultFollowsTheLanguage_data();
    void defaultFollowsTheLanguage();
    void userProfiles();
    void compliance();
    void box();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before each test and each data row, so a language stored by one row can't
// reach the next.
void TestProfilaryModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    OvSettings::setSettingsFile(m_dir->filePath("settings.ini"));
}

void TestProfilaryModel::cleanup()
{
    // The settings are pointed away from the file before its directory is deleted.
    OvSettings::setSettingsFile(QString());
    m_dir.reset();
}

void TestProfilaryModel::dvdProfiles_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<QSize>("aspect");
    QTest::addColumn<QString>("audioCodec");

    // The ids are cast to int to match the column type, as QFETCH needs exactly the type given to
    // addColumn(); the test casts them back to quint16.
    QTest::newRow("PAL 4:3 MP2") << int(ProfilaryModel::DvdPal4x3Mp2) << QSize(720, 576) << 25000
                                 << QSize(4, 3) << "mp2";
    QTest::newRow("PAL 16:9 MP2") << int(ProfilaryModel::DvdPal16x9Mp2) << QSize(720, 576) << 25000
                                  << QSize(16, 9) << "mp2";
    QTest::newRow("NTSC 4:3 MP2") << int(ProfilaryModel::DvdNtsc4x3Mp2) << QSize(720, 480) << 29970
                                  << QSize(4, 3) << "mp2";
    QTest::newRow("NTSC 16:9 MP2")
        << int(ProfilaryModel::DvdNtsc16x9Mp2) << QSize(720, 480) << 29970 << QSize(16, 9) << "mp2";
    QTest::newRow("PAL 4:3 AC-3") << int(ProfilaryModel::DvdPal4x3Ac3) << QSize(720, 576) << 25000
                                  << QSize(4, 3) << "ac3";
    QTest::newRow("PAL 16:9 AC-3")
        << int(ProfilaryModel::DvdPal16x9Ac3) << QSize(720, 576) << 25000 << QSize(16, 9) << "ac3";
    QTest::newRow("NTSC 4:3 AC-3")
        << int(ProfilaryModel::DvdNtsc4x3Ac3) << QSize(720, 480) << 29970 << QSize(4, 3) << "ac3";
    QTest::newRow("NTSC 16:9 AC-3")
        << int(ProfilaryModel::DvdNtsc16x9Ac3) << QSize(720, 480) << 29970 << QSize(16, 9) << "ac3";
}

void TestProfilaryModel::dvdProfiles()
{
    QFETCH(int, id);
    QFETCH(QSize, size);
    QFETCH(int, frameRate);
    QFETCH(QSize, aspect);
    QFETCH(QString, audioCodec);

    ProfilaryModel model;
    const QModelIndex index = model.indexOfProfile(quint16(id));
    QVERIFY(index.isValid());
    const ProfilaryItem *profile = model.profileByModelIndex(index);
    QVERIFY(profile);
    QCOMPARE(profile->fileExtension(), QString(".m2v"));
    QCOMPARE(profile->formatName(), QString("mpeg2video"));
    QVERIFY(!profile->isAudioOnly());
    QCOMPARE(profile->videoCodec(), QString("mpeg2video"));
    QCOMPARE(profile->outputSize(), size);
    QCOMPARE(profile->outputWidth(), size.width());
    QCOMPARE(profile->outputHeight(), size.height());
    QCOMPARE(profile->frameRate(), frameRate);
    QCOMPARE(profile->aspectRatio(), aspect);
    QCOMPARE(profile->videoBitRate(), 5000000);
    QCOMPARE(profile->audioCodec(), audioCodec);
    QCOMPARE(profile->sampleRate(), 48000);
    QCOMPARE(profile->channels(), 2);
    QCOMPARE(profile->extraOptions(), QString(" -minrate 0K -bufsize 1792K"));
    // Without a role, data() answers for Qt::DisplayRole, the name that a view shows.
    QCOMPARE(model.data(index).toString(), profile->name());
    QCOMPARE(model.data(index, ProfilaryModel::ProfileIdRole).toInt(), id);
    QCOMPARE(model.data(index, ProfilaryModel::FileExtensionRole).toString(), QString(".m2v"));
    QCOMPARE(model.data(index, ProfilaryModel::AudioOnlyRole).toBool(), false);
}

void TestProfilaryModel::everyBuiltInProfileIsDvdCompliant()
{
    ProfilaryModel model;
    // Two TV systems by two aspects by two sound codecs make eight DVD profiles, plus two
    // audio-only ones.
    QCOMPARE(model.rowCount(), 10);
    QCOMPARE(model.columnCount(), 1);
    QSet<QString> names;
    for (int row = 0; row < model.rowCount(); ++row) {
        const ProfilaryItem *profile = model.profileByModelIndex(model.index(row, 0));
        QVERIFY(profile);
        QVERIFY2(profile->isDVDCompliant(), qPrintable(profile->name()));
        QVERIFY(!profile->isUserProfile());
        names.insert(profile->name());
    }
    // The set drops duplicates, so the sizes agree only if every name is different; the user tells
    // the profiles apart by name in a chooser.
    QCOMPARE(names.size(), model.rowCount());
}

void TestProfilaryModel::audioOnlyProfiles()
{
    ProfilaryModel model;
    const ProfilaryItem *mp2 =
        model.profileByModelIndex(model.indexOfProfile(ProfilaryModel::AudioMp2));
    QVERIFY(mp2);
    QVERIFY(mp2->isAudioOnly());
    QCOMPARE(mp2->fileExtension(), QString(".mp2"));
    QCOMPARE(mp2->audioCodec(), QString("mp2"));
    QCOMPARE(mp2->sampleRate(), 48000);
    QCOMPARE(mp2->channels(), 2);
    QCOMPARE(mp2->audioBitRate(), 192000);
    // No size is set for audio, so the default QSize, -1 by -1, must still be there.
    QCOMPARE(mp2->outputSize(), QSize());
    const ProfilaryItem *ac3 =
        model.profileByModelIndex(model.indexOfProfile(ProfilaryModel::AudioAc3));
    QVERIFY(ac3 && ac3->isAudioOnly());
    QCOMPARE(ac3->fileExtension(), QString(".ac3"));
}

void TestProfilaryModel::indexesNameProfilesById()
{
    ProfilaryModel model;
    ProfilaryModel other;
    QVERIFY(!model.profileByModelIndex(QModelIndex()));
    // Row 0 has id 1 in both models, so only the check of the index's model can tell them apart.
    QVERIFY(!model.profileByModelIndex(other.index(0, 0))); // another model's index
    QVERIFY(!model.index(0, 1).isValid());
    // Ten profiles fill rows 0 to 9, so row 10 is the first one past the end.
    QVERIFY(!model.index(10, 0).isValid());
    // Profiles have no children: below a valid parent there is neither an index nor a row.
    QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);

    QSet<quint16> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QCOMPARE(quint16(index.internalId() & 0xFFFF), model.profileByModelIndex(index)->id());
        ids.insert(quint16(index.internalId() & 0xFFFF));
    }
    // Ids must be unique, because rowOfId() returns the first match and would hide a second
    // profile with the same id.
    QCOMPARE(ids.size(), model.rowCount());
}

void TestProfilaryModel::defaultFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("id");
    // An empty language means that nothing is stored, which must lead to the same profile as
    // English.
    QTest::newRow("unset") << QString() << int(ProfilaryModel::DvdNtsc4x3Mp2);
    QTest::newRow("en") << "en" << int(ProfilaryModel::DvdNtsc4x3Mp2);
    QTest::newRow("ja") << "ja" << int(ProfilaryModel::DvdNtsc4x3Mp2);
    QTest::newRow("de") << "de" << int(ProfilaryModel::DvdPal4x3Mp2);
    QTest::newRow("fr") << "fr" << int(ProfilaryModel::DvdPal4x3Mp2);
}

void TestProfilaryModel::defaultFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, id);
    if (!language.isEmpty())
        OvSettings::setCurrentLanguage(language);
    ProfilaryModel model;
    const QModelIndex index = model.defaultIndex();
    QVERIFY(index.isValid());
    QCOMPARE(int(model.profileByModelIndex(index)->id()), id);
}

void TestProfilaryModel::userProfiles()
{
    ProfilaryModel model;
    QSignalSpy deleted(&model, &ProfilaryModel::userprofileDelete);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // Works on a copy, so the changes below leave the built-in profile alone. The copy still has
    // id 5 until addUserProfile() gives the stored one a new id.
    ProfilaryItem mine =
        *model.profileByModelIndex(model.indexOfProfile(ProfilaryModel::DvdPal4x3Ac3));
    mine.setName("My PAL");
    mine.setAudioBitRate(448000);
    // The same profile is added twice on purpose: the two get ids 0x100 and 0x101, at rows 10 and
    // 11, and differ in nothing else.
    const QModelIndex first = model.addUserProfile(mine);
    const QModelIndex second = model.addUserProfile(mine);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(model.rowCount(), 12);
    QVERIFY(model.profileByModelIndex(first)->isUserProfile());
    QCOMPARE(model.profileByModelIndex(first)->audioBitRate(), 448000);
    QVERIFY(first.internalId() != second.internalId());

    // Built-in profiles cannot be removed.
    QVERIFY(!model.removeUserProfile(model.indexOfProfile(ProfilaryModel::DvdPal4x3Mp2)));
    // A refused removal must not send the signal, or holders of the index would drop a profile
    // that still exists.
    QCOMPARE(deleted.count(), 0);

    // From here on second is out of date in its row, 11 instead of 10, and is found only through
    // its id 0x101.
    QVERIFY(model.removeUserProfile(first));
    QCOMPARE(deleted.count(), 1);
    // The spy keeps signal arguments as QVariants, so the index has to be taken out by type.
    const QModelIndex gone = deleted.first().first().value<QModelIndex>();
    QCOMPARE(gone.internalId() & 0xFFFF, first.internalId() & 0xFFFF);
    QVERIFY(!model.profileByModelIndex(first));
    QCOMPARE(model.rowCount(), 11);
    // The other profile moved up a row; its index still names it.
    QCOMPARE(model.profileByModelIndex(second)->name(), QString("My PAL"));
    // Removing through an outdated index fails without harm: id 0x100 is no longer found, and the
    // profile now at row 10 stays.
    QVERIFY(!model.removeUserProfile(first));

    // A new profile never takes the id of a removed one.
    const QModelIndex third = model.addUserProfile(mine);
    // The third profile gets 0x102, although 0x100 is free again.
    QVERIFY((third.internalId() & 0xFFFF) != (first.internalId() & 0xFFFF));
}

void TestProfilaryModel::compliance()
{
    ProfilaryModel model;
    // A compliant profile to start from. It is copied afresh before most changes, so that each
    // failure has a single cause.
    ProfilaryItem profile =
        *model.profileByModelIndex(model.indexOfProfile(ProfilaryModel::DvdPal4x3Mp2));
    QVERIFY(profile.isDVDCompliant());
    ProfilaryItem changed = profile;
    changed.setSampleRate(44100);
    QVERIFY(!changed.isDVDCompliant());
    changed = profile;
    // Above the limit of 9800000 for video.
    changed.setVideoBitRate(12000000);
    QVERIFY(!changed.isDVDCompliant());
    changed = profile;
    changed.setFrameRate(29970); // NTSC rate on PAL frames
    QVERIFY(!changed.isDVDCompliant());
    changed = profile;
    changed.setAudioBitRate(448000); // too much for MP2
    QVERIFY(!changed.isDVDCompliant());
    // Builds on the change before it: 448000 is too much for MP2 but exactly the AC-3 ceiling,
    // which shows that the limit itself is still allowed.
    changed.setAudioCodec("ac3");
    QVERIFY(changed.isDVDCompliant());
}

void TestProfilaryModel::box()
{
    ProfilaryModel model;
    ProfilaryBox box;
    box.setProfileModel(&model);
    QCOMPARE(box.count(), model.rowCount());
    // Goes through the box and back: the profile at row 7 is selected by its index, then read back
    // as an index and compared by id and by the text shown.
    box.setCurrentProfileIndex(model.indexOfProfile(ProfilaryModel::DvdNtsc16x9Ac3));
    QCOMPARE(model.profileByModelIndex(box.currentProfileIndex())->id(),
             quint16(ProfilaryModel::DvdNtsc16x9Ac3));
    QCOMPARE(box.currentText(), model.data(box.currentProfileIndex()).toString());
}

// ProfilaryBox is a widget and needs the application object that QTEST_MAIN creates, so the
// guiless variant won't do.
QTEST_MAIN(TestProfilaryModel)
#include "tst_profilarymodel.moc"
