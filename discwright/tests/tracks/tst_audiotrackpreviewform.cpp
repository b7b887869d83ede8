/*
 * Exercises the audio track form against a real FfVideoModel, with clips made and probed once for
 * the whole run. Each test gets a new model and form, adds a title, opens the form on it and then
 * works the form's child widgets by object name. The form edits copies of the track data: the
 * tests look at the copy through currentTrack() and rowTrack(), and at the title's own items
 * before and after applyAudioTracks(). Files chosen in the scripted dialog arrive later through
 * the model's add run, while other tests hand new items straight to onActAddAudioTrackItem().
 */
#include "audiotrackpreviewform.h"
#include "fontpreviewform.h"
#include "trackviewform.h"

#include <ciinput.h>
#include <clipfactory.h>
#include <cooutput.h>
#include <ffaudiotrackitem.h>
#include <ffaudiotrackitemcontainer.h>
#include <fffileinputfilter.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <languagetable.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <ovslider.h>
#include <profilarymodel.h>
#include <trackinfo.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// The closing null marks the end of the list, as setShownColumns is given no length.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name,
                                FfVideoModelItem::ffvideo_column_filepath, nullptr};

// Searches the whole tree below the parent and gives null if no object has both this name and this
// type, so a renamed widget shows up as a null pointer in the test.
template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// A TrackInfo has separate pointers for a title's own stream and for an added file; kind decides
// which pair is in use. Reading the wrong pair would check settings that the form does not edit
// for that track.
const COOutput *outputOf(const TrackInfo *info)
{
    return info->kind == TrackAddedAudio ? info->addedAudioOutput : info->ownAudioOutput;
}

// The input side, chosen by the same rule; it holds the volume.
const CIInput *inputOf(const TrackInfo *info)
{
    return info->kind == TrackAddedAudio ? info->addedAudioInput : info->ownAudioInput;
}

// Gives the row number that TrackInfo stores as its language, or -1 for a name the table does not
// have.
int languageRow(const char *name)
{
    for (int row = 0; row < LanguageTable::kLanguageCount; ++row)
        if (qstrcmp(LanguageTable::row(row)->name, name) == 0)
            return row;
    return -1;
}

} // namespace

class TestAudioTrackPreviewForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fontPreviewPaintsOnlyWhenAsked();
    void ownTracksListed();
    void controlsEditTheCopyOnly();
    void volumePercentToStored_data();
    void volumePercentToStored();
    void latencyInHalfSeconds();
    void encoderSwitchKeepsUnofferedBitrate();
    void sixChannelsOnlyForAc3WithSurroundSource();
    void resetGivesDefaults();
    void addedFileWithLoopReachesTheTitle();
    void surplusItemsFreed();
    void removeAsksAndOnlyAddedFiles();
    void noAudioTrackState();
    void isChangedTable_data();
    void isChangedTable();
    void reorderApplied();
    void applyWithoutContainerDoesNothing();
    void previewGetsTheEditedTrack();

private:
    FfVideoModelItem *addTitle(const QString &path, const AVFileMediaInfo &info);
    void openForm(FfVideoModelItem *item);
    QList<FfVideoModelItem *> handOver(FfVideoModelItem *title, int count);

    QTemporaryDir m_dir;
    QString m_clip;
    AVFileMediaInfo m_info{};
    QString m_silentClip;
    AVFileMediaInfo m_silentInfo{};
    QString m_music;
    // The model receives the addresses of these profiles and of the filters below, so they are
    // members that outlive every model made in init().
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    FfFileInputFilter m_videoFilter;
    FfFileInputFilter m_trackFilter;
    // Members are destroyed in reverse order, so even without cleanup() the form would go before
    // the model and the model before the profiles.
    std::unique_ptr<ProfilaryModel> m_profiles;
    std::unique_ptr<FfVideoModel> m_model;
    std::unique_ptr<AudioTrackPreviewForm> m_form;
};

void TestAudioTrackPreviewForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Keeps the run away from the user's own settings, and the remembered audio file starts out
    // unset.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip, 3));
    QVERIFY(ClipFactory::probe(m_clip, m_info));
    // The clip without sound serves the test of the empty track list.
    m_silentClip = m_dir.filePath("silent.mkv");
    QVERIFY(ClipFactory::makeVideoClip(m_silentClip, 64, 48, 2, false));
    QVERIFY(ClipFactory::probe(m_silentClip, m_silentInfo));
    m_music = m_dir.filePath("music.wav");
    QVERIFY(ClipFactory::makeAudioClip(m_music, 2));
    // Titles and added tracks pass through separate filters; both get the extensions of the files
    // used here.
    for (const char *ext : {"mkv", "wav"})
        m_videoFilter.addFileExt(ext);
    for (const char *ext : {"mka", "mkv", "wav"})
        m_trackFilter.addFileExt(ext);
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.videoBitRate = 5000000;
    // These values are the defaults a new track starts with, and resetGivesDefaults() expects
    // exactly them back: mp2, two channels, 192000 bit/s.
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

// The profiles, filters and columns are set before any test adds a title, because the title's
// tracks take their encoder defaults from the model.
void TestAudioTrackPreviewForm::init()
{
    m_profiles = std::make_unique<ProfilaryModel>();
    m_model = std::make_unique<FfVideoModel>();
    m_model->setProfileModel(m_profiles.get());
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setFileInputFilter(&m_videoFilter, &m_trackFilter);
    m_model->setShownColumns(kColumns);
    m_form = std::make_unique<AudioTrackPreviewForm>();
}

void TestAudioTrackPreviewForm::cleanup()
{
    // A test's responder may capture its local variables by reference, so it must not outlive the
    // test, even one that stopped at a failed check.
    OvFileDialog::setResponder({});
    // The form goes first, as it was opened on items that the model owns, and the profiles go last
    // because the model was given a pointer to them.
    m_form.reset();
    m_model.reset();
    m_profiles.reset();
}

// Creates a title from the probed data and puts it at the top level of the model. Anything but one
// inserted item counts as failure and gives null.
FfVideoModelItem *TestAudioTrackPreviewForm::addTitle(const QString &path,
                                                      const AVFileMediaInfo &info)
{
    FfVideoModelItem *title = m_model->createTitleItem(path, &info, QImage(), false);
    if (!title || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, -1) != 1)
        return nullptr;
    return title;
}

// Fills the form before showing it; it is shown because several tests click its buttons with the
// mouse.
void TestAudioTrackPreviewForm::openForm(FfVideoModelItem *item)
{
    m_form->Init(item, 0);
    m_form->show();
}

//! New track items as the model hands them over: copies of the title's first track.
QList<FfVideoModelItem *> TestAudioTrackPreviewForm::handOver(FfVideoModelItem *title, int count)
{
    // The first child of a title is its audio track list, the second its subtitle list. The audio
    // list must hold at least one track here, as that track is the pattern for the copies.
    auto *container = static_cast<FfAudioTrackItemContainer *>(title->item(0));
    QList<FfVideoModelItem *> items;
    for (int i = 0; i < count; ++i) {
        // The container only creates the item; it is not inserted, so the title's track count
        // stays the same and whoever receives the list has to deal with the items.
        FfAudioTrackItem *item = container->createAudioTrackItem();
        item->copyFrom(container->item(0));
        items << item;
    }
    return items;
}

