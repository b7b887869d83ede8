/*
 * Lists files with a reason for each and lets the user save the list. setFileList() takes in the
 * data: it stores both lists and has FfFileReasonList::fill() show them. Both ways to export,
 * onExport() with a file dialog and exportTo() with a given path, use the stored lists, so the
 * table serves for display only.
 */
#include "fffilecannotconvertdlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "fffilereasonlist.h"

FfFileCannotConvertDlg::FfFileCannotConvertDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FfFileCannotConvertDlg"));
    resize(500, 300);
    setMinimumSize(500, 300);
    setWindowTitle(tr("Information"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(6, 6, 6, 6);

    auto *content = new QFrame(this);
    content->setObjectName(QStringLiteral("frmContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    // This text stays until setMessage() replaces it, so a caller that lists another kind of
    // failure has to set its own.
    m_label = new QLabel(tr("Could not perform conversion for the following file(s):"), content);
    m_label->setObjectName(QStringLiteral("label"));
    m_table = new QTableWidget(content);
    m_table->setObjectName(QStringLiteral("tableErrorFiles"));
    contentLayout->addWidget(m_label);
    contentLayout->addWidget(m_table);
    outer->addWidget(content);

    // Created without a parent; addLayout() below gives it to outer.
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addStretch();
    m_btnExport = new QPushButton(tr("Export"), this);
    m_btnExport->setObjectName(QStringLiteral("btnExport"));
    m_btnOK = new QPushButton(tr("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(m_btnExport);
    row->addWidget(m_btnOK);
    outer->addLayout(row);

    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFocusPolicy(Qt::NoFocus);

    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnExport, &QPushButton::clicked, this, &FfFileCannotConvertDlg::onExport);
}

FfFileCannotConvertDlg::~FfFileCannotConvertDlg() = default;

void FfFileCannotConvertDlg::setMessage(const QString &text)
{
    m_label->setText(text);
}

void FfFileCannotConvertDlg::setFileList(const QStringList &files, const QStringList &reasons)
{
    m_files = files;
    m_reasons = reasons;
    // fill() clears the table first, so a repeated call replaces the rows and does not append to
    // them.
    FfFileReasonList::fill(m_table, m_files, m_reasons, tr("File Name"), tr("Reason"));
}

// Shows no message of its own, so the caller has to check the result; onExport() takes the route
// that warns the user when writing fails.
bool FfFileCannotConvertDlg::exportTo(const QString &fileName) const
{
    return FfFileReasonList::write(fileName, m_files, m_reasons);
}

void FfFileCannotConvertDlg::onExport()
{
    // The file name is only a proposal that the user can change in the dialog.
    FfFileReasonList::exportWithDialog(this, tr("Save"), QStringLiteral("CannotConvert.txt"),
                                       m_files, m_reasons);
}
