/*
 * Puts a DuZovuvAzazez editor into a dialog with OK, Cancel and Restore Defaults, and passes most
 * calls straight on to it. Init() loads the editor and schedules the preview; GetEditParams()
 * hands over the edits when the caller asks for them. Cancel and closing the window both go
 * through askSaveChanges() first, where Yes turns leaving into accepting.
 */
#include "ffvideoeditdlg.h"

#include "duzovuvazazez.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FfVideoEditDlg::FfVideoEditDlg(QWidget *parent) : OvDialogBase(parent)
{
    setObjectName(QStringLiteral("FfVideoEditDlg"));
    resize(268, 35);
    auto *verticalLayout_3 = new QVBoxLayout(this);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    auto *client = new QFrame(this);
    client->setObjectName(QStringLiteral("ovDialogExClient"));
    verticalLayout_3->addWidget(client);
    auto *verticalLayout = new QVBoxLayout(client);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new DuZovuvAzazez(client);
    m_editor->setObjectName(QStringLiteral("duZovuvAzazez"));
    verticalLayout->addWidget(m_editor);
    auto *buttonFrame = new QFrame(client);
    buttonFrame->setObjectName(QStringLiteral("frmButtonBoxBackGround"));
    buttonFrame->setFrameShape(QFrame::NoFrame);
    buttonFrame->setFrameShadow(QFrame::Plain);
    verticalLayout->addWidget(buttonFrame);
    auto *verticalLayout_2 = new QVBoxLayout(buttonFrame);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    m_buttonBox = new QDialogButtonBox(buttonFrame);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_buttonBox->setFocusPolicy(Qt::NoFocus);
    m_buttonBox->setOrientation(Qt::Horizontal);
    m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                    QDialogButtonBox::RestoreDefaults);
    verticalLayout_2->addWidget(m_buttonBox);
    setWindowTitle(tr("Edit"));

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Goes to the override, so Cancel asks about changes. The Escape key gets there too, because
    // QDialog calls the virtual reject().
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &FfVideoEditDlg::reject);
    // Restore Defaults emits neither accepted nor rejected, so it has to be caught through the
    // general clicked signal.
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &FfVideoEditDlg::on_buttonBoxClicked);
    // Called last, when all child widgets exist.
    postCreateDerivedDialog(true, false, nullptr);
}

FfVideoEditDlg::~FfVideoEditDlg() = default;

void FfVideoEditDlg::setPreviewVolume(bool soundOn, int volume)
{
    m_editor->setPreviewVolume(soundOn, volume);
}

bool FfVideoEditDlg::Init(const QModelIndex &index, int tab)
{
    const bool loaded = m_editor->Init(index, tab);
    // Text that is not a decimal number converts to 0 and leaves the editor in its normal mode.
    if (OvProductInfo::extendParam(QLatin1String(OvProductParam::IsOnlyAudioOutput), QString())
            .toInt(nullptr, 10) == 1)
        m_editor->setAudioMode();
    // The preview starts once the dialog's own loop runs.
    QTimer::singleShot(1, m_editor, &DuZovuvAzazez::on_play);
    return loaded;
}

bool FfVideoEditDlg::previewVolume(int &volume) const
{
    return m_editor->previewVolume(volume);
}

bool FfVideoEditDlg::GetEditParams(const QModelIndex &index, bool &applyToAll)
{
    return m_editor->GetEditParams(index, applyToAll);
}

// Comes for each button of the box; OK and Cancel are left to their own signals.
void FfVideoEditDlg::on_buttonBoxClicked(QAbstractButton *button)
{
    if (button == m_buttonBox->button(QDialogButtonBox::RestoreDefaults))
        m_editor->resetCurrentPage();
}

// Without changes it answers No unasked, which both callers take as leaving without saving.
int FfVideoEditDlg::askSaveChanges()
{
    if (!m_editor->isParamsChanged())
        return QMessageBox::No;
    return OvMessageBox::question(
        this, tr("Edit"),
        tr("You have changed some settings. Do you want to save the changes before exiting?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        QMessageBox::Cancel);
}

void FfVideoEditDlg::reject()
{
    switch (askSaveChanges()) {
    case QMessageBox::Yes:
        accept();
        break;
    case QMessageBox::No:
        // Calls the base class directly, since the override would ask again.
        QDialog::reject();
        break;
    // Cancel keeps the dialog open with its edits.
    default:
        break;
    }
}

void FfVideoEditDlg::closeEvent(QCloseEvent *event)
{
    switch (askSaveChanges()) {
    case QMessageBox::Yes:
        // The close itself is refused because accept() hides the dialog and sets the accepted
        // result.
        event->ignore();
        accept();
        break;
    case QMessageBox::No:
        // QDialog::closeEvent() is not called, as it would run reject() and ask a second time.
        event->accept();
        break;
    default:
        event->ignore();
        break;
    }
}

void FfVideoEditDlg::showEvent(QShowEvent *event)
{
    OvDialogBase::showEvent(event);
    // The button box takes no focus, so the keyboard goes to the editor at each showing.
    m_editor->setFocus(Qt::OtherFocusReason);
}

void FfVideoEditDlg::changeEvent(QEvent *event)
{
    OvDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Edit"));
}
