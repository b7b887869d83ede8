/*
 * Drives the DuZovuvAzazez editor through its child widgets and checks its working CIInput, the
 * title it writes back to and the preview it plays. The clips are made once in initTestCase, while
 * init and cleanup give each test a new model. A typical test adds a title, opens an editor on it
 * with editorFor, changes controls found by object name and reads editedInput; GetEditParams then
 * carries the result to the title. Many titles use an altered probe record, so their 720x480 size
 * and 100 s length exist only as numbers. The preview tests play real files and wait on the event
 * loop.
 */
#include "clipfactory.h"

#include "../modalcatcher.h"
#include "ciinput.h"
#include "duzovuvazazez.h"
#include "ffaudiotrackitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffwatermarkhelper.h"
#include "fixedtext.h"
#include "ovcolordialog.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "ovslider.h"
#include "ovtrimseekingbar.h"
#include "ovvideooperationviewer.h"
#include "profilarymodel.h"
#include "qffconverterwrapper.h"
#include "qffpreviewwrapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// The list ends with a null pointer instead of carrying a length.
const char *const kColumns[] = {FfVideoModelItem::ffvideo_column_name, nullptr};

// Whole seconds since midnight, so 00:01:40 gives 100; milliseconds are dropped.
int seconds(const QTimeEdit *edit)
{
    const QTime t = edit->time();
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

// The reverse of seconds(). setTime keeps to the box's own minimum and maximum and emits its
// change signal, so the editor reacts as it does to a user's entry. addSecs wraps after 24 hours,
// so value must stay below 86400.
void setSeconds(QTimeEdit *edit, int value)
{
    edit->setTime(QTime(0, 0).addSecs(value));
}

// The luma plane of the first frame of a stream, at its own size.
QByteArray grayFrame(const QString &path, int width, int height)
{
    // ffmpeg scales the frame to width x height and writes it to standard output with one byte per
    // pixel, so a good run gives exactly width * height bytes. Another length, as after a failed
    // run, gives an empty array, which the caller must check before measuring.
    QProcess process;
    process.start("ffmpeg",
                  {"-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
                   "gray", "-s", QString("%1x%2").arg(width).arg(height), "-"});
    process.waitForFinished(60000);
    const QByteArray plane = process.readAllStandardOutput();
    return plane.size() == width * height ? plane : QByteArray();
}

// The rectangle must lie inside the plane and must not be empty, because its area is the divisor.
// QRect's bottom() and right() are the last row and column inside it, so the <= loops visit
// exactly height x width pixels. The uchar cast is needed where char is signed: a white 255 would
// otherwise count as -1.
double meanLuma(const QByteArray &plane, int width, const QRect &rect)
{
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += uchar(plane.at(y * width + x));
    return sum / (rect.width() * rect.height());
}

double meanGray(const QImage &image, const QRectF &share)
{
    const QRect rect(int(share.x() * image.width()), int(share.y() * image.height()),
                     int(share.width() * image.width()), int(share.height() * image.height()));
    double sum = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (rect.width() * rect.height());
}

} // namespace

// Qt Test runs the private slots in the order of declaration: initTestCase once, then init and
// cleanup around each test function and, for a data-driven one, around each of its rows. A slot
// ending in _data supplies the rows for the function named before the suffix.
class TestDuZovuvAzazez : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFillsTheControls();
    void initClimbsToTheTitle();
    void titlesWithoutSoundOrPicture();
    void audioMode();
    void editsGoBackOnlyThroughGetEditParams();
    void changeTest_data();
    void changeTest();
    void resetOfOnePage_data();
    void resetOfOnePage();
    void volumeRule_data();
    void volumeRule();
    void trimRules();
    void cropRules();
    void cropOnATinySource();
    void cropKeepsTheAspect();
    void watermarkText();
    void watermarkTextChoosers();
    void watermarkPicture();
    void watermarkRectangleDraggedAtOnce();
    void cancelKeepsTheTitlesMarkFile();
    void arrowKeys();
    void previewPlayback();
    void previewPlaysASection();
    void previewThatCannotStart();
    void watermarkWhereThePreviewShowedIt();

private:
    FfVideoItem *addTitle(const QString &clip, const AVFileMediaInfo &info);
    FfVideoItem *addTitle(const QString &clip);
    //! A title of a 720 x 480 source of 100 s (the record says so; no file is read).
    FfVideoItem *addLargeTitle();
    void setOutput(FfVideoModelItem *title, int width, int height, int num, int den);
    std::unique_ptr<DuZovuvAzazez> editorFor(FfVideoModelItem *title, int tab = 0);
    // Finds a widget by type and object name. The callers use the pointer at once, so the warning
    // is what names the widget when a form's object name or type has changed.
    template <typename T>
    static T *child(QObject *editor, const char *name)
    {
        T *found = editor->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning() << "no widget" << name;
        return found;
    }

    // Holds the clips, the settings file and the pictures the tests save; the directory goes with
    // the test object.
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_whiteClip;
    QString m_tinyClip;
    // The real probe record of m_clip. Tests copy it and change single fields, which gives titles
    // of other sizes or without sound while the file behind them can still be opened.
    AVFileMediaInfo m_clipInfo{};
    // The model is given the addresses of these two profiles, so they live in the test object,
    // which outlasts each model.
    COOutput m_videoProfile{};
    COOutput m_audioProfile{};
    // Both models are made in init and deleted in cleanup, so a title pointer is valid within one
    // test or data row only.
    ProfilaryModel *m_profiles = nullptr;
    FfVideoModel *m_model = nullptr;
};

void TestDuZovuvAzazez::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before a model or editor exists, so the run reads and writes settings in its own
    // temporary file.
    OvSettings::setSettingsFile(m_dir.filePath("settings.ini"));
    m_clip = m_dir.filePath("title.mkv");
    QVERIFY(ClipFactory::makeTitleClip(m_clip, 4));
    QVERIFY(ClipFactory::probe(m_clip, m_clipInfo));
    m_whiteClip = m_dir.filePath("white.mkv");
    // A plain white picture, so that a black mark laid over it is the only dark area.
    // watermarkWhereThePreviewShowedIt measures brightness on it.
    QVERIFY(ClipFactory::ffmpeg({"-f", "lavfi", "-i", "color=c=white:s=320x240:r=25", "-t", "3",
                                 "-c:v", "mpeg4", "-q:v", "2", m_whiteClip}));
    m_tinyClip = m_dir.filePath("tiny.mkv");
    // 16x16 is below the smallest crop of 32x24, the case cropOnATinySource needs.
    QVERIFY(ClipFactory::makeVideoClip(m_tinyClip, 16, 16, 1.5, true));
    m_videoProfile.width = 720;
    m_videoProfile.height = 576;
    m_videoProfile.videoBitRate = 5000000;
    std::strcpy(m_audioProfile.audioCodec, "mp2");
    m_audioProfile.audioBitRate = 192000;
}

void TestDuZovuvAzazez::init()
{
    // The settings file is shared by the whole run, so a value stored by an earlier test is
    // removed before the next model is made.
    OvSettings::removeApplicationParam("Preferences/VideoOutput");
    m_profiles = new ProfilaryModel;
    m_model = new FfVideoModel;
    m_model->setProfileModel(m_profiles);
    m_model->setVideoProfile(&m_videoProfile);
    m_model->setAudioDefaultProfile(&m_audioProfile);
    m_model->setShownColumns(kColumns);
}

void TestDuZovuvAzazez::cleanup()
{
    // The video model was given the profile model's pointer, so it goes first.
    delete m_model;
    delete m_profiles;
    // The responder is static and would otherwise go on answering colour dialogs in later tests.
    OvColorDialog::setResponder({});
}

// Adds a title at the top level of the model and gives it a 720x480 output at 4:3. Returns null
// when the item could not be made or the model did not take exactly one item. Tests keep the
// pointer but don't delete it.
FfVideoItem *TestDuZovuvAzazez::addTitle(const QString &clip, const AVFileMediaInfo &info)
{
    FfVideoItem *item = m_model->createTitleItem(clip, &info, QImage(), false);
    if (!item || m_model->insertItemsWithinLimit(m_model->virtualRoot(), {item}, -1) != 1)
        return nullptr;
    setOutput(item, 720, 480, 4, 3);
    return item;
}

FfVideoItem *TestDuZovuvAzazez::addTitle(const QString &clip)
{
    AVFileMediaInfo info{};
    if (!ClipFactory::probe(clip, info))
        return nullptr;
    return addTitle(clip, info);
}

FfVideoItem *TestDuZovuvAzazez::addLargeTitle()
{
    // Streams and codecs stay those of the real clip; only the size and the duration differ.
    AVFileMediaInfo info = m_clipInfo;
    info.width = 720;
    info.height = 480;
    info.duration = 100;
    FfVideoItem *title = addTitle(m_clip, info);
    if (title) {
        // Crop and trim are set to the full 720x480 and 100 s, so a test starts from a title
        // without edits to either.
        title->input()->crop = CICrop{0, 0, 720, 480};
        title->input()->trimLength = 100;
    }
    return title;
}