void TestAudioTrackPreviewForm::fontPreviewPaintsOnlyWhenAsked()
{
    FontPreviewForm preview;
    QCOMPARE(preview.fontFamily(), QString("Times"));
    QCOMPARE(preview.fontSize(), 15);
    // With no valid colour set the widget has nothing to draw, which makes the first picture a
    // usable background.
    QVERIFY(!preview.textColor().isValid());
    preview.resize(200, 60);
    // Renders into a white image of the widget's current size, so two pictures can be compared
    // pixel by pixel.
    auto picture = [&preview] {
        QImage image(preview.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        preview.render(&image);
        return image;
    };
    const QImage blank = picture();
    preview.update();
    QCOMPARE(picture(), blank); // nothing to draw yet: the frame only
    preview.setTextColor(Qt::red);
    preview.setFontFamily("DejaVu Sans");
    preview.setText("DejaVu Sans");
    const QImage drawn = picture();
    QVERIFY(drawn != blank);
    // Red ink, centred: the inked box's centre lies near the widget's centre.
    auto inkedBox = [&blank](const QImage &image) {
        // Starts as a null rectangle, which a union ignores, so the box grows from the first
        // differing pixel. With no difference it stays null and the search for red below finds
        // nothing.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != blank.pixel(x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect inked = inkedBox(drawn);
    bool red = false;
    // The limits on red and green leave room for blended glyph edges, where the ink mixes with the
    // white background.
    for (int y = inked.top(); y <= inked.bottom(); ++y)
        for (int x = inked.left(); x <= inked.right(); ++x)
            red =
                red || (drawn.pixelColor(x, y).red() > 200 && drawn.pixelColor(x, y).green() < 80);
    QVERIFY(red);
    // The widget is 200 by 60, so its centre is near (100, 30); three pixels of slack allow for
    // the uneven shape of the letters.
    QVERIFY(qAbs(inked.center().x() - 100) <= 3);
    QVERIFY(qAbs(inked.center().y() - 30) <= 3);
    // A bigger size paints bigger text.
    preview.setFontSize(30);
    const QRect bigger = inkedBox(picture());
    QVERIFY(bigger.height() > inked.height());
}

void TestAudioTrackPreviewForm::ownTracksListed()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(title);
    // Opened from the second track: that one is selected.
    openForm(title->item(0)->item(1));
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    QCOMPARE(list->count(), 2);
    // A row reads as the language name followed by the file name in brackets.
    QCOMPARE(list->item(0)->text(), QString("English(title.mkv)"));
    QCOMPARE(list->item(1)->text(), QString("French(title.mkv)"));
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(m_form->currentTrack(), m_form->rowTrack(1));
    // The form works on its own copy of the track, so the pointer must differ from the one in the
    // title.
    QVERIFY(m_form->currentTrack() != title->item(0)->item(1)->trackInfo());
    // Removing and looping are offered for added files only, and this track is a stream of the
    // title itself.
    QVERIFY(!child<QToolButton>(m_form.get(), "BtnDeleteTrack")->isEnabled());
    QVERIFY(!child<QCheckBox>(m_form.get(), "cbLoop")->isEnabled());
    // The second of two rows can move up but not down.
    QVERIFY(child<QToolButton>(m_form.get(), "BtnMoveTrackUp")->isEnabled());
    QVERIFY(!child<QToolButton>(m_form.get(), "BtnMoveTrackDown")->isEnabled());
    QCOMPARE(child<QComboBox>(m_form.get(), "cmbLang")->count(), LanguageTable::kLanguageCount);
    QCOMPARE(child<QComboBox>(m_form.get(), "cmbLang")->currentText(), QString("French"));
    QCOMPARE(child<QComboBox>(m_form.get(), "cmbAudioFormat")->currentText(), QString("MP2"));
    QVERIFY(!m_form->isChanged());
    // Opening from the subtitle list lands on the same tracks, first selected.
    AudioTrackPreviewForm other;
    // Opened on a subtitle track, the form still finds the audio list of the same title and
    // ignores the subtitle's position when selecting a row.
    other.Init(title->item(1)->item(0), 1);
    QCOMPARE(other.trackContainer(), m_form->trackContainer());
    QCOMPARE(child<QListWidget>(&other, "lstAudioTrackWidget")->currentRow(), 0);
}

void TestAudioTrackPreviewForm::controlsEditTheCopyOnly()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    FfVideoModelItem *first = title->item(0)->item(0);
    // Kept from before the form opens, to show later that the title's own volume did not move.
    const int ownVolume = inputOf(first->trackInfo())->effect.volume;
    openForm(title->item(0));
    auto *lang = child<QComboBox>(m_form.get(), "cmbLang");
    const int german = languageRow("Italian");
    // The combo entries carry the language table's row as their data, so the row is looked up
    // rather than used as an index.
    lang->setCurrentIndex(lang->findData(german));
    child<QSpinBox>(m_form.get(), "spinBoxVolume")->setValue(50);
    // The slider counts half seconds: 3 steps are 1.5 s, as checked on the copy below.
    child<OvSlider>(m_form.get(), "sliderLatency")->setValue(3);
    child<QComboBox>(m_form.get(), "cmbAudioFormat")->setCurrentIndex(1); // AC3
    TrackInfo *copy = m_form->currentTrack();
    QCOMPARE(copy->language, german);
    QCOMPARE(inputOf(copy)->effect.volume, 128);
    QCOMPARE(copy->ownAudioDelay, 1.5);
    QCOMPARE(QByteArray(outputOf(copy)->audioCodec), QByteArray("ac3"));
    QCOMPARE(child<QListWidget>(m_form.get(), "lstAudioTrackWidget")->item(0)->text(),
             QString("Italian(title.mkv)"));
    // The item is untouched until apply.
    QCOMPARE(first->trackInfo()->language, LanguageTable::kDefaultLanguage);
    QCOMPARE(inputOf(first->trackInfo())->effect.volume, ownVolume);
    QVERIFY(m_form->isChanged());

    // QPointer turns null when the object is deleted, which lets the test follow the replaced item
    // without touching freed memory.
    QPointer<FfVideoModelItem> old = first;
    QVERIFY(m_form->applyAudioTracks());
    FfVideoModelItem *applied = title->item(0)->item(0);
    // Apply puts new items in place of the old ones, so pointers to a title's tracks taken before
    // it no longer lead to the listed tracks.
    QVERIFY(applied != first);
    QCOMPARE(title->item(0)->itemCount(), 2);
    QCOMPARE(applied->trackInfo()->language, german);
    QCOMPARE(inputOf(applied->trackInfo())->effect.volume, 128);
    QCOMPARE(applied->trackInfo()->ownAudioDelay, 1.5);
    QCOMPARE(QByteArray(outputOf(applied->trackInfo())->audioCodec), QByteArray("ac3"));
    // The replaced item is parked with its title, not freed under a preview's feet.
    QVERIFY(old);
    QCOMPARE(old->parent(), title);
    // Destroying the form does not free the parked item either; it goes when its title leaves the
    // model.
    m_form.reset();
    QVERIFY(old);
    m_model->removeAll();
    QVERIFY(!old);
}

