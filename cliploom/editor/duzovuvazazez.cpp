/*
 * Lets the user edit one title's effects, trim, crop and watermark beside a preview of the source
 * and output pictures. The edit works on private copies: Init copies the title's record and
 * helpers into the editor and loads the controls, and GetEditParams writes the copies back when
 * the edit is to be kept. Until then isParamsChanged can compare the two. The text watermark is
 * drawn into a temporary file that replaces the title's own file only in GetEditParams. The record
 * holds a raw pointer to the mark's path, so the byte array behind that pointer has to be replaced
 * together with it. The form is built, filled and only then connected, so that its setup triggers
 * no slots.
 */
#include "duzovuvazazez.h"

#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "ovresourcemgr.h"
#include "ovslider.h"
#include "ovtrimseekingbar.h"
#include "ovvideooperationviewer.h"
#include "qffpreviewwrapper.h"

#include <scribbit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The object name is what style sheets and findChild() use to reach the widget, so it is part of
// the interface to a skin and not just a label. The same goes for the other helpers here.
QToolButton *toolButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QFrame *frame(QWidget *parent, const char *name)
{
    auto *result = new QFrame(parent);
    result->setObjectName(QLatin1String(name));
    return result;
}

// Passing the owner to the constructor installs the layout on it, so call this once per widget: a
// widget can hold only one layout.
template <typename Layout>
Layout *tightLayout(QWidget *owner, const char *name)
{
    auto *layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QLabel *fieldLabel(QWidget *parent, const char *name)
{
    auto *result = new QLabel(parent);
    result->setObjectName(QLatin1String(name));
    result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return result;
}

QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    return box;
}

// Tracking makes valueChanged fire during a drag and not only on release, so an effect can follow
// the handle. On a scale of -100 to 100 the ticks fall on nine places, 25 apart.
OvSlider *effectSlider(QWidget *parent, const char *name, int minimum, int maximum)
{
    auto *slider = new OvSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(minimum, maximum);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::TicksAbove);
    slider->setTickInterval(25);
    return slider;
}

// Gives way sideways and keeps its height. The layout that receives the item takes ownership, so
// each place needs a new one.
QSpacerItem *expanding()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Finds an entry by the number stored with it, so callers do not depend on the order or language
// of the labels. Returns -1 when no entry carries the number, which setCurrentIndex takes as no
// selection.
int comboIndexOfData(const QComboBox *combo, int data)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toInt() == data)
            return i;
    }
    return -1;
}

} // namespace

// Builds a form that is complete but empty; the ranges that depend on a picture stay at 0 to 0
// until Init. The order matters: widgets first, then the combo box entries, then the initial
// states, and the connections last so that none of these changes reaches a slot.
DuZovuvAzazez::DuZovuvAzazez(QWidget *parent)
    : QFrame(parent), m_record(std::make_unique<CIInput>())
{
    // A zeroed record gives defined values to code that reads it before Init, such as
    // minCropWidth, which then sees a width of 0 and answers 32.
    std::memset(static_cast<void *>(m_record.get()), 0, sizeof(CIInput));
    m_watermark.enabled = false;
    m_watermark.textMode = true;
    m_watermark.font = QFont(QStringLiteral("Arial"), 20, QFont::Bold);
    m_watermark.color = QColor(255, 255, 255, 255);

    buildForm();
    retranslateUi();

    // The viewers need the filter for the arrow keys and the text field for Return; eventFilter
    // tells the three apart by address.
    wdgOrgVideo->installEventFilter(this);
    wdgOutVideo->installEventFilter(this);
    edtWatermarkText->installEventFilter(this);

    for (QTimeEdit *edit : {tmTrimStart, tmTrimEnd, tmTrimLength}) {
        edit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        // The arrows of the field then step by seconds instead of hours.
        edit->setCurrentSection(QDateTimeEdit::SecondSection);
    }

    // Hiding the frame already hides what is in it; the buttons and the box are hidden one by one
    // as well, so showing the frame again would not bring them back.
    frmVideoEditorHeader->hide();
    btnShowSource->hide();
    btnShowRender->hide();
    btnShowAudio->hide();
    cmbAspectRatio->hide();
    // Play and Pause take turns in the same place of the panel, as the two speaker buttons do, so
    // one of each pair is hidden.
    BtnPlay->show();
    BtnPause->hide();
    btnStepFrame->setEnabled(false);
    btnPlayTrim->setEnabled(true);
    BtnStop->setEnabled(false);
    btnTrimStart->setEnabled(false);
    btnTrimEnd->setEnabled(false);
    btnSpeakerOn->show();
    btnSpeakerOff->hide();

    // Needs the entries that retranslateUi has just added; on an empty box the search would give
    // -1.
    cmbAspectRatio->setCurrentIndex(comboIndexOfData(cmbAspectRatio, 1));
    wdgOrgVideo->setResizeMode(OvVideoOperationViewer::ResizeKeepAspect);
    wdgOutVideo->setResizeMode(OvVideoOperationViewer::ResizeKeepAspect);

    connectControls();
}

DuZovuvAzazez::~DuZovuvAzazez()
{
    // A preview still running must not report into a half-destroyed editor.
    if (m_preview) {
        // Cut the signals first, because deleting the preview may still emit some. This body runs
        // before the members and child widgets are destroyed, so the preview is gone while the
        // record and the viewers still exist.
        disconnect(m_preview, nullptr, this, nullptr);
        delete m_preview.data();
    }
}

