/*
 * Builds the material side of the menu editor and fills its frame and button lists. Choosing a
 * page, by combo or by the ChangeWidgetPage signal, sets up a loader thread whose queued signal
 * brings control back here to create the list items. Those items come from two sources, parsed
 * templates and folder sets, and the records of listed folder sets are kept as long as the list
 * shows them. Clicks and text edits leave as signals, and the flags and snapshots set along the
 * way let the host ask whether anything was edited. The form has to exist before the snapshots are
 * taken, and the loader before any page change.
 */
#include "menuvanematerialssel.h"

#include "dvdmenumaterialinfo.h"
#include "listwidget.h"
#include "materialloadthead.h"
#include "materiawidgetitem.h"
#include "menubuttonsetconfig.h"
#include "menueditorsettings.h"
#include "menuframesetconfig.h"
#include "menutemplateselectionframe.h"
#include "menutextstyledialogs.h"
#include "menuvaneconstants.h"
#include "ovproductinfo.h"
#include "scribbit.h"
#include "templatexmlparse.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Icons are read at once: a package's pictures may be gone by the time the list is painted.
QIcon pictureIcon(const QString &path)
{
    // A picture that can't be read gives an empty icon, so its material is still listed, just
    // without an image.
    const QPixmap picture(path);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

// Both ends of the type range count, and one type without a picture is enough to refuse the whole
// set.
bool offersEveryKind(CMenuButtonSetConfig &set)
{
    for (int type = Menuvane::ControlType::First; type <= Menuvane::ControlType::Last; ++type) {
        if (set.getCount(type) == 0)
            return false;
    }
    return true;
}

// An icon of a material list with the three pictures behind it.
CMateriaWidgetItem *addMaterialItem(QListWidget *list,
                                    int kind,
                                    int source,
                                    const QString &picture,
                                    const QString &highlight,
                                    const QString &selected,
                                    const QString &toolTip)
{
    // The list is handed to the constructor; callers only fill in further fields and don't add the
    // item themselves.
    auto *item = new CMateriaWidgetItem(pictureIcon(picture), QString(), list);
    item->kind = kind;
    item->source = source;
    item->picture = picture;
    item->highlightPicture = highlight;
    item->selectedPicture = selected;
    item->setToolTip(toolTip);
    return item;
}

// Constructing the grid on the page installs it as that page's layout, so callers only have to add
// their widget.
QGridLayout *pageGrid(QWidget *page, const char *name)
{
    auto *grid = new QGridLayout(page);
    grid->setObjectName(QLatin1String(name));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}
} // namespace

MenuvaneMaterialsSel::MenuvaneMaterialsSel(QWidget *parent) : QFrame(parent)
{
    // Must come first: the snapshots, the theme setup and all the connections below use widgets
    // created here.
    buildForm();
    // The baseline for isChanged(): the default title and size 15, taken before the user can touch
    // either field.
    m_textSnapshot = m_editTextContent->text();
    m_sizeSnapshot = m_spxFontSize->value();
    // Has no parent, so the destructor must dispose of it. It has to exist before the page signals
    // are connected, because their slot uses it without a null check.
    m_loader = new MaterialLoadThead;
    m_frmMenuTemplateSelection->initThemes();

    connect(m_cmbMaterialType, &QComboBox::currentIndexChanged, this,
            &MenuvaneMaterialsSel::on_cbMaterialTypeChanged);
    // Lets the host turn the page by emitting this widget's own signal; it takes the same path as
    // a choice in the combo.
    connect(this, &MenuvaneMaterialsSel::ChangeWidgetPage, this,
            &MenuvaneMaterialsSel::on_cbMaterialTypeChanged);
    connect(m_frmMenuTemplateSelection, &MenuTemplateSelectionFrame::TemplateChange, this,
            &MenuvaneMaterialsSel::TemplateChange);
    connect(m_frmTitleFrameSelection, &QListWidget::itemClicked, this,
            &MenuvaneMaterialsSel::onFrameChange);
    connect(m_frmMenuButtonSelection, &QListWidget::itemClicked, this,
            &MenuvaneMaterialsSel::onButtonChange);
    connect(m_btnTextFont, &QPushButton::clicked, this,
            &MenuvaneMaterialsSel::on_btnTextFontClicked);
    connect(m_btnTextColor, &QPushButton::clicked, this,
            &MenuvaneMaterialsSel::on_btnTextColorClicked);
    connect(m_spxFontSize, &QSpinBox::valueChanged, this, &MenuvaneMaterialsSel::onFontSize);
    connect(m_editTextContent, &QLineEdit::textChanged, this, &MenuvaneMaterialsSel::onTextChanged);
    connect(m_btnDownload, &QPushButton::clicked, this, &MenuvaneMaterialsSel::onDownloadTemplate);
}