// The stored volume counts 256 as 100 %, so 50 % gives 128 and 200 % gives 512. 1 % is 2.56 and is
// stored as 3, where cutting off the fraction would give 2.
void TestAudioTrackPreviewForm::volumePercentToStored_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("stored");
    QTest::newRow("100 %") << 100 << 256;
    QTest::newRow("50 %") << 50 << 128;
    QTest::newRow("1 % rounds up") << 1 << 3;
    QTest::newRow("200 %") << 200 << 512;
    QTest::newRow("0 %") << 0 << 0;
}

void TestAudioTrackPreviewForm::volumePercentToStored()
{
    QFETCH(int, percent);
    QFETCH(int, stored);
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    openForm(title->item(0));
    // A slider set to the value it already has reports no change, so it is first moved elsewhere:
    // to 99 when the case is 100, otherwise to 100.
    child<OvSlider>(m_form.get(), "outputVolume")->setValue(percent == 100 ? 99 : 100);
    child<OvSlider>(m_form.get(), "outputVolume")->setValue(percent);
    QCOMPARE(child<QSpinBox>(m_form.get(), "spinBoxVolume")->value(), percent);
    QCOMPARE(inputOf(m_form->currentTrack())->effect.volume, stored);
}

void TestAudioTrackPreviewForm::latencyInHalfSeconds()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    // A stored 0.3 s delay and 255 volume: shown truncated.
    TrackInfo *own = title->item(0)->item(1)->trackInfo();
    // Written into the title's track before the form opens, so the form's copy starts with values
    // its controls cannot show exactly. 0.3 s is 0.6 of a half-second step and becomes 0; 255 of
    // 256 is 99.6 % and shows as 99.
    own->ownAudioDelay = 0.3;
    own->ownAudioInput->effect.volume = 255;
    openForm(title->item(0));
    auto *slider = child<OvSlider>(m_form.get(), "sliderLatency");
    // Moves the first track's slider off zero, so the 0 read after changing rows must come from
    // loading the second track.
    slider->setValue(5);
    child<QListWidget>(m_form.get(), "lstAudioTrackWidget")->setCurrentRow(1);
    QCOMPARE(m_form->currentTrack(), m_form->rowTrack(1));
    QCOMPARE(slider->value(), 0);
    QCOMPARE(child<QDoubleSpinBox>(m_form.get(), "spinBoxDelay")->value(), 0.0);
    // Selecting the row also writes the shortened delay into the copy: 0.3 is now 0.0 there, not
    // just on screen.
    QCOMPARE(m_form->currentTrack()->ownAudioDelay, 0.0);
    QCOMPARE(child<QSpinBox>(m_form.get(), "spinBoxVolume")->value(), 99);
    // Beyond 20 s the spin box is pulled back to the slider's end.
    child<QDoubleSpinBox>(m_form.get(), "spinBoxDelay")->setValue(35.0);
    QCOMPARE(slider->value(), 40);
    QCOMPARE(m_form->currentTrack()->ownAudioDelay, 20.0);
    QCOMPARE(child<QDoubleSpinBox>(m_form.get(), "spinBoxDelay")->value(), 20.0);
    // Negative steps are valid too: -3 gives -1.5 s.
    slider->setValue(-3);
    QCOMPARE(m_form->currentTrack()->ownAudioDelay, -1.5);
}