// Creates the widgets from top to bottom: header, preview titles, the two pictures, seek bar,
// control buttons and the tab pages. It connects nothing and leaves the combo boxes empty;
// connectControls and retranslateUi do that afterwards.
void DuZovuvAzazez::buildForm()
{
    setObjectName(QStringLiteral("DuZovuvAzazez"));
    resize(563, 205);
    auto *verticalLayout_5 = tightLayout<QVBoxLayout>(this, "verticalLayout_5");

    QFrame *frmVideoPlayer = frame(this, "frmVideoPlayer");
    auto *verticalLayout_4 = tightLayout<QVBoxLayout>(frmVideoPlayer, "verticalLayout_4");
    // Room goes to the pictures; the pages keep their own height.
    verticalLayout_5->addWidget(frmVideoPlayer, 1);

    frmVideoEditorHeader = frame(frmVideoPlayer, "frmVideoEditorHeader");
    auto *horizontalLayout_4 = tightLayout<QHBoxLayout>(frmVideoEditorHeader, "horizontalLayout_4");
    btnShowSource = toolButton(frmVideoEditorHeader, "btnShowSource");
    btnShowSource->setCheckable(true);
    btnShowSource->setChecked(true);
    btnShowRender = toolButton(frmVideoEditorHeader, "btnShowRender");
    btnShowRender->setCheckable(true);
    btnShowRender->setChecked(true);
    btnShowAudio = toolButton(frmVideoEditorHeader, "btnShowAudio");
    cmbAspectRatio = new QComboBox(frmVideoEditorHeader);
    cmbAspectRatio->setObjectName(QStringLiteral("cmbAspectRatio"));
    horizontalLayout_4->addWidget(btnShowSource);
    horizontalLayout_4->addWidget(btnShowRender);
    horizontalLayout_4->addWidget(btnShowAudio);
    horizontalLayout_4->addWidget(cmbAspectRatio);
    verticalLayout_4->addWidget(frmVideoEditorHeader);

    QFrame *frmPreviewTitle = frame(frmVideoPlayer, "frmPreviewTitle");
    auto *horizontalLayout_10 = tightLayout<QHBoxLayout>(frmPreviewTitle, "horizontalLayout_10");
    lblOriginalPreview = new QLabel(frmPreviewTitle);
    lblOriginalPreview->setObjectName(QStringLiteral("lblOriginalPreview"));
    lblOriginalPreview->setAlignment(Qt::AlignCenter);
    lblOutputPreview = new QLabel(frmPreviewTitle);
    lblOutputPreview->setObjectName(QStringLiteral("lblOutputPreview"));
    lblOutputPreview->setAlignment(Qt::AlignCenter);
    horizontalLayout_10->addWidget(lblOriginalPreview);
    horizontalLayout_10->addWidget(lblOutputPreview);
    verticalLayout_4->addWidget(frmPreviewTitle);

    QFrame *frmPreview = frame(frmVideoPlayer, "frmPreview");
    auto *horizontalLayout_9 = tightLayout<QHBoxLayout>(frmPreview, "horizontalLayout_9");
    QFrame *frmOrgVideo = frame(frmPreview, "frmOrgVideo");
    auto *horizontalLayout_12 = tightLayout<QHBoxLayout>(frmOrgVideo, "horizontalLayout_12");
    wdgOrgVideo = new OvVideoOperationViewer(frmOrgVideo);
    wdgOrgVideo->setObjectName(QStringLiteral("wdgOrgVideo"));
    // The viewer must be able to take keyboard focus, or the arrow keys handled in eventFilter
    // would not arrive here.
    wdgOrgVideo->setFocusPolicy(Qt::WheelFocus);
    wdgOrgVideo->setMinimumSize(240, 180);
    // The viewer has the only stretch factor between the two spacers, so extra width goes to the
    // picture.
    horizontalLayout_12->addItem(expanding());
    horizontalLayout_12->addWidget(wdgOrgVideo, 1);
    horizontalLayout_12->addItem(expanding());
    QFrame *frmOutVideo = frame(frmPreview, "frmOutVideo");
    auto *horizontalLayout_13 = tightLayout<QHBoxLayout>(frmOutVideo, "horizontalLayout_13");
    wdgOutVideo = new OvVideoOperationViewer(frmOutVideo);
    wdgOutVideo->setObjectName(QStringLiteral("wdgOutVideo"));
    wdgOutVideo->setFocusPolicy(Qt::WheelFocus);
    wdgOutVideo->setMinimumSize(240, 180);
    horizontalLayout_13->addItem(expanding());
    horizontalLayout_13->addWidget(wdgOutVideo, 1);
    horizontalLayout_13->addItem(expanding());
    horizontalLayout_9->addWidget(frmOrgVideo);
    horizontalLayout_9->addWidget(frmOutVideo);
    verticalLayout_4->addWidget(frmPreview, 1);

    QFrame *frmPlayControls = frame(frmVideoPlayer, "frmPlayControls");
    auto *verticalLayout = tightLayout<QVBoxLayout>(frmPlayControls, "verticalLayout");
    QFrame *frmSeekBarBackGround = frame(frmPlayControls, "frmSeekBarBackGround");
    frmSeekBarBackGround->setFrameShape(QFrame::NoFrame);
    frmSeekBarBackGround->setFrameShadow(QFrame::Plain);
    auto *horizontalLayout_5 = tightLayout<QHBoxLayout>(frmSeekBarBackGround, "horizontalLayout_5");
    labelCurrentTime = new QLabel(frmSeekBarBackGround);
    labelCurrentTime->setObjectName(QStringLiteral("labelCurrentTime"));
    // Serves as both position slider and trim range; Init gives it whole seconds as its scale.
    trimSeekingBar = new OvTrimSeekingBar(Qt::Horizontal, frmSeekBarBackGround);
    trimSeekingBar->setObjectName(QStringLiteral("trimSeekingBar"));
    labelTotalTime = new QLabel(frmSeekBarBackGround);
    labelTotalTime->setObjectName(QStringLiteral("labelTotalTime"));
    horizontalLayout_5->addWidget(labelCurrentTime);
    horizontalLayout_5->addWidget(trimSeekingBar, 1);
    horizontalLayout_5->addWidget(labelTotalTime);
    verticalLayout->addWidget(frmSeekBarBackGround);

    QFrame *frmControlPanel = frame(frmPlayControls, "frmControlPanel");
    auto *horizontalLayout_11 = tightLayout<QHBoxLayout>(frmControlPanel, "horizontalLayout_11");
    BtnPlay = toolButton(frmControlPanel, "BtnPlay");
    BtnPause = toolButton(frmControlPanel, "BtnPause");
    btnStepFrame = toolButton(frmControlPanel, "btnStepFrame");
    btnPlayTrim = toolButton(frmControlPanel, "btnPlayTrim");
    BtnStop = toolButton(frmControlPanel, "BtnStop");
    btnTrimStart = toolButton(frmControlPanel, "btnTrimStart");
    labelTrimStart = new QLabel(frmControlPanel);
    labelTrimStart->setObjectName(QStringLiteral("labelTrimStart"));
    labelTrimStart->setIndent(4);
    labelTrimEnd = new QLabel(frmControlPanel);
    labelTrimEnd->setObjectName(QStringLiteral("labelTrimEnd"));
    labelTrimEnd->setIndent(4);
    btnTrimEnd = toolButton(frmControlPanel, "btnTrimEnd");
    btnSpeakerOn = toolButton(frmControlPanel, "btnSpeakerOn");
    btnSpeakerOff = toolButton(frmControlPanel, "btnSpeakerOff");
    previewVolumeSlider = new OvSlider(Qt::Horizontal, frmControlPanel);
    previewVolumeSlider->setObjectName(QStringLiteral("previewVolume"));
    // The listening volume of the preview, from 0 to 100. It is a separate control from
    // outputVolume on the effect page, which Init loads from the title's record.
    previewVolumeSlider->setRange(0, 100);
    previewVolumeSlider->setValue(50);
    previewVolumeSlider->setMaximumWidth(100);
    horizontalLayout_11->addItem(expanding());
    for (QWidget *w : {static_cast<QWidget *>(BtnPlay), static_cast<QWidget *>(BtnPause),
                       static_cast<QWidget *>(btnStepFrame), static_cast<QWidget *>(btnPlayTrim),
                       static_cast<QWidget *>(BtnStop)})
        horizontalLayout_11->addWidget(w);
    horizontalLayout_11->addItem(expanding());
    horizontalLayout_11->addWidget(btnTrimStart);
    horizontalLayout_11->addWidget(labelTrimStart);
    horizontalLayout_11->addWidget(labelTrimEnd);
    horizontalLayout_11->addWidget(btnTrimEnd);
    horizontalLayout_11->addItem(expanding());
    horizontalLayout_11->addWidget(btnSpeakerOn);
    horizontalLayout_11->addWidget(btnSpeakerOff);
    horizontalLayout_11->addWidget(previewVolumeSlider);
    horizontalLayout_11->addItem(expanding());
    verticalLayout->addWidget(frmControlPanel);
    verticalLayout_4->addWidget(frmPlayControls);

    tabVideoEdit = new QTabWidget(this);
    tabVideoEdit->setObjectName(QStringLiteral("tabVideoEdit"));
    // The Maximum policy keeps the tab area from growing beyond its size hint when the window gets
    // taller.
    tabVideoEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    verticalLayout_5->addWidget(tabVideoEdit);
    // The order of these calls sets the tab indexes: effect 0, trim 1, crop 2, watermark 3. Init
    // takes such an index as its argument and disables 2 and 3 for a title without video, so a new
    // page belongs at the end or those numbers must change too.
    buildEffectPage();
    buildTrimPage();
    buildCropPage();
    buildWatermarkPage();
    tabVideoEdit->setCurrentIndex(0);
    // Comes last because it sets the tab titles, which needs the pages to be in the tab widget.
    applyTexts();
}

