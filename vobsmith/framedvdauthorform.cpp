/*
 * Builds the widget tree of the job's frame and fills in its texts. Two small templates create
 * each named widget or layout. setupUi uses them to stack a picture area, a progress area and a
 * button row, stores the pointers in the form's members, and ends by calling retranslateUi. That
 * second method only writes texts through those pointers, so it needs setupUi to have run first.
 * Qt's parent ownership frees the widgets together with the frame.
 */
#include "framedvdauthorform.h"

#include <QCoreApplication>
#include <QSpacerItem>

namespace {

// The parent owns the result, so no caller deletes it. The object name is what style sheets and
// findChild match, so renaming one can break a lookup without a compile error.
template <class Widget>
Widget *named(QWidget *parent, const char *name)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// With a parent the layout installs itself as that widget's layout. With nullptr it has no owner
// until addLayout nests it in another one, which then takes it over.
template <class Layout>
Layout *namedLayout(QWidget *parent, const char *name)
{
    auto *layout = parent ? new Layout(parent) : new Layout;
    layout->setObjectName(QLatin1String(name));
    return layout;
}

} // namespace

// Expects a frame that has no layout yet, since Qt refuses to install a second one.
void FrameDVDAuthorForm::setupUi(QFrame *frame)
{
    frame->setObjectName(QStringLiteral("FrameDVDAuthor"));
    frame->resize(290, 218);
    verticalLayout_2 = namedLayout<QVBoxLayout>(frame, "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    frmsymbol = named<QFrame>(frame, "frmsymbol");
    verticalLayout_3 = namedLayout<QVBoxLayout>(frmsymbol, "verticalLayout_3");
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    lblsymbol = named<QLabel>(frmsymbol, "lblsymbol");
    lblsymbol->setAlignment(Qt::AlignCenter);
    verticalLayout_3->addWidget(lblsymbol);
    verticalLayout_2->addWidget(frmsymbol);

    frmProgress = named<QFrame>(frame, "frmProgress");
    verticalLayout = namedLayout<QVBoxLayout>(frmProgress, "verticalLayout");
    frameTextProgress = named<QFrame>(frmProgress, "frameTextProgress");
    gridLayout_2 = namedLayout<QGridLayout>(frameTextProgress, "gridLayout_2");
    gridLayout_2->setHorizontalSpacing(0);
    gridLayout_2->setContentsMargins(9, 9, 9, 6);
    // The table holds the addresses of the member pointers, so the loop below can assign the
    // members themselves. The order of entries is the order on screen: lblGenTitles is the second
    // entry and lands in grid row 1.
    const struct
    {
        QLabel **number;
        const char *numberName;
        QLabel **text;
        const char *textName;
    } rows[] = {
        {&lblGenMenusGif, "lblGenMenusGif", &lblGenMenus, "lblGenMenus"},
        {&lblGenTitlesGif, "lblGenTitlesGif", &lblGenTitles, "lblGenTitles"},
        {&lblGenDVDFolderGif, "lblGenDVDFolderGif", &lblGenDVDFolder, "lblGenDVDFolder"},
        {&lblGenTargetGif, "lblGenTargetGif", &lblGenTarget, "lblGenTarget"},
    };
    int row = 0;
    for (const auto &entry : rows) {
        *entry.number = named<QLabel>(frameTextProgress, entry.numberName);
        *entry.text = named<QLabel>(frameTextProgress, entry.textName);
        // Room for the number or the step picture before the step's text.
        (*entry.number)->setMinimumWidth(22);
        gridLayout_2->addWidget(*entry.number, row, 0);
        gridLayout_2->addWidget(*entry.text, row, 1);
        ++row;
    }
    // One expanding item in column 2 is enough: column widths are shared by all rows, so it takes
    // the spare width and keeps numbers and texts together on the left.
    gridLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1,
                          2);
    verticalLayout->addWidget(frameTextProgress);
    lblCurProgress = named<QLabel>(frmProgress, "lblCurProgress");
    verticalLayout->addWidget(lblCurProgress);
    progressBar = named<QProgressBar>(frmProgress, "progressBar");
    // Values are tenths of a percent: 375 fills 37.5% of the bar, while its text shows 37%.
    progressBar->setRange(0, 1000);
    progressBar->setValue(0);
    progressBar->setAlignment(Qt::AlignCenter);
    progressBar->setTextVisible(true);
    progressBar->setOrientation(Qt::Horizontal);
    verticalLayout->addWidget(progressBar);
    lblTime = named<QLabel>(frmProgress, "lblTime");
    verticalLayout->addWidget(lblTime);
    horizontalLayout_3 = namedLayout<QHBoxLayout>(nullptr, "horizontalLayout_3");
    label = named<QLabel>(frmProgress, "label");
    cmbCompleteAction = named<QComboBox>(frmProgress, "cmbCompleteAction");
    // Placeholders, because setItemText in retranslateUi changes only items that already exist.
    cmbCompleteAction->addItem(QString());
    cmbCompleteAction->addItem(QString());
    horizontalLayout_3->addWidget(label);
    horizontalLayout_3->addWidget(cmbCompleteAction);
    horizontalLayout_3->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout_3);
    verticalLayout_2->addWidget(frmProgress);

    frmButtonBoxBackGround = named<QFrame>(frame, "frmButtonBoxBackGround");
    horizontalLayout_2 = namedLayout<QHBoxLayout>(frmButtonBoxBackGround, "horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = namedLayout<QHBoxLayout>(nullptr, "horizontalLayout");
    // Placed before the buttons, the spacer pushes them to the right edge.
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnPause = named<QPushButton>(frmButtonBoxBackGround, "btnPause");
    btnContinue = named<QPushButton>(frmButtonBoxBackGround, "btnContinue");
    btnCancel = named<QPushButton>(frmButtonBoxBackGround, "btnCancel");
    horizontalLayout->addWidget(btnPause);
    horizontalLayout->addWidget(btnContinue);
    horizontalLayout->addWidget(btnCancel);
    horizontalLayout_2->addLayout(horizontalLayout);
    verticalLayout_2->addWidget(frmButtonBoxBackGround);

    // Has to come last, as it dereferences the widgets created above.
    retranslateUi(frame);
}

