/*
 * Sends each font or colour request to a replacement chooser when one is set, and to Qt's dialog
 * otherwise. Both choosers are kept for the whole process, so a setter affects later calls from
 * everywhere until it is given an empty one.
 */
#include "menutextstyledialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace {
MenuTextStyleDialogs::FontChooser &fontChooser()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static MenuTextStyleDialogs::FontChooser chooser;
    return chooser;
}

MenuTextStyleDialogs::ColorChooser &colorChooser()
{
    static MenuTextStyleDialogs::ColorChooser chooser;
    return chooser;
}
} // namespace

QFont MenuTextStyleDialogs::getFont(const QFont &initial, QWidget *parent, bool *accepted)
{
    if (fontChooser())
        return fontChooser()(initial, parent, accepted);
    // Qt takes accepted first, unlike FontChooser, which takes it last.
    return QFontDialog::getFont(accepted, initial, parent);
}

QColor MenuTextStyleDialogs::getColor(const QColor &initial, QWidget *parent)
{
    if (colorChooser())
        return colorChooser()(initial, parent);
    // QColorDialog keeps its custom colours for the whole process by itself.
    return QColorDialog::getColor(initial, parent);
}

void MenuTextStyleDialogs::setFontChooser(const FontChooser &chooser)
{
    fontChooser() = chooser;
}

void MenuTextStyleDialogs::setColorChooser(const ColorChooser &chooser)
{
    colorChooser() = chooser;
}
