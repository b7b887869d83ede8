/*
 * Builds the menu preview form and keeps it in step with a working CDVDMenuInfo copy that this
 * widget owns. loadMenu takes the copy and fills one entry per page in several parallel lists;
 * giveCanvasPage then lends the entry of one page to the canvas by pointer. Material and text
 * edits go to the copy first, after which the canvas is pointed at the current page and redrawn.
 * Because the canvas works on borrowed pages and lists, it has to be detached before either is
 * freed. saveMenu reads the form into the copy, hands the copy to the source menu and leaves the
 * editor without one.
 */
#include "menuvaneeditor.h"

#include "customtempaltexmlparse.h"
#include "dvdmenuinfo.h"
#include "dvdsinglemenuinfo.h"
#include "menueditorframe.h"
#include "menueditorsettings.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "templatexmlparse.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A DVD holds at most 99 titles, and the opening film takes one of them.
constexpr int kMaxTitles = 99;

// The file-dialog filters are product texts, not translated.
const char kMusicFilter[] = "Supported Files (*.aac; *.aif; *.aiff; *.ac3; *.ape; *.au; *.flac; "
                            "*.mpa; *.mp2; *.mp3; *.ogg; *.ra; *.wav; *.wma)";
const char kPictureFilter[] = "Supported Files (*.bmp; *.jpg; *.jpeg; *.png; *.tiff; *.svg)";
// Two semicolons separate the entries of the dialog's filter list. The first entry groups many
// formats, and the later ones cover one family each.
const char kIntroMovieFilter[] =
    "Supported Files ( *.3gp; *.3g2; *.asf; *.avi; *.dat; *.dv; *.vob; *.flv; *.mp4; *.swf; "
    "*.mkv; *.dvr-ms; *.mpg; *.mpeg; *.ts; *.mov; *.qt; *.rm; *.rmvb; *.wmv; *.nsv; *.m2ts; "
    "*.mts);;"
    "3GPP Files (*.3gp);;3GPP2 Files (*.3g2);;Advanced Systems Format File (*.asf);;"
    "Audio Video Interleave File (*.avi);;Audio-Video Interleaved HD Video (*.avi);;"
    "Digital Video Files (*.dv);;DVD Video Files (*.vob);;Flash Video Format (*.flv);;"
    "H.264/MPEG4 AVC Video (*.m2ts; *.mts);;AVCHD (*.mts; *.m2ts);;"
    "Macromedia Flash Files (*.swf);;Matroska Video (*.mkv);;"
    "Microsoft Digital Video Recording (*.dvr-ms);;"
    "MPEG Video Files (*.mpg; *.mpeg; *.mpa; *.dat; *.vob);;MPEG2 HD Video (*.mpg; *.mpeg);;"
    "MPEG4 HD Video (*.mp4);;MPEG4 TS HD Video (*.ts);;MPEG-4 Video Files (*.mp4);;"
    "Nullsoft stream video(*.nsv);;Quick Time Files (*.mov; *.qt);;Quick Time HD Video (*.mov);;"
    "Real Media Files (*.rm; *.rmvb);;VCD Video File (*.dat);;"
    "Video Transport Stream File (*.ts);;VOB HD Video (*.vob);;"
    "Windows Media Video files (*.wmv);;";

// Qt layouts start with margins and spacing taken from the style, so both are set to zero to let
// nested frames touch.
void noSpacing(QLayout *layout)
{
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Tick states are kept as int lists and cast back to Qt::CheckState when a page is shown. This
// yields 2 for ticked and 0 for unticked, never the partial state 1.
int checkState(bool ticked)
{
    return ticked ? Qt::Checked : Qt::Unchecked;
}
} // namespace

// Empties the contents but leaves the list objects in place, so their addresses stay the same for
// the next giveCanvasPage.
void MenuvaneEditor::CanvasLists::clear()
{
    rects.clear();
    pictures.clear();
    thumbnails.clear();
    fonts.clear();
    colors.clear();
    texts.clear();
}