// Sets the output that watermark sizes are worked out against. Frame rates are in thousandths: 576
// lines give 25000, another height gives 29970. A failing QVERIFY marks the test as failed but
// returns from this helper only, so the calling test runs on.
void TestDuZovuvAzazez::setOutput(FfVideoModelItem *title, int width, int height, int num, int den)
{
    COOutput *output = title->output(0, false);
    QVERIFY(output);
    output->streamSelection = OutputStreams::VideoOnly;
    output->width = width;
    output->height = height;
    output->frameRate = height == 576 ? 25000 : 29970;
    output->aspectNumerator = num;
    output->aspectDenominator = den;
}

// Opens an editor on the title with page tab in front; null when Init refuses the index. The
// editor is not shown, which is enough for reading and changing controls. Tests that check
// isVisible() or play a preview call show() themselves.
std::unique_ptr<DuZovuvAzazez> TestDuZovuvAzazez::editorFor(FfVideoModelItem *title, int tab)
{
    auto editor = std::make_unique<DuZovuvAzazez>();
    editor->resize(800, 600);
    if (!editor->Init(m_model->itemIndex(title), tab))
        return nullptr;
    return editor;
}

void TestDuZovuvAzazez::initFillsTheControls()
{
    FfVideoItem *title = addLargeTitle();
    QVERIFY(title);
    CIInput &r = *title->input();
    // The title's own record is filled before the editor is made, because Init is what copies
    // these values into the controls.
    r.effect.brightness = 12;
    r.effect.contrast = -5;
    r.effect.saturation = 30;
    r.effect.hue = 7;
    r.effect.deinterlace = 1;
    r.effect.volume = 85;
    r.trimStart = 10;
    r.trimLength = 50;
    r.crop = CICrop{8, 6, 700, 460};
    r.zoomMode = ZoomPanScan;
    r.watermark = AVWaterMark{0, 72, 48, 180, 120, 30};
    // With the aspect not kept, the mode box has to be disabled and still show the stored mode 2.
    title->ffCropHelper()->keepAspectRatio = false;
    title->ffCropHelper()->aspectRatioMode = 2;

    auto editor = editorFor(title, 2);
    QVERIFY(editor);
    QCOMPARE(child<QTabWidget>(editor.get(), "tabVideoEdit")->currentIndex(), 2);
    QCOMPARE(child<OvSlider>(editor.get(), "sliderBrightness")->value(), 12);
    QCOMPARE(child<QSpinBox>(editor.get(), "spxContrast")->value(), -5);
    QCOMPARE(child<OvSlider>(editor.get(), "sliderSaturation")->value(), 30);
    QCOMPARE(child<OvSlider>(editor.get(), "sliderHue")->value(), 7);
    QVERIFY(child<QCheckBox>(editor.get(), "chkDeinterlacing")->isChecked());
    // In the record 256 stands for 100 %, so 85 is 85 x 100 / 256 = 33.2, shown as 33.
    QCOMPARE(child<OvSlider>(editor.get(), "outputVolume")->value(), 33);
    QCOMPARE(child<QSpinBox>(editor.get(), "spxOutputVolume")->value(), 33);
    QCOMPARE(seconds(child<QTimeEdit>(editor.get(), "tmTrimStart")), 10);
    // The record holds start and length, the page also shows the end: 10 + 50 = 60. The limit of
    // 00:01:40 below is the duration of 100 s.
    QCOMPARE(seconds(child<QTimeEdit>(editor.get(), "tmTrimEnd")), 60);
    QCOMPARE(seconds(child<QTimeEdit>(editor.get(), "tmTrimLength")), 50);
    QCOMPARE(child<QTimeEdit>(editor.get(), "tmTrimEnd")->maximumTime(), QTime(0, 1, 40));
    QCOMPARE(child<QLabel>(editor.get(), "labelTrimStart")->text(), QString("00:00:10"));
    QCOMPARE(child<QLabel>(editor.get(), "labelTrimEnd")->text(), QString("00:01:00"));
    QCOMPARE(child<QLabel>(editor.get(), "labelTotalTime")->text(), QString("00:01:40"));
    auto *bar = child<OvTrimSeekingBar>(editor.get(), "trimSeekingBar");
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->trimStart(), 10);
    QCOMPARE(bar->trimEnd(), 60);
    QVERIFY(!child<QCheckBox>(editor.get(), "chkKeepAspectRatio")->isChecked());
    QVERIFY(!child<QComboBox>(editor.get(), "cmbAspectRatioMode")->isEnabled());
    QCOMPARE(child<QComboBox>(editor.get(), "cmbAspectRatioMode")->currentData().toInt(), 2);
    // Compares the data stored with the entry, not its position in the list, so entries may be
    // reordered.
    QCOMPARE(child<QComboBox>(editor.get(), "cmbZoomMode")->currentData().toInt(), 4);
    auto *cropLeft = child<QSpinBox>(editor.get(), "spinCropLeft");
    auto *cropWidth = child<QSpinBox>(editor.get(), "spinCropWidth");
    QCOMPARE(cropLeft->value(), 8);
    // The largest left leaves room for the smallest crop: 720 - 32 = 688 across and 480 - 24 = 456
    // down.
    QCOMPARE(cropLeft->maximum(), 720 - 32);
    QCOMPARE(cropWidth->value(), 700);
    QCOMPARE(cropWidth->minimum(), 32);
    QCOMPARE(cropWidth->maximum(), 720);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinCropTop")->maximum(), 480 - 24);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinCropHeight")->value(), 460);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkLeft")->value(), 72);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkLeft")->maximum(), 720);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkHeight")->value(), 120);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkTransparent")->value(), 30);
    // A new title's watermark settings: off, in text mode.
    QVERIFY(!child<QCheckBox>(editor.get(), "chkWatermarkEnable")->isChecked());
    QVERIFY(child<QRadioButton>(editor.get(), "radioWatermarkText")->isChecked());
    QVERIFY(!child<QLineEdit>(editor.get(), "edtWatermarkText")->isEnabled());
    QCOMPARE(child<QLineEdit>(editor.get(), "edtWatermarkText")->maxLength(), 128);
    // Filling the controls sends their change signals too; none of that may count as an edit.
    QVERIFY(!editor->isParamsChanged());
    QCOMPARE(editor->editedInput().watermark.y, 48);
    QVERIFY(editor->editedInput().markFile == nullptr);

    // The preview controls start with nothing playing.
    QVERIFY(!child<QToolButton>(editor.get(), "BtnStop")->isEnabled());
    QVERIFY(child<QToolButton>(editor.get(), "btnPlayTrim")->isEnabled());
    QVERIFY(!child<QToolButton>(editor.get(), "btnTrimStart")->isEnabled());
    // isHidden() is checked because this editor was never shown: isVisible() would be false for
    // every widget in it.
    QVERIFY(child<QToolButton>(editor.get(), "BtnPause")->isHidden());

    // A trim shorter than half a second means the whole title.
    r.trimStart = 0;
    // Init reads the record, so a second editor is needed to see the new trim; 0.3 s becomes the
    // full 100 s.
    r.trimLength = 0.3;
    auto whole = editorFor(title);
    QCOMPARE(whole->editedInput().trimLength, 100.0);
}

// Init and GetEditParams also take the index of a row below the title and work on the title above
// it. The loop covers the audio list, the subtitle list and the first stream in each.
void TestDuZovuvAzazez::initClimbsToTheTitle()
{
    FfVideoItem *title = addLargeTitle();
    QVERIFY(title);
    title->input()->effect.brightness = 40;
    const QModelIndex titleIndex = m_model->itemIndex(title);
    const QModelIndex audioList = m_model->index(0, 0, titleIndex);
    const QModelIndex subtitleList = m_model->index(1, 0, titleIndex);
    QVERIFY(m_model->rowCount(audioList) > 0);
    for (const QModelIndex &index : {audioList, subtitleList, m_model->index(0, 0, audioList),
                                     m_model->index(0, 0, subtitleList)}) {
        DuZovuvAzazez editor;
        QVERIFY(editor.Init(index, 0));
        QCOMPARE(editor.editedInput().effect.brightness, 40.0);
        child<QSpinBox>(&editor, "spxBrightness")->setValue(-20);
        // Starts as true, so the false checked below must have been written by GetEditParams.
        bool all = true;
        QVERIFY(editor.GetEditParams(index, all));
        QVERIFY(!all);
        QCOMPARE(title->input()->effect.brightness, -20.0);
        // Back to 40, as the next round's Init is checked against that value.
        title->input()->effect.brightness = 40;
    }
    DuZovuvAzazez unloaded;
    // An invalid index is refused, and the editor then stays without a title: even a valid index
    // passed to GetEditParams writes nothing.
    QVERIFY(!unloaded.Init(QModelIndex(), 0));
    bool all = false;
    QVERIFY(!unloaded.GetEditParams(titleIndex, all)); // no Init: nothing written
    QCOMPARE(title->input()->effect.brightness, 40.0);
}