void TestAudioTrackPreviewForm::encoderSwitchKeepsUnofferedBitrate()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    TrackInfo *own = title->item(0)->item(0)->trackInfo();
    // Prepares a track with a bit rate that the AC3 list offers and the MP2 list does not.
    std::strcpy(own->ownAudioOutput->audioCodec, "ac3");
    own->ownAudioOutput->audioBitRate = 448000;
    openForm(title->item(0));
    auto *bitrate = child<QComboBox>(m_form.get(), "cmbBitrate");
    QCOMPARE(child<QComboBox>(m_form.get(), "cmbAudioFormat")->currentText(), QString("AC3"));
    QCOMPARE(bitrate->currentText(), QString("448 kbps"));
    // Index 0 is MP2. The combo falls back to showing 192 kbps, while the copy keeps 448000 until
    // a rate is picked; shown and stored values differ on purpose in this state.
    child<QComboBox>(m_form.get(), "cmbAudioFormat")->setCurrentIndex(0);
    QCOMPARE(bitrate->currentText(), QString("192 kbps"));
    QCOMPARE(outputOf(m_form->currentTrack())->audioBitRate, 448000);
    // Picking an entry is what stores the rate.
    bitrate->setCurrentIndex(bitrate->findText("320 kbps"));
    QCOMPARE(outputOf(m_form->currentTrack())->audioBitRate, 320000);
}

void TestAudioTrackPreviewForm::sixChannelsOnlyForAc3WithSurroundSource()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    openForm(title->item(0));
    auto *format = child<QComboBox>(m_form.get(), "cmbAudioFormat");
    auto *channels = child<QComboBox>(m_form.get(), "cmbChannel");
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    // Looks at the entries themselves, as the list of channel choices is rebuilt to suit the
    // encoder and the source.
    auto offersSix = [channels] {
        for (int i = 0; i < channels->count(); ++i)
            if (channels->itemText(i).startsWith("5.1"))
                return true;
        return false;
    };
    // AC3 alone is not enough: the first track's source is stereo, so no 5.1 entry appears.
    format->setCurrentIndex(1);
    QVERIFY(!offersSix());  // the stereo stream
    list->setCurrentRow(1); // the 5.1 stream
    // Each track has its own encoder setting, so AC3 must be chosen again after changing rows.
    format->setCurrentIndex(1);
    QVERIFY(offersSix());
    // Back on MP2 the 5.1 entry goes away, and the selection rests on stereo.
    format->setCurrentIndex(0);
    QVERIFY(!offersSix());
    QCOMPARE(channels->currentText(), QString("2 Channels Stereo"));
    channels->setCurrentIndex(channels->findText("1 Channel Mono"));
    QCOMPARE(outputOf(m_form->currentTrack())->audioChannels, 1);
}

void TestAudioTrackPreviewForm::resetGivesDefaults()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    // The language found for the stream, negative if there was none; reset returns to it, or to
    // the table's default when it is negative.
    const int detected = title->item(0)->item(1)->trackInfo()->selectedLanguage;
    openForm(title->item(0)->item(1));
    auto *lang = child<QComboBox>(m_form.get(), "cmbLang");
    // This and the next controls are all moved off their defaults, so that a reset which forgets
    // one of them is noticed.
    lang->setCurrentIndex(lang->findData(languageRow("Italian")));
    QCOMPARE(m_form->currentTrack()->language, languageRow("Italian"));
    child<QComboBox>(m_form.get(), "cmbAudioFormat")->setCurrentIndex(1);
    child<OvSlider>(m_form.get(), "outputVolume")->setValue(20);
    child<OvSlider>(m_form.get(), "sliderLatency")->setValue(8);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "BtnReset"), Qt::LeftButton);
    TrackInfo *copy = m_form->currentTrack();
    QCOMPARE(copy->language, detected < 0 ? LanguageTable::kDefaultLanguage : detected);
    QCOMPARE(QByteArray(outputOf(copy)->audioCodec), QByteArray("mp2"));
    QCOMPARE(outputOf(copy)->audioBitRate, 192000);
    QCOMPARE(outputOf(copy)->audioChannels, 2);
    // 256 is 100 %, and the delay goes back to zero.
    QCOMPARE(inputOf(copy)->effect.volume, 256);
    QCOMPARE(copy->ownAudioDelay, 0.0);
}