// The form is built first because everything after it uses the child widgets. The check box slots
// are not connected here but in loadMenu, so ticks have no effect before a menu has been offered.
MenuvaneEditor::MenuvaneEditor(QWidget *parent) : QFrame(parent)
{
    buildForm();
    // Paging and file choice need a loaded menu. loadMenu and the check box slots switch these
    // widgets on later.
    const QList<QWidget *> startDisabled = {
        m_btnPriorMenuPage, m_btnNextMenuPage, m_leBackgroundMusic, m_leBackgroundPicture,
        m_leIntroMovie,     m_btnMusicSetting, m_btnPictureSetting, m_btnIntroMovieSetting};
    for (QWidget *widget : startDisabled)
        widget->setEnabled(false);

    const MenuEditorProfile profile = storedVideoProfile();
    if (profile.stored) {
        // Only the numerator is tested, so a 4:3 profile gives true and 16:9 gives false. The flag
        // is passed to the canvas when there are no menu pages to show.
        m_profileIs43 = profile.aspectNumerator == 4;
        m_lblCurMenuInfo->setText(tr("Current Aspect:%1:%2    Current Resolution:%3*%4")
                                      .arg(profile.aspectNumerator)
                                      .arg(profile.aspectDenominator)
                                      .arg(profile.width)
                                      .arg(profile.height));
    }

    // Connected after buildForm has set the start value of 30, so that first change does not reach
    // onValueChaged.
    connect(m_spinBox, &QSpinBox::valueChanged, this, &MenuvaneEditor::onValueChaged);
    connect(m_btnPriorMenuPage, &QToolButton::clicked, this, &MenuvaneEditor::onPriorPage);
    connect(m_btnNextMenuPage, &QToolButton::clicked, this, &MenuvaneEditor::onNextPage);
    connect(m_frmMenuView, &MenuEditorFrame::CListWidgetPage, this,
            &MenuvaneEditor::CListWidgetPage);
    connect(m_frmMenuView, &MenuEditorFrame::TextAttribute, this, &MenuvaneEditor::TextAttribute);
    connect(m_frmMenuView, &MenuEditorFrame::ButtonType, this, &MenuvaneEditor::ButtonType);
    connect(m_btnMusicSetting, &QPushButton::clicked, this,
            &MenuvaneEditor::onBackgroundMusicChanged);
    connect(m_btnPictureSetting, &QPushButton::clicked, this,
            &MenuvaneEditor::onBackgroundPictureChanged);
    connect(m_btnIntroMovieSetting, &QPushButton::clicked, this,
            &MenuvaneEditor::onIntroMovieChanged);
    // No copy exists yet, so this records just the opening film tick and the loop duration.
    // isChanged therefore has a baseline even if no menu is ever loaded.
    takeSnapshot();
}

// The canvas is a child widget and outlives this body, while the copy and the page lists go
// earlier. It has to let go of the page before the copy is deleted. After saveMenu the pointer is
// null and the delete does nothing.
MenuvaneEditor::~MenuvaneEditor()
{
    m_frmMenuView->clearPage();
    delete m_copy;
    m_copy = nullptr;
}

