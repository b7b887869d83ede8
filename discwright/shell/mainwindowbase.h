#pragma once

#include "discwright_global.h"

#include "ovmainwindowbase.h"

class MainWindow;
class QFrame;
class QHBoxLayout;
class QMenu;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

//! The frame's own widgets: the layout and the client frame that carries the main window.
class DISCWRIGHT_EXPORT MainWindowBaseForm
{
public:
    void setupUi(QWidget *frame);

    QVBoxLayout *verticalLayout = nullptr;
    QFrame *ovMainWindowClient = nullptr;
};

//! The widgets of the frame's title area: the social page and menu buttons at the right.
class DISCWRIGHT_EXPORT MainWindowTitleTools
{
public:
    void setupUi(QFrame *tools);

    QVBoxLayout *verticalLayout = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QToolButton *btnFacebook = nullptr;
    QToolButton *btnTitleTools = nullptr;
    QSpacerItem *verticalSpacer_2 = nullptr;
};

//! The application's top-level window: Groundwork's frame around the main window, with the
//! title-area buttons and the drop-down menu of skins, languages, preferences and the
//! standard entries. Closing it asks the main window first.
class DISCWRIGHT_EXPORT MainWindowBase : public OvMainWindowBase
{
    Q_OBJECT

public:
    explicit MainWindowBase(QWidget *parent = nullptr);
    ~MainWindowBase() override;

    MainWindow *mainWindow() const { return m_mainWindow; }
    QMenu *dropdownMenu() const { return m_dropdownMenu; }
    QToolButton *facebookButton() const;
    QToolButton *titleToolsButton() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void onDropdownShow();
    void onDropdownHide();
    void onMenuBtnClicked();
    void onFacebook();

private:
    void keepShortcutsReachable();
    void buildTitleArea();
    void fillDropdownMenu();
    void retranslateTitleTools();

    MainWindowBaseForm *m_ui = nullptr;
    MainWindow *m_mainWindow = nullptr;
    MainWindowTitleTools *m_titleTools = nullptr;
    QMenu *m_dropdownMenu = nullptr;
};