// Lays out three rows with a slider and a spin box for each value. Both controls of a pair have
// the same range here, so a number from one is valid in the other.
void DuZovuvAzazez::buildEffectPage()
{
    pageEffect = new QWidget;
    pageEffect->setObjectName(QStringLiteral("pageEffect"));
    auto *gridLayout = new QGridLayout(pageEffect);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    label_3 = fieldLabel(pageEffect, "label_3");
    sliderBrightness = effectSlider(pageEffect, "sliderBrightness", -100, 100);
    sliderBrightness->setValue(0);
    spxBrightness = spinBox(pageEffect, "spxBrightness", -100, 100);
    label_4 = fieldLabel(pageEffect, "label_4");
    sliderContrast = effectSlider(pageEffect, "sliderContrast", -100, 100);
    spxContrast = spinBox(pageEffect, "spxContrast", -100, 100);
    chkDeinterlacing = new QCheckBox(pageEffect);
    chkDeinterlacing->setObjectName(QStringLiteral("chkDeinterlacing"));
    label_5 = fieldLabel(pageEffect, "label_5");
    sliderSaturation = effectSlider(pageEffect, "sliderSaturation", -100, 100);
    spxSaturation = spinBox(pageEffect, "spxSaturation", -100, 100);
    label_17 = fieldLabel(pageEffect, "label_17");
    sliderHue = effectSlider(pageEffect, "sliderHue", -100, 100);
    spxHue = spinBox(pageEffect, "spxHue", -100, 100);
    label = fieldLabel(pageEffect, "label");
    // Percent of the original loudness, up to double. The record keeps the same value on a scale
    // where 256 is 100 %, and Init converts it.
    outputVolume = effectSlider(pageEffect, "outputVolume", 0, 200);
    outputVolume->setValue(100);
    spxOutputVolume = spinBox(pageEffect, "spxOutputVolume", 0, 200);
    spxOutputVolume->setSingleStep(1);
    spxOutputVolume->setValue(100);
    spxOutputVolume->setSuffix(QStringLiteral("%"));
    chkApplyToAll = new QCheckBox(pageEffect);
    chkApplyToAll->setObjectName(QStringLiteral("chkApplyToAll"));

    gridLayout->addWidget(label_3, 0, 0);
    gridLayout->addWidget(sliderBrightness, 0, 1);
    gridLayout->addWidget(spxBrightness, 0, 2);
    gridLayout->addWidget(label_4, 0, 4);
    gridLayout->addWidget(sliderContrast, 0, 5);
    gridLayout->addWidget(spxContrast, 0, 6);
    gridLayout->addWidget(chkDeinterlacing, 0, 8);
    gridLayout->addWidget(label_5, 1, 0);
    gridLayout->addWidget(sliderSaturation, 1, 1);
    gridLayout->addWidget(spxSaturation, 1, 2);
    gridLayout->addWidget(label_17, 1, 4);
    gridLayout->addWidget(sliderHue, 1, 5);
    gridLayout->addWidget(spxHue, 1, 6);
    gridLayout->addWidget(label, 2, 0);
    gridLayout->addWidget(outputVolume, 2, 1);
    gridLayout->addWidget(spxOutputVolume, 2, 2);
    gridLayout->addWidget(chkApplyToAll, 2, 8);
    // Each spacer spans the three rows, so the groups keep equal distances down the page.
    for (int column : {3, 7, 9})
        gridLayout->addItem(expanding(), 0, column, 3, 1);
    // The two slider columns take four parts of the spare width for each part given to a spacer
    // column.
    gridLayout->setColumnStretch(1, 4);
    gridLayout->setColumnStretch(5, 4);
    for (int column : {3, 7, 9})
        gridLayout->setColumnStretch(column, 1);
    // The page was made without a parent; addTab takes it over. The title stays empty until
    // applyTexts.
    tabVideoEdit->addTab(pageEffect, QString());
}

// The three time fields have no range here. The constructor sets their format, and Init limits
// them to the length of the clip.
void DuZovuvAzazez::buildTrimPage()
{
    pageTrim = new QWidget;
    pageTrim->setObjectName(QStringLiteral("pageTrim"));
    auto *horizontalLayout_2 = new QHBoxLayout(pageTrim);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    label_6 = fieldLabel(pageTrim, "label_6");
    tmTrimStart = new QTimeEdit(pageTrim);
    tmTrimStart->setObjectName(QStringLiteral("tmTrimStart"));
    label_7 = fieldLabel(pageTrim, "label_7");
    tmTrimEnd = new QTimeEdit(pageTrim);
    tmTrimEnd->setObjectName(QStringLiteral("tmTrimEnd"));
    label_8 = fieldLabel(pageTrim, "label_8");
    tmTrimLength = new QTimeEdit(pageTrim);
    tmTrimLength->setObjectName(QStringLiteral("tmTrimLength"));
    horizontalLayout_2->addWidget(label_6);
    horizontalLayout_2->addWidget(tmTrimStart);
    horizontalLayout_2->addItem(expanding());
    horizontalLayout_2->addWidget(label_7);
    horizontalLayout_2->addWidget(tmTrimEnd);
    horizontalLayout_2->addItem(expanding());
    horizontalLayout_2->addWidget(label_8);
    horizontalLayout_2->addWidget(tmTrimLength);
    horizontalLayout_2->addItem(expanding());
    tabVideoEdit->addTab(pageTrim, QString());
}

// The four spin boxes start with the range 0 to 0 because the limits depend on the picture, which
// is known only in Init.
void DuZovuvAzazez::buildCropPage()
{
    pageCrop = new QWidget;
    pageCrop->setObjectName(QStringLiteral("pageCrop"));
    auto *gridLayout_3 = new QGridLayout(pageCrop);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    chkKeepAspectRatio = new QCheckBox(pageCrop);
    chkKeepAspectRatio->setObjectName(QStringLiteral("chkKeepAspectRatio"));
    cmbAspectRatioMode = new QComboBox(pageCrop);
    cmbAspectRatioMode->setObjectName(QStringLiteral("cmbAspectRatioMode"));
    cmbAspectRatioMode->setMinimumWidth(120);
    label_10 = fieldLabel(pageCrop, "label_10");
    spinCropLeft = spinBox(pageCrop, "spinCropLeft", 0, 0);
    label_11 = fieldLabel(pageCrop, "label_11");
    spinCropTop = spinBox(pageCrop, "spinCropTop", 0, 0);
    label_12 = fieldLabel(pageCrop, "label_12");
    spinCropWidth = spinBox(pageCrop, "spinCropWidth", 0, 0);
    label_13 = fieldLabel(pageCrop, "label_13");
    spinCropHeight = spinBox(pageCrop, "spinCropHeight", 0, 0);
    // The size hint of a spin box follows its range, and 0 to 0 needs just one digit. The minimum
    // leaves room for numbers of three or four digits.
    for (QSpinBox *box : {spinCropLeft, spinCropTop, spinCropWidth, spinCropHeight})
        box->setMinimumWidth(64);
    label_9 = fieldLabel(pageCrop, "label_9");
    cmbZoomMode = new QComboBox(pageCrop);
    cmbZoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
    cmbZoomMode->setMinimumWidth(120);

    gridLayout_3->addWidget(chkKeepAspectRatio, 0, 0);
    gridLayout_3->addWidget(cmbAspectRatioMode, 1, 0);
    gridLayout_3->addWidget(label_10, 0, 3);
    gridLayout_3->addWidget(spinCropLeft, 0, 4);
    gridLayout_3->addWidget(label_11, 0, 6);
    gridLayout_3->addWidget(spinCropTop, 0, 7);
    gridLayout_3->addWidget(label_12, 1, 3);
    gridLayout_3->addWidget(spinCropWidth, 1, 4);
    gridLayout_3->addWidget(label_13, 1, 6);
    gridLayout_3->addWidget(spinCropHeight, 1, 7);
    gridLayout_3->addWidget(label_9, 0, 9);
    gridLayout_3->addWidget(cmbZoomMode, 1, 9);
    for (int column : {2, 8, 10})
        gridLayout_3->addItem(expanding(), 0, column, 2, 1);
    tabVideoEdit->addTab(pageCrop, QString());
}

