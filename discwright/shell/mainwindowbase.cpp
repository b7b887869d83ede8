/*
 * Builds the outer frame around the working window: a client area that holds a MainWindow, and a
 * title area with a web link button and a menu button. The menu bar is filled but hidden, so its
 * commands are reached through the drop-down menu and through shortcuts that the windows hold
 * themselves. Both the menu button and F10 go through a short timer to the drop-down menu, whose
 * hiding releases the button again. Closing the frame is decided by the inner window, which knows
 * whether titles are listed.
 */
#include "mainwindowbase.h"

#include "mainwindow.h"

#include "ovproductinfo.h"
#include "ovresourcemgr.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QShortcut>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The menu opens after the click has ended, so the button is drawn pressed while it shows.
constexpr int kDropdownDelayMs = 10;

QString translate(const char *text)
{
    return QCoreApplication::translate("MainWindowBase", text);
}

} // namespace

// The margins and the spacing are zero, so the client frame, and with it the working window, fills
// the frame to its edges. The tiny starting size is just a placeholder that the layout and later
// resizing override.
void MainWindowBaseForm::setupUi(QWidget *frame)
{
    if (frame->objectName().isEmpty())
        frame->setObjectName(QStringLiteral("MainWindowBase"));
    frame->resize(94, 16);
    verticalLayout = new QVBoxLayout(frame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    ovMainWindowClient = new QFrame(frame);
    ovMainWindowClient->setObjectName(QStringLiteral("ovMainWindowClient"));
    verticalLayout->addWidget(ovMainWindowClient);
    QMetaObject::connectSlotsByName(frame);
}

// The expanding spacers above and below keep the row of buttons centred vertically, and the one at
// the left pushes the buttons to the right edge. The buttons take no focus, so a click on them
// leaves the keyboard where it was.
void MainWindowTitleTools::setupUi(QFrame *tools)
{
    if (tools->objectName().isEmpty())
        tools->setObjectName(QStringLiteral("TitleTool"));
    tools->resize(117, 24);
    verticalLayout = new QVBoxLayout(tools);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalSpacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnFacebook = new QToolButton(tools);
    btnFacebook->setObjectName(QStringLiteral("btnFacebook"));
    btnFacebook->setFocusPolicy(Qt::NoFocus);
    btnFacebook->setText(QStringLiteral("f"));
    horizontalLayout->addWidget(btnFacebook);
    btnTitleTools = new QToolButton(tools);
    btnTitleTools->setObjectName(QStringLiteral("btnTitleTools"));
    btnTitleTools->setFocusPolicy(Qt::NoFocus);
    btnTitleTools->setArrowType(Qt::DownArrow);
    horizontalLayout->addWidget(btnTitleTools);
    verticalLayout->addLayout(horizontalLayout);

    verticalSpacer_2 = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer_2);
    QMetaObject::connectSlotsByName(tools);
}

