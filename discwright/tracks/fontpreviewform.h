#pragma once

#include "discwright_global.h"

#include <QColor>
#include <QFrame>
#include <QString>

//! Paints one line of sample text in a chosen family, point size and colour, centred. The
//! setters only store: the caller asks for a repaint with update() after its changes.
class DISCWRIGHT_EXPORT FontPreviewForm : public QFrame
{
    Q_OBJECT

public:
    explicit FontPreviewForm(QWidget *parent = nullptr);
    ~FontPreviewForm() override;

    void setFontFamily(const QString &family);
    void setText(const QString &text);
    void setFontSize(const int &pointSize);
    void setTextColor(QColor color);

    QString fontFamily() const { return m_fontFamily; }
    QString text() const { return m_text; }
    int fontSize() const { return m_pointSize; }
    QColor textColor() const { return m_textColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fontFamily;
    QString m_text;
    int m_pointSize;
    QColor m_textColor;
};