MenuvaneMaterialsSel::~MenuvaneMaterialsSel()
{
    if (m_loader) {
        // Cut off first, so that nothing the loader emits while it is being disposed of reaches a
        // half-destroyed widget.
        disconnect(m_loader, nullptr, this, nullptr);
        MaterialLoadThead::dispose(m_loader);
        m_loader = nullptr;
    }
}

// Creates every child widget. The combo entries and the stacked pages must both be added in the
// order of the Page enum, since one number serves as index for both.
void MenuvaneMaterialsSel::buildForm()
{
    resize(237, 423);
    setWindowTitle(tr("Frame"));
    setToolTip(QString());
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MenuvaneMaterialsSel"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto *frmMaterialType = new QFrame(this);
    frmMaterialType->setObjectName(QStringLiteral("frmMaterialType"));
    auto *horizontalLayout = new QHBoxLayout(frmMaterialType);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_cmbMaterialType = new QComboBox(frmMaterialType);
    m_cmbMaterialType->setObjectName(QStringLiteral("cmbMaterialType"));
    m_cmbMaterialType->addItems({tr("Menu"), tr("Frame"), tr("Button"), tr("Text")});
    horizontalLayout->addWidget(m_cmbMaterialType, 1);
    m_btnDownload = new QPushButton(frmMaterialType);
    m_btnDownload->setObjectName(QStringLiteral("btnDownload"));
    m_btnDownload->setMinimumSize(0, 0);
    m_btnDownload->setMaximumSize(200, 200);
    m_btnDownload->setToolTip(tr("Get more templates online"));
    m_btnDownload->setIcon(
        QIcon::fromTheme(QStringLiteral("go-down"), style()->standardIcon(QStyle::SP_ArrowDown)));
    horizontalLayout->addWidget(m_btnDownload);
    verticalLayout->addWidget(frmMaterialType);

    auto *frmMaterialView = new QFrame(this);
    frmMaterialView->setObjectName(QStringLiteral("frmMaterialView"));
    frmMaterialView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *verticalLayout_2 = new QVBoxLayout(frmMaterialView);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_stackedMaterials = new QStackedWidget(frmMaterialView);
    m_stackedMaterials->setObjectName(QStringLiteral("stackedMaterials"));
    verticalLayout_2->addWidget(m_stackedMaterials);
    // The stretch factor gives all spare height to the material view, while the combo row keeps
    // its own height.
    verticalLayout->addWidget(frmMaterialView, 1);

    // Created without a parent; the stacked widget takes ownership when the page is added.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    m_frmMenuTemplateSelection = new MenuTemplateSelectionFrame(page);
    m_frmMenuTemplateSelection->setObjectName(QStringLiteral("frmMenuTemplateSelection"));
    pageGrid(page, "gridLayout_2")->addWidget(m_frmMenuTemplateSelection, 0, 0);
    m_stackedMaterials->addWidget(page);

    auto *page_2 = new QWidget;
    page_2->setObjectName(QStringLiteral("page_2"));
    m_frmTitleFrameSelection = new CListWidget(page_2);
    m_frmTitleFrameSelection->setObjectName(QStringLiteral("frmTitleFrameSelection"));
    pageGrid(page_2, "gridLayout_3")->addWidget(m_frmTitleFrameSelection, 0, 0);
    m_stackedMaterials->addWidget(page_2);

    auto *page_3 = new QWidget;
    page_3->setObjectName(QStringLiteral("page_3"));
    m_frmMenuButtonSelection = new CListWidget(page_3);
    m_frmMenuButtonSelection->setObjectName(QStringLiteral("frmMenuButtonSelection"));
    pageGrid(page_3, "gridLayout_4")->addWidget(m_frmMenuButtonSelection, 0, 0);
    m_stackedMaterials->addWidget(page_3);

    auto *page_4 = new QWidget;
    page_4->setObjectName(QStringLiteral("page_4"));
    auto *frmMenuText = new QFrame(page_4);
    frmMenuText->setObjectName(QStringLiteral("frmMenuText"));
    pageGrid(page_4, "gridLayout_5")->addWidget(frmMenuText, 0, 0);
    m_stackedMaterials->addWidget(page_4);

    auto *verticalLayout_6 = new QVBoxLayout(frmMenuText);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    auto *gridLayout_6 = new QGridLayout;
    gridLayout_6->setObjectName(QStringLiteral("gridLayout_6"));
    verticalLayout_6->addLayout(gridLayout_6);
    verticalLayout_6->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Column 0 is a fixed 20 pixel indent for the fields, and the expanding spacer in column 2
    // takes the remaining width, so the buttons in column 1 stay narrow.
    gridLayout_6->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    gridLayout_6->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1,
                          2);
    // A caption spans all three columns and so starts left of its field, which sits one row below
    // from column 1 on.
    const auto label = [frmMenuText, gridLayout_6](const char *name, const QString &text, int row) {
        auto *widget = new QLabel(text, frmMenuText);
        widget->setObjectName(QLatin1String(name));
        gridLayout_6->addWidget(widget, row, 0, 1, 3);
    };
    label("label_3", tr("Title:"), 2);
    m_editTextContent = new QLineEdit(tr("New Title"), frmMenuText);
    m_editTextContent->setObjectName(QStringLiteral("editTextContent"));
    gridLayout_6->addWidget(m_editTextContent, 3, 1, 1, 2);
    label("label_4", tr("Font:"), 4);
    m_btnTextFont = new QPushButton(tr("Font"), frmMenuText);
    m_btnTextFont->setObjectName(QStringLiteral("btnTextFont"));
    gridLayout_6->addWidget(m_btnTextFont, 5, 1);
    label("label_5", tr("Color:"), 6);
    m_btnTextColor = new QPushButton(tr("Color"), frmMenuText);
    m_btnTextColor->setObjectName(QStringLiteral("btnTextColor"));
    gridLayout_6->addWidget(m_btnTextColor, 7, 1);
    label("label_6", tr("Size:"), 8);
    m_spxFontSize = new QSpinBox(frmMenuText);
    m_spxFontSize->setObjectName(QStringLiteral("spxFontSize"));
    // Values outside the range are clamped by the spin box, so setting 100 shows 72 and setting 0
    // shows 6.
    m_spxFontSize->setRange(6, 72);
    m_spxFontSize->setValue(15);
    gridLayout_6->addWidget(m_spxFontSize, 9, 1);

    m_stackedMaterials->setCurrentIndex(3);
    // Ends on the Menu page, in step with the combo, whose index became 0 when its entries were
    // added.
    m_stackedMaterials->setCurrentIndex(0);
}

