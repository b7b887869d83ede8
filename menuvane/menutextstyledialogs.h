#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>

#include <functional>

class QWidget;

//! The font and colour choosers of the menu editor's text page: Qt's own QFontDialog and
//! QColorDialog, unless a test has put a scripted answer in their place.
class MENUVANE_EXPORT MenuTextStyleDialogs
{
public:
    //! Returns the chosen font and sets *accepted; a cancelled choice sets it false.
    using FontChooser = std::function<QFont(const QFont &initial, QWidget *parent, bool *accepted)>;
    //! Returns the chosen colour, or an invalid colour when the choice was cancelled.
    using ColorChooser = std::function<QColor(const QColor &initial, QWidget *parent)>;

    static QFont getFont(const QFont &initial, QWidget *parent, bool *accepted);
    static QColor getColor(const QColor &initial, QWidget *parent);

    //! An empty chooser brings the real dialog back.
    static void setFontChooser(const FontChooser &chooser);
    static void setColorChooser(const ColorChooser &chooser);
};
