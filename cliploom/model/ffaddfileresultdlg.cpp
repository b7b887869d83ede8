/*
 * Shows refused files and their reasons in a table and lets the user export them. The constructor
 * builds the widgets and connects the buttons, OK to accept() and Export to onExport().
 * setFailedFiles() stores both lists and fills the table from them; onExport() later writes the
 * stored lists and does not read the table back, so an export matches the last setFailedFiles()
 * call.
 */
#include "ffaddfileresultdlg.h"

#include "fffilereasonlist.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

FfAddFileResultDlg::FfAddFileResultDlg(QWidget *parent) : OvDialogBase(parent)
{
    setObjectName(QStringLiteral("FfAddFileResultDlg"));
    resize(500, 300);
    setMinimumSize(500, 300);
    setWindowTitle(tr("Add File(s)"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *client = new QFrame(this);
    client->setObjectName(QStringLiteral("ovDialogExClient"));
    outer->addWidget(client);
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    clientLayout->setSpacing(0);
    clientLayout->setContentsMargins(0, 0, 0, 0);

    auto *content = new QFrame(client);
    content->setObjectName(QStringLiteral("frmContent"));
    clientLayout->addWidget(content);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_lblInfo = new QLabel(tr("Failed to add the following file(s):"), content);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_table = new QTableWidget(content);
    m_table->setObjectName(QStringLiteral("tblFailedFiles"));
    m_table->setAutoFillBackground(false);
    contentLayout->addWidget(m_lblInfo);
    contentLayout->addWidget(m_table);

    auto *buttons = new QFrame(client);
    buttons->setObjectName(QStringLiteral("frmButtonBoxBackGround"));
    clientLayout->addWidget(buttons);
    auto *buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    // The row has no parent yet; addLayout() below hands it to buttonsLayout. The buttons are
    // children of the frame from the start.
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addStretch();
    auto *btnExport = new QPushButton(tr("Export"), buttons);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    auto *btnOK = new QPushButton(tr("OK"), buttons);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(btnExport);
    row->addWidget(btnOK);
    buttonsLayout->addLayout(row);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnExport, &QPushButton::clicked, this, &FfAddFileResultDlg::onExport);
    // This has to come after both buttons are created, since findChildren() returns only existing
    // children. NoFocus keeps them out of the tab order, and a click leaves the focus where it
    // was.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFocusPolicy(Qt::NoFocus);
    postCreateDerivedDialog(true, false, nullptr);
}

FfAddFileResultDlg::~FfAddFileResultDlg() = default;

void FfAddFileResultDlg::setInformation(const QString &text)
{
    m_lblInfo->setText(text);
}

// Reasons are matched to files by index. With 3 files and 2 reasons the third row gets an empty
// reason; a reason beyond the last file is not shown. A second call replaces the lists and the
// rows.
void FfAddFileResultDlg::setFailedFiles(const QStringList &files, const QStringList &reasons)
{
    m_files = files;
    m_reasons = reasons;
    FfFileReasonList::fill(m_table, m_files, m_reasons, tr("File Name"), tr("Reason"));
}

void FfAddFileResultDlg::onExport()
{
    FfFileReasonList::exportWithDialog(this, tr("Save"), QStringLiteral("loadError.txt"), m_files,
                                       m_reasons);
}