void MenuvaneMaterialsSel::setMenuInfo(CDVDMenuInfo *menu)
{
    m_menu = menu;
    m_frmMenuTemplateSelection->setMenuInfo(menu);
}

bool MenuvaneMaterialsSel::isChanged() const
{
    // The flags stay set once raised, while text and size are compared by value: typing a letter
    // and deleting it again counts as no change.
    return m_frameChanged || m_buttonChanged || m_colorChanged || m_fontChanged ||
           m_editTextContent->text() != m_textSnapshot || m_spxFontSize->value() != m_sizeSnapshot;
}

void MenuvaneMaterialsSel::showTextAttribute(const QString &text,
                                             int pointSize,
                                             const QString &family)
{
    // A selection only shows the item's values: writing them back would push a size the spin
    // box clamped into every text of the item's kind.
    {
        const QSignalBlocker textBlocker(m_editTextContent);
        const QSignalBlocker sizeBlocker(m_spxFontSize);
        m_editTextContent->setText(text);
        m_spxFontSize->setValue(pointSize);
    }
    // The font keeps the item's real size even where the spin box can't show it: for 80 points the
    // box reads 72 and the font holds 80.
    m_textFont.setFamily(family);
    // QFont accepts only sizes above zero. For 0 or less the font keeps its previous size.
    if (pointSize > 0)
        m_textFont.setPointSize(pointSize);
}