void TestAudioTrackPreviewForm::addedFileWithLoopReachesTheTitle()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    openForm(title->item(0));
    QList<OvFileDialogRequest> asked;
    // Answers the file dialog without showing one and records each request, so the caption and
    // start folder can be checked later.
    OvFileDialog::setResponder([&](const OvFileDialogRequest &request, QString *) {
        asked << request;
        return QStringList{m_music};
    });
    QTest::mouseClick(child<QToolButton>(m_form.get(), "BtnAddTrack"), Qt::LeftButton);
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    // The chosen file is read by the model's add run after the click returns, so the third row
    // appears only after a wait.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 3, 30000);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().caption, QString("Select Audio File"));
    // The chosen path is remembered in the settings, where the next form finds it.
    QCOMPARE(OvSettings::applicationParam("Titleselection/LastAudioTrackSelection").toString(),
             m_music);
    QCOMPARE(list->currentRow(), 2);
    // The file's row is selected on arrival and shows English as its language.
    QCOMPARE(list->item(2)->text(), QString("English(music.wav)"));
    QCOMPARE(m_form->currentTrack()->kind, int(TrackAddedAudio));
    QCOMPARE(title->item(0)->itemCount(), 2); // nothing in the title yet
    QVERIFY(child<QToolButton>(m_form.get(), "BtnDeleteTrack")->isEnabled());
    auto *loop = child<QCheckBox>(m_form.get(), "cbLoop");
    QVERIFY(loop->isEnabled());
    loop->setChecked(true);
    QVERIFY(m_form->currentTrack()->addedAudioOption);
    QVERIFY(m_form->isChanged());
    QVERIFY(m_form->applyAudioTracks());
    // Apply adds the file as a third track behind the two own streams.
    QCOMPARE(title->item(0)->itemCount(), 3);
    TrackInfo *applied = title->item(0)->item(2)->trackInfo();
    QCOMPARE(applied->kind, int(TrackAddedAudio));
    QVERIFY(applied->addedAudioOption);
    QCOMPARE(applied->addedAudioFile, m_music);
    // The next dialog starts from the last file.
    m_form = std::make_unique<AudioTrackPreviewForm>();
    openForm(title->item(0));
    QTest::mouseClick(child<QToolButton>(m_form.get(), "BtnAddTrack"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, 5000);
    QCOMPARE(asked.last().dir, m_music);
    // The second dialog also returned a file and so started another add run. It must end before
    // cleanup() takes the form and the model away.
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isAddRunActive(), 30000);
}

void TestAudioTrackPreviewForm::surplusItemsFreed()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    openForm(title->item(0));
    // Two own tracks and seven new ones make nine, one more than the list's eight rows: six are
    // taken and the seventh is freed.
    QList<FfVideoModelItem *> items = handOver(title, 7);
    QList<QPointer<FfVideoModelItem>> watched;
    // Watched before the null is inserted, so indices 0 to 6 match the seven real items.
    for (FfVideoModelItem *item : items)
        watched << item;
    items.insert(1, nullptr); // a null item is skipped
    m_form->onActAddAudioTrackItem(items);
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    QCOMPARE(list->count(), 8);
    // A full list switches the Add button off.
    QVERIFY(!child<QToolButton>(m_form.get(), "BtnAddTrack")->isEnabled());
    QVERIFY(watched.at(5));
    QVERIFY(!watched.at(6)); // beyond 8 rows: freed at once
    // The taken ones are the form's until apply copies them, and go with it.
    m_form.reset();
    // The form was never applied, so its six items are deleted with it and the title keeps its two
    // tracks.
    for (int i = 0; i < 6; ++i)
        QVERIFY(!watched.at(i));
    QCOMPARE(title->item(0)->itemCount(), 2);
}

