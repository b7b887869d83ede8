/*
 * Builds a main window's frame, its standard help menu and its saved position.
 * appendStandardMenus() makes the skin, language and standard actions once and reuses them for
 * later menu bars. Skin and language choices go to OvResourceMgr first and, if accepted, to
 * OvSettings; onStandardAction() carries out the rest. Slot numbers tie the action array, the text
 * table and the menu groups together, and a null slot is an entry left out. loadDefaultWindowPos()
 * and saveWindowPos() share one settings key, which the reset action removes.
 */
#include "ovmainwindowbase.h"

#include "groundwork.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovresourcemgr.h"
#include "ovsettings.h"
#include "scribbit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QUrl>

namespace {

void openFolder(const QString &path)
{
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString languageName(const QString &code)
{
    const QString name = QLocale(code).nativeLanguageName();
    // A locale without a native name shows its code. The first letter is raised because many
    // languages write their own name in lower case: "français" becomes "Français".
    return name.isEmpty() ? code : name.left(1).toUpper() + name.mid(1);
}

} // namespace

// Adding Qt::Window keeps this a top-level window even when it has a parent.
OvMainWindowBase::OvMainWindowBase(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window)
{
}

void OvMainWindowBase::appendStandardMenus(QMenuBar *menuBar)
{
    if (!m_skinMenu) {
        m_skinMenu = new QMenu(this);
        m_skinGroup = new QActionGroup(this);
        fillSkinMenu();
        m_languageMenu = new QMenu(this);
        m_languageGroup = new QActionGroup(this);
        fillLanguageMenu();

        // These conditions are read only when the actions are made, so
        // Groundwork::setAboutIcnShow() must be called before the first appendStandardMenus() to
        // have an effect.
        const bool hasHelp =
            QFileInfo::exists(OvResourceMgr::productResourceRoot() + "/help/index.html");
        const bool hasWebsite = !OvProductInfo::extendParam(OvProductParam::WebsiteUrl).isEmpty();
        const bool hasFeedback = !OvProductInfo::extendParam(OvProductParam::FeedbackUrl).isEmpty();
        for (int slot = 0; slot < StandardActionCount; ++slot) {
            if ((slot == ActionHelp && !hasHelp) || (slot == ActionWebsite && !hasWebsite) ||
                (slot == ActionFeedback && !hasFeedback) ||
                (slot == ActionAbout && !Groundwork::isAboutIcnShow()))
                continue;
            auto *action = new QAction(this);
            // slot is captured by value, because the loop variable is gone by the time the action
            // fires.
            connect(action, &QAction::triggered, this,
                    [this, slot] { onStandardAction(StandardAction(slot)); });
            m_standardActions[size_t(slot)] = action;
        }
        if (m_standardActions[ActionHelp])
            m_standardActions[ActionHelp]->setShortcut(QKeySequence::HelpContents);
        if (m_standardActions[ActionAbout])
            m_standardActions[ActionAbout]->setMenuRole(QAction::AboutRole);
        // About Qt and Exit are never skipped above, so they need no null test.
        m_standardActions[ActionAboutQt]->setMenuRole(QAction::AboutQtRole);
        m_standardActions[ActionExit]->setMenuRole(QAction::QuitRole);
        // The menus and standard actions have no text until this call.
        retranslate();
    }
    if (!menuBar)
        return;
    QMenu *menu = menuBar->addMenu(tr("&Help"));
    menu->setObjectName("ovStandardMenu");
    menu->addMenu(m_skinMenu);
    menu->addMenu(m_languageMenu);
    // slot runs on across the groups: counts of 3 and 2 would cover slots 0 to 2 and 3 to 4. A
    // left-out action still uses up its number, and the counts must not add up to more than
    // StandardActionCount.
    int slot = 0;
    for (int count : StandardActionGroups) {
        menu->addSeparator();
        for (int i = 0; i < count; ++i, ++slot) {
            if (m_standardActions[size_t(slot)])
                menu->addAction(m_standardActions[size_t(slot)]);
        }
    }
    connect(menu, &QMenu::aboutToShow, this, &OvMainWindowBase::onMenuHelpToShow);
}

void OvMainWindowBase::fillSkinMenu()
{
    for (const QString &skin : OvResourceMgr::installSkins()) {
        QAction *action = m_skinMenu->addAction(skin.left(1).toUpper() + skin.mid(1));
        action->setData(skin);
        action->setCheckable(true);
        m_skinGroup->addAction(action);
        connect(action, &QAction::triggered, this, [skin] {
            // Saved only when the resource manager accepts the skin, so a refused one is not
            // remembered.
            if (OvResourceMgr::setCurrentSkin(skin))
                OvSettings::setCurrentSkin(skin);
        });
    }
}

void OvMainWindowBase::fillLanguageMenu()
{
    for (const QString &code : OvResourceMgr::installLanguages()) {
        QAction *action = m_languageMenu->addAction(languageName(code));
        action->setData(code);
        action->setCheckable(true);
        m_languageGroup->addAction(action);
        connect(action, &QAction::triggered, this, [code] {
            if (OvResourceMgr::setCurrentLanguage(code))
                OvSettings::setCurrentLanguage(code);
        });
    }
}

void OvMainWindowBase::postCreateDerivedMainWindow(bool closable, bool resizable, QMenuBar *menuBar)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, closable);
    flags.setFlag(Qt::WindowMaximizeButtonHint, resizable);
    // setWindowFlags() hides a visible window, so this belongs before show().
    setWindowFlags(flags);
    if (menuBar && layout())
        layout()->setMenuBar(menuBar);
    if (windowTitle().isEmpty())
        setWindowTitle(OvProductInfo::productName());
    Groundwork::customStyleNoEtchWin8(this);
}