// Stacks three frames from top to bottom: the canvas between its page buttons, the info label, and
// the material choices. Widgets that other methods need are kept in members; the rest belong to
// their Qt parents.
void MenuvaneEditor::buildForm()
{
    resize(530, 510);
    setWindowTitle(tr("Frame"));
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MenuvaneEditor"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    noSpacing(verticalLayout);

    auto *frmMenuEditorView = new QFrame(this);
    frmMenuEditorView->setObjectName(QStringLiteral("frmMenuEditorView"));
    auto *horizontalLayout = new QHBoxLayout(frmMenuEditorView);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    noSpacing(horizontalLayout);
    m_btnPriorMenuPage = new QToolButton(frmMenuEditorView);
    m_btnPriorMenuPage->setObjectName(QStringLiteral("BtnPriorMenuPage"));
    m_btnPriorMenuPage->setToolTip(tr("Previous menu page"));
    m_btnPriorMenuPage->setArrowType(Qt::LeftArrow);
    m_btnPriorMenuPage->setAutoRaise(true);
    horizontalLayout->addWidget(m_btnPriorMenuPage);
    auto *frmMenuViewContianer = new QFrame(frmMenuEditorView);
    frmMenuViewContianer->setObjectName(QStringLiteral("frmMenuViewContianer"));
    // Equal minimum and maximum fix the preview area at 480 x 360. The canvas inside may grow to
    // 768 x 576 by its own limit, but this container holds it to the smaller size, which is also
    // 4:3.
    frmMenuViewContianer->setMinimumSize(480, 360);
    frmMenuViewContianer->setMaximumSize(480, 360);
    auto *gridLayout = new QGridLayout(frmMenuViewContianer);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    noSpacing(gridLayout);
    m_frmMenuView = new MenuEditorFrame(frmMenuViewContianer);
    m_frmMenuView->setObjectName(QStringLiteral("frmMenuView"));
    m_frmMenuView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_frmMenuView->setMinimumSize(0, 0);
    m_frmMenuView->setMaximumSize(768, 576);
    gridLayout->addWidget(m_frmMenuView, 0, 0);
    horizontalLayout->addWidget(frmMenuViewContianer);
    m_btnNextMenuPage = new QToolButton(frmMenuEditorView);
    m_btnNextMenuPage->setObjectName(QStringLiteral("BtnNextMenuPage"));
    m_btnNextMenuPage->setToolTip(tr("Next menu page"));
    m_btnNextMenuPage->setArrowType(Qt::RightArrow);
    m_btnNextMenuPage->setAutoRaise(true);
    horizontalLayout->addWidget(m_btnNextMenuPage);
    verticalLayout->addWidget(frmMenuEditorView);

    auto *frmMenuControl = new QFrame(this);
    frmMenuControl->setObjectName(QStringLiteral("frmMenuControl"));
    frmMenuControl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *horizontalLayout_6 = new QHBoxLayout(frmMenuControl);
    horizontalLayout_6->setObjectName(QStringLiteral("horizontalLayout_6"));
    noSpacing(horizontalLayout_6);
    // This spacer and the one after the label both expand, which keeps the label centred.
    horizontalLayout_6->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The text stands until the constructor finds a stored video profile and replaces it.
    m_lblCurMenuInfo =
        new QLabel(tr("Current Aspect:4:3   Current Resolution: 720*576"), frmMenuControl);
    m_lblCurMenuInfo->setObjectName(QStringLiteral("lblCurMenuInfo"));
    horizontalLayout_6->addWidget(m_lblCurMenuInfo);
    horizontalLayout_6->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frmMenuControl);

    auto *frmCustomMaterial = new QFrame(this);
    frmCustomMaterial->setObjectName(QStringLiteral("frmCustomMaterial"));
    frmCustomMaterial->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *gridLayout_2 = new QGridLayout(frmCustomMaterial);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    // Created without a parent; addLayout below gives it one. The check boxes name their parent
    // frame themselves, so they do not depend on that step.
    auto *verticalLayout_4 = new QVBoxLayout;
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    const auto checkBox = [frmCustomMaterial, verticalLayout_4](const char *name,
                                                                const QString &text) {
        auto *box = new QCheckBox(text, frmCustomMaterial);
        box->setObjectName(QLatin1String(name));
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        verticalLayout_4->addWidget(box);
        return box;
    };
    m_checkBoxMusic = checkBox("checkBoxMusic", tr("Background Music:"));
    m_checkBoxPicture = checkBox("checkBoxPicture", tr("Background Picture:"));
    m_checkBoxIntroMovie = checkBox("checkBoxIntroMovie", tr("Opening Film:"));
    // Spans rows 0 to 2, so the three check boxes stand beside the three edit and button rows made
    // by the next lambda.
    gridLayout_2->addLayout(verticalLayout_4, 0, 0, 3, 1);
    // Builds one edit and button pair in grid row r and writes both pointers through the out
    // parameters, so that the members are set directly.
    const auto row = [frmCustomMaterial, gridLayout_2](int r, const char *editName,
                                                       const char *buttonName, QLineEdit **edit,
                                                       QPushButton **button) {
        *edit = new QLineEdit(frmCustomMaterial);
        (*edit)->setObjectName(QLatin1String(editName));
        gridLayout_2->addWidget(*edit, r, 1);
        *button = new QPushButton(tr("Browser"), frmCustomMaterial);
        (*button)->setObjectName(QLatin1String(buttonName));
        gridLayout_2->addWidget(*button, r, 2);
    };
    row(0, "leBackgroundMusic", "BtnMusicSetting", &m_leBackgroundMusic, &m_btnMusicSetting);
    row(1, "leBackgroundPicture", "BtnPictureSetting", &m_leBackgroundPicture,
        &m_btnPictureSetting);
    row(2, "leIntroMovie", "BtnIntroMovieSetting", &m_leIntroMovie, &m_btnIntroMovieSetting);
    auto *horizontalLayout_5 = new QHBoxLayout;
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *label = new QLabel(tr("Menu Play Loop Duration(seconds):"), frmCustomMaterial);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout_5->addWidget(label);
    gridLayout_2->addLayout(horizontalLayout_5, 3, 0, 1, 2);
    m_spinBox = new QSpinBox(frmCustomMaterial);
    m_spinBox->setObjectName(QStringLiteral("spinBox"));
    m_spinBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The range also limits what loadMenu can show: a stored duration of 120 would appear as 99,
    // and the resulting change signal would write 99 into the copy.
    m_spinBox->setRange(0, 99);
    m_spinBox->setValue(30);
    gridLayout_2->addWidget(m_spinBox, 3, 2);
    verticalLayout->addWidget(frmCustomMaterial);
}