// Offers a text or a picture as the mark. The two radio buttons share a parent, which makes them
// exclude each other without a button group.
void DuZovuvAzazez::buildWatermarkPage()
{
    pageWatermark = new QWidget;
    pageWatermark->setObjectName(QStringLiteral("pageWatermark"));
    auto *gridLayout_2 = new QGridLayout(pageWatermark);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    chkWatermarkEnable = new QCheckBox(pageWatermark);
    chkWatermarkEnable->setObjectName(QStringLiteral("chkWatermarkEnable"));
    label_14 = fieldLabel(pageWatermark, "label_14");
    spinWatermarkLeft = spinBox(pageWatermark, "spinWatermarkLeft", 0, 0);
    label_15 = fieldLabel(pageWatermark, "label_15");
    spinWatermarkTop = spinBox(pageWatermark, "spinWatermarkTop", 0, 0);
    radioWatermarkText = new QRadioButton(pageWatermark);
    radioWatermarkText->setObjectName(QStringLiteral("radioWatermarkText"));
    edtWatermarkText = new QLineEdit(pageWatermark);
    edtWatermarkText->setObjectName(QStringLiteral("edtWatermarkText"));
    edtWatermarkText->setMinimumWidth(160);
    // Limits the text to 128 characters; typing or pasting beyond that is cut off.
    edtWatermarkText->setMaxLength(128);
    // Created without a parent because addLayout below makes it a child of the grid.
    auto *horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    btnWatermarkTextFont = toolButton(pageWatermark, "btnWatermarkTextFont");
    btnWatermarkTextColor = toolButton(pageWatermark, "btnWatermarkTextColor");
    horizontalLayout_3->addWidget(btnWatermarkTextFont);
    horizontalLayout_3->addWidget(btnWatermarkTextColor);
    label_18 = fieldLabel(pageWatermark, "label_18");
    spinWatermarkWidth = spinBox(pageWatermark, "spinWatermarkWidth", 0, 0);
    label_19 = fieldLabel(pageWatermark, "label_19");
    spinWatermarkHeight = spinBox(pageWatermark, "spinWatermarkHeight", 0, 0);
    radioWatermarkPic = new QRadioButton(pageWatermark);
    radioWatermarkPic->setObjectName(QStringLiteral("radioWatermarkPic"));
    edtWatermarkPic = new QLineEdit(pageWatermark);
    edtWatermarkPic->setObjectName(QStringLiteral("edtWatermarkPic"));
    edtWatermarkPic->setMinimumWidth(160);
    // Read-only, so the path cannot be typed; the button beside it is there to choose the file.
    edtWatermarkPic->setReadOnly(true);
    btnWatermarkPicSel = toolButton(pageWatermark, "btnWatermarkPicSel");
    label_16 = fieldLabel(pageWatermark, "label_16");
    spinWatermarkTransparent = spinBox(pageWatermark, "spinWatermarkTransparent", 0, 99);

    gridLayout_2->addWidget(chkWatermarkEnable, 0, 0, 1, 3);
    gridLayout_2->addWidget(label_14, 0, 4);
    gridLayout_2->addWidget(spinWatermarkLeft, 0, 5);
    gridLayout_2->addWidget(label_15, 0, 6);
    gridLayout_2->addWidget(spinWatermarkTop, 0, 7);
    gridLayout_2->addWidget(radioWatermarkText, 1, 0);
    gridLayout_2->addWidget(edtWatermarkText, 1, 1);
    gridLayout_2->addLayout(horizontalLayout_3, 1, 2);
    gridLayout_2->addWidget(label_18, 1, 4);
    gridLayout_2->addWidget(spinWatermarkWidth, 1, 5);
    gridLayout_2->addWidget(label_19, 1, 6);
    gridLayout_2->addWidget(spinWatermarkHeight, 1, 7);
    gridLayout_2->addWidget(radioWatermarkPic, 2, 0);
    gridLayout_2->addWidget(edtWatermarkPic, 2, 1);
    gridLayout_2->addWidget(btnWatermarkPicSel, 2, 2);
    gridLayout_2->addWidget(label_16, 2, 4, 1, 3);
    gridLayout_2->addWidget(spinWatermarkTransparent, 2, 7);
    for (int column : {3, 8})
        gridLayout_2->addItem(expanding(), 0, column, 3, 1);
    gridLayout_2->setColumnStretch(1, 10);
    gridLayout_2->setColumnStretch(3, 1);
    gridLayout_2->setColumnStretch(8, 1);
    tabVideoEdit->addTab(pageWatermark, QString());
}

// Sets the texts of labels, buttons and tabs, apart from combo box entries, which retranslateUi
// rebuilds. It has to run after the widgets exist and can run again at any later time without
// creating anything.
void DuZovuvAzazez::applyTexts()
{
    btnShowSource->setText(QStringLiteral("S"));
    btnShowSource->setToolTip(tr("Show original picture"));
    btnShowRender->setText(QStringLiteral("R"));
    btnShowRender->setToolTip(tr("Show rendered picture"));
    btnShowAudio->setText(QStringLiteral("A"));
    lblOriginalPreview->setText(tr("Original Preview"));
    lblOutputPreview->setText(tr("Output Preview"));
    labelCurrentTime->setText(QStringLiteral("00:00:00"));
    labelTotalTime->setText(QStringLiteral("00:00:00"));
    BtnPlay->setText(QStringLiteral(">"));
    BtnPlay->setToolTip(tr("Play"));
    BtnPause->setText(QStringLiteral("||"));
    BtnPause->setToolTip(tr("Pause"));
    btnStepFrame->setText(QStringLiteral(">|"));
    btnStepFrame->setToolTip(tr("Step frame"));
    btnPlayTrim->setText(QStringLiteral("[>]"));
    btnPlayTrim->setToolTip(tr("Play section"));
    BtnStop->setText(QStringLiteral("S"));
    BtnStop->setToolTip(tr("Stop"));
    btnTrimStart->setText(QStringLiteral("["));
    btnTrimStart->setToolTip(tr("Set current position as trim start point"));
    btnTrimEnd->setText(QStringLiteral("]"));
    btnTrimEnd->setToolTip(tr("Set current position as trim stop point"));
    btnSpeakerOn->setText(QStringLiteral("A"));
    btnSpeakerOn->setToolTip(tr("Mute"));
    btnSpeakerOff->setText(QStringLiteral("O"));
    btnSpeakerOff->setToolTip(tr("Enable sound"));
    // Tabs are found through their page and not by number. After setAudioMode has removed a page,
    // indexOf gives -1 and setTabText ignores it.
    tabVideoEdit->setTabText(tabVideoEdit->indexOf(pageEffect), tr("Effect"));
    tabVideoEdit->setTabText(tabVideoEdit->indexOf(pageTrim), tr("Trim"));
    tabVideoEdit->setTabText(tabVideoEdit->indexOf(pageCrop), tr("Crop"));
    tabVideoEdit->setTabText(tabVideoEdit->indexOf(pageWatermark), tr("Watermark"));
    label_3->setText(tr("Brightness:"));
    label_4->setText(tr("Contrast:"));
    chkDeinterlacing->setText(tr("Deinterlacing"));
    label_5->setText(tr("Saturation:"));
    label_17->setText(tr("Hue:"));
    label->setText(tr("Volume:"));
    chkApplyToAll->setText(tr("Apply to all"));
    label_6->setText(tr("Start Time:"));
    label_7->setText(tr("End Time:"));
    label_8->setText(tr("Select Length:"));
    chkKeepAspectRatio->setText(tr("Keep Aspect Ratio:"));
    label_10->setText(tr("Left:"));
    label_11->setText(tr("Top:"));
    label_12->setText(tr("Width:"));
    label_13->setText(tr("Height:"));
    label_9->setText(tr("Zoom Mode:"));
    chkWatermarkEnable->setText(tr("Enable watermark"));
    label_14->setText(tr("Left:"));
    label_15->setText(tr("Top:"));
    radioWatermarkText->setText(tr("Text:"));
    btnWatermarkTextFont->setText(QStringLiteral("T"));
    btnWatermarkTextFont->setToolTip(tr("Select watermark text font"));
    btnWatermarkTextColor->setText(QStringLiteral("C"));
    btnWatermarkTextColor->setToolTip(tr("Select watermark text color"));
    label_18->setText(tr("Width:"));
    label_19->setText(tr("Height:"));
    radioWatermarkPic->setText(tr("Picture:"));
    btnWatermarkPicSel->setText(QStringLiteral("..."));
    btnWatermarkPicSel->setToolTip(tr("Select watermark picture"));
    label_16->setText(tr("Transparent:"));
}