void TestDuZovuvAzazez::titlesWithoutSoundOrPicture()
{
    AVFileMediaInfo silent = m_clipInfo;
    // Only the record says there is no sound; the file still has two audio streams. The title then
    // gets audio stream -1 and its volume controls are disabled.
    silent.audioCount = 0;
    FfVideoItem *quiet = addTitle(m_clip, silent);
    QVERIFY(quiet);
    QCOMPARE(quiet->input()->audioStreamId, -1);
    auto editor = editorFor(quiet);
    QVERIFY(!child<OvSlider>(editor.get(), "outputVolume")->isEnabled());
    QVERIFY(!child<QSpinBox>(editor.get(), "spxOutputVolume")->isEnabled());

    const QString music = m_dir.filePath("music.wav");
    QVERIFY(ClipFactory::makeAudioClip(music, 3));
    AVFileMediaInfo sound{};
    QVERIFY(ClipFactory::probe(music, sound));
    // This title is inserted directly, because addTitle would go on to setOutput and select
    // VideoOnly for a file without a picture.
    FfVideoItem *audio = m_model->createTitleItem(music, &sound, QImage(), false);
    QVERIFY(audio);
    QCOMPARE(m_model->insertItemsWithinLimit(m_model->virtualRoot(), {audio}, -1), 1);
    auto audioEditor = editorFor(audio);
    QVERIFY(audioEditor);
    auto *tabs = child<QTabWidget>(audioEditor.get(), "tabVideoEdit");
    // The crop and watermark pages are disabled but stay in place, unlike in setAudioMode, which
    // leaves two pages.
    QCOMPARE(tabs->count(), 4);
    QVERIFY(!tabs->isTabEnabled(2));
    QVERIFY(!tabs->isTabEnabled(3));
    QVERIFY(!child<OvSlider>(audioEditor.get(), "sliderBrightness")->isEnabled());
    QVERIFY(!child<QCheckBox>(audioEditor.get(), "chkDeinterlacing")->isEnabled());
    QVERIFY(child<OvSlider>(audioEditor.get(), "outputVolume")->isEnabled());
    auto *org = child<OvVideoOperationViewer>(audioEditor.get(), "wdgOrgVideo");
    QVERIFY(org->isShowStaticPicture());
    QVERIFY(!org->isShowFocusZone());
    // A title without a picture has no size to take shares of: the relative rectangle stays.
    FfWatermarkHelper *mark = audio->ffWatermarkHelper();
    // A value other than the default, so an overwrite during GetEditParams would show.
    mark->relX = 0.5;
    audioEditor->findChild<QCheckBox *>("chkWatermarkEnable")->setChecked(true);
    bool all = false;
    QVERIFY(audioEditor->GetEditParams(m_model->itemIndex(audio), all));
    QCOMPARE(mark->relX, 0.5);
}

// setAudioMode takes the crop and watermark pages out of the tab widget, though this title has a
// picture. The two left are checked by object name, since their positions alone would not tell
// which pages stayed.
void TestDuZovuvAzazez::audioMode()
{
    FfVideoItem *title = addLargeTitle();
    auto editor = editorFor(title);
    editor->setAudioMode();
    auto *tabs = child<QTabWidget>(editor.get(), "tabVideoEdit");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(0)->objectName(), QString("pageEffect"));
    QCOMPARE(tabs->widget(1)->objectName(), QString("pageTrim"));
    QVERIFY(!child<OvSlider>(editor.get(), "sliderHue")->isEnabled());
    QVERIFY(child<OvSlider>(editor.get(), "outputVolume")->isEnabled());
}

void TestDuZovuvAzazez::editsGoBackOnlyThroughGetEditParams()
{
    FfVideoItem *title = addLargeTitle();
    // A full copy, compared byte by byte below, so a change to any field of the title's record is
    // noticed, including its pointers.
    const CIInput before = *title->input();
    auto editor = editorFor(title);
    child<QSpinBox>(editor.get(), "spxBrightness")->setValue(25);
    setSeconds(child<QTimeEdit>(editor.get(), "tmTrimStart"), 5);
    child<QSpinBox>(editor.get(), "spinCropWidth")->setValue(640);
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    // Typing renders the text and sizes the mark after it; the boxes then place it.
    QTest::keyClicks(child<QLineEdit>(editor.get(), "edtWatermarkText"), "DVD");
    // The boxes are set after the typing, because typing sizes the mark from the rendered text and
    // would replace these values.
    child<QSpinBox>(editor.get(), "spinWatermarkLeft")->setValue(72);
    child<QSpinBox>(editor.get(), "spinWatermarkTop")->setValue(48);
    child<QSpinBox>(editor.get(), "spinWatermarkWidth")->setValue(180);
    child<QSpinBox>(editor.get(), "spinWatermarkHeight")->setValue(120);
    child<QCheckBox>(editor.get(), "chkApplyToAll")->setChecked(true);
    child<QCheckBox>(editor.get(), "chkKeepAspectRatio")->setChecked(false);
    QVERIFY(editor->isParamsChanged());
    // Nothing reached the title yet.
    QCOMPARE(std::memcmp(&before, title->input(), sizeof(CIInput)), 0);
    QVERIFY(!title->ffWatermarkHelper()->enabled);
    QVERIFY(title->ffCropHelper()->keepAspectRatio);

    bool all = false;
    QVERIFY(editor->GetEditParams(m_model->itemIndex(title), all));
    QVERIFY(all);
    const CIInput &r = *title->input();
    QCOMPARE(r.effect.brightness, 25.0);
    // Moving the start to 5 keeps the end at 100, so the length drops to 95.
    QCOMPARE(r.trimStart, 5.0);
    QCOMPARE(r.trimLength, 95.0);
    QCOMPARE(r.crop.width, 640);
    QVERIFY(!title->ffCropHelper()->keepAspectRatio);
    const FfWatermarkHelper *mark = title->ffWatermarkHelper();
    QVERIFY(mark->enabled && mark->textMode);
    QCOMPARE(mark->text, QString("DVD"));
    // The record names the title's own file, never the editor's.
    QVERIFY(r.markFile);
    QCOMPARE(QString::fromUtf8(r.markFile), mark->textMarkFile);
    // markFile is a bare pointer. It has to point into the bytes held by the title's own helper,
    // since the editor and its buffers are gone soon after.
    QVERIFY(r.markFile == mark->markFileUtf8.constData());
    QVERIFY(!QImage(mark->textMarkFile).isNull());
    // The rectangle is also kept as shares of the 720x480 source: 72/720 and 48/480 give 0.1,
    // 180/720 and 120/480 give 0.25.
    QCOMPARE(mark->relX, 0.1);
    QCOMPARE(mark->relY, 0.1);
    QCOMPARE(mark->relWidth, 0.25);
    QCOMPARE(mark->relHeight, 0.25);

    // Loaded again, it shows the same and holds no change.
    auto again = editorFor(title);
    QVERIFY(!again->isParamsChanged());
    QCOMPARE(child<QLineEdit>(again.get(), "edtWatermarkText")->text(), QString("DVD"));
    QCOMPARE(child<QSpinBox>(again.get(), "spinWatermarkWidth")->value(), 180);
    // The title leaves the model while the editor is open: nothing to compare with.
    child<QSpinBox>(again.get(), "spxHue")->setValue(9);
    QVERIFY(again->isParamsChanged());
    // The editor outlives its title here. It still holds the changed hue, but without a title
    // isParamsChanged has to answer false.
    QVERIFY(m_model->removeAll());
    QVERIFY(!again->isParamsChanged());
}

// The number picks a case in changeTest, and the bool is what isParamsChanged must then answer.
// Three edits don't count: the aspect mode while the aspect is not kept, picture mode with no
// picture chosen, and the preview's volume, which is no part of the title.
void TestDuZovuvAzazez::changeTest_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << 0 << false;
    QTest::newRow("brightness") << 1 << true;
    QTest::newRow("deinterlace") << 2 << true;
    QTest::newRow("volume") << 3 << true;
    QTest::newRow("trim length") << 4 << true;
    QTest::newRow("crop top") << 5 << true;
    QTest::newRow("zoom") << 6 << true;
    QTest::newRow("keep aspect") << 7 << true;
    QTest::newRow("aspect mode while kept") << 8 << true;
    QTest::newRow("aspect mode while not kept") << 9 << false;
    QTest::newRow("watermark top") << 10 << true;
    QTest::newRow("transparency") << 11 << true;
    QTest::newRow("watermark enabled") << 12 << true;
    QTest::newRow("watermark text") << 13 << true;
    QTest::newRow("picture mode without picture") << 14 << false;
    QTest::newRow("preview volume") << 15 << false;
}

