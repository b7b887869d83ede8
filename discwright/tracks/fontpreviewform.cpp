/*
 * Draws a sample text centred in the widget from values held in its fields. Nothing is cached
 * between paints: paintEvent builds the font anew from the family and size of the moment.
 */
#include "fontpreviewform.h"

#include <QFont>
#include <QPainter>

// The text starts empty, so no glyphs appear until setText() supplies some.
FontPreviewForm::FontPreviewForm(QWidget *parent)
    : QFrame(parent), m_fontFamily(QStringLiteral("Times")), m_pointSize(15)
{
}

FontPreviewForm::~FontPreviewForm() = default;

void FontPreviewForm::setFontFamily(const QString &family)
{
    m_fontFamily = family;
}

void FontPreviewForm::setText(const QString &text)
{
    m_text = text;
}

void FontPreviewForm::setFontSize(const int &pointSize)
{
    m_pointSize = pointSize;
}

void FontPreviewForm::setTextColor(QColor color)
{
    m_textColor = color;
}

void FontPreviewForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // QFont refuses sizes below 1 point with a warning; such a size shows at 1 point.
    QFont font(m_fontFamily, qMax(1, m_pointSize), -1, false);
    painter.setFont(font);
    painter.setPen(m_textColor);
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, m_text);
}
