#include "ovcolordialog.h"

OvColorDialog::OvColorDialog(QWidget *parent, const QColor &initial)
    : QColorDialog(initial.isValid() ? initial : QColor(Qt::black), parent)
{
}