void TestAudioTrackPreviewForm::removeAsksAndOnlyAddedFiles()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    openForm(title->item(0));
    QList<FfVideoModelItem *> items = handOver(title, 1);
    // Dresses the copied stream up as an added file. The added pointers must be set along with
    // kind, because they are the ones read from then on; the output object is shared with the own
    // side.
    items.first()->trackInfo()->kind = TrackAddedAudio;
    items.first()->trackInfo()->addedAudioInput = items.first()->input();
    items.first()->trackInfo()->addedAudioOutput = items.first()->trackInfo()->ownAudioOutput;
    // The list is handed to the form, so the item is followed through a QPointer from here.
    QPointer<FfVideoModelItem> added = items.first();
    m_form->onActAddAudioTrackItem(items);
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    QCOMPARE(list->count(), 3);
    auto *remove = child<QToolButton>(m_form.get(), "BtnDeleteTrack");
    QVERIFY(remove->isEnabled());
    {
        OvScriptedMessageBoxes boxes; // Escape: not Yes
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QString("Are you sure to remove?"));
        QCOMPARE(boxes.last().defaultButton, int(QMessageBox::Yes));
        QCOMPARE(list->count(), 3);
    }
    {
        OvScriptedMessageBoxes boxes;
        boxes.answer("remove", QMessageBox::Yes);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(list->count(), 2);
        // On Yes the item is deleted right away, not at the next apply.
        QVERIFY(!added);
    }
    // An own stream cannot be removed.
    list->setCurrentRow(0);
    QVERIFY(!remove->isEnabled());
    OvScriptedMessageBoxes boxes;
    // A Yes to any question would remove the track, so a count of zero boxes shows that onDelete()
    // refuses an own stream before it asks.
    boxes.setDefaultAnswer(QMessageBox::Yes);
    m_form->onDelete();
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(list->count(), 2);
    // The current track is a live row's copy, and editing it is safe.
    QCOMPARE(m_form->currentTrack(), m_form->rowTrack(0));
}

void TestAudioTrackPreviewForm::noAudioTrackState()
{
    FfVideoModelItem *title = addTitle(m_silentClip, m_silentInfo);
    QVERIFY(title);
    QCOMPARE(title->item(0)->itemCount(), 0);
    openForm(title->item(0));
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    // The list is never left blank: a placeholder row stands in for the missing tracks, and
    // rowTrack() gives null for it.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("No Audio Track"));
    QVERIFY(!m_form->rowTrack(0));
    for (const char *name :
         {"cmbLang", "spinBoxVolume", "outputVolume", "spinBoxDelay", "sliderLatency", "cmbChannel",
          "cmbAudioFormat", "cmbBitrate", "BtnReset", "cbLoop", "BtnDeleteTrack"})
        QVERIFY2(!child<QWidget>(m_form.get(), name)->isEnabled(), name);
    // The placeholder itself does not count as a change.
    QVERIFY(!m_form->isChanged());

    // A hand-over replaces the placeholder; removing it brings the placeholder back.
    FfVideoModelItem *donor = addTitle(m_clip, m_info);
    // handOver() copies a first track, which the silent title does not have, so a second title
    // supplies it.
    QList<FfVideoModelItem *> items = handOver(donor, 1);
    TrackInfo *info = items.first()->trackInfo();
    info->kind = TrackAddedAudio;
    info->addedAudioInput = items.first()->input();
    info->addedAudioOutput = info->ownAudioOutput;
    info->addedAudioFile = m_music;
    m_form->onActAddAudioTrackItem(items);
    // Still one row: the new track takes the placeholder's place instead of joining it.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("English(music.wav)"));
    QVERIFY(child<QComboBox>(m_form.get(), "cmbLang")->isEnabled());
    QVERIFY(m_form->isChanged());
    OvScriptedMessageBoxes boxes;
    boxes.answer("remove", QMessageBox::Yes);
    m_form->onDelete();
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("No Audio Track"));
    // With the placeholder back there is no current track, so code that edits it has to expect
    // null.
    QVERIFY(!m_form->currentTrack());
    QVERIFY(!child<QComboBox>(m_form.get(), "cmbLang")->isEnabled());
    // Applying an empty list succeeds and writes no track for the placeholder.
    QVERIFY(m_form->applyAudioTracks());
    QCOMPARE(title->item(0)->itemCount(), 0);
}

void TestAudioTrackPreviewForm::isChangedTable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << "nothing" << false;
    // Selecting a row changes what is shown, not the tracks, so it is no change; order and ticks
    // are.
    QTest::newRow("select another row") << "select" << false;
    QTest::newRow("move down") << "move" << true;
    QTest::newRow("untick") << "untick" << true;
    QTest::newRow("language") << "language" << true;
    QTest::newRow("volume") << "volume" << true;
    QTest::newRow("latency") << "latency" << true;
    QTest::newRow("bit rate") << "bitrate" << true;
    QTest::newRow("channels") << "channels" << true;
    // The loop flag is set in the copy, but by itself it does not make isChanged() true.
    QTest::newRow("loop alone") << "loop" << false;
}

