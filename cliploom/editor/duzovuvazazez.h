#pragma once

#include "cliploom_global.h"
#include "ffwatermarkhelper.h"

#include "ciinput.h"
#include "cooutput.h"
#include "qffpreviewwrapper.h"

#include <QFrame>
#include <QModelIndex>
#include <QPointer>
#include <QTime>

#include <memory>

class FfVideoModel;
class FfVideoModelItem;
class OvSlider;
class OvTrimSeekingBar;
class OvVideoOperationViewer;
class QCheckBox;
class QComboBox;

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTemporaryFile;
class QTimeEdit;
class QToolButton;

//! The title editor: a live preview of the title above four pages (effect, trim, crop,
//! watermark). It works on copies of the title's input record, crop and watermark settings;
//! only GetEditParams writes them back, so a cancelled edit changes nothing.
class CLIPLOOM_EXPORT DuZovuvAzazez : public QFrame
{
    Q_OBJECT

public:
    explicit DuZovuvAzazez(QWidget *parent = nullptr);
    ~DuZovuvAzazez() override;

    void setPreviewVolume(bool soundOn, int volume);
    //! Loads the title behind index (a track or track list row stands for its title) and shows
    //! page tab; false when no title with an output profile stands behind it.
    bool Init(const QModelIndex &index, int tab);
    //! Only the effect and trim pages, without the picture effects.
    void setAudioMode();
    //! The preview volume (0 to 100) into volume; whether sound is on.
    bool previewVolume(int &volume) const;
    //! Writes the edits into the title behind index; applyToAll tells whether the user asked
    //! for them on every title. False when no title stands behind it or Init did not succeed.
    bool GetEditParams(const QModelIndex &index, bool &applyToAll);
    void resetCurrentPage();
    void resetAll();
    //! True when the edits differ from the title.
    bool isParamsChanged() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    //! Passes the keep-aspect flag and the aspect mode's proportions to the source viewer.
    void onProcKeepAspectRatio(bool keepCurrent);

    //! The working copy of the input record (for callers that show what will be written).
    const CIInput &editedInput() const { return *m_record; }
    const FfWatermarkHelper &editedWatermark() const { return m_watermark; }
    QFFPreviewWrapper *preview() const { return m_preview; }

public slots:
    void on_play();
    void on_pause();
    void on_stepFrame();
    void on_playTrim();
    void on_stop();
    void on_speakerOn();
    void on_speakerOff();
    void onPreviewStarted();
    void onPreviewPaused();
    void onPreviewStopped(bool);
    void onProgressChanged(int seconds);
    void on_playPosPreChanged(int);
    void on_playPosChanged(int seconds);
    void onGotOutputOriginal(double);
    void onGotOutputRender(double);

    void on_trimStart();
    void on_trimEnd();
    void onTrimStartChanged(int seconds);
    void onTrimEndChanged(int seconds);
    void on_trimStartChanged(const QTime &time);
    void on_trimEndChanged(const QTime &time);
    void on_trimLengthChanged(const QTime &time);
    void on_trimChanged();
    void on_trimReset();

    void on_effectChanged();
    void on_effectReset();
    void on_hueChanged(int value);
    void on_contrastChanged(int value);
    void on_brightnessChanged(int value);
    void on_saturationChanged(int value);
    void on_volumeChanged(int value);

    void on_cropLeftChanged(int value);
    void on_cropTopChanged(int value);
    void on_cropWidthChanged(int value);
    void on_cropHeightChanged(int value);
    void on_cropChanged();
    void on_cropReset();
    void onKeepAspectRatioStateChanged(int state);
    void onAspectRatioModeCurrentIndexChanged(int index);
    void onOrgVideoFocusRectChanged(const QRect &rect);

    void onOutVideoFocusRectChanged(const QRect &rect);
    void on_chkWatermarkEnableStateChanged(int state);
    void on_radioWatermarkTextToggled(bool on);
    void on_radioWatermarkPicToggled(bool on);
    void on_edtWatermarkTextEdited(const QString &text);
    void on_btnWatermarkTextFontClicked();
    void on_btnWatermarkTextColorClicked();
    void on_btnWatermarkPicSelClicked();
    void on_spinWatermarkLeftChanged(int value);
    void on_spinWatermarkTopChanged(int value);
    void on_spinWatermarkWidthChanged(int value);
    void on_spinWatermarkHeightChanged(int value);
    void on_spinWatermarkTransparentChanged(int value);
    void on_watermarkChanged();
    void on_watermarkReset();

protected slots:
    void on_showSourceClicked(bool on);
    void on_showRenderClicked(bool on);
    void on_showAudioClicked(bool);
    void on_aspectRatioChanged(int index);

protected:
    void changeEvent(QEvent *event) override;
    void retranslateUi();
    void UpdatePlayPos(int position, int total);
    bool InitFFPreview(bool withTrim);
    void UpdateTrimRange();
    void enableVideoEffect(bool on);
    void UpdateWatermarkUsability();
    bool PrepareImageMarkFile();
    bool GenTextMarkFile();

private:
    void buildForm();
    void buildEffectPage();
    void buildTrimPage();
    void buildCropPage();
    void buildWatermarkPage();
    void applyTexts();
    void connectControls();

