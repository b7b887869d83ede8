/*
 * Builds a two-page pane and decides which disc menu its picture shows. Template names and paths
 * sit in two parallel lists, and m_currentIndex points into both. m_pageCount picks the way of
 * showing: above 0 the menu's own first page, at 0 the bare template without titles. setMenuInfo
 * has to come first, since it stores the menu and fills the lists; after that updateMenuPreview
 * does the page counting the other methods rely on. The "No Menu" box is shared state: the label,
 * the aspect change and hasMenu read it directly, while m_noMenu follows it.
 */
#include "menuselandpreviewform.h"

#include "menueditorcontainerdlg.h"
#include "menupreviewframe.h"
#include "menusconstants.h"
#include "trackviewform.h"

#include <dvdmenuinfo.h>
#include <dvdmenumaterialinfo.h>
#include <ffvideomodel.h>
#include <ovmessagebox.h>
#include <ovproductinfo.h>
#include <ovresourcemgr.h>
#include <ovsettings.h>
#include <templatexmlparse.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Translation context of the template names.
constexpr char kTemplateNameContext[] = "Ffmenu_name";
// Outside the season's window this template is the default when it is installed.
constexpr char kEverydayTemplate[] = "photography-style";

// One row of the seasonal table; a template matches only when both its name and the product's
// brand equal the same row.
struct SeasonalTemplate
{
    const char *templateName;
    const char *brand;
};
constexpr SeasonalTemplate kSeasonalTemplates[] = {{"Santa Claus", "Zurma"},
                                                   {"Special Gift", "Pavlex"},
                                                   {"Xmas Tree", "Nollo"},
                                                   {"Merry Christmas", "Kestrin"}};

