/*
 * Asks a yes, no or cancel question with an "apply to followings" box and reports the answer as
 * one number through finished(int). Each button has its own slot that emits a code, and reject()
 * takes the same path as Cancel. The slots neither call done() nor hide the dialog, so whoever
 * receives the signal has to end it.
 */
#include "ffconvertfileoverwritedlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FfConvertFileOverwriteDlg::FfConvertFileOverwriteDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FfConvertFileOverwriteDlg"));
    resize(510, 121);
    setWindowTitle(tr("Overwrite Existed File"));
    // Asks for a title bar without a close button, which leaves the three buttons and Escape as
    // ways to answer.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(6, 6, 6, 6);

    auto *content = new QFrame(this);
    content->setObjectName(QStringLiteral("frmContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_labelMessage = new QLabel(content);
    m_labelMessage->setObjectName(QStringLiteral("labelMessage"));
    m_labelMessage->setMinimumSize(480, 60);
    m_labelMessage->setWordWrap(true);
    contentLayout->addWidget(m_labelMessage);
    outer->addWidget(content);

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_chkApplyToFollowing = new QCheckBox(tr("Apply to followings"), this);
    m_chkApplyToFollowing->setObjectName(QStringLiteral("chkApplyToFollowing"));
    row->addWidget(m_chkApplyToFollowing);
    row->addStretch();
    m_btnYes = new QPushButton(tr("Yes"), this);
    m_btnYes->setObjectName(QStringLiteral("btnYes"));
    m_btnNo = new QPushButton(tr("No"), this);
    m_btnNo->setObjectName(QStringLiteral("btnNo"));
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(m_btnYes);
    row->addWidget(m_btnNo);
    row->addWidget(m_btnCancel);
    outer->addLayout(row);

    // Runs after the three buttons exist, as findChildren() finds only present children. The check
    // box is not a QPushButton and can still take the focus.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFocusPolicy(Qt::NoFocus);

    connect(m_btnYes, &QPushButton::clicked, this, &FfConvertFileOverwriteDlg::onBtnYesClicked);
    connect(m_btnNo, &QPushButton::clicked, this, &FfConvertFileOverwriteDlg::onBtnNoClicked);
    connect(m_btnCancel, &QPushButton::clicked, this,
            &FfConvertFileOverwriteDlg::onBtnCancelClicked);
}

FfConvertFileOverwriteDlg::~FfConvertFileOverwriteDlg() = default;

void FfConvertFileOverwriteDlg::setMessage(const QString &text)
{
    m_labelMessage->setText(text);
}

// The base reject() is not called: it would emit finished(0), which is not one of the Answer
// codes.
void FfConvertFileOverwriteDlg::reject()
{
    onBtnCancelClicked();
}

void FfConvertFileOverwriteDlg::onBtnYesClicked()
{
    // With the box ticked 0x8000 is sent instead of 0x4000, so one number carries both the answer
    // and its scope.
    emit finished(m_chkApplyToFollowing->isChecked() ? AnswerYesToAll : AnswerYes);
}

void FfConvertFileOverwriteDlg::onBtnNoClicked()
{
    emit finished(m_chkApplyToFollowing->isChecked() ? AnswerNoToAll : AnswerNo);
}

void FfConvertFileOverwriteDlg::onBtnCancelClicked()
{
    // The check box plays no part here; a cancel has the same code whether it is ticked or not.
    emit finished(AnswerCancel);
}
