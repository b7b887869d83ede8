#pragma once

#include "discwright_global.h"

#include <QDateTime>
#include <QFrame>
#include <QStringList>

class CDVDMenuInfo;
class FfVideoModel;
class MenuPreviewFrame;
class QCheckBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TrackViewForm;

//! The right-hand pane of the main window. Page 0 shows the disc menu as it will look (the
//! first page of the current template, or the template without titles while the title list
//! is empty) with previous and next template, the template's name, Edit and "No Menu"; page 1
//! holds the preview player the title list plays titles in. The pane keeps the shell's menu
//! on the chosen template and reports a changed opening film.
class DISCWRIGHT_EXPORT MenuSelAndPreviewForm : public QFrame
{
    Q_OBJECT

public:
    explicit MenuSelAndPreviewForm(QWidget *parent = nullptr);
    ~MenuSelAndPreviewForm() override;

    //! Keeps the menu and the title list model (neither owned) and reads the template list;
    //! the default template is chosen for now.
    void setMenuInfo(CDVDMenuInfo *menu,
                     FfVideoModel *model,
                     const QDateTime &now = QDateTime::currentDateTime());
    //! Recounts the menu's pages and shows the current template with or without titles.
    void updateMenuPreview(CDVDMenuInfo *menu);
    //! 0 for 4:3, 1 for 16:9: the picture box follows, the pages are rebuilt.
    void setAspectRatio(int &aspect);
    void setPreviewVolume(bool enabled, int volume);
    //! The preview player of page 1, which the title list plays its titles in.
    TrackViewForm *previewForm() const { return m_trackView; }
    void stopPreview();
    //! True exactly when "No Menu" is not ticked.
    bool hasMenu() const;

    //! The template chosen by default among the accepted ones, given the one chosen so far:
    //! a seasonal template of the brand inside the season's window, else "photography-style".
    static int defaultTemplateIndex(int currentIndex,
                                    int position,
                                    const QString &templateName,
                                    const QDateTime &now,
                                    const QString &brand);

    QStringList templateNames() const { return m_templateNames; }
    QStringList templatePaths() const { return m_templatePaths; }
    int currentIndex() const { return m_currentIndex; }
    int pageCount() const { return m_pageCount; }
    MenuPreviewFrame *previewFrame() const { return m_frmMenuPreview; }

signals:
    //! The opening film was changed in the editor; empty when it was removed.
    void introMovieChanged(QString path);
    //! The no-menu state after every change of the "No Menu" box.
    void disableMenuEdit(bool noMenu);

public slots:
    void on_BtnMenuSwitchClicked();
    void on_BtnPreviewSwitchClicked();
    void onSwitchState(int page);
    void on_NextMenuStyle();
    void on_PrevMenuStyle();
    void on_menuStyleEdit();
    void on_stateChanged(int state);
    void onUpdatePreviewShow(CDVDMenuInfo *menu);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupUi();
    void retranslateUi();
    void loadTemplateList(const QDateTime &now);
    void updateTemplateNameLabel();
    void updateSwitchButtons();
    void showCurrentTemplate();
    void showFirstPage();
    void stepTemplate(int step);
    void connectNoMenuBox();
    void applyIntroMovieRule(const QString &filmBefore);

    FfVideoModel *m_videoModel = nullptr;
    CDVDMenuInfo *m_menu = nullptr;
    QStringList m_templateNames;
    QStringList m_templatePaths;
    int m_currentIndex = 0;
    bool m_noMenu = false;
    int m_pageCount = 0;

    QFrame *m_frmMenuPreviewBg = nullptr;
    QToolButton *m_btnMenuSwitch = nullptr;
    QToolButton *m_btnPreviewSwitch = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QWidget *m_pageMenuSelect = nullptr;
    QFrame *m_frmMenuSelectContainer = nullptr;
    QFrame *m_frmMenuSelectTopBar = nullptr;
    QToolButton *m_btnPrevMenuStyle = nullptr;
    QLabel *m_lblMenuStyleName = nullptr;
    QToolButton *m_btnNextMenuStyle = nullptr;
    QToolButton *m_btnEditMenuStyle = nullptr;
    QFrame *m_frmMenuPreviewPic = nullptr;
    MenuPreviewFrame *m_frmMenuPreview = nullptr;
    QFrame *m_frmMenuOrPreviewMsg = nullptr;
    QCheckBox *m_cbNoMenu = nullptr;
    QWidget *m_pagePreview = nullptr;
    QFrame *m_frmPerviewContainer = nullptr;
    QVBoxLayout *m_previewLayout = nullptr;
    TrackViewForm *m_trackView = nullptr;
};
