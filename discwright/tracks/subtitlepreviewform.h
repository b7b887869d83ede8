#pragma once

#include "tracklistform.h"

#include <QFrame>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QTime>

#include <ffvideomodelitem.h>
#include <trackinfo.h>

class FfVideoModel;
class FontPreviewForm;
class OvSlider;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTimeEdit;
class QToolButton;
class TrackViewForm;

//! The Subtitle tab of the track dialog: the subtitles of one title, with language, position,
//! delay and, for subtitle files, font, size and colour. It edits temporary copies of the track
//! records; the title's subtitle list changes only when the dialog is accepted.
class DISCWRIGHT_EXPORT SubtitlePreviewForm : public TrackListForm
{
    Q_OBJECT

public:
    explicit SubtitlePreviewForm(QWidget *parent = nullptr);
    ~SubtitlePreviewForm() override;

    //! Fills the list from the subtitles of the title of item; tab 1 is the Subtitle tab.
    void Init(FfVideoModelItem *item, const int &currentTab);
    bool isChanged() const;
    //! Rebuilds the title's subtitle list from the rows; false when nothing was applied.
    bool applySubtitleTracks();

    FfVideoModelItem *trackContainer() const { return m_container; }

public slots:
    void onAdd();
    void onDelete();
    void on_ListItemSelectChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_ListWidgetItemDoubleClicked(QListWidgetItem *item);
    void on_subtitleLanguageChangded(int index);
    void on_VerticalPosChanged(int position);
    void on_spinBoxPositionChanged(int position);
    void on_spinBoxPositionChanged(const QTime &time);
    void on_updateVerticalPos(int &position);
    void on_SubtitleDelayChanged(int milliseconds);
    void on_setFontName(const QString &name);
    void on_setFontSize(int index);
    void on_btnTextColorClicked();
    void on_Reset();
    void onActAddSubtitleTrackItem(QList<FfVideoModelItem *> items);
    void on_enableTextFontChanged(bool textSubtitle);
    //! The preview has read the current track's subtitles: a subtitle file's delay below zero
    //! reaches as far as they do.
    void onPreviewSubtitlesRead();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslateUi();
    static QString subtitleRowText(const TrackInfo &info);
    QString rowCaption(const TrackInfo &info) const override { return subtitleRowText(info); }
    FfVideoModelItem *titleItem() const override;
    bool selectRowTrack(QListWidgetItem *row);
    void loadRowSettings(bool fontFollowsLanguage);
    void chooseFontForLanguage(int language);
    int delayRange(bool negative) const;
    void setDelayRange(int range);
    void showNoSubtitleRow();
    void setEditingEnabled(bool enabled);
    bool isNoSubtitleState() const;
    void connectPositionSlider(bool on);

    QLabel *m_lblLang = nullptr;
    QComboBox *m_cmbLang = nullptr;
    QLabel *m_lblPosition = nullptr;
    QSpinBox *m_spinPosition = nullptr;
    OvSlider *m_sliderPosition = nullptr;
    QLabel *m_lblDelay = nullptr;
    QLineEdit *m_lineSign = nullptr;
    QTimeEdit *m_timeDelay = nullptr;
    OvSlider *m_sliderDelay = nullptr;
    QLabel *m_lblFontName = nullptr;
    QComboBox *m_cmbFontName = nullptr;
    QLabel *m_lblFontSize = nullptr;
    QComboBox *m_cmbFontSize = nullptr;
    QLabel *m_lblColor = nullptr;
    QToolButton *m_btnColor = nullptr;
    QGroupBox *m_groupSample = nullptr;
    FontPreviewForm *m_sample = nullptr;
    QToolButton *m_btnReset = nullptr;

    QPointer<FfVideoModel> m_model;
    FfVideoModelItem *m_container = nullptr;
    bool m_hadCurrentRow = false;
    bool m_delayPositive = true;
    bool m_fontFollowsLanguage = true;
    QMetaObject::Connection m_positionConnection;
    QMetaObject::Connection m_delayConnection;
    QMetaObject::Connection m_languageConnection;
};