// Runs on every loadMenu. The unique flag turns a repeated connect into a no-op; without it each
// reload would add another call of the same slot. It also restores the picture connection that a
// load without pages removes.
void MenuvaneEditor::connectCheckBoxes()
{
    const auto once = Qt::UniqueConnection;
    connect(m_checkBoxIntroMovie, &QCheckBox::stateChanged, this,
            &MenuvaneEditor::on_checkBoxIntroMovieStateChanged, once);
    connect(m_checkBoxMusic, &QCheckBox::stateChanged, this,
            &MenuvaneEditor::on_checkBoxMusicStateChanged, once);
    connect(m_checkBoxPicture, &QCheckBox::stateChanged, this,
            &MenuvaneEditor::on_checkBoxPictureStateChanged, once);
}

void MenuvaneEditor::releaseCanvasPage()
{
    m_frmMenuView->clearPage();
}

// The canvas is detached first because it holds pointers into the entries of m_canvasLists that
// are freed next. The parallel lists are emptied together so that one page index stays valid for
// all of them. The form's texts and ticks are left alone, which saveMenu relies on.
void MenuvaneEditor::clearPageLists()
{
    m_frmMenuView->clearPage();
    m_canvasLists.clear();
    m_canvasBackgrounds.clear();
    m_backgroundMusic.clear();
    m_backgroundPictures.clear();
    m_musicStates.clear();
    m_pictureStates.clear();
}

