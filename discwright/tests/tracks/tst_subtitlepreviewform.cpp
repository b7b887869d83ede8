/*
 * Works the subtitle form through its child widgets and checks what it writes to its tracks and to
 * the title. Each test puts a generated clip into a model as a title, opens the form on one of the
 * title's items with Init(), and looks widgets up by object name. Edits go to copies held by the
 * form, and the title's list of subtitles changes when applySubtitleTracks() is called. Responders
 * and scripted message boxes answer the dialogs, so no test waits for a user.
 */
#include "fontpreviewform.h"
#include "subtitlepreviewform.h"
#include "trackviewform.h"

#include <ciinput.h>
#include <clipfactory.h>
#include <cooutput.h>
#include <ffsubtitleitem.h>
#include <ffsubtitleitemcontainer.h>
#include <ffvideoitem.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <languagetable.h>
#include <ovcolordialog.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <ovslider.h>
#include <profilarymodel.h>
#include <trackinfo.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace {

// The null pointer ends the list, as setShownColumns() is given no length.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name,
                                FfVideoModelItem::ffvideo_column_filepath, nullptr};

// Finds a widget by object name and type, and gives null if either does not match. Callers use the
// result unchecked, so renaming a widget in the form means renaming it here too.
template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

class TestSubtitlePreviewForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ownStreamsListed();
    void positionPixelsAndFraction();
    void delayRangeOnALongTitle();
    void delayTimeEditStopsWithinTheDay();
    void fileGetsFontSizeAndColour();
    void thirtyTwoAtMost();
    void removingTheCurrentRowThenAFontSizeChange();
    void moveAndMoveBackIsAChange();
    void cancelLeavesTheTitleAlone();

private:
    FfVideoModelItem *addTitle(const QString &path, const AVFileMediaInfo &info);
    // Returns nothing, so a timeout inside it marks the test as failed but does not leave the
    // calling test function.
    void addFile(FfVideoModelItem *title);

    QTemporaryDir m_dir;
    QString m_clip;
    AVFileMediaInfo m_info{};
    QString m_silentClip;
    AVFileMediaInfo m_silentInfo{};
    QString m_srt;
    // The model is handed the address of both profiles, so they are members that live as long as
    // the test object.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    std::unique_ptr<ProfilaryModel> m_profiles;
    std::unique_ptr<FfVideoModel> m_model;
    std::unique_ptr<SubtitlePreviewForm> m_form;
};

void TestSubtitlePreviewForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Must come before a form or model is made: settings then go to the temporary folder, and the
    // user's own are neither read nor changed.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip, 3));
    // The clips are made and probed once, as this is slow, and the tests share the results. A test
    // that needs another duration changes it in its own title.
    QVERIFY(ClipFactory::probe(m_clip, m_info));
    m_silentClip = m_dir.filePath("plain.mkv");
    QVERIFY(ClipFactory::makeVideoClip(m_silentClip, 64, 48, 2, true));
    QVERIFY(ClipFactory::probe(m_silentClip, m_silentInfo));
    m_srt = m_dir.filePath("words.srt");
    QVERIFY(ClipFactory::makeSubtitleFile(m_srt));
    // The height of 576 becomes the upper end of the position slider and the divisor for the
    // stored fraction.
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioChannels = 2;
    m_audioProfile.audioBitRate = 192000;
}

void TestSubtitlePreviewForm::init()
{
    m_profiles = std::make_unique<ProfilaryModel>();
    m_model = std::make_unique<FfVideoModel>();
    // The model uses the profile model from here on, so it is made after it and destroyed before
    // it.
    m_model->setProfileModel(m_profiles.get());
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
    m_form = std::make_unique<SubtitlePreviewForm>();
}

void TestSubtitlePreviewForm::cleanup()
{
    // Responders are global and the one set by addFile() captures this object, so they are cleared
    // before the next test.
    OvFileDialog::setResponder({});
    OvColorDialog::setResponder({});
    // Users go before what they use: the form works on items of the model, and the model on the
    // profiles.
    m_form.reset();
    m_model.reset();
    m_profiles.reset();
}