void TestDuZovuvAzazez::changeTest()
{
    QFETCH(int, change);
    QFETCH(bool, changed);
    FfVideoItem *title = addLargeTitle();
    // A crop smaller than the source leaves room to move it: a top of 3 needs 3 + 400 to stay
    // within 480.
    title->input()->crop = CICrop{0, 0, 640, 400};
    title->ffWatermarkHelper()->text = "old";
    // Set on the title before the editor loads it; clearing the box in the editor would itself be
    // a change and hide the result of case 9.
    if (change == 9)
        title->ffCropHelper()->keepAspectRatio = false;
    auto editor = editorFor(title);
    QVERIFY(!editor->isParamsChanged());
    switch (change) {
    case 1:
        child<QSpinBox>(editor.get(), "spxBrightness")->setValue(1);
        break;
    case 2:
        child<QCheckBox>(editor.get(), "chkDeinterlacing")->toggle();
        break;
    case 3:
        child<QSpinBox>(editor.get(), "spxOutputVolume")->setValue(99);
        break;
    case 4:
        setSeconds(child<QTimeEdit>(editor.get(), "tmTrimLength"), 50);
        break;
    case 5:
        child<QSpinBox>(editor.get(), "spinCropTop")->setValue(3);
        break;
    case 6:
        child<QComboBox>(editor.get(), "cmbZoomMode")->setCurrentIndex(3);
        break;
    case 7:
        child<QCheckBox>(editor.get(), "chkKeepAspectRatio")->setChecked(false);
        break;
    case 8:
    case 9:
        child<QComboBox>(editor.get(), "cmbAspectRatioMode")->setCurrentIndex(2);
        break;
    case 10:
        child<QSpinBox>(editor.get(), "spinWatermarkTop")->setValue(7);
        break;
    case 11:
        child<QSpinBox>(editor.get(), "spinWatermarkTransparent")->setValue(10);
        break;
    case 12:
        child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
        break;
    case 13:
        // The field is disabled while the mark is off, and a disabled widget ignores key presses.
        // Enabling just the field leaves the mark off and shows that its text counts as a change
        // all the same.
        child<QLineEdit>(editor.get(), "edtWatermarkText")->setEnabled(true);
        QTest::keyClicks(child<QLineEdit>(editor.get(), "edtWatermarkText"), "x");
        break;
    case 14:
        child<QRadioButton>(editor.get(), "radioWatermarkPic")->setChecked(true);
        break;
    case 15:
        editor->setPreviewVolume(false, 10);
        break;
    default:
        break;
    }
    QCOMPARE(editor->isParamsChanged(), changed);
}

void TestDuZovuvAzazez::resetOfOnePage_data()
{
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < 4; ++tab)
        QTest::newRow(qPrintable(QString("tab %1").arg(tab))) << tab;
}

void TestDuZovuvAzazez::resetOfOnePage()
{
    QFETCH(int, tab);
    FfVideoItem *title = addLargeTitle();
    // For an interlaced source the default of deinterlacing is on. The box is cleared below, so
    // the reset has to switch it on again.
    title->input()->mediaInfo.interlaced = 1;
    auto editor = editorFor(title);
    // Something changed on every page.
    child<QSpinBox>(editor.get(), "spxHue")->setValue(50);
    child<QSpinBox>(editor.get(), "spxOutputVolume")->setValue(150);
    child<QCheckBox>(editor.get(), "chkApplyToAll")->setChecked(true);
    child<QCheckBox>(editor.get(), "chkDeinterlacing")->setChecked(false);
    setSeconds(child<QTimeEdit>(editor.get(), "tmTrimStart"), 10);
    setSeconds(child<QTimeEdit>(editor.get(), "tmTrimLength"), 50);
    child<QCheckBox>(editor.get(), "chkKeepAspectRatio")->setChecked(false);
    child<QSpinBox>(editor.get(), "spinCropWidth")->setValue(600);
    child<QComboBox>(editor.get(), "cmbZoomMode")->setCurrentIndex(3);
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    child<QRadioButton>(editor.get(), "radioWatermarkPic")->setChecked(true);
    child<QSpinBox>(editor.get(), "spinWatermarkWidth")->setValue(100);
    child<QSpinBox>(editor.get(), "spinWatermarkTransparent")->setValue(20);

    // resetCurrentPage works on the page in front, so the page is chosen after the edits.
    child<QTabWidget>(editor.get(), "tabVideoEdit")->setCurrentIndex(tab);
    editor->resetCurrentPage();
    // A reference into the editor, so it shows the values after each reset without being read
    // again.
    const CIInput &r = editor->editedInput();
    // The page shown is back to its defaults; the others keep their changes.
    QCOMPARE(r.effect.hue == 0 && r.effect.volume == 256 && r.effect.deinterlace == 1 &&
                 !child<QCheckBox>(editor.get(), "chkApplyToAll")->isChecked(),
             tab == 0);
    QCOMPARE(r.trimStart == 0 && r.trimLength == 100, tab == 1);
    QCOMPARE(r.crop.width == 720 && r.zoomMode == ZoomLetterbox &&
                 child<QCheckBox>(editor.get(), "chkKeepAspectRatio")->isChecked() &&
                 child<QComboBox>(editor.get(), "cmbAspectRatioMode")->currentData().toInt() == 0,
             tab == 2);
    QCOMPARE(!editor->editedWatermark().enabled && editor->editedWatermark().textMode &&
                 r.watermark.width == 0 && r.watermark.transparency == 50,
             tab == 3);
    // Text mode is back as well, with the default font and an opaque white.
    if (tab == 3) {
        QVERIFY(child<QRadioButton>(editor.get(), "radioWatermarkText")->isChecked());
        QCOMPARE(editor->editedWatermark().font.family(), QString("Arial"));
        QCOMPARE(editor->editedWatermark().font.pointSize(), 20);
        QCOMPARE(editor->editedWatermark().font.weight(), QFont::Bold);
        QCOMPARE(editor->editedWatermark().color, QColor(255, 255, 255, 255));
    }
    if (tab == 1) {
        QCOMPARE(seconds(child<QTimeEdit>(editor.get(), "tmTrimEnd")), 100);
        QCOMPARE(child<OvTrimSeekingBar>(editor.get(), "trimSeekingBar")->trimEnd(), 100);
    }
    // All pages at once.
    editor->resetAll();
    QVERIFY(r.effect.hue == 0 && r.trimStart == 0 && r.crop.width == 720 && r.watermark.width == 0);
}

// Stored is percent x 256 / 100, rounded up: 1 % is 2.56 and becomes 3, 33 % is 84.48 and becomes
// 85. Rounding up matters for the way back, which drops the fraction: 85 gives 33.2, shown as 33,
// while 84 would give 32.8, shown as 32.
void TestDuZovuvAzazez::volumeRule_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("stored");
    QTest::newRow("1 %") << 1 << 3;
    QTest::newRow("33 %") << 33 << 85;
    QTest::newRow("50 %") << 50 << 128;
    QTest::newRow("100 %") << 100 << 256;
    QTest::newRow("200 %") << 200 << 512;
    QTest::newRow("0 %") << 0 << 0;
}

void TestDuZovuvAzazez::volumeRule()
{
    QFETCH(int, percent);
    QFETCH(int, stored);
    FfVideoItem *title = addLargeTitle();
    auto editor = editorFor(title);
    auto *slider = child<OvSlider>(editor.get(), "outputVolume");
    // A spin box set to the value it already has emits nothing, and the editor would not store
    // anything. The slider is therefore moved off the wanted percentage first: to 99 for the 100 %
    // row, to 100 for the others.
    slider->setValue(percent == 100 ? 99 : 100); // make sure the value changes
    child<QSpinBox>(editor.get(), "spxOutputVolume")->setValue(percent);
    QCOMPARE(slider->value(), percent);
    QCOMPARE(editor->editedInput().effect.volume, stored);
    // Every stored value shows as the same percentage again.
    bool all = false;
    QVERIFY(editor->GetEditParams(m_model->itemIndex(title), all));
    auto again = editorFor(title);
    QCOMPARE(child<OvSlider>(again.get(), "outputVolume")->value(), percent);
    QCOMPARE(again->editedInput().effect.volume, stored);
}