// Handles both a new copy and a reload of the same one after a reset or template change. It ends
// on page 0, either with the page lists filled or, for a menu without pages, with a preview and
// empty lists. A null menu leaves the current copy in place.
void MenuvaneEditor::loadMenu(CDVDMenuInfo *menu)
{
    connectCheckBoxes();
    if (!menu)
        return;
    // A reload passes the pointer already held, and deleting it then would destroy the menu about
    // to be shown. When the pointer differs, the canvas and lists let go of the old pages before
    // the old copy is deleted.
    if (m_copy && m_copy != menu) {
        clearPageLists();
        delete m_copy;
    }
    // Set before the widgets below are filled, because their signals run slots that read or write
    // m_copy. The spin box, for instance, sends its new value straight to setLoopDuration.
    m_copy = menu;

    m_leIntroMovie->setText(m_copy->getIntroMovie());
    m_checkBoxIntroMovie->setChecked(!m_copy->getIntroMovie().isEmpty());
    m_spinBox->setValue(m_copy->loopDuration());

    // The page index returns to 0 before any check box changes, since the picture slot writes to
    // the entry of m_currentPage.
    m_pageCount = m_copy->pages();
    m_currentPage = 0;
    m_btnPriorMenuPage->setEnabled(false);

    // Either condition leads to a preview without page lists. The picture named by the no-title
    // template, if any, is shown in the edit.
    if (m_pageCount == 0 || m_copy->isNoMenu()) {
        clearPageLists();
        const QString noTitleTemplate = m_copy->getNoTitleTemplate();
        CustomTempalteXmlParse custom(1);
        if (custom.parseCustomXml(noTitleTemplate)) {
            // value(0) gives an empty string when the template lists no picture, which leaves the
            // box unticked.
            const QString picture = custom.getBackGroundImage().value(0);
            m_leBackgroundPicture->setText(picture);
            // The tick set next only reports whether the template has a picture. With the slot
            // connected, it would also enable the edit and the file button. The next load connects
            // it again.
            disconnect(m_checkBoxPicture, &QCheckBox::stateChanged, this,
                       &MenuvaneEditor::on_checkBoxPictureStateChanged);
            m_checkBoxPicture->setChecked(!picture.isEmpty());
        } else {
            m_leBackgroundPicture->clear();
        }
        if (m_copy->isNoMenu()) {
            // With the menu switched off, the canvas shows just the stored background image. In
            // the other branch it prepares a preview from the template and gets an empty
            // background path.
            m_frmMenuView->setProfileIs43(m_profileIs43);
            m_frmMenuView->setBackground(m_copy->getNoTitleBgImage());
        } else {
            m_frmMenuView->prepareNoTitlePreview(m_copy, noTitleTemplate, m_profileIs43);
            m_frmMenuView->setBackground(QString());
        }
        m_frmMenuView->scheduleBgRect();
        m_frmMenuView->update();
        // Both choices are applied per page and no page lists exist here, so the boxes are locked
        // until a load with pages.
        m_checkBoxPicture->setEnabled(false);
        m_checkBoxMusic->setEnabled(false);
        m_btnNextMenuPage->setEnabled(false);
    } else {
        clearPageLists();
        m_checkBoxPicture->setEnabled(true);
        m_checkBoxMusic->setEnabled(true);

        // These collect the last non-empty value found over all pages, which the second loop then
        // gives to every page.
        QString lastPicture;
        QString lastMusic;
        QString lastBackground;
        const QList<CDVDSingleMenuInfo *> &pages = *m_copy->getListMenuPages();
        for (CDVDSingleMenuInfo *page : pages) {
            // Each entry is allocated on its own, so its address does not change when the vector
            // grows. The canvas is given pointers into it.
            m_canvasLists.push_back(std::make_unique<CanvasLists>());
            // Two background values are read per page: this one feeds the edit and the tick, while
            // the overload without an argument feeds the canvas.
            const QString picture = page->getBackgroundImage(page->isCustomize());
            m_backgroundPictures << picture;
            m_backgroundMusic << page->getBackgroundMusic();
            m_canvasBackgrounds << page->getBackgroundImage();
            m_musicStates << page->getMusicState();
            m_pictureStates << page->getImageState();
            if (!picture.isEmpty())
                lastPicture = picture;
            if (!page->getBackgroundMusic().isEmpty())
                lastMusic = page->getBackgroundMusic();
            if (!page->getBackgroundImage().isEmpty())
                lastBackground = page->getBackgroundImage();
        }
        // The pages' own count is what the lists were built from.
        m_pageCount = int(m_canvasLists.size());
        // Music and picture are menu-wide settings, so all pages end up alike. With pictures "",
        // "a.png", "" the result is "a.png" three times and three ticked states; with no picture
        // at all, each entry is empty and unticked. The states read in the first loop are replaced
        // here.
        for (int i = 0; i < m_pageCount; ++i) {
            m_backgroundPictures[i] = lastPicture;
            m_backgroundMusic[i] = lastMusic;
            m_canvasBackgrounds[i] = lastBackground;
            m_musicStates[i] = checkState(!lastMusic.isEmpty());
            m_pictureStates[i] = checkState(!lastPicture.isEmpty());
        }
        // The edits are filled before the boxes change, because the picture slot reads its path
        // from the edit.
        m_leBackgroundPicture->setText(lastPicture);
        m_leBackgroundMusic->setText(lastMusic);
        // The canvas gets its page and lists before the check boxes run their slots.
        m_frmMenuView->setBackground(m_canvasBackgrounds.value(0));
        giveCanvasPage(0);
        // Qt sends stateChanged only for a real change, so the slot does not run if the box
        // already has this state.
        m_checkBoxPicture->setCheckState(Qt::CheckState(m_pictureStates.value(0)));
        m_checkBoxMusic->setCheckState(Qt::CheckState(m_musicStates.value(0)));
        m_frmMenuView->update();
        m_btnNextMenuPage->setEnabled(m_pageCount >= 2);
    }
    takeSnapshot();
}

// Lends the canvas one page of the copy together with that page's own lists, so what it fills in
// stays with the page. An index outside the lists is ignored and leaves the canvas as it was.
void MenuvaneEditor::giveCanvasPage(int page)
{
    if (!m_copy || page < 0 || page >= int(m_canvasLists.size()))
        return;
    CDVDSingleMenuInfo *pageInfo = m_copy->getListMenuPages()->value(page);
    CanvasLists &lists = *m_canvasLists[size_t(page)];
    m_frmMenuView->setTitleImages(&lists.thumbnails);
    m_frmMenuView->setTextStyles(&lists.fonts, &lists.colors, &lists.texts);
    m_frmMenuView->setPageData(pageInfo, &lists.rects, &lists.pictures);
}

void MenuvaneEditor::refreshCanvasPage()
{
    // A model change may have rebuilt the pages; the canvas must never keep a freed one.
    if (!m_copy)
        return;
    CDVDSingleMenuInfo *page = m_copy->getListMenuPages()->value(m_currentPage);
    // Compares addresses: if the model kept the page object, the canvas keeps its lists and
    // position. After a rebuild the pointer differs and the page is handed over again. Each edit
    // calls this after changing the copy and before redrawing.
    if (page != m_frmMenuView->page())
        giveCanvasPage(m_currentPage);
}