FfVideoModelItem *TestSubtitlePreviewForm::addTitle(const QString &path,
                                                    const AVFileMediaInfo &info)
{
    FfVideoModelItem *title = m_model->createTitleItem(path, &info, QImage(), false);
    // Gives null if the title could not be made or the model did not take exactly one item. The
    // title found here has its audio tracks under item 0 and its subtitle tracks under item 1.
    if (!title || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {title}, -1) != 1)
        return nullptr;
    return title;
}

//! Adds the subtitle file through the form's own Add button.
void TestSubtitlePreviewForm::addFile(FfVideoModelItem *)
{
    OvFileDialog::setResponder(
        [this](const OvFileDialogRequest &, QString *) { return QStringList{m_srt}; });
    auto *list = child<QListWidget>(m_form.get(), "lstSubtitleWidget");
    // An empty list still shows one row, "No Subtitle", which has no track. The first file
    // replaces that row, so it counts as 0 and the list is expected to hold 1 row afterwards, not
    // 2.
    const int before = list->count() == 1 && !m_form->rowTrack(0) ? 0 : list->count();
    QTest::mouseClick(child<QToolButton>(m_form.get(), "BtnAddTrack"), Qt::LeftButton);
    // The row may appear after the click has returned, so the event loop runs until it does, for
    // 10 seconds at most.
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), before + 1, 10000);
}

void TestSubtitlePreviewForm::ownStreamsListed()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    QVERIFY(title);
    // Opened on the second subtitle stream, the form lists both streams of the title and selects
    // the row of the one it was given.
    m_form->Init(title->item(1)->item(1), 1);
    auto *list = child<QListWidget>(m_form.get(), "lstSubtitleWidget");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("English(title.mkv)"));
    const int second = title->item(1)->item(1)->trackInfo()->language;
    QCOMPARE(list->item(1)->text(),
             QString::fromLatin1(LanguageTable::row(second)->name) + "(title.mkv)");
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(m_form->currentTrack(), m_form->rowTrack(1));
    // A stream of the clip can be neither removed nor given a font, size or colour here; its
    // language can still be changed.
    for (const char *name : {"BtnDeleteTrack", "cmbFontName", "cmbFontSize", "btnTextColor"})
        QVERIFY2(!child<QWidget>(m_form.get(), name)->isEnabled(), name);
    QVERIFY(child<QComboBox>(m_form.get(), "cmbLang")->isEnabled());
    QCOMPARE(child<OvSlider>(m_form.get(), "sliderVerticalPosition")->maximum(), 576);
    QVERIFY(!m_form->isChanged());
    // From an audio track the same subtitles, the first selected.
    SubtitlePreviewForm other;
    other.Init(title->item(0)->item(0), 0);
    // Given an audio track, the form goes up to the title and takes the subtitle container beside
    // the audio one.
    QCOMPARE(other.trackContainer(), title->item(1));
    QCOMPARE(child<QListWidget>(&other, "lstSubtitleWidget")->currentRow(), 0);
}

void TestSubtitlePreviewForm::positionPixelsAndFraction()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    m_form->Init(title->item(1), 1);
    auto *slider = child<OvSlider>(m_form.get(), "sliderVerticalPosition");
    slider->setValue(500);
    QCOMPARE(child<QSpinBox>(m_form.get(), "spinVerticalPosition")->value(), 500);
    // The slider counts lines from one end and the track stores the share from the other: 500 of
    // 576 is stored as 76 / 576, about 0.132.
    QCOMPARE(m_form->currentTrack()->subtitleVerticalPosition, (576.0 - 500.0) / 576.0);
    QVERIFY(m_form->isChanged());
    auto *list = child<QListWidget>(m_form.get(), "lstSubtitleWidget");
    list->setCurrentRow(1);
    // Changing the row loads that row's own position, and going back shows that 500 was kept with
    // the first track.
    QVERIFY(slider->value() != 500);
    list->setCurrentRow(0);
    QCOMPARE(slider->value(), 500);
    // The spin box moves the slider and so the copy.
    child<QSpinBox>(m_form.get(), "spinVerticalPosition")->setValue(288);
    QCOMPARE(m_form->currentTrack()->subtitleVerticalPosition, 0.5);
    // No output height: the position is left as it was instead of dividing by zero.
    m_form->currentTrack()->output->height = 0;
    slider->setValue(100);
    QCOMPARE(m_form->currentTrack()->subtitleVerticalPosition, 0.5);
}