// Refills the combo boxes. The number stored with each entry is the value kept in the record and
// helpers, and comboIndexOfData searches for it, so labels and order may change but these numbers
// may not. Clearing drops the selection, and the first entry added becomes the current one.
void DuZovuvAzazez::retranslateUi()
{
    cmbAspectRatio->clear();
    cmbAspectRatio->addItem(QStringLiteral("4:3"), 1);
    cmbAspectRatio->addItem(QStringLiteral("16:9"), 2);
    cmbZoomMode->clear();
    cmbZoomMode->addItem(tr("Letterbox"), int(ZoomLetterbox));
    cmbZoomMode->addItem(tr("Medium"), int(ZoomMedium));
    cmbZoomMode->addItem(tr("Pan & Scan"), int(ZoomPanScan));
    cmbZoomMode->addItem(tr("Full"), int(ZoomFull));
    cmbAspectRatioMode->clear();
    cmbAspectRatioMode->addItem(tr("Original"), 0);
    cmbAspectRatioMode->addItem(tr("Crop area"), 1);
    cmbAspectRatioMode->addItem(QStringLiteral("16:9"), 2);
    cmbAspectRatioMode->addItem(QStringLiteral("4:3"), 3);
}

// Wires the controls to their slots. Call it once only: a second call would connect each signal
// again and run each slot twice. It belongs after the initial setup, since setting a value or
// filling a box emits the same signals as the user does.
void DuZovuvAzazez::connectControls()
{
    connect(btnShowSource, &QToolButton::clicked, this, &DuZovuvAzazez::on_showSourceClicked);
    connect(btnShowRender, &QToolButton::clicked, this, &DuZovuvAzazez::on_showRenderClicked);
    connect(btnShowAudio, &QToolButton::clicked, this, &DuZovuvAzazez::on_showAudioClicked);
    connect(cmbAspectRatio, &QComboBox::currentIndexChanged, this,
            &DuZovuvAzazez::on_aspectRatioChanged);
    connect(BtnPlay, &QToolButton::clicked, this, &DuZovuvAzazez::on_play);
    connect(BtnPause, &QToolButton::clicked, this, &DuZovuvAzazez::on_pause);
    connect(btnStepFrame, &QToolButton::clicked, this, &DuZovuvAzazez::on_stepFrame);
    connect(btnPlayTrim, &QToolButton::clicked, this, &DuZovuvAzazez::on_playTrim);
    connect(BtnStop, &QToolButton::clicked, this, &DuZovuvAzazez::on_stop);
    connect(btnTrimStart, &QToolButton::clicked, this, &DuZovuvAzazez::on_trimStart);
    connect(btnTrimEnd, &QToolButton::clicked, this, &DuZovuvAzazez::on_trimEnd);
    connect(btnSpeakerOn, &QToolButton::clicked, this, &DuZovuvAzazez::on_speakerOn);
    connect(btnSpeakerOff, &QToolButton::clicked, this, &DuZovuvAzazez::on_speakerOff);
    // A slider emits actionTriggered after moving its handle position but before changing its
    // value, so this slot runs ahead of the valueChanged slot below for the same key press or
    // click on the groove.
    connect(trimSeekingBar, &QSlider::actionTriggered, this, &DuZovuvAzazez::on_playPosPreChanged);
    connect(trimSeekingBar, &QSlider::valueChanged, this, &DuZovuvAzazez::on_playPosChanged);
    // The sliders share one slot, and the preview volume goes there as well. The spin boxes
    // further down each have a slot of their own.
    for (QSlider *slider :
         {static_cast<QSlider *>(previewVolumeSlider), static_cast<QSlider *>(sliderBrightness),
          static_cast<QSlider *>(sliderContrast), static_cast<QSlider *>(sliderSaturation),
          static_cast<QSlider *>(sliderHue)})
        connect(slider, &QSlider::valueChanged, this, &DuZovuvAzazez::on_effectChanged);
    connect(chkDeinterlacing, &QCheckBox::stateChanged, this, &DuZovuvAzazez::on_effectChanged);
    connect(spxHue, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_hueChanged);
    connect(spxContrast, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_contrastChanged);
    connect(spxBrightness, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_brightnessChanged);
    connect(spxSaturation, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_saturationChanged);
    connect(spxOutputVolume, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_volumeChanged);
    connect(outputVolume, &QSlider::valueChanged, this, &DuZovuvAzazez::on_effectChanged);
    connect(tmTrimStart, &QTimeEdit::timeChanged, this, &DuZovuvAzazez::on_trimStartChanged);
    connect(tmTrimEnd, &QTimeEdit::timeChanged, this, &DuZovuvAzazez::on_trimEndChanged);
    connect(tmTrimLength, &QTimeEdit::timeChanged, this, &DuZovuvAzazez::on_trimLengthChanged);
    connect(trimSeekingBar, &OvTrimSeekingBar::trimStartChanged, this,
            &DuZovuvAzazez::onTrimStartChanged);
    connect(trimSeekingBar, &OvTrimSeekingBar::trimEndChanged, this,
            &DuZovuvAzazez::onTrimEndChanged);
    connect(spinCropLeft, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_cropLeftChanged);
    connect(spinCropTop, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_cropTopChanged);
    connect(spinCropWidth, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_cropWidthChanged);
    connect(spinCropHeight, &QSpinBox::valueChanged, this, &DuZovuvAzazez::on_cropHeightChanged);
    // The zoom mode shares the general crop slot, while the four crop numbers each have their own.
    connect(cmbZoomMode, &QComboBox::currentIndexChanged, this, &DuZovuvAzazez::on_cropChanged);
    connect(chkKeepAspectRatio, &QCheckBox::stateChanged, this,
            &DuZovuvAzazez::onKeepAspectRatioStateChanged);
    connect(cmbAspectRatioMode, &QComboBox::currentIndexChanged, this,
            &DuZovuvAzazez::onAspectRatioModeCurrentIndexChanged);
    // Moving or resizing the rectangle with the mouse arrives here. The source viewer reports the
    // crop area, and the output viewer, connected at the end, reports the watermark area.
    connect(wdgOrgVideo, &OvVideoOperationViewer::focusRectChanged, this,
            &DuZovuvAzazez::onOrgVideoFocusRectChanged);
    connect(chkWatermarkEnable, &QCheckBox::stateChanged, this,
            &DuZovuvAzazez::on_chkWatermarkEnableStateChanged);
    // Choosing the other radio button emits toggled from both, once for the one going off and once
    // for the one coming on, so both slots run for a single click.
    connect(radioWatermarkText, &QRadioButton::toggled, this,
            &DuZovuvAzazez::on_radioWatermarkTextToggled);
    connect(radioWatermarkPic, &QRadioButton::toggled, this,
            &DuZovuvAzazez::on_radioWatermarkPicToggled);
    // textEdited fires only for changes by the user. With textChanged, the setText call in Init
    // would count as an edit.
    connect(edtWatermarkText, &QLineEdit::textEdited, this,
            &DuZovuvAzazez::on_edtWatermarkTextEdited);
    connect(btnWatermarkTextFont, &QToolButton::clicked, this,
            &DuZovuvAzazez::on_btnWatermarkTextFontClicked);
    connect(btnWatermarkTextColor, &QToolButton::clicked, this,
            &DuZovuvAzazez::on_btnWatermarkTextColorClicked);
    connect(btnWatermarkPicSel, &QToolButton::clicked, this,
            &DuZovuvAzazez::on_btnWatermarkPicSelClicked);
    connect(spinWatermarkLeft, &QSpinBox::valueChanged, this,
            &DuZovuvAzazez::on_spinWatermarkLeftChanged);
    connect(spinWatermarkTop, &QSpinBox::valueChanged, this,
            &DuZovuvAzazez::on_spinWatermarkTopChanged);
    connect(spinWatermarkWidth, &QSpinBox::valueChanged, this,
            &DuZovuvAzazez::on_spinWatermarkWidthChanged);
    connect(spinWatermarkHeight, &QSpinBox::valueChanged, this,
            &DuZovuvAzazez::on_spinWatermarkHeightChanged);
    connect(spinWatermarkTransparent, &QSpinBox::valueChanged, this,
            &DuZovuvAzazez::on_spinWatermarkTransparentChanged);
    connect(wdgOutVideo, &OvVideoOperationViewer::focusRectChanged, this,
            &DuZovuvAzazez::onOutVideoFocusRectChanged);
}