// The opening film tick and the loop duration are taken afresh on every load, unlike the per-page
// states.
void MenuvaneEditor::takeSnapshot()
{
    m_snapshotIntroMovieState = m_checkBoxIntroMovie->checkState();
    m_snapshotLoopDuration = m_spinBox->value();
    if (!m_copy || m_copy->isNoMenu())
        return;
    // The per-page part keeps the states of the first load (what the user opened); pages that
    // a later load adds start from their states at that load.
    for (int i = int(m_snapshotPictureStates.size()); i < m_pageCount; ++i) {
        m_snapshotPictureStates << m_pictureStates.value(i);
        m_snapshotMusicStates << m_musicStates.value(i);
    }
}

// Compares ticks and loop duration with the snapshot; file paths take no part. The two form values
// are checked first because they exist even without pages.
bool MenuvaneEditor::isChanged()
{
    if (m_checkBoxIntroMovie->checkState() != m_snapshotIntroMovieState ||
        m_spinBox->value() != m_snapshotLoopDuration)
        return true;
    if (!m_copy || m_copy->isNoMenu() || m_pageCount == 0)
        return false;
    for (int i = 0; i < m_pageCount; ++i) {
        // value(i) returns 0, the unticked state, for an index past the end, so lists of unequal
        // length can be compared.
        if (m_snapshotPictureStates.value(i) != m_pictureStates.value(i) ||
            m_snapshotMusicStates.value(i) != m_musicStates.value(i))
            return true;
    }
    return false;
}

// The index moves before showPage because slots run from there use m_currentPage. After a step
// back a following page exists, so the next button is enabled.
void MenuvaneEditor::onPriorPage()
{
    if (m_currentPage <= 0)
        return;
    --m_currentPage;
    m_btnPriorMenuPage->setEnabled(m_currentPage != 0);
    m_btnNextMenuPage->setEnabled(m_pageCount > 1);
    showPage(m_currentPage);
}

void MenuvaneEditor::onNextPage()
{
    // With 3 pages the last index is 2: from 2 the sum is 3 and nothing happens, from 1 the step
    // to 2 disables the next button.
    if (m_currentPage + 1 >= m_pageCount)
        return;
    ++m_currentPage;
    m_btnPriorMenuPage->setEnabled(m_currentPage != 0);
    m_btnNextMenuPage->setEnabled(m_currentPage != m_pageCount - 1);
    showPage(m_currentPage);
}

// Expects m_currentPage to equal page already. The canvas is detached before the page's lists are
// emptied, since it may still be using them, and then gets them back empty to fill again.
void MenuvaneEditor::showPage(int page)
{
    if (page < 0 || page >= int(m_canvasLists.size()))
        return;
    m_frmMenuView->clearPage();
    m_canvasLists[size_t(page)]->clear();
    m_frmMenuView->setBackground(m_canvasBackgrounds.value(page));
    // The path must be in the edit before the picture box changes below, as in loadMenu.
    m_leBackgroundPicture->setText(m_backgroundPictures.value(page));
    m_leBackgroundMusic->setText(m_backgroundMusic.value(page));
    giveCanvasPage(page);
    m_checkBoxMusic->setCheckState(Qt::CheckState(m_musicStates.value(page)));
    m_checkBoxPicture->setCheckState(Qt::CheckState(m_pictureStates.value(page)));
}

// Also runs when loadMenu fills the spin box. The loop duration is written to the copy at once,
// unlike the opening film, which waits for saveMenu.
void MenuvaneEditor::onValueChaged(int value)
{
    if (m_copy)
        m_copy->setLoopDuration(value);
}

// Returns an empty string on cancel, on a file already shown in edit, or on a path that is not an
// existing file. In those cases neither the edit nor the stored selection changes, so callers can
// simply stop.
QString MenuvaneEditor::chooseFile(QLineEdit *edit,
                                   const char *settingsKey,
                                   const QString &title,
                                   const QString &filter)
{
    const QString lastSelection =
        OvSettings::applicationParam(QLatin1String(settingsKey), QString()).toString();
    const QString file = OvFileDialog::getOpenFileName(this, title, lastSelection, filter);
    if (file.isEmpty() || file == edit->text() || !QFileInfo(file).isFile())
        return QString();
    edit->setText(file);
    OvSettings::setApplicationParam(QLatin1String(settingsKey), file);
    return file;
}