void TestAudioTrackPreviewForm::isChangedTable()
{
    QFETCH(QString, action);
    QFETCH(bool, changed);
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    if (action == "loop") {
        // A title whose one added track is already in its list.
        auto *container = static_cast<FfAudioTrackItemContainer *>(title->item(0));
        // Looping needs an added file, so the second track is turned into one before the form
        // opens and copies it; a later switch would itself be a difference.
        TrackInfo *info = container->item(1)->trackInfo();
        info->kind = TrackAddedAudio;
        info->addedAudioInput = container->item(1)->input();
        info->addedAudioOutput = info->ownAudioOutput;
        info->addedAudioDelay = info->ownAudioDelay;
    }
    openForm(title->item(0));
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    // One action is done per case, so the result of isChanged() can be traced to that edit alone.
    if (action == "select")
        list->setCurrentRow(1);
    else if (action == "move")
        m_form->onMoveDown();
    else if (action == "untick")
        list->item(0)->setCheckState(Qt::Unchecked);
    else if (action == "language")
        child<QComboBox>(m_form.get(), "cmbLang")->setCurrentIndex(3);
    else if (action == "volume")
        child<OvSlider>(m_form.get(), "outputVolume")->setValue(60);
    else if (action == "latency")
        child<OvSlider>(m_form.get(), "sliderLatency")->setValue(1);
    else if (action == "bitrate")
        child<QComboBox>(m_form.get(), "cmbBitrate")->setCurrentIndex(0);
    else if (action == "channels")
        child<QComboBox>(m_form.get(), "cmbChannel")->setCurrentIndex(0);
    else if (action == "loop") {
        // The converted track is the second row, and its loop box answers only while that row is
        // selected.
        list->setCurrentRow(1);
        QVERIFY(m_form->currentTrack()->kind == TrackAddedAudio);
        child<QCheckBox>(m_form.get(), "cbLoop")->setChecked(true);
        QVERIFY(m_form->currentTrack()->addedAudioOption);
    }
    QCOMPARE(m_form->isChanged(), changed);
}

void TestAudioTrackPreviewForm::reorderApplied()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    openForm(title->item(0));
    auto *list = child<QListWidget>(m_form.get(), "lstAudioTrackWidget");
    // Unticks the French row while the English one stays current, so the move below has to carry
    // both a tick state and the selection.
    list->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "BtnMoveTrackDown"), Qt::LeftButton);
    // The selection follows the moved track, and the buttons and the current track must match its
    // new row.
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->item(0)->text(), QString("French(title.mkv)"));
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(!child<QToolButton>(m_form.get(), "BtnMoveTrackDown")->isEnabled());
    QVERIFY(child<QToolButton>(m_form.get(), "BtnMoveTrackUp")->isEnabled());
    QCOMPARE(m_form->currentTrack(), m_form->rowTrack(1));
    QVERIFY(m_form->applyAudioTracks());
    // The title takes over the form's order, and each tick stays with its own track: French first
    // and unticked, the default language second and ticked.
    QCOMPARE(title->item(0)->item(0)->trackInfo()->language, languageRow("French"));
    QCOMPARE(title->item(0)->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(title->item(0)->item(1)->trackInfo()->language, LanguageTable::kDefaultLanguage);
    QCOMPARE(title->item(0)->item(1)->checkState(), Qt::Checked);
}

void TestAudioTrackPreviewForm::applyWithoutContainerDoesNothing()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    // Init() finds no container for such a row, so apply returns false and leaves the title's two
    // tracks alone.
    m_form->Init(title, 0); // a title row has no track list of its own
    QVERIFY(!m_form->trackContainer());
    QVERIFY(!m_form->applyAudioTracks());
    QCOMPARE(title->item(0)->itemCount(), 2);
}

void TestAudioTrackPreviewForm::previewGetsTheEditedTrack()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    TrackViewForm pane;
    pane.setTrackMode(true);
    m_form->setPreviewForm(&pane);
    // A null pane does not unset the one given before, as the checks after opening show.
    m_form->setPreviewForm(nullptr); // ignored
    openForm(title->item(0));
    // The pane receives the form's copy and not the title's own track, so what it previews
    // includes edits that are not applied yet.
    QCOMPARE(pane.currentTrack(), m_form->currentTrack());
    QCOMPARE(pane.title(), title);
    child<QListWidget>(m_form.get(), "lstAudioTrackWidget")->setCurrentRow(1);
    QCOMPARE(pane.currentTrack(), m_form->rowTrack(1));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TestAudioTrackPreviewForm)
#include "tst_audiotrackpreviewform.moc"