// The object name is the handle by which style sheets and findChild reach the widget, so changing
// a name can cut it off from its styling. The parent owns the frame.
QFrame *newFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QToolButton *newToolButton(QWidget *parent, const char *name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Passing the owner to the layout's constructor installs it there, so the owner must not have a
// layout yet. Zero spacing and margins replace the style's defaults; a caller can still set its
// own spacing afterwards, as the top bar does.
template <typename Layout>
Layout *tightLayout(QWidget *owner)
{
    auto *layout = new Layout(owner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// The widgets must exist before a page is chosen or a signal is connected. The "No Menu" box is
// connected through its own method because onUpdatePreviewShow detaches it and needs to attach it
// again in the same way.
MenuSelAndPreviewForm::MenuSelAndPreviewForm(QWidget *parent) : QFrame(parent)
{
    setupUi();
    m_stackedWidget->setCurrentIndex(0);
    updateSwitchButtons();
    connect(m_btnMenuSwitch, &QToolButton::clicked, this,
            &MenuSelAndPreviewForm::on_BtnMenuSwitchClicked);
    connect(m_btnPreviewSwitch, &QToolButton::clicked, this,
            &MenuSelAndPreviewForm::on_BtnPreviewSwitchClicked);
    connect(m_btnNextMenuStyle, &QToolButton::clicked, this,
            &MenuSelAndPreviewForm::on_NextMenuStyle);
    connect(m_btnPrevMenuStyle, &QToolButton::clicked, this,
            &MenuSelAndPreviewForm::on_PrevMenuStyle);
    connect(m_btnEditMenuStyle, &QToolButton::clicked, this,
            &MenuSelAndPreviewForm::on_menuStyleEdit);
    connectNoMenuBox();
}

// The child widgets are deleted by their Qt parents; the menu and the title list model are left
// alone.
MenuSelAndPreviewForm::~MenuSelAndPreviewForm() = default;

// Creates the whole widget tree in code. The order in which the two pages are added to the stack
// fixes their numbers, which the switch slots and updateSwitchButtons use as plain 0 and 1.
void MenuSelAndPreviewForm::setupUi()
{
    setObjectName(QStringLiteral("MenuSelAndPreviewForm"));
    resize(340, 336);
    // The pane keeps the width of its picture; the title list beside it takes the rest, so the
    // menu's box stays whole however wide the window grows.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *formLayout = tightLayout<QVBoxLayout>(this);

    m_frmMenuPreviewBg = newFrame(this, "frmMenuPreviewBg");
    auto *switchLayout = new QHBoxLayout(m_frmMenuPreviewBg);
    switchLayout->setContentsMargins(4, 2, 4, 2);
    m_btnMenuSwitch = newToolButton(m_frmMenuPreviewBg, "BtnMenuSwitch");
    m_btnPreviewSwitch = newToolButton(m_frmMenuPreviewBg, "BtnPreviewSwitch");
    switchLayout->addWidget(m_btnMenuSwitch);
    switchLayout->addWidget(m_btnPreviewSwitch);
    switchLayout->addStretch();
    formLayout->addWidget(m_frmMenuPreviewBg);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidgetMenuSelAndPreview"));
    formLayout->addWidget(m_stackedWidget, 1);

    // Page 0: the menu.
    m_pageMenuSelect = new QWidget(m_stackedWidget);
    m_pageMenuSelect->setObjectName(QStringLiteral("pageMenuSelect"));
    auto *pageLayout = tightLayout<QVBoxLayout>(m_pageMenuSelect);
    m_frmMenuSelectContainer = newFrame(m_pageMenuSelect, "frmMenuSelectContainer");
    auto *containerLayout = tightLayout<QVBoxLayout>(m_frmMenuSelectContainer);
    QFrame *centre = newFrame(m_frmMenuSelectContainer, "frmMenuSelectCenter");
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(6, 4, 6, 4);
    centreLayout->setSpacing(4);

    m_frmMenuSelectTopBar = newFrame(centre, "frmMenuSelectTopBar");
    auto *topLayout = tightLayout<QHBoxLayout>(m_frmMenuSelectTopBar);
    topLayout->setSpacing(4);
    m_btnPrevMenuStyle = newToolButton(m_frmMenuSelectTopBar, "BtnPrevMenuStyle");
    m_btnPrevMenuStyle->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_lblMenuStyleName = new QLabel(m_frmMenuSelectTopBar);
    m_lblMenuStyleName->setObjectName(QStringLiteral("lblMenuStyleName"));
    m_lblMenuStyleName->setAlignment(Qt::AlignCenter);
    m_btnNextMenuStyle = newToolButton(m_frmMenuSelectTopBar, "BtnNextMenuStyle");
    m_btnNextMenuStyle->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_btnEditMenuStyle = newToolButton(m_frmMenuSelectTopBar, "BtnEditMenuStyle");
    topLayout->addWidget(m_btnPrevMenuStyle);
    // The stretch gives the label all the spare width, so the arrows and the Edit button keep
    // their places when a longer template name is shown.
    topLayout->addWidget(m_lblMenuStyleName, 1);
    topLayout->addWidget(m_btnNextMenuStyle);
    topLayout->addWidget(m_btnEditMenuStyle);
    centreLayout->addWidget(m_frmMenuSelectTopBar);

    m_frmMenuPreviewPic = newFrame(centre, "frmMenuPreviewPic");
    auto *pictureLayout = tightLayout<QVBoxLayout>(m_frmMenuPreviewPic);
    m_frmMenuPreview = new MenuPreviewFrame(m_frmMenuPreviewPic);
    m_frmMenuPreview->setObjectName(QStringLiteral("frmMenuPreview"));
    // The minimum is itself 4:3. With the 6-pixel margins left and right of the centre layout, the
    // menu page asks for at least 320 + 6 + 6 = 332 pixels of width.
    m_frmMenuPreview->setMinimumSize(320, 240);
    pictureLayout->addWidget(m_frmMenuPreview);
    centreLayout->addWidget(m_frmMenuPreviewPic, 1);

    m_frmMenuOrPreviewMsg = newFrame(centre, "frmMenuOrPreviewMsg");
    auto *messageLayout = tightLayout<QHBoxLayout>(m_frmMenuOrPreviewMsg);
    m_cbNoMenu = new QCheckBox(m_frmMenuOrPreviewMsg);
    m_cbNoMenu->setObjectName(QStringLiteral("cbNoMenu"));
    messageLayout->addWidget(m_cbNoMenu);
    messageLayout->addStretch();
    centreLayout->addWidget(m_frmMenuOrPreviewMsg);

    containerLayout->addWidget(centre);
    pageLayout->addWidget(m_frmMenuSelectContainer);
    // Added first, so this page gets index 0.
    m_stackedWidget->addWidget(m_pageMenuSelect);

    // Page 1: the preview player.
    m_pagePreview = new QWidget(m_stackedWidget);
    m_pagePreview->setObjectName(QStringLiteral("pagePreview"));
    auto *previewPageLayout = tightLayout<QVBoxLayout>(m_pagePreview);
    m_frmPerviewContainer = newFrame(m_pagePreview, "frmPerviewContainer");
    m_previewLayout = tightLayout<QVBoxLayout>(m_frmPerviewContainer);
    // Created once and kept for the life of the pane; previewForm hands out this same object, so
    // it must not be replaced later.
    m_trackView = new TrackViewForm(m_frmPerviewContainer);
    m_trackView->setObjectName(QStringLiteral("frmTrackPerview"));
    m_previewLayout->addWidget(m_trackView);
    previewPageLayout->addWidget(m_frmPerviewContainer);
    // Added second, so this page gets index 1.
    m_stackedWidget->addWidget(m_pagePreview);

    // Has to stay last, because it sets texts on buttons and the box that must already be created.
    retranslateUi();
}

// Holds just the texts that do not depend on state, so it can run again at any time. The template
// label is left out because its text depends on the chosen template and the "No Menu" box.
void MenuSelAndPreviewForm::retranslateUi()
{
    setWindowTitle(tr("Frame"));
    m_btnMenuSwitch->setToolTip(tr("Preview menu"));
    m_btnMenuSwitch->setText(tr("Menu"));
    m_btnPreviewSwitch->setToolTip(tr("Preview video"));
    m_btnPreviewSwitch->setText(tr("Preview"));
    m_btnPrevMenuStyle->setToolTip(tr("Previous template"));
    m_btnNextMenuStyle->setToolTip(tr("Next template"));
    m_btnEditMenuStyle->setToolTip(tr("Edit menu"));
    m_btnEditMenuStyle->setText(tr("Edit"));
    m_cbNoMenu->setText(tr("No Menu "));
}

void MenuSelAndPreviewForm::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Qt sends this event when a translator is installed or removed. The template name is looked
    // up afresh as well, since it has a translation of its own.
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        updateTemplateNameLabel();
    }
}

// The unique connection makes a repeated call harmless: a second connection would run
// on_stateChanged twice for one click.
void MenuSelAndPreviewForm::connectNoMenuBox()
{
    connect(m_cbNoMenu, &QCheckBox::stateChanged, this, &MenuSelAndPreviewForm::on_stateChanged,
            Qt::UniqueConnection);
}

// The menu is stored before the list is loaded, because loading ends by drawing the default
// template with m_menu. The model is not needed until applyIntroMovieRule counts its rows.
void MenuSelAndPreviewForm::setMenuInfo(CDVDMenuInfo *menu,
                                        FfVideoModel *model,
                                        const QDateTime &now)
{
    m_menu = menu;
    loadTemplateList(now);
    m_videoModel = model;
}

// Works as one step of a running choice: it returns either the new position or the index it was
// given. With "photography-style" at position 3 and a start of 0, the result outside the season is
// 0, 0, 0, 3, and then 3 for the templates that follow. If several templates match, the last one
// wins.
int MenuSelAndPreviewForm::defaultTemplateIndex(int currentIndex,
                                                int position,
                                                const QString &templateName,
                                                const QDateTime &now,
                                                const QString &brand)
{
    const QDateTime seasonStart(QDate(2014, 12, 16), QTime(0, 0, 0), Qt::LocalTime);
    const QDateTime seasonEnd(QDate(2014, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
    // Both ends belong to the season, and the times are local. Inside it the everyday template has
    // no special standing.
    if (now >= seasonStart && now <= seasonEnd) {
        for (const SeasonalTemplate &seasonal : kSeasonalTemplates) {
            if (templateName == QLatin1String(seasonal.templateName) &&
                brand == QLatin1String(seasonal.brand))
                return position;
        }
        // No seasonal row fits this template, so the choice made so far stands, even if the
        // template is the everyday one.
        return currentIndex;
    }
    return templateName == QLatin1String(kEverydayTemplate) ? position : currentIndex;
}

// Reads the templates category by category and keeps the ones the parser accepts. Names and paths
// are appended together, so one index fits both lists; adding to just one of them would pair names
// with the wrong paths.
void MenuSelAndPreviewForm::loadTemplateList(const QDateTime &now)
{
    m_templateNames.clear();
    m_templatePaths.clear();
    CDVDMenuMaterialInfo *materials = CDVDMenuMaterialInfo::instance();
    // Takes a copy of the list, so the loop does not depend on the shared object's list staying
    // unchanged.
    const QStringList categories = *materials->getSortTemplateDirs();
    const QString brand = OvProductInfo::brand();
    QStringList entries;
    for (const QString &category : categories) {
        materials->getTemplates(category, &entries);
        for (const QString &entry : std::as_const(entries)) {
            const QString path = category + QLatin1Char('/') + entry;
            CTemplateXmlParse reader;
            if (!reader.setTemplatePath(path, MenusValue::Aspect4By3))
                continue;
            m_templatePaths.append(path);
            m_templateNames.append(reader.getTemplateName());
            // The path has just been appended, so its position is the size less one: the third
            // accepted template gets position 2. Rejected templates take up no position.
            m_currentIndex = defaultTemplateIndex(m_currentIndex, m_templatePaths.size() - 1,
                                                  reader.getTemplateName(), now, brand);
        }
    }
    if (m_templateNames.isEmpty())
        return;
    updateTemplateNameLabel();
    showCurrentTemplate();
    m_frmMenuPreview->update();
}

// Draws the chosen template without titles. The range check also covers an empty list, where index
// 0 is already out of range.
void MenuSelAndPreviewForm::showCurrentTemplate()
{
    if (m_currentIndex >= 0 && m_currentIndex < m_templatePaths.size())
        m_frmMenuPreview->showNoTitleTemplate(m_menu, m_templatePaths.at(m_currentIndex));
}

// Hands the frame a null page when there is no menu, no page list or an empty one, so the frame
// does not keep a page from before.
void MenuSelAndPreviewForm::showFirstPage()
{
    const QList<CDVDSingleMenuInfo *> *pages = m_menu ? m_menu->getListMenuPages() : nullptr;
    m_frmMenuPreview->setPage(pages && !pages->isEmpty() ? pages->first() : nullptr);
}

// Chooses the label in steps: "No Menu" when the box is ticked or the index fits no name, then the
// application's translation, then the name the template gives for the menu language, and last the
// plain template name.
void MenuSelAndPreviewForm::updateTemplateNameLabel()
{
    if (m_cbNoMenu->checkState() == Qt::Checked || m_currentIndex < 0 ||
        m_currentIndex >= m_templateNames.size()) {
        m_lblMenuStyleName->setText(tr("No Menu"));
        return;
    }
    const QString language = OvSettings::currentLanguage(OvProductInfo::defaultLanguage());
    const QString name = m_templateNames.at(m_currentIndex);
    const QByteArray source = name.toLatin1();
    const QString translated =
        QCoreApplication::translate(kTemplateNameContext, source.constData());
    // translate returns its source text when it finds no translation, so equal texts are read as
    // "not translated". In English the plain name is already right, and the template need not be
    // opened again.
    if (translated == name && language != QLatin1String("en")) {
        CTemplateXmlParse reader;
        reader.setTemplatePath(m_templatePaths.at(m_currentIndex), MenusValue::Aspect4By3);
        const QString ownName = reader.getCurrMenuLanguageName();
        m_lblMenuStyleName->setText(ownName.isEmpty() ? name : ownName);
        return;
    }
    m_lblMenuStyleName->setText(translated);
}

// Brings sizes and buttons in line with the page that is current now, so it must run after each
// page change. The button of the visible page is disabled, leaving just the other one to click.
void MenuSelAndPreviewForm::updateSwitchButtons()
{
    const int page = m_stackedWidget->currentIndex();
    // The hidden page does not count for the pane's size: the menu page keeps the pane as wide
    // as its picture, whatever the player page would ask for.
    for (int index = 0; index < m_stackedWidget->count(); ++index) {
        const auto policy = index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_stackedWidget->widget(index)->setSizePolicy(policy, policy);
    }
    // Tells the surrounding layout to ask for the size again, now that the policies of the pages
    // have changed.
    m_stackedWidget->updateGeometry();
    m_btnMenuSwitch->setEnabled(page == 1);
    m_btnPreviewSwitch->setEnabled(page == 0);
    m_cbNoMenu->setVisible(page == 0);
}

void MenuSelAndPreviewForm::on_BtnMenuSwitchClicked()
{
    onSwitchState(0);
}

void MenuSelAndPreviewForm::on_BtnPreviewSwitchClicked()
{
    onSwitchState(1);
}

// The buttons are set from the stack's own index, not from the argument: Qt ignores a page number
// that does not exist, and the buttons then still fit the page on show.
void MenuSelAndPreviewForm::onSwitchState(int page)
{
    m_stackedWidget->setCurrentIndex(page);
    updateSwitchButtons();
}

void MenuSelAndPreviewForm::stepTemplate(int step)
{
    const int count = m_templateNames.size();
    if (count == 0)
        return;
    // Wraps at both ends. With 5 templates, going back from 0 gives -1 % 5 = -1, then -1 + 5 = 4;
    // going on from 4 gives 5 % 5 = 0. Adding count is needed because % keeps the minus sign in
    // C++.
    m_currentIndex = ((m_currentIndex + step) % count + count) % count;
    // With pages the menu itself takes the new template and its first page is shown; without them
    // just the picture changes.
    if (m_pageCount > 0 && m_menu) {
        m_menu->setTemplate(m_templatePaths.at(m_currentIndex));
        showFirstPage();
    } else {
        showCurrentTemplate();
    }
    updateTemplateNameLabel();
    m_frmMenuPreview->update();
}

void MenuSelAndPreviewForm::on_NextMenuStyle()
{
    stepTemplate(1);
}

void MenuSelAndPreviewForm::on_PrevMenuStyle()
{
    stepTemplate(-1);
}

// The one place where m_pageCount is set. A null menu returns before the count, which then keeps
// its old value, so code that uses the count has to test m_menu too.
void MenuSelAndPreviewForm::updateMenuPreview(CDVDMenuInfo *menu)
{
    m_menu = menu;
    if (!m_menu)
        return;
    m_pageCount = int(m_menu->getListMenuPages()->size());
    // Without pages the menu is cleared and the frame lets go of its page before the bare template
    // is drawn.
    if (m_pageCount == 0) {
        m_menu->clear();
        m_frmMenuPreview->setPage(nullptr);
        if (!m_templateNames.isEmpty()) {
            updateTemplateNameLabel();
            showCurrentTemplate();
        }
        m_frmMenuPreview->update();
        return;
    }
    if (m_templateNames.isEmpty())
        return;
    // value() gives an empty path for an index outside the list, where at() would assert.
    m_menu->setTemplate(m_templatePaths.value(m_currentIndex));
    updateTemplateNameLabel();
    showFirstPage();
    m_frmMenuPreview->update();
}

// Runs on each change of the box, by the user or by code, and carries the new state to the menu,
// the picture and the template buttons.
void MenuSelAndPreviewForm::on_stateChanged(int state)
{
    m_noMenu = state == Qt::Checked;
    if (m_noMenu) {
        m_frmMenuPreview->setPage(nullptr);
        m_frmMenuPreview->update();
        m_btnNextMenuStyle->setEnabled(false);
        m_btnPrevMenuStyle->setEnabled(false);
        m_btnEditMenuStyle->setEnabled(false);
        m_lblMenuStyleName->setText(tr("No Menu"));
        if (m_menu)
            m_menu->setNoMenu(true);
    } else {
        if (m_menu) {
            m_menu->setNoMenu(false);
            // This text lasts only when no templates are loaded; otherwise updateMenuPreview sets
            // the label again.
            m_lblMenuStyleName->setText(m_menu->getTemplateName());
            updateMenuPreview(m_menu);
        }
        m_btnNextMenuStyle->setEnabled(true);
        m_btnPrevMenuStyle->setEnabled(true);
        m_btnEditMenuStyle->setEnabled(true);
    }
    // Sent last, so receivers find the menu, the label and the buttons already in the new state.
    emit disableMenuEdit(m_noMenu);
}

// The picture box takes the aspect in every case. With pages, the menu is cleared and built again
// even while "No Menu" is ticked, but the page is then not shown; without pages, the bare template
// is drawn anew.
void MenuSelAndPreviewForm::setAspectRatio(int &aspect)
{
    m_frmMenuPreview->setAspect(aspect);
    const bool menuShown = m_cbNoMenu->checkState() == Qt::Unchecked;
    if (m_pageCount > 0 && m_menu) {
        m_menu->setAspectRatio(aspect);
        m_menu->clear();
        m_menu->build();
        if (!m_menu->getListMenuPages()->isEmpty() && menuShown)
            showFirstPage();
    } else if (m_pageCount == 0 && menuShown) {
        showCurrentTemplate();
    }
    m_frmMenuPreview->update();
}

void MenuSelAndPreviewForm::setPreviewVolume(bool enabled, int volume)
{
    m_trackView->setVolume(enabled, volume);
}

void MenuSelAndPreviewForm::stopPreview()
{
    m_trackView->on_stop();
}

bool MenuSelAndPreviewForm::hasMenu() const
{
    return m_cbNoMenu->checkState() == Qt::Unchecked;
}

// Prepares what the editor shows for a menu without titles, then runs the dialog modally. While it
// is open, its updatePreviewShow signal keeps this pane in step through onUpdatePreviewShow.
void MenuSelAndPreviewForm::on_menuStyleEdit()
{
    if (!m_menu)
        return;
    MenuEditorContainerDlg dialog(this);
    if (!m_templateNames.isEmpty()) {
        if (m_noMenu)
            m_menu->setNoTitleBgImage(QString::fromLatin1(MenusValue::NoMenuBackground)
                                          .arg(OvResourceMgr::productResourceRoot()));
        else
            m_menu->setNoTitleTemplate(m_templatePaths.value(m_currentIndex));
    }
    // Read before the dialog can change it: applyIntroMovieRule needs the old value to tell a new
    // film from a replaced one.
    const QString filmBefore = m_menu->getIntroMovie();
    dialog.Init(m_menu);
    connect(&dialog, &MenuEditorContainerDlg::updatePreviewShow, this,
            &MenuSelAndPreviewForm::onUpdatePreviewShow);
    dialog.exec();
    // Runs however the dialog was closed; whether anything is to be done is decided by the menu's
    // own changed flag.
    applyIntroMovieRule(filmBefore);
}

// Refuses an opening film only when there was none before and the list is full. With 98 rows a new
// film is accepted; with 99 it is taken back and no signal is sent. Replacing or removing a film
// passes even at 99, since neither needs another row. Without a model the list counts as not full.
void MenuSelAndPreviewForm::applyIntroMovieRule(const QString &filmBefore)
{
    if (!m_menu || !m_menu->isIntroMovieChanged())
        return;
    const QString film = m_menu->getIntroMovie();
    const bool listFull =
        m_videoModel && m_videoModel->rowCount(QModelIndex()) >= MenusValue::MaxTitles;
    if (!film.isEmpty() && filmBefore.isEmpty() && listFull) {
        m_menu->clearIntroMovie();
        // The film cannot join the title list; say so rather than drop the choice unseen.
        OvMessageBox::message(window(), tr("Edit Menu"), tr("You can add 99 video files at most."),
                              QMessageBox::Information, QMessageBox::Ok, QMessageBox::NoButton,
                              QMessageBox::Cancel);
        return;
    }
    emit introMovieChanged(m_menu->getIntroMovie());
}

// Takes over what the editor did: it shows the result, finds the index of the template the editor
// chose, and sets the box to the menu's state.
void MenuSelAndPreviewForm::onUpdatePreviewShow(CDVDMenuInfo *menu)
{
    m_menu = menu;
    if (m_templateNames.isEmpty() || !m_menu)
        return;
    if (m_pageCount > 0) {
        showFirstPage();
        const int index = m_templatePaths.indexOf(m_menu->getTemplate());
        // A template that is not in the list gives -1, and the old index stays valid for the
        // arrows.
        if (index >= 0)
            m_currentIndex = index;
    } else {
        m_frmMenuPreview->showNoTitleTemplate(m_menu, m_menu->getNoTitleTemplate());
        const int index = m_templatePaths.lastIndexOf(m_menu->getNoTitleTemplate());
        if (index >= 0)
            m_currentIndex = index;
    }
    m_frmMenuPreview->update();
    if (m_menu->isNoMenu()) {
        m_cbNoMenu->setCheckState(Qt::Checked);
        // Set here as well because on_stateChanged does not run when the box was already ticked.
        m_lblMenuStyleName->setText(tr("No Menu"));
        return;
    }
    // Unticking here must not run the state handler, which would rebuild what was just shown;
    // the pane still takes the menu state, so the name and the template buttons come back.
    disconnect(m_cbNoMenu, &QCheckBox::stateChanged, this, &MenuSelAndPreviewForm::on_stateChanged);
    m_cbNoMenu->setCheckState(Qt::Unchecked);
    m_noMenu = false;
    m_btnNextMenuStyle->setEnabled(true);
    m_btnPrevMenuStyle->setEnabled(true);
    m_btnEditMenuStyle->setEnabled(true);
    // Must follow the unticking and the new index, since the label is worked out from both.
    updateTemplateNameLabel();
    // Without this, later clicks on the box would no longer reach the menu.
    connectNoMenuBox();
}