void MenuvaneMaterialsSel::setButtonKind(int kind)
{
    // Asking again for the current kind keeps the list already loaded.
    if (kind == m_buttonKind)
        return;
    m_buttonKind = kind;
    // The empty list is what makes the next visit to the Button page start a load, as
    // on_cbMaterialTypeChanged starts the loader only when its list has no items.
    clearButtonList();
    if (m_loader) {
        disconnect(m_loader, nullptr, this, nullptr);
        MaterialLoadThead::dispose(m_loader);
    }
    // The new loader has no connections yet; on_cbMaterialTypeChanged makes them when the Frame or
    // Button page is opened.
    m_loader = new MaterialLoadThead;
}

void MenuvaneMaterialsSel::on_cbMaterialTypeChanged(int page)
{
    Log("Discwright", 1, "on_cbMaterialTypeChanged");
    // A combo without a current entry reports -1, which is dropped here along with any other
    // number that isn't a page.
    if (page < MenuPage || page > TextPage)
        return;
    {
        // When the call came through ChangeWidgetPage, moving the combo would otherwise enter this
        // slot a second time and emit MaterialTypeChanged twice.
        const QSignalBlocker blocker(m_cmbMaterialType);
        m_cmbMaterialType->setCurrentIndex(page);
    }
    m_stackedMaterials->setCurrentIndex(page);

    // The loader only emits; a run still under way is waited for before it is set up again.
    m_loader->wait();
    m_loader->setMode(page, 0);
    CListWidget *list = nullptr;
    // Queued, so the list is filled from this widget's event loop and not in the loader's thread.
    // Unique, so that returning to a page doesn't connect the slot again and fill the list once
    // per earlier visit.
    const auto queuedOnce = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    if (page == FramePage) {
        connect(m_loader, &MaterialLoadThead::FramesToListWidget, this,
                &MenuvaneMaterialsSel::on_addFramesToListWidget, queuedOnce);
        list = m_frmTitleFrameSelection;
    } else if (page == ButtonPage) {
        // -1 means that no kind has been chosen yet. The default is stored, so buttonKind()
        // reports it from here on.
        if (m_buttonKind == -1)
            m_buttonKind = 10;
        // Replaces the 0 set above, because button loading depends on the kind.
        m_loader->setMode(page, m_buttonKind);
        connect(m_loader, &MaterialLoadThead::ButtonsChanged, this,
                &MenuvaneMaterialsSel::on_ButtonsChanged, queuedOnce);
        list = m_frmMenuButtonSelection;
    }
    // The Menu and Text pages have no list here and start nothing. A filled list is kept, whereas
    // one that came out empty is tried again on the next visit.
    if (list && list->count() == 0)
        m_loader->start(QThread::InheritPriority);

    // Sent before the queued filling can run, so on a first visit receivers may still find the
    // list empty.
    emit MaterialTypeChanged(page);
}

// Lists each template as category/name, so a category A holding X and Y gives A/X and A/Y. Both
// list fillers pass these strings to the template parser and keep them as the item's path.
QStringList MenuvaneMaterialsSel::templatePaths() const
{
    QStringList paths;
    CDVDMenuMaterialInfo *library = CDVDMenuMaterialInfo::instance();
    const QStringList categories = *library->getSortTemplateDirs();
    for (const QString &category : categories) {
        QStringList names;
        library->getTemplates(category, &names);
        for (const QString &name : std::as_const(names))
            paths << category + QLatin1Char('/') + name;
    }
    return paths;
}