    //! The title behind index, climbing from track rows; null when there is none.
    FfVideoModelItem *titleOf(const QModelIndex &index) const;
    //! The title, while it is still one of its model's.
    FfVideoModelItem *liveTitle() const;
    //! The effect record for the preview: the record's, with the preview volume applied.
    CIEffect previewEffect() const;
    //! Whether the watermark settings make a mark, as a record's file field would show it.
    bool watermarkApplies() const;
    //! The file the title's record would name for the edited mark; empty for none.
    QString titleMarkPath() const;
    //! The record's watermark rectangle scaled to the output display.
    AVWaterMark previewWatermark() const;
    void setTime(QTimeEdit *edit, int seconds);
    void setCropBox(QSpinBox *box, int value);
    void releasePreview();
    int minCropWidth() const;
    int minCropHeight() const;
    //! The filter of the picture chooser: the listed patterns that Qt can read here.
    static QString pictureFilter();

    // Preview area.
    QFrame *frmVideoEditorHeader = nullptr;
    QToolButton *btnShowSource = nullptr;
    QToolButton *btnShowRender = nullptr;
    QToolButton *btnShowAudio = nullptr;
    QComboBox *cmbAspectRatio = nullptr;
    QLabel *lblOriginalPreview = nullptr;
    QLabel *lblOutputPreview = nullptr;
    OvVideoOperationViewer *wdgOrgVideo = nullptr;
    OvVideoOperationViewer *wdgOutVideo = nullptr;
    QLabel *labelCurrentTime = nullptr;
    OvTrimSeekingBar *trimSeekingBar = nullptr;
    QLabel *labelTotalTime = nullptr;
    QToolButton *BtnPlay = nullptr;
    QToolButton *BtnPause = nullptr;
    QToolButton *btnStepFrame = nullptr;
    QToolButton *btnPlayTrim = nullptr;
    QToolButton *BtnStop = nullptr;
    QToolButton *btnTrimStart = nullptr;
    QLabel *labelTrimStart = nullptr;
    QLabel *labelTrimEnd = nullptr;
    QToolButton *btnTrimEnd = nullptr;
    QToolButton *btnSpeakerOn = nullptr;
    QToolButton *btnSpeakerOff = nullptr;
    OvSlider *previewVolumeSlider = nullptr;
    QTabWidget *tabVideoEdit = nullptr;
    QWidget *pageEffect = nullptr;
    QWidget *pageTrim = nullptr;
    QWidget *pageCrop = nullptr;
    QWidget *pageWatermark = nullptr;
    // Effect page.
    QLabel *label_3 = nullptr, *label_4 = nullptr, *label_5 = nullptr, *label_17 = nullptr,
           *label = nullptr;
    OvSlider *sliderBrightness = nullptr, *sliderContrast = nullptr, *sliderSaturation = nullptr,
             *sliderHue = nullptr, *outputVolume = nullptr;
    QSpinBox *spxBrightness = nullptr, *spxContrast = nullptr, *spxSaturation = nullptr,
             *spxHue = nullptr, *spxOutputVolume = nullptr;
    QCheckBox *chkDeinterlacing = nullptr;
    QCheckBox *chkApplyToAll = nullptr;
    // Trim page.
    QLabel *label_6 = nullptr, *label_7 = nullptr, *label_8 = nullptr;
    QTimeEdit *tmTrimStart = nullptr, *tmTrimEnd = nullptr, *tmTrimLength = nullptr;
    // Crop page.
    QCheckBox *chkKeepAspectRatio = nullptr;
    QComboBox *cmbAspectRatioMode = nullptr;
    QLabel *label_10 = nullptr, *label_11 = nullptr, *label_12 = nullptr, *label_13 = nullptr,
           *label_9 = nullptr;
    QSpinBox *spinCropLeft = nullptr, *spinCropTop = nullptr, *spinCropWidth = nullptr,
             *spinCropHeight = nullptr;
    QComboBox *cmbZoomMode = nullptr;
    // Watermark page.
    QCheckBox *chkWatermarkEnable = nullptr;
    QLabel *label_14 = nullptr, *label_15 = nullptr, *label_18 = nullptr, *label_19 = nullptr,
           *label_16 = nullptr;
    QSpinBox *spinWatermarkLeft = nullptr, *spinWatermarkTop = nullptr,
             *spinWatermarkWidth = nullptr, *spinWatermarkHeight = nullptr,
             *spinWatermarkTransparent = nullptr;
    QRadioButton *radioWatermarkText = nullptr, *radioWatermarkPic = nullptr;
    QLineEdit *edtWatermarkText = nullptr, *edtWatermarkPic = nullptr;
    QToolButton *btnWatermarkTextFont = nullptr, *btnWatermarkTextColor = nullptr,
                *btnWatermarkPicSel = nullptr;

    // Working state.
    QPointer<QFFPreviewWrapper> m_preview;
    QPointer<FfVideoModelItem> m_title;
    QPointer<FfVideoModel> m_model;
    std::unique_ptr<CIInput> m_record;
    COOutput m_output{}; // a copy of the title's output profile
    bool m_loaded = false;
    bool m_cropUpdatesOn = true;
    bool m_keepAspectRatio = true;
    int m_aspectMode = 0;
    FfWatermarkHelper m_watermark;
    // The editor renders the text mark here; the title's own file takes it only on write-back.
    std::unique_ptr<QTemporaryFile> m_textMark;
    bool m_textMarkRendered = false;
    double m_previewScaleX = 1.0;
    double m_previewScaleY = 1.0;
    bool m_keepWatermarkSize = false;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    bool m_seeking = false;
};