// One choice applies to all pages and to the copy. Without pages the edit still shows the file,
// but nothing else is updated.
void MenuvaneEditor::onBackgroundMusicChanged()
{
    const QString file =
        chooseFile(m_leBackgroundMusic, MenuEditorKey::BackgroundMusicLastSelection,
                   tr("Select Background Music"), QLatin1String(kMusicFilter));
    if (file.isEmpty() || m_pageCount == 0 || !m_copy)
        return;
    for (QString &music : m_backgroundMusic)
        music = file;
    m_copy->setBgMusic(file);
}

// Replaces both the path shown in the edit and the canvas background of every page, so paging
// keeps the new picture.
void MenuvaneEditor::onBackgroundPictureChanged()
{
    const QString file =
        chooseFile(m_leBackgroundPicture, MenuEditorKey::BackgroundPictureLastSelection,
                   tr("Select Background Picture"), QLatin1String(kPictureFilter));
    if (file.isEmpty() || m_pageCount == 0 || !m_copy)
        return;
    for (int i = 0; i < m_pageCount; ++i) {
        m_backgroundPictures[i] = file;
        m_canvasBackgrounds[i] = file;
    }
    m_copy->setBgImage(file);
    // Comes after setBgImage, which may have rebuilt the pages, and before the canvas is asked to
    // draw again.
    refreshCanvasPage();
    m_frmMenuView->setBackground(m_canvasBackgrounds.value(m_currentPage));
    m_frmMenuView->update();
}

// The returned path is not needed: saveMenu reads the opening film from the edit.
void MenuvaneEditor::onIntroMovieChanged()
{
    chooseFile(m_leIntroMovie, MenuEditorKey::IntroMovieLastSelection, tr("Select Opening Film"),
               QLatin1String(kIntroMovieFilter));
}

// The film needs a title of its own. With 98 titles there is room for it as number 99; with 99 the
// tick is refused and the box is cleared.
void MenuvaneEditor::on_checkBoxIntroMovieStateChanged(int state)
{
    const int titles = m_copy ? m_copy->titlesCounts() : 0;
    const bool ticked = state == Qt::Checked;
    if (titles < kMaxTitles) {
        m_leIntroMovie->setEnabled(ticked);
        // The path can be seen and copied but not typed, so it has to come from the file dialog or
        // the loaded menu.
        m_leIntroMovie->setReadOnly(true);
        m_btnIntroMovieSetting->setEnabled(ticked);
        return;
    }
    OvMessageBox::message(this, window()->windowTitle(),
                          tr("Don't check openging film because of max title num is 99."), 1,
                          QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Cancel);
    // Clearing the box would otherwise call this slot again and show the message a second time.
    const QSignalBlocker blocker(m_checkBoxIntroMovie);
    m_checkBoxIntroMovie->setChecked(false);
}

// The widgets follow the tick even without pages; the stored states change only when page lists
// exist. The path is kept on untick, so ticking again brings it back, and saveMenu decides from
// the tick whether to use it.
void MenuvaneEditor::on_checkBoxMusicStateChanged(int state)
{
    const bool ticked = state == Qt::Checked;
    m_leBackgroundMusic->setEnabled(ticked);
    m_leBackgroundMusic->setReadOnly(true);
    m_btnMusicSetting->setEnabled(ticked);
    if (m_pageCount == 0 || m_backgroundMusic.isEmpty())
        return;
    for (int &musicState : m_musicStates)
        musicState = checkState(ticked);
}

// Besides the widgets, this chooses what the canvas shows: the chosen picture when ticked with a
// path, otherwise the background of the current template.
void MenuvaneEditor::on_checkBoxPictureStateChanged(int state)
{
    const bool ticked = state == Qt::Checked;
    m_leBackgroundPicture->setEnabled(ticked);
    m_leBackgroundPicture->setReadOnly(true);
    m_btnPictureSetting->setEnabled(ticked);
    // The slot can run while the lists are empty, and the indexed access below needs a valid
    // current page.
    if (m_pageCount == 0 || m_canvasBackgrounds.isEmpty() ||
        m_currentPage >= m_canvasBackgrounds.size())
        return;
    if (ticked && !m_leBackgroundPicture->text().isEmpty()) {
        m_canvasBackgrounds[m_currentPage] = m_leBackgroundPicture->text();
    } else if (m_copy) {
        CDVDSingleMenuInfo *page = m_copy->getListMenuPages()->value(m_currentPage);
        CTemplateXmlParse templateParse;
        // Templates are looked up by aspect ratio. The page's own ratio is preferred, and the
        // menu's is used if the page does not exist.
        templateParse.setTemplatePath(m_copy->getTemplate(),
                                      page ? page->getAspectRatio() : m_copy->getAspectRatio());
        m_canvasBackgrounds[m_currentPage] = templateParse.getBackgroundImage();
    }
    // The tick is stored for every page, while the background entry above changes for the shown
    // page.
    for (int &pictureState : m_pictureStates)
        pictureState = checkState(ticked);
    m_frmMenuView->setBackground(m_canvasBackgrounds.at(m_currentPage));
    m_frmMenuView->update();
}