void MenuvaneMaterialsSel::on_addFramesToListWidget()
{
    // Two quick visits can start the loader twice before the first queued signal is handled; the
    // second signal then finds the list filled and stops here.
    if (m_frmTitleFrameSelection->count() > 0)
        return;
    m_frmTitleFrameSelection->clear();
    m_frameSets.clear();
    const MenuEditorProfile profile = storedVideoProfile();
    // A stored profile with numerator 16 gives 1; numerator 4 gives 0, and so does having no
    // stored profile.
    const int aspect = profile.stored && profile.aspectNumerator != 4 ? 1 : 0;

    const QStringList paths = templatePaths();
    for (const QString &path : paths) {
        CTemplateXmlParse parse;
        // Title 0 is read below, so a template that can't be parsed or has no titles is passed
        // over. The others are each represented by the frame of their first title.
        if (!parse.setTemplatePath(path, aspect) || parse.getTitlesCount() == 0)
            continue;
        CMateriaWidgetItem *item =
            addMaterialItem(m_frmTitleFrameSelection, 1, CMateriaWidgetItem::FromTemplate,
                            parse.getTitleFrameImage(0), parse.getTitleFrameHighlight(0),
                            parse.getTitleFrameSelected(0), path);
        item->templatePath = path;
        item->videoRect = parse.getTitleVideoRect(0);
        item->frameRect = parse.getTitleFrameRect(0);
    }

    CDVDMenuMaterialInfo *library = CDVDMenuMaterialInfo::instance();
    const QStringList folders = *library->getFrameDirs();
    for (const QString &folder : folders) {
        auto record = std::make_unique<CMenuFrameSetConfig>();
        // The reference outlives the move below: only the owning pointer goes into the vector, the
        // record stays at its address. With a count of 0 the record is dropped at the end of the
        // pass, and the loop that uses the reference doesn't run.
        CMenuFrameSetConfig &set = *record;
        const int count = set.load(library->getFrameRootDir() + QLatin1Char('/') + folder);
        if (count > 0)
            m_frameSets.push_back(std::move(record));
        for (int j = 0; j < count; ++j) {
            CMateriaWidgetItem *item =
                addMaterialItem(m_frmTitleFrameSelection, 1, CMateriaWidgetItem::FromFolder,
                                set.getImage(j), set.getHighlight(j), set.getSelected(j), folder);
            // The menu keeps a set's frame under a material path of its own.
            item->templatePath = CTemplateXmlParse::frameSetMaterialPath(folder, j);
            item->videoRect = set.getVideoRect(j);
            item->frameRect = set.getFrameRect(j);
        }
    }
}

void MenuvaneMaterialsSel::clearButtonList()
{
    // The items go before the records that keep their pictures readable, so no item is left
    // pointing to a picture whose set is gone.
    m_frmMenuButtonSelection->clear();
    m_buttonSets.clear();
}

void MenuvaneMaterialsSel::on_ButtonsChanged(int kind)
{
    // Unlike the frame list, this one is rebuilt on every signal, so a repeated signal replaces
    // the items and doesn't double them.
    clearButtonList();

    const QStringList paths = templatePaths();
    for (const QString &path : paths) {
        CTemplateXmlParse parse;
        // The aspect argument is fixed at 0 here; the stored video profile plays no part in
        // listing buttons.
        if (!parse.setTemplatePath(path, 0) || parse.getNavigationButtonsCount() == 0)
            continue;
        const QString picture = parse.getNavigationButtonImage(kind);
        // A template may have navigation buttons but no picture for this kind, in which case it
        // gets no entry.
        if (picture.isEmpty())
            continue;
        CMateriaWidgetItem *item =
            addMaterialItem(m_frmMenuButtonSelection, kind, CMateriaWidgetItem::FromTemplate,
                            picture, parse.getNavigationButtonHighlight(kind),
                            parse.getNavigationButtonSelected(kind), path);
        item->templatePath = path;
    }

    CDVDMenuMaterialInfo *library = CDVDMenuMaterialInfo::instance();
    const QStringList folders = *library->getButtonDirs();
    for (const QString &folder : folders) {
        auto record = std::make_unique<CMenuButtonSetConfig>();
        CMenuButtonSetConfig &set = *record;
        if (!set.load(library->getButtonRootDir() + QLatin1Char('/') + folder))
            continue;
        if (kind == Menuvane::ControlType::PreviewButton) {
            // The canvas asks for the preview kind only: a set that holds every kind is offered
            // whole, under its Play button, and applied as one material.
            if (!offersEveryKind(set))
                continue;
            const int play = Menuvane::ControlType::Play;
            CMateriaWidgetItem *item = addMaterialItem(
                m_frmMenuButtonSelection, kind, CMateriaWidgetItem::FromFolder,
                set.getImage(play, 0), set.getHighlight(play, 0), set.getSelected(play, 0), folder);
            // This path stands for the set as a whole; onButtonChange sends it along with the Play
            // picture.
            item->templatePath = CTemplateXmlParse::buttonSetMaterialPath(folder);
            m_buttonSets.push_back(std::move(record));
            continue;
        }
        if (set.getCount(kind) == 0)
            continue;
        // Stored only after the count check, so sets that add nothing to the list aren't kept
        // alive. The reference stays valid, as only the pointer moves.
        m_buttonSets.push_back(std::move(record));
        // One entry per picture: a set with three buttons of this kind adds three items that share
        // one record. No templatePath is assigned to them, so they differ by their pictures.
        for (int j = 0; j < set.getCount(kind); ++j)
            addMaterialItem(m_frmMenuButtonSelection, kind, CMateriaWidgetItem::FromFolder,
                            set.getImage(kind, j), set.getHighlight(kind, j),
                            set.getSelected(kind, j), folder);
    }
}