// The rules of the trim page for a duration of 100 s. A new start keeps the end, a new end keeps
// the start, and a new length moves the end. The section never gets shorter than one second or
// runs past the duration; a value that would do so is corrected in the box just changed. The steps
// build on each other, so their order matters.
void TestDuZovuvAzazez::trimRules()
{
    FfVideoItem *title = addLargeTitle();
    title->input()->trimStart = 10;
    title->input()->trimLength = 50;
    auto editor = editorFor(title);
    const CIInput &r = editor->editedInput();
    auto *start = child<QTimeEdit>(editor.get(), "tmTrimStart");
    auto *end = child<QTimeEdit>(editor.get(), "tmTrimEnd");
    auto *length = child<QTimeEdit>(editor.get(), "tmTrimLength");
    auto *bar = child<OvTrimSeekingBar>(editor.get(), "trimSeekingBar");

    setSeconds(start, 20); // the end stays at 60
    QCOMPARE(r.trimStart, 20.0);
    QCOMPARE(r.trimLength, 40.0);
    QCOMPARE(seconds(end), 60);
    QCOMPARE(bar->trimStart(), 20);
    // 60 is the current end, so the start is put at 60 - 1 = 59 and the length becomes 1.
    setSeconds(start, 60); // at the end: one second before it
    QCOMPARE(seconds(start), 59);
    QCOMPARE(r.trimStart, 59.0);
    QCOMPARE(r.trimLength, 1.0);
    setSeconds(start, 20);
    setSeconds(end, 70); // the start stays
    QCOMPARE(r.trimStart, 20.0);
    QCOMPARE(r.trimLength, 50.0);
    QCOMPARE(bar->trimEnd(), 70);
    // The start is 20, so an end of 15 becomes 20 + 1 = 21.
    setSeconds(end, 15); // before the start: one second after it
    QCOMPARE(seconds(end), 21);
    QCOMPARE(r.trimLength, 1.0);
    setSeconds(length, 0);
    QCOMPARE(seconds(length), 1);
    // 20 + 95 would pass 100, so the length is cut to 100 - 20 = 80 and the end lands on 100.
    setSeconds(length, 95); // past the duration: duration minus start
    QCOMPARE(seconds(length), 80);
    QCOMPARE(r.trimLength, 80.0);
    QCOMPARE(seconds(end), 100);
    QCOMPARE(child<QLabel>(editor.get(), "labelTrimEnd")->text(), QString("00:01:40"));

    // The markers dragged by the user move the boxes.
    emit bar->trimStartChanged(30);
    QCOMPARE(seconds(start), 30);
    QCOMPARE(r.trimStart, 30.0);
    emit bar->trimEndChanged(50);
    QCOMPARE(r.trimLength, 20.0);
    // "[" and "]" do nothing without a preview.
    child<QToolButton>(editor.get(), "btnTrimStart")->setEnabled(true);
    QTest::mouseClick(child<QToolButton>(editor.get(), "btnTrimStart"), Qt::LeftButton);
    QCOMPARE(r.trimStart, 30.0);

    child<QTabWidget>(editor.get(), "tabVideoEdit")->setCurrentIndex(1);
    editor->resetCurrentPage();
    QCOMPARE(r.trimStart, 0.0);
    QCOMPARE(r.trimLength, 100.0);
    QCOMPARE(seconds(end), 100);
}

void TestDuZovuvAzazez::cropRules()
{
    FfVideoItem *title = addLargeTitle();
    // With the aspect kept, a change of width would also change the height, and the limits could
    // not be checked box by box.
    title->ffCropHelper()->keepAspectRatio = false;
    auto editor = editorFor(title, 2);
    const CIInput &r = editor->editedInput();
    auto *left = child<QSpinBox>(editor.get(), "spinCropLeft");
    auto *top = child<QSpinBox>(editor.get(), "spinCropTop");
    auto *width = child<QSpinBox>(editor.get(), "spinCropWidth");
    auto *height = child<QSpinBox>(editor.get(), "spinCropHeight");
    auto *viewer = child<OvVideoOperationViewer>(editor.get(), "wdgOrgVideo");

    // With its usual minimum the spin box would turn 20 into 32 itself, and the editor's own limit
    // would not be reached.
    width->setMinimum(0); // as a user typing a small number before the box corrects it
    width->setValue(20);
    QCOMPARE(width->value(), 32);
    QCOMPARE(r.crop.width, 32);
    height->setMinimum(0);
    height->setValue(10);
    QCOMPARE(height->value(), 24);
    width->setValue(700);
    height->setValue(480);
    left->setValue(40); // 40 + 700 would pass the edge
    QCOMPARE(left->value(), 20);
    QCOMPARE(r.crop.left, 20);
    width->setValue(600);
    left->setValue(100);
    // The field being changed gives way, not the other one: left stays 100 and the width becomes
    // 720 - 100 = 620.
    width->setValue(700);
    QCOMPARE(width->value(), 620);
    QCOMPARE(r.crop.width, 620);
    QCOMPARE(viewer->focusRect(), QRect(100, 0, 620, 480));

    // A drag on the picture sets the four boxes, and the preview's record once.
    emit viewer->focusRectChanged(QRect(10, 20, 300, 200));
    QCOMPARE(left->value(), 10);
    QCOMPARE(top->value(), 20);
    QCOMPARE(width->value(), 300);
    QCOMPARE(height->value(), 200);
    QCOMPARE(r.crop.left, 10);
    QCOMPARE(r.crop.height, 200);

    auto *keep = child<QCheckBox>(editor.get(), "chkKeepAspectRatio");
    auto *mode = child<QComboBox>(editor.get(), "cmbAspectRatioMode");
    keep->setChecked(true);
    QVERIFY(mode->isEnabled());
    keep->setChecked(false);
    QVERIFY(!mode->isEnabled());
    // The viewer has to follow the check box, because it shapes the rectangle while the user drags
    // it.
    QVERIFY(!viewer->isKeepingAspectRatio());

    child<QComboBox>(editor.get(), "cmbZoomMode")->setCurrentIndex(3);
    QCOMPARE(r.zoomMode, int(ZoomFull));
    // Page 2 was put in front by editorFor, so this resets the crop page.
    editor->resetCurrentPage();
    QCOMPARE(r.crop.left, 0);
    QCOMPARE(r.crop.top, 0);
    QCOMPARE(r.crop.width, 720);
    QCOMPARE(r.crop.height, 480);
    QCOMPARE(width->value(), 720);
    QCOMPARE(r.zoomMode, int(ZoomLetterbox));
    QVERIFY(keep->isChecked());
    QCOMPARE(mode->currentData().toInt(), 0);
    QCOMPARE(viewer->focusRect(), QRect(0, 0, 720, 480));
}

void TestDuZovuvAzazez::cropOnATinySource()
{
    // A picture smaller than the smallest crop keeps its own size as the smallest.
    FfVideoItem *title = addTitle(m_tinyClip);
    QVERIFY(title);
    QCOMPARE(title->input()->mediaInfo.width, 16);
    auto editor = editorFor(title, 2);
    QVERIFY(editor);
    auto *left = child<QSpinBox>(editor.get(), "spinCropLeft");
    auto *width = child<QSpinBox>(editor.get(), "spinCropWidth");
    auto *height = child<QSpinBox>(editor.get(), "spinCropHeight");
    // The smallest crop is the full 16 pixels, so there is no room to move it: 16 - 16 = 0.
    QCOMPARE(left->maximum(), 0);
    QCOMPARE(width->minimum(), 16);
    QCOMPARE(width->maximum(), 16);
    QCOMPARE(height->minimum(), 16);
    QCOMPARE(width->value(), 16);
    // Again lowers the box's own limit, so that 8 reaches the editor, which has to put it back to
    // 16.
    width->setMinimum(0);
    width->setValue(8);
    QCOMPARE(width->value(), 16);
    const CIInput &r = editor->editedInput();
    QVERIFY(r.crop.left + r.crop.width <= 16);
    QVERIFY(r.crop.top + r.crop.height <= 16);
    // Neither the smaller limits nor the corrected entry count as an edit.
    QVERIFY(!editor->isParamsChanged());
}

void TestDuZovuvAzazez::cropKeepsTheAspect()
{
    FfVideoItem *title = addLargeTitle();
    auto editor = editorFor(title, 2);
    QVERIFY(child<QCheckBox>(editor.get(), "chkKeepAspectRatio")->isChecked());
    auto *width = child<QSpinBox>(editor.get(), "spinCropWidth");
    auto *height = child<QSpinBox>(editor.get(), "spinCropHeight");
    // The source's 3:2: a narrower crop is lower too, and the height box shows it.
    width->setValue(360);
    QCOMPARE(editor->editedInput().crop.width, 360);
    QCOMPARE(editor->editedInput().crop.height, 240);
    QCOMPARE(height->value(), 240);
    auto *viewer = child<OvVideoOperationViewer>(editor.get(), "wdgOrgVideo");
    QCOMPARE(viewer->focusRect().size(), QSize(360, 240));
}