// Climbs from any row of the title list to the title it belongs to: a container row is one level
// below the title, a track row two, and a title row is the answer itself. An invalid index, or one
// from another kind of model such as a proxy, gives null.
FfVideoModelItem *DuZovuvAzazez::titleOf(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const FfVideoModel *>(index.model());
    if (!model)
        return nullptr;
    FfVideoModelItem *item = model->itemByModelIndex(index);
    if (!item)
        return nullptr;
    switch (item->itemType()) {
    case FfVideoModelItem::Type_AudioTrackItemContainer:
    case FfVideoModelItem::Type_SubtitleItemContainer:
        return item->parentItem();
    case FfVideoModelItem::Type_AudioTrackItem:
    case FfVideoModelItem::Type_SubtitleTrackItem:
        // A track that is not yet in a container has no grandparent to ask, hence the check in
        // between.
        return item->parentItem() ? item->parentItem()->parentItem() : nullptr;
    default:
        return item;
    }
}

// Returns the title given to Init only while it still exists and is still part of its model. Use
// this instead of m_title wherever the list may have changed since the editor was opened.
FfVideoModelItem *DuZovuvAzazez::liveTitle() const
{
    FfVideoModelItem *title = m_title.data();
    if (!title || !m_model || !m_model->isItemValid(title))
        return nullptr;
    return title;
}