void MenuvaneMaterialsSel::onFrameChange(QListWidgetItem *item)
{
    Log("Discwright", 1, "onFrameChange");
    // The cast yields null for a null pointer or an ordinary list item, and such a click is
    // ignored.
    auto *material = dynamic_cast<CMateriaWidgetItem *>(item);
    if (!material)
        return;
    // Raised before the signal goes out, so a receiver that calls isChanged() in response already
    // gets true.
    m_frameChanged = true;
    // The signal takes a non-const reference; with a local copy, a receiver that writes to it
    // can't alter the list item.
    QString path = material->templatePath;
    emit FrameChange(path);
}

void MenuvaneMaterialsSel::onButtonChange(QListWidgetItem *item)
{
    auto *material = dynamic_cast<CMateriaWidgetItem *>(item);
    if (!material)
        return;
    m_buttonChanged = true;
    // Both are copies for the same reason as in onFrameChange: receivers get references they may
    // write to.
    QString picture = material->picture;
    QString path = material->templatePath;
    emit ButtonChange(picture, path);
}

void MenuvaneMaterialsSel::onAddText()
{
    emit AddText();
}

void MenuvaneMaterialsSel::on_btnTextFontClicked()
{
    bool accepted = false;
    const QFont font = MenuTextStyleDialogs::getFont(m_textFont, this, &accepted);
    if (!accepted)
        return;
    // If this changes the spin box, FontSizeChange goes out first and TextFontChanged follows with
    // the complete font. A font sized in pixels reports -1 points and leaves the box alone. A 100
    // point font sets the box to 72, but the font sent on keeps its 100.
    if (font.pointSize() > 0)
        m_spxFontSize->setValue(font.pointSize());
    m_fontChanged = true;
    m_textFont = font;
    emit TextFontChanged(font);
}

void MenuvaneMaterialsSel::on_btnTextColorClicked()
{
    // Until a color has been picked, the dialog starts from black.
    const QColor initial = m_textColor.isValid() ? m_textColor : QColor(Qt::black);
    const QColor chosen = MenuTextStyleDialogs::getColor(initial, this);
    if (!chosen.isValid())
        return;
    // Transparency is dropped: red with alpha 128 becomes solid red with alpha 255.
    const QColor opaque(chosen.red(), chosen.green(), chosen.blue(), 255);
    // Accepting the color the dialog started with is no edit, so it neither raises the flag nor
    // emits anything; on first use this applies to black.
    if (opaque == initial)
        return;
    m_textColor = opaque;
    m_colorChanged = true;
    emit PenColorChanged(opaque);
}

void MenuvaneMaterialsSel::onFontSize(int size)
{
    // Reached by typing, by the arrows and by the font dialog, but not from showTextAttribute,
    // which blocks the spin box's signals.
    emit FontSizeChange(size);
}

void MenuvaneMaterialsSel::onTextChanged(QString text)
{
    emit TextChanged(text);
}

void MenuvaneMaterialsSel::onDownloadTemplate()
{
    const QUrl url(OvProductInfo::instance()->extendParam(
        QLatin1String(OvProductParam::OnlineMenuUrl), QString()));
    // The address comes from a product file; only web pages are handed to the desktop.
    const QString scheme = url.scheme().toLower();
    // Without a configured address the default is an empty string and the click does nothing. A
    // file: or mailto: address is dropped just as silently.
    if (url.isEmpty() || !url.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(url);
}