void TestSubtitlePreviewForm::delayRangeOnALongTitle()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    // An hour-long title: range x value no longer fits an int.
    title->item(1)->item(0)->trackInfo()->input->mediaInfo.duration = 3600.0;
    m_form->Init(title->item(1), 1);
    auto *slider = child<OvSlider>(m_form.get(), "sliderSubtitleDelay");
    // The range is the length of the title in milliseconds to either side: 3600 s gives 3600000.
    // Multiplied by the value 1800000 used below this is about 6.5 million million, far beyond 32
    // bits.
    QCOMPARE(slider->maximum(), 3600000);
    QCOMPARE(slider->minimum(), -3600000);
    slider->setValue(1800000);
    QCOMPARE(m_form->currentTrack()->subtitleDelay, 1800.0);
    QCOMPARE(child<QTimeEdit>(m_form.get(), "tmSubtitleDelay")->time(), QTime(0, 30));
    QCOMPARE(child<QLineEdit>(m_form.get(), "lineEdit")->text(), QString("+"));
    // A negative value on a stream keeps the title's range.
    slider->setValue(-2500);
    // The track holds seconds, so -2500 ms becomes -2.5. The time edit cannot show a negative
    // time, so the sign has its own field and the time shows 2.5 s.
    QCOMPARE(m_form->currentTrack()->subtitleDelay, -2.5);
    QCOMPARE(child<QLineEdit>(m_form.get(), "lineEdit")->text(), QString("-"));
    QCOMPARE(child<QTimeEdit>(m_form.get(), "tmSubtitleDelay")->time(), QTime(0, 0, 2, 500));
    // The time edit gives the magnitude with the current sign.
    child<QTimeEdit>(m_form.get(), "tmSubtitleDelay")->setTime(QTime(0, 0, 4));
    QCOMPARE(m_form->currentTrack()->subtitleDelay, -4.0);

    // A subtitle file below 0 takes the subtitles' end (40 s without a preview): the value is
    // rescaled on the change of range.
    addFile(title);
    QCOMPARE(m_form->currentTrack()->kind, int(TrackSubtitleFile));
    // The new file has no negative delay yet, so it still has the range of the title.
    QCOMPARE(slider->maximum(), 3600000);
    slider->setValue(-90000);
    // The range shrinks while the value is being set, so the slider ends at -1000 and not at the
    // -90000 asked for, and the track must follow the slider.
    QCOMPARE(slider->maximum(), 40000);
    QCOMPARE(slider->value(), -1000); // 40000 x -90000 / 3600000
    QCOMPARE(m_form->currentTrack()->subtitleDelay, -1.0);
}

void TestSubtitlePreviewForm::delayTimeEditStopsWithinTheDay()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    title->item(1)->item(0)->trackInfo()->input->mediaInfo.duration = 100000.0; // > a day
    m_form->Init(title->item(1), 1);
    auto *time = child<QTimeEdit>(m_form.get(), "tmSubtitleDelay");
    // 100000 s is more than 27 hours, while a QTime ends one millisecond before midnight. The time
    // edit stops there, and the slider keeps the full range of 100000000 ms.
    QCOMPARE(time->maximumTime(), QTime(23, 59, 59, 999));
    QCOMPARE(child<OvSlider>(m_form.get(), "sliderSubtitleDelay")->maximum(), 100000000);
}