// Takes a title into the editor: first the private copies of its data, then the controls, then the
// two viewers. It returns false when the index leads to no title, when the title lacks its record
// or helpers, or when neither it nor its parent has an output. m_loaded is set only after those
// checks, so until a first successful call GetEditParams and isParamsChanged answer false.
bool DuZovuvAzazez::Init(const QModelIndex &index, int tab)
{
    FfVideoModelItem *title = titleOf(index);
    if (!title)
        return false;
    m_title = title;
    m_model = title->model();
    CIInput *input = title->input();
    FfCropHelper *crop = title->ffCropHelper();
    FfWatermarkHelper *watermark = title->ffWatermarkHelper();
    if (!input || !crop || !watermark)
        return false;
    if (watermark->textMarkFile.isEmpty())
        watermark->createTextMarkFile();

    // The title's own output profile comes first; without one, that of its parent in the list is
    // used.
    const COOutput *output = nullptr;
    if (title->outputCount(false) != 0)
        output = title->output(0, false);
    else if (title->parentItem())
        output = title->parentItem()->output(0, false);
    if (!output)
        return false;
    // Copied by value, so the editor does not depend on how long the profile object lives.
    m_output = *output;

    m_keepAspectRatio = crop->keepAspectRatio;
    m_aspectMode = crop->aspectRatioMode;
    // Copies the title's watermark settings, including the path of its text file. That path is
    // replaced below by a file of the editor's own, or cleared.
    m_watermark = *watermark;
    // A byte copy takes pointers along as they are. After this line the record's markFile still
    // points into the title's data, which is why both branches below set it anew.
    std::memcpy(static_cast<void *>(m_record.get()), input, sizeof(CIInput));
    // A length under half a second means that no section has been chosen, so the whole clip is
    // taken: a stored length of 0 in a 90 s clip becomes 90.
    if (input->trimLength < 0.5)
        m_record->trimLength = input->mediaInfo.duration;

    // The text is rendered into a file of the editor's own: the title's file, which the disc is
    // made from, changes only when the edit is kept.
    m_textMark = std::make_unique<QTemporaryFile>(
        QStandardPaths::writableLocation(QStandardPaths::TempLocation) +
        QStringLiteral("/XXXXXX.png"));
    // Opening is what creates the file and settles its unique name. Assigning a new object above
    // has already removed the file of an earlier Init.
    if (m_textMark->open()) {
        // Only the name is needed from here on; the object still removes the file at that path
        // when it is destroyed.
        m_textMark->close();
        if (!watermark->textMarkFile.isEmpty() && QFile::exists(watermark->textMarkFile)) {
            // QFile::copy does not overwrite, so the empty file has to go first.
            QFile::remove(m_textMark->fileName());
            QFile::copy(watermark->textMarkFile, m_textMark->fileName());
        }
        m_watermark.textMarkFile = m_textMark->fileName();
        // Says whether there is a drawn text to hand over; GetEditParams copies the file to the
        // title only when this is set. A title without text has nothing drawn yet.
        m_textMarkRendered = !watermark->text.isEmpty();
    } else {
        Log("Discwright", Scribbit::Error, "no temporary file for the text watermark");
        // Without a path watermarkApplies refuses a text mark, so the edit goes on without one.
        // Picture marks are not affected.
        m_watermark.textMarkFile.clear();
    }
    if (watermarkApplies()) {
        // The bytes are kept in a member because the record stores just a pointer to them.
        // Assigning markFileUtf8 again may free the old bytes, so markFile has to be set again
        // each time.
        m_watermark.markFileUtf8 =
            (m_watermark.textMode ? m_watermark.textMarkFile : m_watermark.pictureFile).toUtf8();
        m_record->markFile = m_watermark.markFileUtf8.constData();
    } else {
        m_record->markFile = nullptr;
    }
    m_loaded = true;

    tabVideoEdit->setCurrentIndex(tab);

    const int duration = int(input->mediaInfo.duration);
    // The bar counts whole seconds: a clip of 90.7 s gets the range 0 to 90.
    trimSeekingBar->setRange(0, duration);
    trimSeekingBar->setTrimStartEnd(int(m_record->trimStart),
                                    int(m_record->trimStart + m_record->trimLength), 1);
    UpdatePlayPos(0, duration);

    // These values are read from the title's record and not from the editor's copy, so the form
    // starts with the title's numbers whatever the slots do to the copy on the way.
    sliderBrightness->setValue(int(input->effect.brightness));
    sliderContrast->setValue(int(input->effect.contrast));
    sliderSaturation->setValue(int(input->effect.saturation));
    sliderHue->setValue(int(input->effect.hue));
    chkDeinterlacing->setChecked(input->effect.deinterlace != 0);
    // -1 stands for a title without a sound track, which leaves the volume nothing to act on.
    if (input->audioStreamId == -1) {
        outputVolume->setEnabled(false);
        spxOutputVolume->setEnabled(false);
    }
    // Converts from the record's scale, where 256 is full volume, to percent: 256 gives 100, 128
    // gives 50 and 512 gives 200, the top of the slider. The division cuts fractions, so 200 gives
    // 78.
    outputVolume->setValue(input->effect.volume * 100 / 256);

    for (QTimeEdit *edit : {tmTrimStart, tmTrimEnd, tmTrimLength})
        edit->setTimeRange(QTime(0, 0), QTime(0, 0).addSecs(duration));
    // The end first: the start and length slots measure against it.
    const int start = int(m_record->trimStart);
    const int length = int(m_record->trimLength);
    setTime(tmTrimEnd, start + length);
    setTime(tmTrimStart, start);
    setTime(tmTrimLength, length);
    UpdateTrimRange();

    chkKeepAspectRatio->setChecked(m_keepAspectRatio);
    cmbAspectRatioMode->setEnabled(m_keepAspectRatio);
    // A mode that the box does not list gives -1 and leaves it without a selection.
    cmbAspectRatioMode->setCurrentIndex(comboIndexOfData(cmbAspectRatioMode, m_aspectMode));
    cmbZoomMode->setCurrentIndex(comboIndexOfData(cmbZoomMode, input->zoomMode));
    const int width = input->mediaInfo.width;
    const int height = input->mediaInfo.height;
    // Setting ranges and values emits valueChanged box by box, while the other boxes still hold
    // old numbers. The flag marks this stretch, so that a half-loaded rectangle can be told from a
    // real edit. It must be set back after the last box.
    m_cropUpdatesOn = false;
    // A picture narrower than the smallest crop keeps its whole size as the smallest.
    spinCropLeft->setRange(0, qMax(0, width - minCropWidth()));
    // For a picture 1920 wide the left edge may go from 0 to 1888 and the width from 32 to 1920.
    // For one 20 wide the smallest crop is 20, so the left edge is fixed at 0 and the width at 20.
    spinCropWidth->setRange(minCropWidth(), qMax(minCropWidth(), width));
    spinCropTop->setRange(0, qMax(0, height - minCropHeight()));
    spinCropHeight->setRange(minCropHeight(), qMax(minCropHeight(), height));
    // The ranges are in place by now. Set before them, these values would be clamped to the old
    // limits, which are 0 to 0 on a new form.
    spinCropLeft->setValue(input->crop.left);
    spinCropWidth->setValue(input->crop.width);
    spinCropTop->setValue(input->crop.top);
    spinCropHeight->setValue(input->crop.height);
    m_cropUpdatesOn = true;

    chkWatermarkEnable->setChecked(m_watermark.enabled);
    radioWatermarkText->setChecked(m_watermark.textMode);
    radioWatermarkPic->setChecked(!m_watermark.textMode);
    edtWatermarkText->setText(m_watermark.text);
    edtWatermarkPic->setText(m_watermark.pictureFile);
    // Kept for GetEditParams, which turns the mark's position and size into shares of the picture.
    m_sourceWidth = width;
    m_sourceHeight = height;
    // As with the crop boxes, the range comes before the value. The limits allow a mark as large
    // as the picture; position and size are limited separately, not as a sum.
    spinWatermarkLeft->setRange(0, width);
    spinWatermarkWidth->setRange(0, width);
    spinWatermarkTop->setRange(0, height);
    spinWatermarkHeight->setRange(0, height);
    spinWatermarkLeft->setValue(input->watermark.x);
    spinWatermarkTop->setValue(input->watermark.y);
    spinWatermarkWidth->setValue(input->watermark.width);
    spinWatermarkHeight->setValue(input->watermark.height);
    spinWatermarkTransparent->setValue(input->watermark.transparency);
    UpdateWatermarkUsability();

    if (input->mediaInfo.hasVideo) {
        // The rectangles can be moved at once, before a preview has shown a picture.
        wdgOrgVideo->setLogicVideo(QSize(width, height),
                                   QRect(m_record->crop.left, m_record->crop.top,
                                         m_record->crop.width, m_record->crop.height),
                                   QSize(minCropWidth(), minCropHeight()));
        wdgOutVideo->setLogicVideo(QSize(width, height),
                                   QRect(m_record->watermark.x, m_record->watermark.y,
                                         m_record->watermark.width, m_record->watermark.height),
                                   QSize(1, 1));
        // The output viewer shows the rectangle without dimming the rest of the picture, and shows
        // it only while the watermark is enabled.
        wdgOutVideo->setMaskUnfocusZone(false);
        wdgOutVideo->setShowFocusZone(m_watermark.enabled);
        onProcKeepAspectRatio(true);
    } else {
        // Tabs 2 and 3 are the crop and watermark pages, by the order in which buildForm adds
        // them. Without a picture there is nothing to crop or mark, so a fixed image stands in
        // both viewers.
        tabVideoEdit->setTabEnabled(2, false);
        tabVideoEdit->setTabEnabled(3, false);
        enableVideoEffect(false);
        wdgOrgVideo->setShowFocusZone(false);
        wdgOutVideo->setShowFocusZone(false);
        wdgOrgVideo->setShowStaticPicture(true, OvResourceMgr::previewAudioPicturePath());
        wdgOutVideo->setShowStaticPicture(true, OvResourceMgr::previewAudioPicturePath());
    }
    return true;
}

// Removes the two pages that need a picture and switches off the video effects. removeTab does not
// delete a page, so its widgets stay valid for code that still reads or sets them.
void DuZovuvAzazez::setAudioMode()
{
    tabVideoEdit->removeTab(tabVideoEdit->indexOf(pageWatermark));
    tabVideoEdit->removeTab(tabVideoEdit->indexOf(pageCrop));
    enableVideoEffect(false);
}

// Writes the edit back to the title, the counterpart of Init. The index must lead to the title
// that Init was given, because the mark's path is looked up through that one. On false neither the
// title nor applyToAll has been changed.
bool DuZovuvAzazez::GetEditParams(const QModelIndex &index, bool &applyToAll)
{
    FfVideoModelItem *title = titleOf(index);
    if (!title || !m_loaded)
        return false;
    CIInput *input = title->input();
    FfCropHelper *crop = title->ffCropHelper();
    FfWatermarkHelper *watermark = title->ffWatermarkHelper();
    if (!input || !crop || !watermark)
        return false;
    // This also copies the editor's own markFile pointer, which would dangle once the editor is
    // gone. Both branches at the end replace it, so no return may be added in between.
    std::memcpy(static_cast<void *>(input), m_record.get(), sizeof(CIInput));
    crop->keepAspectRatio = m_keepAspectRatio;
    crop->aspectRatioMode = m_aspectMode;

    if (watermark->textMarkFile.isEmpty())
        watermark->createTextMarkFile();
    // The rendered text becomes the title's mark only now.
    if (m_watermark.textMode && m_textMarkRendered && !watermark->textMarkFile.isEmpty() &&
        !m_watermark.textMarkFile.isEmpty()) {
        // Removed first because QFile::copy refuses to write over an existing file. If the copy
        // then fails, the title has no text file and the log says so.
        QFile::remove(watermark->textMarkFile);
        if (!QFile::copy(m_watermark.textMarkFile, watermark->textMarkFile))
            Log("Discwright", Scribbit::Error, "the text watermark could not be stored in %s",
                qUtf8Printable(watermark->textMarkFile));
    }
    // Copied field by field and not as a whole: textMarkFile has to stay the title's own path,
    // while the editor's copy names a temporary file that is deleted with the editor.
    watermark->enabled = m_watermark.enabled;
    watermark->textMode = m_watermark.textMode;
    watermark->text = m_watermark.text;
    watermark->font = m_watermark.font;
    watermark->color = m_watermark.color;
    watermark->pictureFile = m_watermark.pictureFile;
    // Needs the title's text file to be named already, which the createTextMarkFile call above
    // takes care of.
    watermark->markFileUtf8 = titleMarkPath().toUtf8();
    if (watermarkApplies()) {
        // The title's record now points into the title's own helper, so the pointer stays good
        // until markFileUtf8 is assigned again.
        input->markFile = watermark->markFileUtf8.constData();
        // Without a picture size there is nothing to be a share of.
        if (m_sourceWidth > 0 && m_sourceHeight > 0) {
            // Shares of the source picture, independent of its size in pixels: x = 192 in a
            // picture 1920 wide is stored as 0.1. They keep their former values when no watermark
            // applies.
            watermark->relX = double(m_record->watermark.x) / m_sourceWidth;
            watermark->relY = double(m_record->watermark.y) / m_sourceHeight;
            watermark->relWidth = double(m_record->watermark.width) / m_sourceWidth;
            watermark->relHeight = double(m_record->watermark.height) / m_sourceHeight;
        }
    } else {
        input->markFile = nullptr;
    }
    applyToAll = chkApplyToAll->isChecked();
    return true;
}