void OvMainWindowBase::setCustomTitleContents(QWidget *contents)
{
    // Without this test, setting the same widget again would delete it and then use it.
    if (m_titleContents == contents)
        return;
    // The window owns its title contents, so the earlier widget dies here; pointers to it must not
    // be kept.
    delete m_titleContents;
    m_titleContents = contents;
    if (!contents)
        return;
    contents->setParent(this);
    contents->setObjectName(contents->objectName().isEmpty() ? QStringLiteral("ovTitleContents")
                                                             : contents->objectName());
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        box->insertWidget(0, contents);
    } else {
        // With no box layout to join, the contents get a column of their own, and the stretch
        // keeps them at the top.
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(contents);
        column->addStretch();
    }
    // setParent() hides a widget, so it has to be shown again.
    contents->show();
}

void OvMainWindowBase::setLargeIcon(const QString &path)
{
    if (QFileInfo::exists(path))
        setWindowIcon(QIcon(path));
}

void OvMainWindowBase::loadDefaultWindowPos(int width, int height, bool maximized)
{
    const QByteArray saved =
        OvSettings::applicationParam(OvSettingsKey::WindowGeometry).toByteArray();
    // A geometry that can be restored wins over all three arguments, since it carries the
    // maximised state as well.
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    // Both sides must be positive; the zeros passed by the reset action select sizeHint().
    const QSize size = (width > 0 && height > 0) ? QSize(width, height) : sizeHint();
    resize(size.expandedTo(minimumSizeHint()));
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // Centres within the area that panels leave free: an 800 by 600 window in a 1920 by 1040
        // area starting at 0,0 moves to 560,220.
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Comes last, so that leaving the maximised state returns to the size and place set above.
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void OvMainWindowBase::saveWindowPos()
{
    OvSettings::setApplicationParam(OvSettingsKey::WindowGeometry, saveGeometry());
}

void OvMainWindowBase::setAppEventLoopStarted()
{
    m_eventLoopStarted = true;
}

void OvMainWindowBase::onMenuHelpToShow()
{
    // Checks are set afresh at each opening, because clicking a skin or language checks its action
    // even when the change is refused. Before the menus exist, the lists are simply empty.
    for (QAction *action : m_skinGroup ? m_skinGroup->actions() : QList<QAction *>())
        action->setChecked(action->data().toString() == OvResourceMgr::currentSkin());
    for (QAction *action : m_languageGroup ? m_languageGroup->actions() : QList<QAction *>())
        action->setChecked(action->data().toString() == OvResourceMgr::currentLanguage());
}

void OvMainWindowBase::changeEvent(QEvent *event)
{
    // Qt sends this event when a translator is installed or removed, so the texts change while the
    // window is open.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void OvMainWindowBase::retranslate()
{
    if (m_skinMenu)
        m_skinMenu->setTitle(tr("Skin"));
    if (m_languageMenu)
        m_languageMenu->setTitle(tr("Language"));
    // The order must match the slot values, since texts[slot] labels the action in that slot.
    // QT_TR_NOOP only marks the strings; tr() below looks them up in the language of the moment.
    const char *texts[StandardActionCount] = {
        QT_TR_NOOP("Help"),
        QT_TR_NOOP("Visit Website"),
        QT_TR_NOOP("Send Feedback"),
        QT_TR_NOOP("Open Data Folder"),
        QT_TR_NOOP("Open Snapshot Folder"),
        QT_TR_NOOP("Open Log File"),
        QT_TR_NOOP("Reset Window Position"),
        QT_TR_NOOP("About Qt"),
        QT_TR_NOOP("About %1"),
        QT_TR_NOOP("Exit"),
    };
    for (int slot = 0; slot < StandardActionCount; ++slot) {
        if (QAction *action = m_standardActions[size_t(slot)]) {
            const QString text = tr(texts[slot]);
            action->setText(slot == ActionAbout ? text.arg(OvProductInfo::productName()) : text);
        }
    }
}

void OvMainWindowBase::onStandardAction(StandardAction slot)
{
    switch (slot) {
    case ActionHelp:
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(OvResourceMgr::productResourceRoot() + "/help/index.html"));
        break;
    case ActionWebsite:
        QDesktopServices::openUrl(QUrl(OvProductInfo::extendParam(OvProductParam::WebsiteUrl)));
        break;
    case ActionFeedback:
        QDesktopServices::openUrl(QUrl(OvProductInfo::extendParam(OvProductParam::FeedbackUrl)));
        break;
    case ActionOpenDataFolder:
        openFolder(OvResourceMgr::productDataDir());
        break;
    case ActionOpenSnapshotFolder:
        openFolder(OvSettings::snapshotDir());
        break;
    case ActionOpenLogFile:
        if (!Scribbit::logFile().isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(Scribbit::logFile()));
        break;
    case ActionResetWindowPosition:
        // The stored geometry has to go first, or loadDefaultWindowPos() would restore it instead
        // of centring the window.
        OvSettings::removeApplicationParam(OvSettingsKey::WindowGeometry);
        setWindowState(windowState() & ~Qt::WindowMaximized);
        loadDefaultWindowPos(0, 0, false);
        break;
    case ActionAboutQt:
        QApplication::aboutQt();
        break;
    case ActionAbout:
        OvMessageBox::information(
            this, tr("About %1").arg(OvProductInfo::productName()),
            tr("%1 %2\nTurns video files into DVDs that play in a DVD player.\n%3 %4")
                .arg(OvProductInfo::productName(), OvProductInfo::productVersion(),
                     OvProductInfo::foundToYear(), OvProductInfo::companyFullName()),
            QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        break;
    case ActionExit:
        // close() goes through closeEvent(), so a derived window can still refuse.
        close();
        break;
    case StandardActionCount:
        break;
    }
}