void TestSubtitlePreviewForm::fileGetsFontSizeAndColour()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    m_form->Init(title->item(1), 1);
    addFile(title);
    auto *list = child<QListWidget>(m_form.get(), "lstSubtitleWidget");
    // The file is added after the two streams and becomes the current row, so the edits below go
    // to it.
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(list->item(2)->text(), QString("English(words.srt)"));
    QCOMPARE(title->item(1)->itemCount(), 2); // nothing in the title yet
    for (const char *name : {"BtnDeleteTrack", "cmbFontName", "cmbFontSize", "btnTextColor"})
        QVERIFY2(child<QWidget>(m_form.get(), name)->isEnabled(), name);
    // The chosen path is remembered in the settings, under the temporary folder here.
    QCOMPARE(OvSettings::applicationParam("TitleSelection/LastSubtitleSelection").toString(),
             m_srt);
    auto *size = child<QComboBox>(m_form.get(), "cmbFontSize");
    QCOMPARE(size->count(), 23);
    size->setCurrentIndex(size->findText("30"));
    QCOMPARE(m_form->currentTrack()->subtitleFont.pointSize(), 30);
    auto *sample = m_form->findChild<FontPreviewForm *>("frmFontStyle");
    QCOMPARE(sample->fontSize(), 30);
    auto *fonts = child<QComboBox>(m_form.get(), "cmbFontName");
    // A machine with a single font family has nothing to change to. Otherwise another index than
    // the current one is needed, as a combo box sends no change signal for the index it already
    // has.
    if (fonts->count() > 1) {
        const int other = fonts->currentIndex() == 0 ? 1 : 0;
        fonts->setCurrentIndex(other);
        QCOMPARE(m_form->currentTrack()->subtitleFont.family(), fonts->itemText(other));
        QCOMPARE(sample->text(), fonts->itemText(other));
        QCOMPARE(sample->fontFamily(), fonts->itemText(other));
    }
    OvColorDialog::setResponder([](const QColor &) { return QColor(Qt::yellow); });
    QTest::mouseClick(child<QToolButton>(m_form.get(), "btnTextColor"), Qt::LeftButton);
    QCOMPARE(m_form->currentTrack()->subtitleColor, QColor(Qt::yellow));
    QCOMPARE(sample->textColor(), QColor(Qt::yellow));
    // A stream row shuts the font controls again and keeps its own font.
    const QFont streamFont = m_form->rowTrack(0)->subtitleFont;
    // Loading a row sets the controls to that row's values. This must not be taken for an edit by
    // the user, or the font of the file would be written to the stream.
    list->setCurrentRow(0);
    QVERIFY(!size->isEnabled());
    QCOMPARE(m_form->rowTrack(0)->subtitleFont, streamFont);
    // The added file reaches the title here, with its font size and colour: the container goes
    // from 2 to 3 items.
    QVERIFY(m_form->applySubtitleTracks());
    QCOMPARE(title->item(1)->itemCount(), 3);
    TrackInfo *applied = title->item(1)->item(2)->trackInfo();
    QCOMPARE(applied->kind, int(TrackSubtitleFile));
    QCOMPARE(applied->subtitleFont.pointSize(), 30);
    QCOMPARE(applied->subtitleColor, QColor(Qt::yellow));
}

void TestSubtitlePreviewForm::thirtyTwoAtMost()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    m_form->Init(title->item(1), 1);
    auto *container = static_cast<FfSubtitleItemContainer *>(title->item(1));
    QList<FfVideoModelItem *> items;
    // A QPointer turns null when its object is destroyed, which shows who has freed an item
    // without touching it.
    QList<QPointer<FfVideoModelItem>> watched;
    // With the 2 streams of the clip, 31 more make 33, one above the limit of 32.
    for (int i = 0; i < 31; ++i) {
        FfSubtitleItem *item = container->createSubtitleItem();
        item->copyFrom(container->item(0));
        items << item;
        watched << item;
    }
    m_form->onActAddSubtitleTrackItem(items);
    QCOMPARE(child<QListWidget>(m_form.get(), "lstSubtitleWidget")->count(), 32);
    QVERIFY(!child<QToolButton>(m_form.get(), "BtnAddTrack")->isEnabled());
    // Index 29 is the thirtieth item and the last that fits, as 2 + 30 = 32. The form takes over
    // the whole list, so it also has to free the one it turns away.
    QVERIFY(watched.at(29));
    QVERIFY(!watched.at(30)); // did not fit: freed
    m_form.reset();
    QVERIFY(!watched.at(0)); // the form's until apply
    // The form goes without applying, so the items it had taken are freed with it and the title
    // keeps its own 2.
    QCOMPARE(container->itemCount(), 2);
}