// Decides whether a mark would really be drawn. Being enabled is not enough: text mode needs both
// a text and a file to hold its drawing, and picture mode needs a chosen file. It checks only that
// there is a path, not that the file exists.
bool DuZovuvAzazez::watermarkApplies() const
{
    if (!m_watermark.enabled)
        return false;
    if (m_watermark.textMode)
        return !m_watermark.text.isEmpty() && !m_watermark.textMarkFile.isEmpty();
    return !m_watermark.pictureFile.isEmpty();
}

// The mark path the title would carry if the edit were kept now. For a text this is the title's
// own file, not the editor's temporary one, so the result can be compared with the title's current
// path. It is empty when no mark applies or the title has left the list.
QString DuZovuvAzazez::titleMarkPath() const
{
    if (!watermarkApplies())
        return QString();
    if (!m_watermark.textMode)
        return m_watermark.pictureFile;
    const FfVideoModelItem *title = liveTitle();
    // The cast is needed only because the accessor is not const; nothing is changed through it.
    FfWatermarkHelper *own =
        title ? const_cast<FfVideoModelItem *>(title)->ffWatermarkHelper() : nullptr;
    return own ? own->textMarkFile : QString();
}

// Compares the editor's copies with the title as it stands now, and stops at the first difference.
// Without a live title or a successful Init it answers false. A field added to the record needs a
// line here, or changes to it go unnoticed.
bool DuZovuvAzazez::isParamsChanged() const
{
    FfVideoModelItem *title = liveTitle();
    if (!title || !m_loaded)
        return false;
    const CIInput *input = title->input();
    const FfCropHelper *crop = title->ffCropHelper();
    const FfWatermarkHelper *watermark = title->ffWatermarkHelper();
    if (!input || !crop || !watermark)
        return false;
    const CIInput &r = *m_record;
    if (r.crop.left != input->crop.left || r.crop.top != input->crop.top ||
        r.crop.width != input->crop.width || r.crop.height != input->crop.height ||
        r.zoomMode != input->zoomMode)
        return true;
    // The mode counts only while the aspect ratio is kept; with that switched off, a different
    // mode has no effect and is no change.
    if (m_keepAspectRatio != crop->keepAspectRatio ||
        (m_keepAspectRatio && m_aspectMode != crop->aspectRatioMode))
        return true;
    if (r.effect.brightness != input->effect.brightness ||
        r.effect.contrast != input->effect.contrast || r.effect.hue != input->effect.hue ||
        r.effect.saturation != input->effect.saturation ||
        r.effect.deinterlace != input->effect.deinterlace ||
        r.effect.volume != input->effect.volume)
        return true;
    // Exact comparison of these numbers works because the record began as a byte copy of the
    // title's: an untouched value is identical to the last bit.
    if (r.trimStart != input->trimStart || r.trimLength != input->trimLength)
        return true;
    if (r.watermark.x != input->watermark.x || r.watermark.y != input->watermark.y ||
        r.watermark.width != input->watermark.width ||
        r.watermark.height != input->watermark.height ||
        r.watermark.transparency != input->watermark.transparency)
        return true;
    // The editor names its own rendering of the text: compare the file the title would name.
    const QString current = input->markFile ? QString::fromUtf8(input->markFile) : QString();
    if (titleMarkPath() != current)
        return true;
    // These count even while the watermark is disabled, so a text typed for later use is still
    // reported as a change.
    return m_watermark.enabled != watermark->enabled || m_watermark.text != watermark->text ||
           m_watermark.pictureFile != watermark->pictureFile ||
           m_watermark.font != watermark->font || m_watermark.color != watermark->color;
}

// Goes by the page itself and not its index, so it stays right after setAudioMode has removed
// pages. If no page is current, nothing is reset.
void DuZovuvAzazez::resetCurrentPage()
{
    QWidget *page = tabVideoEdit->currentWidget();
    if (page == pageEffect)
        on_effectReset();
    else if (page == pageTrim)
        on_trimReset();
    else if (page == pageCrop)
        on_cropReset();
    else if (page == pageWatermark)
        on_watermarkReset();
}

// Resets the four groups whichever page is showing, including pages whose tabs were removed or
// disabled.
void DuZovuvAzazez::resetAll()
{
    on_effectReset();
    on_trimReset();
    on_cropReset();
    on_watermarkReset();
}

// Handles key presses for the two viewers and the watermark text field before these widgets see
// them. Returning true swallows the key. On the source viewer the arrows move the crop area, on
// the output viewer the watermark.
bool DuZovuvAzazez::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QSpinBox *horizontal = nullptr;
        QSpinBox *vertical = nullptr;
        if (watched == wdgOrgVideo) {
            horizontal = spinCropLeft;
            vertical = spinCropTop;
        } else if (watched == wdgOutVideo) {
            horizontal = spinWatermarkLeft;
            vertical = spinWatermarkTop;
        } else if (watched == edtWatermarkText) {
            // Return stays in the field instead of pressing the dialog's default button.
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        // Both boxes are set together above, so testing one of them is enough.
        if (horizontal) {
            // Only the arrows move the rectangle; Escape, Tab and the rest reach the dialog.
            switch (key) {
            case Qt::Key_Left:
                // Going through the spin box limits the move to its range and emits valueChanged,
                // so a key press takes the same way as a typed number. At the edge the value stays
                // as it is, and the key is still swallowed.
                horizontal->setValue(horizontal->value() - 1);
                return true;
            case Qt::Key_Right:
                horizontal->setValue(horizontal->value() + 1);
                return true;
            case Qt::Key_Up:
                vertical->setValue(vertical->value() - 1);
                return true;
            case Qt::Key_Down:
                // Picture rows count from the top, so down means a larger value.
                vertical->setValue(vertical->value() + 1);
                return true;
            default:
                break;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DuZovuvAzazez::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        applyTexts();
        retranslateUi();
    }
}

// Shows a number of seconds as a time of day counted from midnight: 3725 becomes 01:02:05. QTime
// starts again at midnight, so the number has to stay below 86400. The field also clamps it to the
// range that Init has set.
void DuZovuvAzazez::setTime(QTimeEdit *edit, int seconds)
{
    edit->setTime(QTime(0, 0).addSecs(seconds));
}

// The smallest crop width: 32, or the whole width of a narrower picture. A width of 1920 gives 32
// and one of 20 gives 20. An unknown width of 0 gives 32 as well, so the result is positive and
// can serve as the lower limit of a spin box.
int DuZovuvAzazez::minCropWidth() const
{
    const int width = m_record->mediaInfo.width;
    return width > 0 ? qMin(32, width) : 32;
}

// The same rule for the height with a limit of 24: a height of 1080 gives 24, one of 16 gives 16,
// and 0 gives 24.
int DuZovuvAzazez::minCropHeight() const
{
    const int height = m_record->mediaInfo.height;
    return height > 0 ? qMin(24, height) : 24;
}