// Ends the editing session: the form is written into the copy, the copy is given to source, and
// the listeners then get the updated source. A second call returns early because m_copy is null by
// then.
void MenuvaneEditor::saveMenu(CDVDMenuInfo *source)
{
    if (!m_copy || !source)
        return;
    // The copy and its pages go away in the hand-over.
    clearPageLists();
    // An unticked box saves an empty path even if its edit still shows one.
    m_copy->setIntroMovie(m_checkBoxIntroMovie->isChecked() ? m_leIntroMovie->text() : QString());
    m_copy->setBgMusic(m_checkBoxMusic->isChecked() ? m_leBackgroundMusic->text() : QString());
    m_copy->setBgImage(m_checkBoxPicture->isChecked() ? m_leBackgroundPicture->text() : QString());
    m_copy->saveCustomSettings();
    CDVDMenuInfo *copy = m_copy;
    // The member is cleared before the hand-over, so neither the destructor nor a slot can reach
    // the consumed copy. With the page count at 0, the edit setters below do nothing as well.
    m_copy = nullptr;
    m_pageCount = 0;
    source->updateFromAndDeleteAnother(copy);
    emit updatePreviewShow(source);
}

void MenuvaneEditor::setMaterialType(int &kind)
{
    m_frmMenuView->setMaterialType(kind);
}

// Follows the order used by all edits here: change the copy, let the canvas pick up a rebuilt
// page, then reload the affected part. Without pages or with an empty path nothing happens.
void MenuvaneEditor::setFrameMaterial(QString &path)
{
    if (m_pageCount == 0 || !m_copy || path.isEmpty())
        return;
    m_copy->setFrameImage(path);
    refreshCanvasPage();
    m_frmMenuView->reloadTitles();
}

void MenuvaneEditor::setButtonMaterial(QString &image, QString &path)
{
    // The button is set from path alone; image is part of the signature the container calls.
    Q_UNUSED(image)
    if (m_pageCount == 0 || !m_copy || path.isEmpty())
        return;
    m_copy->setBtnImage(path);
    refreshCanvasPage();
    m_frmMenuView->reloadButtons();
}

// The selection on the canvas decides the target. A selected caption takes the text; otherwise it
// goes to the selected title of the current page, and a negative index means no title is selected,
// so the text is dropped.
void MenuvaneEditor::setTextContent(const QString &text)
{
    if (m_pageCount == 0 || !m_copy)
        return;
    if (m_frmMenuView->isCaptionSelected()) {
        m_copy->setCaptionText(text);
    } else {
        const int index = m_frmMenuView->selectedTitleTextIndex();
        if (index < 0)
            return;
        m_copy->setTitleText(text, m_currentPage, index);
    }
    refreshCanvasPage();
    m_frmMenuView->refreshTexts();
}

// The second argument tells the copy whether the colour is meant for the caption or for the
// titles. Font and size below work the same way.
void MenuvaneEditor::setTextColor(const QColor &color)
{
    if (m_pageCount == 0 || !m_copy)
        return;
    m_copy->setFontColor(color, m_frmMenuView->isCaptionSelected());
    refreshCanvasPage();
    m_frmMenuView->refreshTexts();
}

// Passes the whole QFont on; colour and size have their own setters.
void MenuvaneEditor::setTextFont(const QFont &font)
{
    if (m_pageCount == 0 || !m_copy)
        return;
    m_copy->setFont(font, m_frmMenuView->isCaptionSelected());
    refreshCanvasPage();
    m_frmMenuView->refreshTexts();
}

// The canvas rereads its texts after the change, since the size is stored in the copy and not set
// on the canvas directly.
void MenuvaneEditor::setTextSize(int size)
{
    if (m_pageCount == 0 || !m_copy)
        return;
    m_copy->setFontSize(size, m_frmMenuView->isCaptionSelected());
    refreshCanvasPage();
    m_frmMenuView->refreshTexts();
}