void TestSubtitlePreviewForm::removingTheCurrentRowThenAFontSizeChange()
{
    FfVideoModelItem *title = addTitle(m_silentClip, m_silentInfo);
    QVERIFY(title);
    QCOMPARE(title->item(1)->itemCount(), 0);
    m_form->Init(title->item(1), 1);
    auto *list = child<QListWidget>(m_form.get(), "lstSubtitleWidget");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("No Subtitle"));
    QVERIFY(!child<QComboBox>(m_form.get(), "cmbLang")->isEnabled());
    addFile(title);
    QCOMPARE(list->count(), 1);
    QVERIFY(m_form->rowTrack(0));
    QVERIFY(child<QComboBox>(m_form.get(), "cmbLang")->isEnabled());
    {
        // With no answer scripted, the question is closed as by Escape, and that must count as a
        // refusal.
        OvScriptedMessageBoxes boxes; // Escape keeps the row
        m_form->onDelete();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(list->count(), 1);
        QVERIFY(m_form->rowTrack(0));
    }
    OvScriptedMessageBoxes boxes;
    boxes.answer("remove", QMessageBox::Yes);
    m_form->onDelete();
    QCOMPARE(list->item(0)->text(), QString("No Subtitle"));
    // The placeholder row is back and there is no current track, so the handlers below have
    // nothing to write to.
    QVERIFY(!m_form->currentTrack());
    auto *size = child<QComboBox>(m_form.get(), "cmbFontSize");
    QCOMPARE(size->currentText(), QString("20"));
    size->setCurrentIndex(0); // no current track: nothing is written anywhere
    // The handlers are called directly, as disabled controls would not stop a call that comes by
    // another way.
    m_form->on_setFontSize(3);
    m_form->on_SubtitleDelayChanged(500);
    // The file was added and removed again, which leaves the list as empty as it was at the start
    // and counts as no change.
    QVERIFY(m_form->isChanged() == false);
    QVERIFY(m_form->applySubtitleTracks());
    // The placeholder row must not be applied as if it were a subtitle.
    QCOMPARE(title->item(1)->itemCount(), 0);
}

void TestSubtitlePreviewForm::moveAndMoveBackIsAChange()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    m_form->Init(title->item(1), 1);
    QVERIFY(!m_form->isChanged());
    m_form->onMoveDown();
    auto *list = child<QListWidget>(m_form.get(), "lstSubtitleWidget");
    QCOMPARE(list->item(1)->text(), QString("English(title.mkv)"));
    // The selection moves along with the track: it is now in the last row, so it can go up but not
    // down, and onMoveUp() moves the same track back.
    QVERIFY(child<QToolButton>(m_form.get(), "BtnMoveTrackUp")->isEnabled());
    QVERIFY(!child<QToolButton>(m_form.get(), "BtnMoveTrackDown")->isEnabled());
    m_form->onMoveUp();
    QCOMPARE(list->item(0)->text(), QString("English(title.mkv)"));
    // Moving marks the form as changed for good; the order is not compared with the one it started
    // from.
    QVERIFY(m_form->isChanged());
}

void TestSubtitlePreviewForm::cancelLeavesTheTitleAlone()
{
    FfVideoModelItem *title = addTitle(m_clip, m_info);
    FfVideoModelItem *first = title->item(1)->item(0);
    const int language = first->trackInfo()->language;
    m_form->Init(title->item(1), 1);
    auto *lang = child<QComboBox>(m_form.get(), "cmbLang");
    // The entry is looked up by its data and not by its place, so the order of the list does not
    // matter.
    lang->setCurrentIndex(lang->findData(40)); // another language
    QCOMPARE(m_form->currentTrack()->language, 40);
    QVERIFY(m_form->isChanged());
    m_form.reset();
    // The title keeps the very same item, not an equal one put in its place, and its language is
    // the one read before the form was opened.
    QCOMPARE(title->item(1)->item(0), first);
    QCOMPARE(first->trackInfo()->language, language);
}

// Supplies a main() with an application object, which the widgets need. The class is declared in
// this source file, so its generated moc code has to be included below.
QTEST_MAIN(TestSubtitlePreviewForm)
#include "tst_subtitlepreviewform.moc"