// The order matters: the client frame must exist before the working window moves into it, the
// standard menus are appended before their shortcuts are collected, and the title area comes last
// because its drop-down menu draws on the menus and actions prepared before it.
MainWindowBase::MainWindowBase(QWidget *parent)
    : OvMainWindowBase(parent, {}), m_ui(new MainWindowBaseForm),
      m_titleTools(new MainWindowTitleTools)
{
    m_ui->setupUi(this);

    m_mainWindow = new MainWindow(nullptr);
    // A QMainWindow is a top-level window even when it is constructed with a parent. Setting the
    // parent afterwards resets its window flags and turns it into an embedded child.
    m_mainWindow->setParent(m_ui->ovMainWindowClient);
    m_mainWindow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_mainWindow->setFrameWindow(this);

    auto *clientLayout = new QVBoxLayout(m_ui->ovMainWindowClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    clientLayout->addWidget(m_mainWindow);

    appendStandardMenus(m_mainWindow->menuBar());
    m_mainWindow->menuBar()->hide();
    keepShortcutsReachable();
    postCreateDerivedMainWindow(true, true, nullptr);

    buildTitleArea();
}

MainWindowBase::~MainWindowBase()
{
    delete m_ui;
    delete m_titleTools;
}

QToolButton *MainWindowBase::facebookButton() const
{
    return m_titleTools->btnFacebook;
}

QToolButton *MainWindowBase::titleToolsButton() const
{
    return m_titleTools->btnTitleTools;
}

// Goes through the top-level menus of the bar one level deep: the actions of a submenu further
// down are not picked up. Actions without a shortcut are left out, as are empty slots of the
// standard actions.
void MainWindowBase::keepShortcutsReachable()
{
    // A shortcut works only through a shown widget that holds its action; the menu bar is
    // hidden and the drop-down menu closed, so the windows hold those actions themselves.
    const auto holdShortcutsOf = [](QWidget *holder, const QList<QAction *> &actions) {
        for (QAction *action : actions) {
            if (action && !action->shortcuts().isEmpty())
                holder->addAction(action);
        }
    };
    for (QAction *menuAction : m_mainWindow->menuBar()->actions()) {
        if (QMenu *menu = menuAction->menu())
            holdShortcutsOf(m_mainWindow, menu->actions());
    }
    holdShortcutsOf(this, QList<QAction *>(m_standardActions.begin(), m_standardActions.end()));
}

// The buttons must be made before they are connected and given their tooltips, and the drop-down
// menu must exist before fillDropdownMenu adds to it.
void MainWindowBase::buildTitleArea()
{
    auto *tools = new QFrame(nullptr);
    m_titleTools->setupUi(tools);
    setCustomTitleContents(tools);

    QToolButton *facebook = m_titleTools->btnFacebook;
    connect(facebook, &QToolButton::clicked, this, &MainWindowBase::onFacebook);
    facebook->setVisible(!OvProductInfo::facebookUrl().isEmpty() &&
                         OvProductInfo::isFacebookEnabled());

    QToolButton *menuButton = m_titleTools->btnTitleTools;
    connect(menuButton, &QToolButton::clicked, this, &MainWindowBase::onMenuBtnClicked);
    // Checkable so that the button can be drawn pressed for as long as the menu is open;
    // onDropdownShow and onDropdownHide set the state.
    menuButton->setCheckable(true);
    retranslateTitleTools();

    m_dropdownMenu = new QMenu(this);
    m_dropdownMenu->setObjectName(QStringLiteral("dropdownMenu"));
    connect(m_dropdownMenu, &QMenu::aboutToHide, this, &MainWindowBase::onDropdownHide);
    connect(m_dropdownMenu, &QMenu::aboutToShow, this, &OvMainWindowBase::onMenuHelpToShow);
    fillDropdownMenu();

    // The menu button takes no focus and the menu bar is hidden: F10, the desktop's key for
    // a window's menus, opens the drop-down menu from the keyboard.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, &MainWindowBase::onMenuBtnClicked);
}

// The skin and language menus appear only when there is a choice, that is with two or more
// installed. The separator after the preferences entry is added only if one of them is there.
void MainWindowBase::fillDropdownMenu()
{
    bool subMenuAdded = false;
    if (m_skinMenu && OvResourceMgr::installSkins().size() > 1) {
        m_dropdownMenu->addMenu(m_skinMenu);
        subMenuAdded = true;
    }
    if (m_languageMenu && OvResourceMgr::installLanguages().size() > 1) {
        m_dropdownMenu->addMenu(m_languageMenu);
        subMenuAdded = true;
    }
    if (QAction *preferences = m_mainWindow->preferencesAction())
        m_dropdownMenu->addAction(preferences);
    if (subMenuAdded)
        m_dropdownMenu->addSeparator();

    // slot runs on across the groups and also advances past an empty entry, so each group keeps
    // its place: groups of 2 and 3 would take slots 0 to 1 and 2 to 4, even with slot 1 empty. The
    // group counts together must not exceed the size of m_standardActions, because the index is
    // not checked.
    int slot = 0;
    bool firstGroup = true;
    for (int count : StandardActionGroups) {
        if (!firstGroup)
            m_dropdownMenu->addSeparator();
        firstGroup = false;
        for (int i = 0; i < count; ++i, ++slot) {
            if (QAction *action = m_standardActions[size_t(slot)])
                m_dropdownMenu->addAction(action);
        }
    }
}

void MainWindowBase::retranslateTitleTools()
{
    m_titleTools->btnFacebook->setToolTip(translate("Find us on Facebook"));
    m_titleTools->btnTitleTools->setToolTip(translate("Menu"));
}

// The frame is the window the user closes, but the list of titles belongs to the inner window, so
// that one accepts or ignores the event.
void MainWindowBase::closeEvent(QCloseEvent *event)
{
    m_mainWindow->queryClose(event);
}

void MainWindowBase::changeEvent(QEvent *event)
{
    OvMainWindowBase::changeEvent(event);
    // The tests cover a language change that arrives before buildTitleArea has made the buttons.
    if (event->type() == QEvent::LanguageChange && m_titleTools && m_titleTools->btnTitleTools)
        retranslateTitleTools();
}

void MainWindowBase::onMenuBtnClicked()
{
    QTimer::singleShot(kDropdownDelayMs, this, &MainWindowBase::onDropdownShow);
}

// A click has already toggled the button, while F10 has not; setting the state explicitly makes
// both ways end with a pressed button. The menu opens at the button's lower left corner: a 24
// pixel high button whose top is at 100 on the screen puts it at 124. exec returns once the menu
// has closed.
void MainWindowBase::onDropdownShow()
{
    QToolButton *button = m_titleTools->btnTitleTools;
    button->setChecked(true);
    m_dropdownMenu->exec(button->mapToGlobal(QPoint(0, button->height())));
}

void MainWindowBase::onDropdownHide()
{
    m_titleTools->btnTitleTools->setChecked(false);
}

// An empty or malformed address is not valid and nothing happens. QUrl gives the scheme in lower
// case, so an address written with "HTTPS" passes the comparison too.
void MainWindowBase::onFacebook()
{
    const QUrl url(OvProductInfo::facebookUrl(), QUrl::StrictMode);
    // Only a web page: another scheme could start a program.
    if (url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}
