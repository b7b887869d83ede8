/*
 * Runs the colour chooser, or lets one process-wide responder answer in its place. A responder's
 * valid colour goes through accept(), so callers see the same result and signals as from a user's
 * choice.
 */
#include "ovcolordialog.h"

namespace {

OvColorDialogResponder s_responder;

} // namespace

OvColorDialog::OvColorDialog(QWidget *parent, const QColor &initial)
    : QColorDialog(initial.isValid() ? initial : QColor(Qt::black), parent)
{
}

int OvColorDialog::exec()
{
    if (!s_responder)
        return QColorDialog::exec();
    const QColor answer = s_responder(currentColor());
    if (!answer.isValid()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    setCurrentColor(answer);
    // selectedColor() and the colorSelected signal follow from accepting.
    accept();
    return QDialog::Accepted;
}

void OvColorDialog::setResponder(const OvColorDialogResponder &responder)
{
    s_responder = responder;
}