void TestDuZovuvAzazez::watermarkText()
{
    FfVideoItem *title = addLargeTitle();
    auto editor = editorFor(title, 3);
    const CIInput &r = editor->editedInput();
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    auto *edit = child<QLineEdit>(editor.get(), "edtWatermarkText");
    QVERIFY(edit->isEnabled());
    // Enabled with an empty text: no mark.
    QVERIFY(r.markFile == nullptr);
    QTest::keyClicks(edit, "Hello");
    QVERIFY(r.markFile);
    const QString file = QString::fromUtf8(r.markFile);
    // The editor renders into a file of its own, not the title's, so that a cancelled edit leaves
    // the title's mark as it was.
    QVERIFY(file != title->ffWatermarkHelper()->textMarkFile);
    const QImage rendered(file);
    QCOMPARE(rendered.format(), QImage::Format_ARGB32);
    const QRect bounds = QFontMetrics(editor->editedWatermark().font).boundingRect("Hello");
    // The picture is exactly as large as the text's bounding rectangle; the sizes expected below
    // start from it.
    QCOMPARE(rendered.size(), bounds.size());
    QCOMPARE(qAlpha(rendered.pixel(0, 0)), 0); // transparent around the letters
    // 720 x 480 at 4:3: r = 4 x 480 / (3 x 720) < 1, the height shrinks.
    const double ratio = 4.0 * 480 / (3.0 * 720);
    QCOMPARE(r.watermark.width, bounds.width());
    QCOMPARE(r.watermark.height, int(bounds.height() * ratio));

    // At 16:9 r > 1: the width shrinks.
    FfVideoItem *wide = addLargeTitle();
    setOutput(wide, 720, 480, 16, 9);
    auto wideEditor = editorFor(wide, 3);
    child<QCheckBox>(wideEditor.get(), "chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(child<QLineEdit>(wideEditor.get(), "edtWatermarkText"), "Hello");
    // 7680 / 6480 = 1.185, so now the width is divided: text 60 pixels wide gets a mark of
    // int(50.6) = 50 and the height stays.
    const double wideRatio = 16.0 * 480 / (9.0 * 720);
    QCOMPARE(wideEditor->editedInput().watermark.width, int(bounds.width() / wideRatio));
    QCOMPARE(wideEditor->editedInput().watermark.height, bounds.height());

    // Near the right edge the width is cut to what is left of the picture.
    child<QSpinBox>(editor.get(), "spinWatermarkWidth")->setValue(0);
    child<QSpinBox>(editor.get(), "spinWatermarkLeft")->setValue(700);
    QCOMPARE(r.watermark.x, 700);
    // Typing one more character sizes the mark from the text again, and 720 - 700 leaves 20 pixels
    // for it.
    QTest::keyClicks(edit, "!");
    QCOMPARE(r.watermark.width, 20);
    // Return stays in the field.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // True means the filter consumed the key, so it does not go on to the field or the dialog
    // around it.
    QVERIFY(editor->eventFilter(edit, &ret));
    // Emptied: no mark again.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(r.markFile == nullptr);
    // A width that would leave the picture is refused; 0 is taken.
    child<QSpinBox>(editor.get(), "spinWatermarkLeft")->setValue(600);
    auto *width = child<QSpinBox>(editor.get(), "spinWatermarkWidth");
    // 600 + 200 would pass 720, so the box goes back to the width it had, 20, instead of to the
    // largest that fits.
    width->setValue(200);
    QCOMPARE(width->value(), 20);
    width->setValue(0);
    QCOMPARE(r.watermark.width, 0);
}

void TestDuZovuvAzazez::watermarkTextChoosers()
{
    FfVideoItem *title = addLargeTitle();
    auto editor = editorFor(title, 3);
    const CIInput &r = editor->editedInput();
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    QTest::keyClicks(child<QLineEdit>(editor.get(), "edtWatermarkText"), "Mark");
    const QSize size(r.watermark.width, r.watermark.height);

    // A colour change renders again and keeps the size, even after the size was changed.
    child<QSpinBox>(editor.get(), "spinWatermarkWidth")->setValue(size.width() + 10);
    // The responder answers in place of the colour dialog, so the click returns without waiting
    // for a user.
    OvColorDialog::setResponder([](const QColor &) { return QColor(255, 0, 0); });
    QTest::mouseClick(child<QToolButton>(editor.get(), "btnWatermarkTextColor"), Qt::LeftButton);
    QCOMPARE(editor->editedWatermark().color, QColor(255, 0, 0, 255));
    QCOMPARE(r.watermark.width, size.width() + 10);
    // The file is read back, as the editor's colour value alone would not prove that the mark was
    // drawn again. Letter edges are blended, so one nearly opaque and clearly red pixel is enough.
    const QImage red(QString::fromUtf8(r.markFile));
    bool anyRed = false;
    for (int x = 0; x < red.width() && !anyRed; ++x)
        for (int y = 0; y < red.height() && !anyRed; ++y)
            anyRed = qAlpha(red.pixel(x, y)) > 200 && qRed(red.pixel(x, y)) > 200 &&
                     qGreen(red.pixel(x, y)) < 60;
    QVERIFY(anyRed);
    // Cancelled: nothing changes.
    OvColorDialog::setResponder([](const QColor &) { return QColor(); });
    QTest::mouseClick(child<QToolButton>(editor.get(), "btnWatermarkTextColor"), Qt::LeftButton);
    QCOMPARE(editor->editedWatermark().color, QColor(255, 0, 0, 255));

    // A font change sets the size from the text again.
    ModalCatcher<QFontDialog> bigger([](QFontDialog *dialog) {
        QFont font = dialog->currentFont();
        font.setPointSize(40);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    QTest::mouseClick(child<QToolButton>(editor.get(), "btnWatermarkTextFont"), Qt::LeftButton);
    QCOMPARE(bigger.count(), 1);
    QCOMPARE(editor->editedWatermark().font.pointSize(), 40);
    // 40 points against the default 20 makes the text wider than even the width enlarged by hand,
    // which shows that the size was taken from the text.
    QVERIFY(r.watermark.width > size.width() + 10);
}

// A chosen picture keeps its own size up to a quarter of the source each way and is cut to what is
// left of the picture beside it. The test picks a large, a small, a wide and an unreadable file in
// turn, then cancels.
void TestDuZovuvAzazez::watermarkPicture()
{
    FfVideoItem *title = addLargeTitle();
    auto editor = editorFor(title, 3);
    const CIInput &r = editor->editedInput();
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    child<QRadioButton>(editor.get(), "radioWatermarkPic")->setChecked(true);
    QVERIFY(r.markFile == nullptr); // no picture yet
    QImage big(1000, 800, QImage::Format_RGB32);
    big.fill(Qt::red);
    const QString bigFile = m_dir.filePath("big.png");
    QVERIFY(big.save(bigFile));
    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString smallFile = m_dir.filePath("small.bmp");
    QVERIFY(small.save(smallFile));
    QImage wide(200, 50, QImage::Format_RGB32);
    wide.fill(Qt::green);
    const QString wideFile = m_dir.filePath("wide.png");
    QVERIFY(wide.save(wideFile));
    const QString brokenFile = m_dir.filePath("broken.jpg");
    QFile broken(brokenFile);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // These answer the file dialogs and message boxes in place of the user while they are in
    // scope. Each click on the chooser needs an answer queued before it.
    OvScriptedFileDialogs dialogs;
    OvScriptedMessageBoxes boxes;
    auto *choose = child<QToolButton>(editor.get(), "btnWatermarkPicSel");
    dialogs.addAnswer(bigFile);
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(dialogs.last().caption, QString("Select Picture"));
    // Only patterns this Qt can read are offered.
    QVERIFY(dialogs.last().filter.startsWith("All Supported Images (*.jpg;*.jpeg;"));
    QVERIFY(!dialogs.last().filter.contains("jp2"));
    QVERIFY(dialogs.last().filter.contains("PNG Images (*.png)"));
    // 1000x800 is over the limit both ways and gets 720 / 4 = 180 by 480 / 4 = 120, so its own
    // shape is not kept.
    QCOMPARE(QSize(r.watermark.width, r.watermark.height), QSize(180, 120));
    QCOMPARE(QString::fromUtf8(r.markFile), bigFile);
    QCOMPARE(child<QLineEdit>(editor.get(), "edtWatermarkPic")->text(), bigFile);

    dialogs.addAnswer(smallFile);
    QTest::mouseClick(choose, Qt::LeftButton);
    // 100x50 is below 180x120 and is taken as it is.
    QCOMPARE(QSize(r.watermark.width, r.watermark.height), QSize(100, 50));

    // Width 0 first, so that the left edge may move to 650. The 200 pixel wide picture then gets
    // 720 - 650 = 70.
    child<QSpinBox>(editor.get(), "spinWatermarkWidth")->setValue(0);
    child<QSpinBox>(editor.get(), "spinWatermarkLeft")->setValue(650);
    dialogs.addAnswer(wideFile);
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(r.watermark.width, 70);

    // A file that does not load is named and not taken.
    dialogs.addAnswer(brokenFile);
    QTest::mouseClick(choose, Qt::LeftButton);
    // The warning is shown once, and the picture chosen before stays in the record.
    QCOMPARE(boxes.count(), 1);
    QVERIFY(boxes.last().text.contains(brokenFile));
    QCOMPARE(QString::fromUtf8(r.markFile), wideFile);
    // Cancelled: nothing changes.
    dialogs.addCancel();
    QTest::mouseClick(choose, Qt::LeftButton);
    QCOMPARE(QString::fromUtf8(r.markFile), wideFile);
}

void TestDuZovuvAzazez::watermarkRectangleDraggedAtOnce()
{
    FfVideoItem *title = addLargeTitle();
    // The mark touches the right edge: 600 + 120 = 720.
    title->input()->watermark = AVWaterMark{0, 600, 400, 120, 80, 50};
    auto editor = editorFor(title, 3);
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    auto *viewer = child<OvVideoOperationViewer>(editor.get(), "wdgOutVideo");
    // Shrunk from the left at the right edge: one field at a time the left would be refused.
    emit viewer->focusRectChanged(QRect(QPoint(650, 420), QPoint(719, 479)));
    const AVWaterMark &mark = editor->editedInput().watermark;
    QCOMPARE(mark.x, 650);
    QCOMPARE(mark.y, 420);
    QCOMPARE(mark.width, 70);
    QCOMPARE(mark.height, 60);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkLeft")->value(), 650);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkWidth")->value(), 70);
    QCOMPARE(child<QSpinBox>(editor.get(), "spinWatermarkHeight")->value(), 60);
}

// Three editors one after the other, each in a block of its own so that it is destroyed before the
// files are checked. The first gives the title a text mark, the second changes the text and is
// dropped, the third changes it and writes back.
void TestDuZovuvAzazez::cancelKeepsTheTitlesMarkFile()
{
    FfVideoItem *title = addLargeTitle();
    {
        auto editor = editorFor(title, 3);
        child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
        QTest::keyClicks(child<QLineEdit>(editor.get(), "edtWatermarkText"), "Old");
        bool all = false;
        QVERIFY(editor->GetEditParams(m_model->itemIndex(title), all));
    }
    const QString titleFile = title->ffWatermarkHelper()->textMarkFile;
    QFile stored(titleFile);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = stored.readAll();
    stored.close();
    QVERIFY(!oldBytes.isEmpty());
    // Declared outside the block, because the file has to be looked for after its editor is gone.
    QString editorFile;
    {
        auto editor = editorFor(title, 3);
        QTest::keyClicks(child<QLineEdit>(editor.get(), "edtWatermarkText"), " and new text");
        editorFile = QString::fromUtf8(editor->editedInput().markFile);
        QVERIFY(QFile::exists(editorFile));
        // Cancelled: the editor goes without writing back.
    }
    // Opened again instead of kept open, so the bytes come from the file as it is now.
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), oldBytes);
    stored.close();
    QCOMPARE(title->ffWatermarkHelper()->text, QString("Old"));
    QVERIFY(!QFile::exists(editorFile)); // the editor's own file went with it
    {
        auto editor = editorFor(title, 3);
        QTest::keyClicks(child<QLineEdit>(editor.get(), "edtWatermarkText"), " kept");
        bool all = false;
        QVERIFY(editor->GetEditParams(m_model->itemIndex(title), all));
    }
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(stored.readAll() != oldBytes);
    // An accepted edit replaces the content of the title's file and keeps its name.
    QCOMPARE(QString::fromUtf8(title->input()->markFile), titleFile);
}

