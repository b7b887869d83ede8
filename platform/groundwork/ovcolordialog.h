#pragma once

#include "groundwork_global.h"

#include <QColorDialog>

#include <functional>

//! Answers a colour dialog instead of the user: the chosen colour, or an invalid one to cancel.
using OvColorDialogResponder = std::function<QColor(const QColor &initial)>;

//! The colour chooser. An invalid preset colour starts at black; custom colours are kept for
//! the life of the process (QColorDialog keeps them). Tests can answer it through a responder.
class GROUNDWORK_EXPORT OvColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit OvColorDialog(QWidget *parent = nullptr, const QColor &initial = Qt::black);

    //! With a responder the dialog is not shown: its answer is taken as the user's.
    int exec() override;

    static void setResponder(const OvColorDialogResponder &responder);
};
