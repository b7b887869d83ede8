/*
 * Finishes a dialog's frame once the derived constructor has built its form: a menu bar is
 * attached only if a layout already exists, and the product name becomes the title only when none
 * was set.
 */
#include "ovdialogbase.h"

#include "groundwork.h"
#include "ovproductinfo.h"

#include <QLayout>
#include <QMenuBar>

OvDialogBase::OvDialogBase(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

void OvDialogBase::postCreateDerivedDialog(bool closable, bool resizable, QMenuBar *menuBar)
{
    Qt::WindowFlags flags = windowFlags() & ~Qt::WindowContextHelpButtonHint;
    flags.setFlag(Qt::WindowCloseButtonHint, closable);
    if (!resizable)
        flags &= ~Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (menuBar && layout())
        layout()->setMenuBar(menuBar);
    if (windowTitle().isEmpty())
        setWindowTitle(OvProductInfo::productName());
    Groundwork::customStyleNoEtchWin8(this);
}