// Calling it again resets more than the language: setText on a QLabel drops a picture or movie
// shown there, so the step labels go back to their plain numbers.
void FrameDVDAuthorForm::retranslateUi(QFrame *frame)
{
    // The first argument is the translation context; entries stored under another context are not
    // found, and the English source text is then returned.
    auto tr = [](const char *text) { return QCoreApplication::translate("FrameDVDAuthor", text); };
    frame->setWindowTitle(tr("Burn"));
    lblsymbol->setText(QString());
    lblGenMenusGif->setText(QStringLiteral("1."));
    lblGenTitlesGif->setText(QStringLiteral("2."));
    lblGenDVDFolderGif->setText(QStringLiteral("3."));
    lblGenTargetGif->setText(QStringLiteral("4."));
    lblGenMenus->setText(tr("Create DVD Menu"));
    lblGenTitles->setText(tr("Create DVD Titles"));
    lblGenDVDFolder->setText(tr("Create DVD Folder"));
    lblGenTarget->setText(tr("Burn to disc"));
    lblCurProgress->setText(tr("TextLabel"));
    // The bar replaces %p with the percentage, so a translation has to keep it.
    progressBar->setFormat(tr("%p%"));
    label->setText(tr("When Complete:"));
    // The indexes follow the order of the addItem calls in setupUi.
    cmbCompleteAction->setItemText(0, tr("No Action"));
    cmbCompleteAction->setItemText(1, tr("Shut Down Computer"));
    btnPause->setText(tr("Pause"));
    btnContinue->setText(tr("Continue"));
    btnCancel->setText(tr("Cancel"));
}
