/*
 * Places the material panel beside the menu editor and carries signals between them, so neither
 * needs to know the other. Init makes a working copy of the menu and a clone of the custom menu
 * settings, and all edits go to these. The editor owns the copy, while the panel and this class
 * merely point at it. saveTemplateInfo writes both back; if it is not called, the destructors drop
 * them and the source menu is not updated.
 */
#include "menuvaneeditorcontainer.h"

#include "customdvdmenu.h"
#include "dvdmenuinfo.h"
#include "menuvaneeditor.h"
#include "menuvanematerialssel.h"

#include <QHBoxLayout>

// Both halves are children of this frame. Several signals carry references such as QString &;
// sender and receiver live in the GUI thread, so the slots run directly while those references are
// still valid.
MenuvaneEditorContainer::MenuvaneEditorContainer(QWidget *parent) : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MenuvaneEditorContainer"));
    resize(336, 133);
    setWindowTitle(tr("Frame"));
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(0);
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_frmMaterialContainer = new MenuvaneMaterialsSel(this);
    m_frmMaterialContainer->setObjectName(QStringLiteral("frmMaterialContainer"));
    m_horizontalLayout->addWidget(m_frmMaterialContainer);
    m_frmMenuEditor = new MenuvaneEditor(this);
    m_frmMenuEditor->setObjectName(QStringLiteral("frmMenuEditor"));
    m_frmMenuEditor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_horizontalLayout->addWidget(m_frmMenuEditor);

    MenuvaneEditor *editor = m_frmMenuEditor;
    MenuvaneMaterialsSel *panel = m_frmMaterialContainer;
    connect(editor, &MenuvaneEditor::CListWidgetPage, this,
            &MenuvaneEditorContainer::onCListWidgetPage);
    connect(editor, &MenuvaneEditor::TextAttribute, this,
            &MenuvaneEditorContainer::onTextAttribute);
    connect(editor, &MenuvaneEditor::ButtonType, this, &MenuvaneEditorContainer::onButtonType);
    connect(panel, &MenuvaneMaterialsSel::FrameChange, this,
            &MenuvaneEditorContainer::onFrameChange);
    connect(panel, &MenuvaneMaterialsSel::ButtonChange, this,
            &MenuvaneEditorContainer::onButtonChange);
    connect(panel, &MenuvaneMaterialsSel::AddText, this, &MenuvaneEditorContainer::onAddText);
    connect(panel, &MenuvaneMaterialsSel::MaterialTypeChanged, this,
            &MenuvaneEditorContainer::onMaterialTypeChanged);
    connect(panel, &MenuvaneMaterialsSel::TextChanged, this,
            &MenuvaneEditorContainer::onTextContent);
    connect(panel, &MenuvaneMaterialsSel::FontSizeChange, this,
            &MenuvaneEditorContainer::onFontSizeChange);
    connect(panel, &MenuvaneMaterialsSel::PenColorChanged, this,
            &MenuvaneEditorContainer::onPenColorChanged);
    connect(panel, &MenuvaneMaterialsSel::TextFontChanged, this,
            &MenuvaneEditorContainer::onTextFontChanged);
    connect(editor, &MenuvaneEditor::updatePreviewShow, this,
            &MenuvaneEditorContainer::updatePreviewShow);
    connect(panel, &MenuvaneMaterialsSel::TemplateChange, this,
            &MenuvaneEditorContainer::onTemplateChange);
}

MenuvaneEditorContainer::~MenuvaneEditorContainer()
{
    // The panel and the editor point at the copy: let them forget it before it goes with
    // the editor, and drop a settings clone that was never committed.
    m_frmMaterialContainer->setMenuInfo(nullptr);
    delete m_storeClone;
    m_storeClone = nullptr;
}

// Works once per container: m_source stays set after saving, so a later call is ignored just like
// a null menu.
void MenuvaneEditorContainer::Init(CDVDMenuInfo *menu)
{
    if (!menu || m_copy || m_source)
        return;
    m_source = menu;
    m_copy = menu->copy();
    m_storeClone = CCustomDVDMenu::instance()->clone();
    // The copy gets the settings clone before the editor and the panel see it, so that both start
    // from the same settings. loadMenu then takes ownership of the copy, and m_copy here remains a
    // plain pointer.
    m_copy->setCustomMenu(m_storeClone);
    m_frmMenuEditor->loadMenu(m_copy);
    m_frmMaterialContainer->setMenuInfo(m_copy);
}

