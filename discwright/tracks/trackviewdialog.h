#pragma once

#include "discwright_global.h"

#include <ovdialogbase.h>

#include <QDialogButtonBox>

class AudioTrackPreviewForm;
class FfVideoModelItem;
class QFrame;
class QTabWidget;
class SubtitlePreviewForm;
class TrackViewForm;

//! The modal "Edit Audio/Subtitle" dialog: the preview pane on the left, the audio track and
//! subtitle editors on two tabs sharing it. Ok applies both editors' lists to the title.
class DISCWRIGHT_EXPORT TrackViewDialog : public OvDialogBase
{
    Q_OBJECT

public:
    explicit TrackViewDialog(QWidget *parent = nullptr);
    ~TrackViewDialog() override;

    //! Shows the title of item on the Audio Track tab (audio) or the Subtitle tab, and fills both
    //! editors.
    void initTrackView(FfVideoModelItem *item, bool audio);
    //! The save question; No without asking when neither editor changed anything.
    QDialogButtonBox::StandardButton querySavingModification();

    TrackViewForm *trackView() const { return m_trackView; }
    AudioTrackPreviewForm *audioEditor() const { return m_audioEditor; }
    SubtitlePreviewForm *subtitleEditor() const { return m_subtitleEditor; }

public slots:
    void accept() override;
    void reject() override;
    void onCurrentTabWidgetChanged(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslateUi();

    QFrame *m_client = nullptr;
    QFrame *m_topPadding = nullptr;
    TrackViewForm *m_trackView = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_audioTab = nullptr;
    QWidget *m_subtitleTab = nullptr;
    AudioTrackPreviewForm *m_audioEditor = nullptr;
    SubtitlePreviewForm *m_subtitleEditor = nullptr;
    QFrame *m_buttonBackground = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
