#pragma once

#include "groundwork_global.h"

#include <QWidget>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

//! The base of the application's top-level window: a plain widget the derived class lays
//! out, with a title strip for custom contents at its top, the skin and language sub-menus,
//! ten standard actions and a window position kept in the settings.
class GROUNDWORK_EXPORT OvMainWindowBase : public QWidget
{
    Q_OBJECT

public:
    //! The standard action slots, in the four groups the menus show: 3, 4, 2 and 1.
    enum StandardAction {
        ActionHelp,
        ActionWebsite,
        ActionFeedback,
        ActionOpenDataFolder,
        ActionOpenSnapshotFolder,
        ActionOpenLogFile,
        ActionResetWindowPosition,
        ActionAboutQt,
        ActionAbout,
        ActionExit,
        StandardActionCount
    };
    static constexpr int StandardActionGroups[] = {3, 4, 2, 1};

    explicit OvMainWindowBase(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    //! Makes the skin and language sub-menus and the standard actions; with a menu bar, also
    //! puts them on it. A slot whose action has nothing to do here stays null.
    void appendStandardMenus(QMenuBar *menuBar);
    //! Ends a derived constructor, after appendStandardMenus.
    void postCreateDerivedMainWindow(bool closable, bool resizable, QMenuBar *menuBar = nullptr);
    //! Places contents in the strip at the top of the window (inside the system's frame).
    void setCustomTitleContents(QWidget *contents);
    QWidget *customTitleContents() const { return m_titleContents; }

    QMenu *skinMenu() const { return m_skinMenu; }
    QMenu *languageMenu() const { return m_languageMenu; }
    QAction *standardAction(StandardAction slot) const { return m_standardActions[slot]; }

    void setLargeIcon(const QString &path);
    //! Restores the saved geometry; without one, width x height (or the size hint when 0)
    //! centred on the screen, maximised when asked.
    void loadDefaultWindowPos(int width, int height, bool maximized);
    void saveWindowPos();
    void setAppEventLoopStarted();
    bool isAppEventLoopStarted() const { return m_eventLoopStarted; }

public slots:
    //! Brings the check marks of the sub-menus up to date before a menu shows.
    void onMenuHelpToShow();

protected:
    void changeEvent(QEvent *event) override;

    QMenu *m_skinMenu = nullptr;
    QMenu *m_languageMenu = nullptr;
    std::array<QAction *, StandardActionCount> m_standardActions{};

private:
    void retranslate();
    void fillSkinMenu();
    void fillLanguageMenu();
    void onStandardAction(StandardAction slot);

    QWidget *m_titleContents = nullptr;
    QActionGroup *m_skinGroup = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    bool m_eventLoopStarted = false;
};
