/*
 * Fills a tool box with template previews in two stages, each started by a worker thread.
 * initThemes() runs the theme loader, whose signal adds one empty page per category. Showing a
 * page runs the template loader, whose queued signal returns here to fill that page's list in the
 * frame's own thread. A click on a preview goes out as TemplateChange with the template's path.
 * Pages and categories share their index, which onLoadThemes() relies on.
 */
#include "menutemplateselectionframe.h"

#include "dvdmenuinfo.h"
#include "dvdmenumaterialinfo.h"
#include "listwidget.h"
#include "materialloadthead.h"
#include "materiawidgetitem.h"
#include "templatexmlparse.h"
#include "toolboxloadthead.h"

#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>

MenuTemplateSelectionFrame::MenuTemplateSelectionFrame(QWidget *parent) : QFrame(parent) {}

MenuTemplateSelectionFrame::~MenuTemplateSelectionFrame()
{
    // The loaders go before the pages, because the template loader has been given a pointer to a
    // page's list.
    MaterialLoadThead::dispose(m_templateLoader);
    MaterialLoadThead::dispose(m_themeLoader);
    // Removing pages below can change the current one and so call on_ThemeChanged(), which returns
    // early once this pointer is null.
    m_templateLoader = nullptr;
    m_themeLoader = nullptr;
    if (m_toolBox) {
        while (m_toolBox->count() > 0) {
            QWidget *page = m_toolBox->widget(0);
            // removeItem() only takes the page out of the tool box, so it is deleted separately.
            m_toolBox->removeItem(0);
            delete page;
        }
    }
}

void MenuTemplateSelectionFrame::initThemes()
{
    // Needed before any page is added: the first page becomes current at once, and without a
    // loader on_ThemeChanged() would leave it empty.
    m_templateLoader = new MaterialLoadThead;

    m_toolBox = new QToolBox(this);
    m_toolBox->setObjectName(QStringLiteral("toolBoxTheme"));
    connect(m_toolBox, &QToolBox::currentChanged, this,
            &MenuTemplateSelectionFrame::on_ThemeChanged);
    m_toolBox->setMinimumSize(0, 0);
    m_toolBox->setContentsMargins(0, 0, 0, 0);
    m_toolBox->setFrameShape(QFrame::NoFrame);
    m_toolBox->setFrameShadow(QFrame::Plain);

    QStringList *categories = CDVDMenuMaterialInfo::instance()->getSortTemplateDirs();
    m_themeLoader = new ToolBoxLoadThead;
    if (!categories->isEmpty())
        connect(m_themeLoader, &ToolBoxLoadThead::AddAndSortThemes, this,
                &MenuTemplateSelectionFrame::on_AddAndSortThemes, Qt::QueuedConnection);
    m_themeLoader->setThemeList(categories);
    connect(m_themeLoader, &QThread::finished, this,
            &MenuTemplateSelectionFrame::onDeleteToolBoxThread, Qt::QueuedConnection);
    connect(m_templateLoader, &MaterialLoadThead::AddItemsToListWidget, this,
            &MenuTemplateSelectionFrame::onAddItemsToListWidget, Qt::QueuedConnection);
    // Started after the connections are made, since a signal emitted before them would be lost.
    m_themeLoader->start(QThread::InheritPriority);

    if (m_toolBox->layout())
        m_toolBox->layout()->setSpacing(1);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBox);
}