// Saves the menu first and the settings second. A repeated call finds both pointers null and does
// nothing.
void MenuvaneEditorContainer::saveTemplateInfo()
{
    if (m_copy) {
        // The copy is consumed by the hand-over: nobody may keep pointing at it.
        m_frmMaterialContainer->setMenuInfo(nullptr);
        m_frmMenuEditor->saveMenu(m_source);
        m_copy = nullptr;
    }
    if (m_storeClone) {
        // Comes after saveMenu, because that calls saveCustomSettings on the copy, which was given
        // this clone in Init. Clearing the pointer afterwards keeps the destructor from deleting a
        // committed clone.
        CCustomDVDMenu::instance()->commit(m_storeClone);
        m_storeClone = nullptr;
    }
}

// The canvas must let go of its page before reset, which may rebuild the pages. Loading the same
// pointer again does not delete the copy; it refills the lists and returns to the first page.
void MenuvaneEditorContainer::reSetMenu()
{
    if (!m_copy)
        return;
    m_frmMenuEditor->releaseCanvasPage();
    m_copy->reset();
    m_frmMenuEditor->loadMenu(m_copy);
}

// Returns true when something has changed: a template was chosen here, or the editor or the panel
// reports a change.
bool MenuvaneEditorContainer::isOriginalStatus()
{
    return m_templateChanged || m_frmMenuEditor->isChanged() || m_frmMaterialContainer->isChanged();
}

void MenuvaneEditorContainer::onTemplateChange(QString &path)
{
    if (!m_copy || path.isEmpty())
        return;
    m_templateChanged = true;
    m_frmMenuEditor->releaseCanvasPage();
    // Choosing a template switches the menu on again, as loadMenu would otherwise take its branch
    // without pages.
    m_copy->setNoMenu(false);
    m_copy->setTemplate(path);
    // The path is set for both cases, so the choice also shows in a menu without titles, where
    // loadMenu reads the no-title template.
    m_copy->setNoTitleTemplate(path);
    m_frmMenuEditor->loadMenu(m_copy);
}

// Qt signals are public member functions, so the panel's own signal can be emitted from here to
// pass on the page number.
void MenuvaneEditorContainer::onCListWidgetPage(int page)
{
    emit m_frmMaterialContainer->ChangeWidgetPage(page);
}

void MenuvaneEditorContainer::onTextAttribute(QString &text, int &pointSize, QString &family)
{
    m_frmMaterialContainer->showTextAttribute(text, pointSize, family);
}

void MenuvaneEditorContainer::onButtonType(const int &kind)
{
    m_frmMaterialContainer->setButtonKind(kind);
}

void MenuvaneEditorContainer::onMaterialTypeChanged(int &kind)
{
    m_frmMenuEditor->setMaterialType(kind);
}

void MenuvaneEditorContainer::onFrameChange(QString &path)
{
    m_frmMenuEditor->setFrameMaterial(path);
}

// Forwards both values, though the editor applies just path.
void MenuvaneEditorContainer::onButtonChange(QString &image, QString &path)
{
    m_frmMenuEditor->setButtonMaterial(image, path);
}

void MenuvaneEditorContainer::onAddText() {}

void MenuvaneEditorContainer::onFontSizeChange(int size)
{
    m_frmMenuEditor->setTextSize(size);
}

// The editor decides from the canvas selection whether the text, colour, font or size is meant for
// the caption or a title.
void MenuvaneEditorContainer::onTextContent(const QString &text)
{
    m_frmMenuEditor->setTextContent(text);
}

void MenuvaneEditorContainer::onPenColorChanged(const QColor &color)
{
    m_frmMenuEditor->setTextColor(color);
}

void MenuvaneEditorContainer::onTextFontChanged(const QFont &font)
{
    m_frmMenuEditor->setTextFont(font);
}
