#include "ovdialogcontainer.h"

#include <QVBoxLayout>

namespace {

OvDialogExResponder s_responder;

} // namespace

OvDialogEx::OvDialogEx(QWidget *parent, int flag) : QDialog(parent)
{
    // The flag only ever asks for the modal frame with a close button; there is no other kind.
    Q_UNUSED(flag)
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void OvDialogEx::setContentWidget(QWidget *content)
{
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (!content)
        return;
    content->setParent(this, Qt::Widget);
    layout()->addWidget(content);
    if (windowTitle().isEmpty())
        setWindowTitle(content->windowTitle());
    if (auto *dialog = qobject_cast<QDialog *>(content)) {
        // An embedded dialog hides itself on done(); the frame must end with the same code.
        connect(dialog, &QDialog::finished, this, &OvDialogEx::done);
    }
}

void OvDialogEx::done(int code)
{
    QDialog::done(code == QDialog::Rejected ? m_escapeCode : code);
}

int OvDialogEx::exec()
{
    if (!s_responder)
        return QDialog::exec();
    const int code = s_responder(*this);
    setResult(code);
    return code;
}

void OvDialogEx::setResponder(const OvDialogExResponder &responder)
{
    s_responder = responder;
}