void TestDuZovuvAzazez::arrowKeys()
{
    FfVideoItem *title = addLargeTitle();
    // 600x400 in a 720x480 source leaves room to move right and down; a full-size crop could not
    // move at all.
    title->input()->crop = CICrop{0, 0, 600, 400};
    title->ffCropHelper()->keepAspectRatio = false;
    auto editor = editorFor(title, 2);
    auto *org = child<OvVideoOperationViewer>(editor.get(), "wdgOrgVideo");
    const CIInput &r = editor->editedInput();
    QTest::keyClick(org, Qt::Key_Left); // at 0 already
    // The left edge stops at 0 instead of going negative.
    QCOMPARE(r.crop.left, 0);
    QTest::keyClick(org, Qt::Key_Right);
    QTest::keyClick(org, Qt::Key_Down);
    QTest::keyClick(org, Qt::Key_Down);
    QCOMPARE(r.crop.left, 1);
    QCOMPARE(r.crop.top, 2);
    QTest::keyClick(org, Qt::Key_Up);
    QCOMPARE(r.crop.top, 1);
    QCOMPARE(org->focusRect().topLeft(), QPoint(1, 1));
    // Escape and Tab are the dialog's.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Tab), int(Qt::Key_A)}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // False lets the key go on to its usual handling, so Escape can still close the dialog and
        // Tab can move the focus.
        QVERIFY(!editor->eventFilter(org, &event));
    }
    auto *out = child<OvVideoOperationViewer>(editor.get(), "wdgOutVideo");
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    child<QSpinBox>(editor.get(), "spinWatermarkWidth")->setValue(50);
    // On the output viewer the same keys move the watermark, one pixel a press.
    QTest::keyClick(out, Qt::Key_Right);
    QTest::keyClick(out, Qt::Key_Down);
    QCOMPARE(r.watermark.x, 1);
    QCOMPARE(r.watermark.y, 1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!editor->eventFilter(out, &escape));
}