void MenuTemplateSelectionFrame::on_AddAndSortThemes(QStringList *themes)
{
    if (!themes)
        return;
    CTemplateXmlParse parse;
    parse.parseDirectoryNameXml(themes);
    const QStringList names = parse.getTemplateNames();

    for (int i = 0; i < themes->size(); ++i) {
        const QString &category = themes->at(i);
        const auto is = [&category](const char *name) {
            return category.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        // Known categories get a translated title whatever their case, so "city" and "Cities" both
        // show as City. Others take the parsed name at the same index, but only when both lists
        // are equally long; with 8 categories and 7 names the indexes need not match, and the
        // folder name is shown.
        QString title;
        if (is("Scenery"))
            title = tr("Scenery");
        else if (is("City") || is("Cities"))
            title = tr("City");
        else if (is("Festival"))
            title = tr("Festival");
        else if (is("Plant") || is("Plants"))
            title = tr("Plant");
        else if (is("Animal") || is("Animals"))
            title = tr("Animal");
        else if (is("Other") || is("Others"))
            title = tr("Other");
        else if (is("user's templates"))
            title = tr("user's templates");
        else if (is("Online"))
            title = tr("Online");
        else
            title = names.size() == themes->size() ? names.at(i) : category;
        addThemePage(title, category);
    }
    update();
}

// Adds a page without previews. The category kept as its list data tells onAddItemsToListWidget()
// later which templates to load, so paths do not depend on the translated title.
void MenuTemplateSelectionFrame::addThemePage(const QString &title, const QString &category)
{
    auto *page = new CListWidget(this);
    page->setObjectName(QStringLiteral("TemplateListWidget"));
    page->setFrameShape(QFrame::NoFrame);
    page->setFrameShadow(QFrame::Plain);
    page->setListData(category);
    connect(page, &QListWidget::itemClicked, this, &MenuTemplateSelectionFrame::on_ChangeBgImage);
    m_toolBox->addItem(page, QIcon(), title);
}

void MenuTemplateSelectionFrame::on_ThemeChanged(int index)
{
    // The index is -1 when the tool box becomes empty; widget() then gives null and the cast
    // passes it on. A filled list is not loaded again, while a category without previews is tried
    // anew each time it is shown.
    auto *list = qobject_cast<CListWidget *>(m_toolBox->widget(index));
    if (!list || list->count() > 0 || !m_templateLoader)
        return;
    // The loader only emits; wait for a run still under way rather than lose this page.
    m_templateLoader->wait();
    m_templateLoader->setMode(MaterialLoadThead::TemplatePreviews, 0);
    m_templateLoader->setListWidget(list);
    m_templateLoader->start(QThread::InheritPriority);
}

void MenuTemplateSelectionFrame::onAddItemsToListWidget(CListWidget *list)
{
    // The list may be gone or already filled by the time the queued signal arrives.
    if (!list || !m_toolBox || m_toolBox->indexOf(list) < 0 || list->count() > 0)
        return;
    const QString category = list->listData().toString();
    QStringList names;
    CDVDMenuMaterialInfo::instance()->getTemplates(category, &names);

    // Switch once to the current template's category, and only when this first page is not
    // already it; either way no later page load may switch again.
    if (m_menu && !m_themesLocated) {
        // Set only once a menu is known, so pages filled before setMenuInfo() do not use up the
        // one switch.
        m_themesLocated = true;
        // The slash belongs to the comparison: without it "City" would also match "CityNight/a".
        // The timer runs the switch after this slot has returned, when the page is filled.
        if (!m_menu->getNoTitleTemplate().startsWith(category + QLatin1Char('/')))
            QTimer::singleShot(10, this, &MenuTemplateSelectionFrame::onLoadThemes);
    }

    for (const QString &name : std::as_const(names)) {
        const QString path = category + QLatin1Char('/') + name;
        CTemplateXmlParse parse;
        // A template that does not parse, or whose preview is missing, is left out without
        // stopping the others.
        if (!parse.setTemplatePath(path, 0))
            continue;
        const QString preview = parse.getPreviewImage();
        if (!QFileInfo::exists(preview))
            continue;
        auto *item = new CMateriaWidgetItem(QIcon(QPixmap(preview)), QString(), list);
        item->templatePath = path;
        item->source = CMateriaWidgetItem::FromTemplate;
        item->picture = preview;
        item->setData(Qt::UserRole, path);
    }
}

void MenuTemplateSelectionFrame::onLoadThemes()
{
    if (!m_menu || !m_toolBox)
        return;
    const QString current = m_menu->getNoTitleTemplate();
    const QStringList *categories = CDVDMenuMaterialInfo::instance()->getSortTemplateDirs();
    // Bounded by both counts, because the pages are added later than the categories are known and
    // may still be missing.
    for (int i = 0; i < categories->size() && i < m_toolBox->count(); ++i) {
        if (current.startsWith(categories->at(i) + QLatin1Char('/'), Qt::CaseInsensitive)) {
            m_toolBox->setCurrentIndex(i);
            // Called directly too, because setCurrentIndex() emits nothing when the page is
            // already current. If it did emit, the second call waits for the first run and starts
            // another, whose signal is dropped once the list is filled.
            on_ThemeChanged(i);
        }
    }
}

void MenuTemplateSelectionFrame::on_ChangeBgImage(QListWidgetItem *item)
{
    // List items are not QObjects, so qobject_cast cannot be used here.
    auto *material = dynamic_cast<CMateriaWidgetItem *>(item);
    if (!material)
        return;
    // The signal takes a non-const reference; with a copy, a receiver that changes the path leaves
    // the item's own untouched.
    QString path = material->templatePath;
    emit TemplateChange(path);
}

void MenuTemplateSelectionFrame::onDeleteToolBoxThread()
{
    if (!m_themeLoader)
        return;
    MaterialLoadThead::dispose(m_themeLoader);
    // Cleared so that the destructor does not dispose of the same loader again.
    m_themeLoader = nullptr;
}
