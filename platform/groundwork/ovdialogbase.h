#pragma once

#include "groundwork_global.h"

#include <QDialog>

class QMenuBar;

//! The base of the product's modal dialogs. A derived constructor builds its form and ends
//! with postCreateDerivedDialog(), which finishes the frame.
class GROUNDWORK_EXPORT OvDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit OvDialogBase(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    //! closable keeps the title bar's close button; resizable false drops the maximise
    //! button; a menu bar, when given, goes above the form.
    void postCreateDerivedDialog(bool closable, bool resizable, QMenuBar *menuBar = nullptr);
};
