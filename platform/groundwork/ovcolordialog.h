#pragma once

#include "groundwork_global.h"

#include <QColorDialog>

//! The colour chooser. An invalid preset colour starts at black; custom colours are kept for
//! the life of the process (QColorDialog keeps them).
class GROUNDWORK_EXPORT OvColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit OvColorDialog(QWidget *parent = nullptr, const QColor &initial = Qt::black);
};
