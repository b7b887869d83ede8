#pragma once

#include "tracklistform.h"

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPointer>

#include <ffvideomodelitem.h>
#include <trackinfo.h>

class FfAudioTrackItemContainer;
class FfVideoModel;
class OvSlider;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QToolButton;
class TrackViewForm;

//! The Audio Track tab of the track dialog. It lists the audio tracks of one title and edits
//! temporary copies of their track records; the title's track list changes only when the dialog
//! is accepted (applyAudioTracks).
class DISCWRIGHT_EXPORT AudioTrackPreviewForm : public TrackListForm
{
    Q_OBJECT

public:
    explicit AudioTrackPreviewForm(QWidget *parent = nullptr);
    ~AudioTrackPreviewForm() override;

    //! Fills the list from the audio tracks of the title of item; tab 0 (Audio Track) also hands
    //! the selected track to the preview pane.
    void Init(FfVideoModelItem *item, const int &currentTab);
    //! Whether the user changed anything worth the save question.
    bool isChanged() const;
    //! Rebuilds the title's audio track list from the rows; false (nothing changed) without a
    //! track list or with a row that lost its record.
    bool applyAudioTracks();

    FfAudioTrackItemContainer *trackContainer() const { return m_trackContainer; }

public slots:
    void onActAddAudioTrackItem(QList<FfVideoModelItem *> items);
    void onAdd();
    void onDelete();
    void on_AudioLanguageChangded(int index);
    void on_AudioFormatChanged(int index);
    void on_AudioBitrateChanged(int index);
    void on_AudioChannelChanged(int index);
    void on_AudioSmapleChanged(int index);
    void on_outputVolumeChanged();
    void on_ListWidgetItemClick(QListWidgetItem *item);
    void on_ListItemSelectChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_ListWidgetItemDoubleClicked(QListWidgetItem *item);
    void on_sliderLatencyChanged(int value);
    void on_spinBoxDelayChanged(double seconds);
    void on_spinBoxVolumeChanged(int percent);
    void on_LoopStateChanged(int state);
    void on_Reset();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslateUi();
    static QString trackCaption(const TrackInfo &info);
    QString rowCaption(const TrackInfo &info) const override { return trackCaption(info); }
    FfVideoModelItem *titleItem() const override;
    void selectTrackRow(QListWidgetItem *item);
    void fillBitrates(int group);
    void fillChannels(int group);
    void showNoAudioTrack();
    void setTrackControlsEnabled(bool enabled);
    bool isNoAudioTrackState() const;

    QLabel *m_lblLang = nullptr;
    QComboBox *m_cmbLang = nullptr;
    QLabel *m_lblVolume = nullptr;
    QSpinBox *m_spinVolume = nullptr;
    OvSlider *m_outputVolume = nullptr;
    QLabel *m_lblDelay = nullptr;
    QDoubleSpinBox *m_spinDelay = nullptr;
    OvSlider *m_sliderLatency = nullptr;
    QLabel *m_lblEncoder = nullptr;
    QComboBox *m_cmbFormat = nullptr;
    QLabel *m_lblBitrate = nullptr;
    QComboBox *m_cmbBitrate = nullptr;
    QLabel *m_lblChannel = nullptr;
    QComboBox *m_cmbChannel = nullptr;
    QCheckBox *m_cbLoop = nullptr;
    QToolButton *m_btnReset = nullptr;

    QPointer<FfVideoModel> m_videoModel;
    FfAudioTrackItemContainer *m_trackContainer = nullptr;
    bool m_applyEnabled = true;
    bool m_loading = false;
    int m_currentLanguage = -1;
    int m_currentEncoder = -1;
};