// Takes one preview through start, pause, step, resume and stop, then a second one through seeking
// and muting. The preview starts, pauses and ends asynchronously, so these states are awaited with
// QTRY checks instead of being read right after the click.
void TestDuZovuvAzazez::previewPlayback()
{
    FfVideoItem *title = addTitle(m_clip);
    QVERIFY(title);
    auto editor = editorFor(title);
    // The checks below use isVisible(), which is false for children of a window that is not shown.
    editor->show();
    auto *play = child<QToolButton>(editor.get(), "BtnPlay");
    auto *pause = child<QToolButton>(editor.get(), "BtnPause");
    auto *stop = child<QToolButton>(editor.get(), "BtnStop");
    auto *step = child<QToolButton>(editor.get(), "btnStepFrame");
    auto *out = child<OvVideoOperationViewer>(editor.get(), "wdgOutVideo");
    auto *org = child<OvVideoOperationViewer>(editor.get(), "wdgOrgVideo");
    const CIInput before = editor->editedInput();

    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(editor->preview());
    // The record is the same after the preview was made.
    QCOMPARE(std::memcmp(&before, &editor->editedInput(), sizeof(CIInput)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(pause->isVisible(), 5000);
    QVERIFY(stop->isEnabled());
    QVERIFY(step->isEnabled());
    // A section cannot be started while a preview already runs.
    QVERIFY(!child<QToolButton>(editor.get(), "btnPlayTrim")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!out->currentImage().isNull(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!org->currentImage().isNull(), 5000);
    // A QPointer becomes null when its object is destroyed. It lets the test tell the editor
    // giving up the preview from the preview really being deleted.
    QPointer<QFFPreviewWrapper> first = editor->preview();
    QTest::mouseClick(pause, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(play->isVisible(), 5000);
    const QImage pausedPicture = out->currentImage();
    QTest::mouseClick(step, Qt::LeftButton);
    // The moving test picture differs from frame to frame, so a changed image proves that the step
    // arrived.
    QTRY_VERIFY_WITH_TIMEOUT(out->currentImage() != pausedPicture, 5000);
    // Play resumes the same preview.
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(editor->preview(), first.data());
    QTRY_VERIFY_WITH_TIMEOUT(pause->isVisible(), 5000);
    // A change reaches the running preview at once: the picture darkens.
    child<QSpinBox>(editor.get(), "spxBrightness")->setValue(-100);
    QTest::mouseClick(stop, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(editor->preview() == nullptr, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 5000);
    QVERIFY(play->isVisible());
    QVERIFY(!stop->isEnabled());
    QVERIFY(!step->isEnabled());
    QCOMPARE(child<QLabel>(editor.get(), "labelCurrentTime")->text(), QString("00:00:00"));

    // A user move of the position bar seeks; progress reports do not.
    QTest::mouseClick(play, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pause->isVisible(), 5000);
    auto *bar = child<OvTrimSeekingBar>(editor.get(), "trimSeekingBar");
    // Paused, so that playback does not move the position while the seek is being checked.
    QTest::mouseClick(pause, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(play->isVisible(), 5000);
    int position = -1;
    editor->preview()->GetProgress(&position);
    const int from = bar->value();
    // triggerAction moves the bar as a key press would and emits actionTriggered, which a plain
    // setValue does not. Two single steps move it by 2 seconds.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(bar->value(), from + 2);
    // The seek finishes later, so the position is polled until the preview reports the new second.
    QTRY_VERIFY_WITH_TIMEOUT(editor->preview()->GetProgress(&position) && position == from + 2,
                             5000);
    // A progress report moves the bar without seeking.
    editor->onProgressChanged(0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(child<QLabel>(editor.get(), "labelCurrentTime")->text(), QString("00:00:00"));
    // Still from + 2: had the report caused a seek, the position would be on its way to 0.
    editor->preview()->GetProgress(&position);
    QCOMPARE(position, from + 2);
    // 3725 = 1 x 3600 + 2 x 60 + 5.
    editor->onProgressChanged(3725);
    QCOMPARE(child<QLabel>(editor.get(), "labelCurrentTime")->text(), QString("01:02:05"));
    // Muted: the title's record keeps its volume.
    child<QToolButton>(editor.get(), "btnSpeakerOn")->click();
    int volume = 0;
    // The return value tells whether sound is on. Muting concerns the preview alone, so the
    // title's 256, which is 100 %, stays.
    QVERIFY(!editor->previewVolume(volume));
    QCOMPARE(editor->editedInput().effect.volume, 256);
    // A preview still exists here, so the editor's destructor has to end it.
    editor.reset(); // destroyed while playing
}

void TestDuZovuvAzazez::previewPlaysASection()
{
    FfVideoItem *title = addTitle(m_clip);
    // The section runs from 2 s to 3.5 s of a clip of 4 s, so it ends before the file does.
    title->input()->trimStart = 2;
    title->input()->trimLength = 1.5;
    auto editor = editorFor(title);
    editor->show();
    auto *pause = child<QToolButton>(editor.get(), "BtnPause");
    QTest::mouseClick(child<QToolButton>(editor.get(), "btnPlayTrim"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pause->isVisible(), 5000);
    // The section's first pictures come from the second second on (the first report may still
    // name the picture the seek landed just before).
    int position = -1;
    // The preview pointer is tested first in each round, because the editor drops the preview as
    // soon as the short section is over.
    QTRY_VERIFY_WITH_TIMEOUT(
        editor->preview() && editor->preview()->GetProgress(&position) != 0 && position >= 2, 3000);
    // The end of the section stops the preview by itself.
    QTRY_VERIFY_WITH_TIMEOUT(editor->preview() == nullptr, 8000);
    QVERIFY(child<QToolButton>(editor.get(), "BtnPlay")->isVisible());
    // Then Play plays the whole file, from its start.
    QTest::mouseClick(child<QToolButton>(editor.get(), "BtnPlay"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pause->isVisible(), 5000);
    QVERIFY(editor->preview()->GetProgress(&position) != 0);
    // A position below 2 shows that Play ignores the trim start and begins at the start of the
    // file.
    QVERIFY2(position < 2, qPrintable(QString::number(position)));
    // At the trim start "]" is not offered; before the trim end "[" is.
    QVERIFY(!child<QToolButton>(editor.get(), "btnTrimEnd")->isEnabled() || position > 2);
    QVERIFY(child<QToolButton>(editor.get(), "btnTrimStart")->isEnabled());
    QTest::mouseClick(child<QToolButton>(editor.get(), "BtnStop"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(editor->preview() == nullptr, 5000);
}

void TestDuZovuvAzazez::previewThatCannotStart()
{
    // The file went after it was loaded: the preview cannot start and is not kept, so the next
    // Play tries again and plays once the file is back.
    const QString copy = m_dir.filePath("gone.mkv");
    QVERIFY(QFile::copy(m_clip, copy));
    FfVideoItem *title = addTitle(copy);
    QVERIFY(title);
    auto editor = editorFor(title);
    editor->show();
    // Renaming keeps the content, so the same title can play again once the name is back.
    QVERIFY(QFile::rename(copy, copy + ".away"));
    auto *play = child<QToolButton>(editor.get(), "BtnPlay");
    QTest::mouseClick(play, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(editor->preview() == nullptr, 5000);
    // Lets late signals of the failed start arrive before the controls are checked, so a state
    // that shows only for a moment does not pass.
    QTest::qWait(200);
    QVERIFY(play->isVisible());
    QVERIFY(!child<QToolButton>(editor.get(), "BtnStop")->isEnabled());
    QVERIFY(QFile::rename(copy + ".away", copy));
    // A second click works only if the failed preview was dropped; one that was kept would be
    // resumed instead of made again.
    QTest::mouseClick(play, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(child<QToolButton>(editor.get(), "BtnPause")->isVisible(), 5000);
    QTest::mouseClick(child<QToolButton>(editor.get(), "BtnStop"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(editor->preview() == nullptr, 5000);
}

// Places a black mark on a white title, measures it in the preview, changes the output profile,
// converts the title and measures the same share of the encoded picture. Preview and conversion
// must put the mark in the same place although the output height goes from 576 to 480.
void TestDuZovuvAzazez::watermarkWhereThePreviewShowedIt()
{
    FfVideoItem *title = addTitle(m_whiteClip);
    QVERIFY(title);
    QCOMPARE(title->input()->mediaInfo.width, 320);
    QImage black(64, 64, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString markFile = m_dir.filePath("black.png");
    QVERIFY(black.save(markFile));

    // A PAL profile first: the mark is placed in the editor at a quarter of the picture.
    setOutput(title, 720, 576, 4, 3);
    auto editor = editorFor(title, 3);
    editor->show();
    child<QCheckBox>(editor.get(), "chkWatermarkEnable")->setChecked(true);
    child<QRadioButton>(editor.get(), "radioWatermarkPic")->setChecked(true);
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(markFile);
    QTest::mouseClick(child<QToolButton>(editor.get(), "btnWatermarkPicSel"), Qt::LeftButton);
    // Source pixels of a 320x240 picture: 80/320 and 60/240 are a quarter, so the mark covers the
    // shares 0.25 to 0.5 both ways.
    emit child<OvVideoOperationViewer>(editor.get(), "wdgOutVideo")
        ->focusRectChanged(QRect(80, 60, 80, 60));
    // 0 makes the mark fully opaque; at the default of 50 the white would shine through and spoil
    // the brightness check.
    child<QSpinBox>(editor.get(), "spinWatermarkTransparent")->setValue(0);
    QTest::mouseClick(child<QToolButton>(editor.get(), "BtnPlay"), Qt::LeftButton);
    auto *out = child<OvVideoOperationViewer>(editor.get(), "wdgOutVideo");
    QTRY_VERIFY_WITH_TIMEOUT(!out->currentImage().isNull(), 5000);
    const QImage shown = out->currentImage();
    // The preview shows the mark over the second quarter of the picture, both ways.
    const QRectF inside(0.28, 0.28, 0.19, 0.19);
    const QRectF outside(0.6, 0.6, 0.2, 0.2);
    QVERIFY2(meanGray(shown, inside) < 60, qPrintable(QString::number(meanGray(shown, inside))));
    QVERIFY(meanGray(shown, outside) > 200);
    bool all = false;
    QVERIFY(editor->GetEditParams(m_model->itemIndex(title), all));
    // The editor is closed before the profile changes, so what follows rests on what was written
    // to the title.
    editor.reset();

    // The profile changes to NTSC: the mark keeps its share of the source picture.
    QString reason;
    QVERIFY2(title->setProfileIndex(m_profiles->indexOfProfile(ProfilaryModel::DvdNtsc4x3Mp2),
                                    false, true, reason),
             qPrintable(reason));
    // The mark is kept in source pixels, so its rectangle does not change with the output size.
    const AVWaterMark &mark = title->input()->watermark;
    QCOMPARE(QRect(mark.x, mark.y, mark.width, mark.height), QRect(80, 60, 80, 60));

    // A copy, so the file name and format for this one run don't reach the title's own output.
    COOutput output = *title->output(0, false);
    const QString video = m_dir.filePath("marked.m2v");
    FixedText::write(output.outputFile, "ufile:" + video.toUtf8());
    FixedText::write(output.formatName, "mpeg2video");
    output.streamSelection = OutputStreams::VideoOnly;
    QCOMPARE(output.height, 480);
    QFFConverterWrapper converter;
    QVERIFY(converter.AddTask(&output, title->input()));
    // The spy is connected before Start, so a task that ends at once is recorded as well. wait()
    // runs the event loop until the signal comes, for up to 60 seconds.
    QSignalSpy done(&converter, &QFFConverterWrapper::convertStopped);
    converter.Start();
    QVERIFY(done.wait(60000));
    QCOMPARE(done.at(0).at(0).toBool(), false);
    const QByteArray plane = grayFrame(video, 720, 480);
    QVERIFY(!plane.isEmpty());
    // The same shares on 720x480 give the rectangle 201, 134 with 136x91 pixels. It lies inside
    // the mark, which covers 180 to 360 across and 120 to 240 down.
    const QRect onDisc(int(inside.x() * 720), int(inside.y() * 480), int(inside.width() * 720),
                       int(inside.height() * 480));
    const QRect besideOnDisc(int(outside.x() * 720), int(outside.y() * 480),
                             int(outside.width() * 720), int(outside.height() * 480));
    // The limits of 60 and 200 are far from pure black and white, which leaves room for lossy
    // encoding and for the narrower luma range of video.
    QVERIFY2(meanLuma(plane, 720, onDisc) < 60,
             qPrintable(QString::number(meanLuma(plane, 720, onDisc))));
    QVERIFY(meanLuma(plane, 720, besideOnDisc) > 200);
}

QTEST_MAIN(TestDuZovuvAzazez)
#include "tst_duzovuvazazez.moc"
