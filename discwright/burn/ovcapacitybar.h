#pragma once

#include "discwright_global.h"

#include <QColor>
#include <QFrame>
#include <QStringList>

class QPaintEvent;

//! The gauge of the project's estimated size against single- and dual-layer DVD capacity:
//! green up to D5, yellow up to D9, red beyond, under a ruler with size labels. Skins set its
//! colours through style-sheet lines such as "qproperty-greenColor: rgb(0, 200, 0);".
class DISCWRIGHT_EXPORT OvCapacityBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor scaleLineColor READ scaleLineColor WRITE setScaleLineColor)
    Q_PROPERTY(QColor scaleTextColor READ scaleTextColor WRITE setScaleTextColor)
    Q_PROPERTY(QColor nullColor READ nullColor WRITE setNullColor)
    Q_PROPERTY(QColor greenColor READ greenColor WRITE setGreenColor)
    Q_PROPERTY(QColor yellowColor READ yellowColor WRITE setYellowColor)
    Q_PROPERTY(QColor redColor READ redColor WRITE setRedColor)
    Q_PROPERTY(int scaleTextSize READ scaleTextSize WRITE setScaleTextSize)
    Q_PROPERTY(int scaleTextBold READ scaleTextBold WRITE setScaleTextBold)

public:
    //! Units the inner width of the bar stands for; zone ends are kept in these units.
    static constexpr quint64 kFullScaleUnits = 10000;
    static constexpr quint64 kD5Bytes = 4700000000ULL;
    static constexpr quint64 kD9Bytes = 8500000000ULL;
    static constexpr quint64 k5GiB = 5368709120ULL;
    static constexpr quint64 k10GiB = 10737418240ULL;

    explicit OvCapacityBar(QWidget *parent = nullptr);
    ~OvCapacityBar() override;

    QColor borderColor() const { return m_borderColor; }
    QColor scaleLineColor() const { return m_scaleLineColor; }
    QColor scaleTextColor() const { return m_scaleTextColor; }
    QColor nullColor() const { return m_nullColor; }
    QColor greenColor() const { return m_greenColor; }
    QColor yellowColor() const { return m_yellowColor; }
    QColor redColor() const { return m_redColor; }
    int scaleTextSize() const { return m_scaleTextSize; }
    int scaleTextBold() const { return m_scaleTextBold; }

    //! Bytes the whole bar stands for; 0 until a position or display type is set.
    quint64 scaleMaximum() const { return m_scaleMaximum; }
    quint64 position() const { return m_position; }
    int dispType() const { return m_dispType; }
    bool showYellow() const { return m_showYellow; }
    //! Zone ends in full-scale units; 0 means the zone is empty.
    quint64 greenEnd() const { return m_greenEnd; }
    quint64 yellowEnd() const { return m_yellowEnd; }
    quint64 redEnd() const { return m_redEnd; }
    //! The ten texts under the labelled ticks (the last one is always empty and never drawn).
    QStringList scaleLabels() const { return m_scaleLabels; }

public slots:
    void on_RefreshDisp();
    //! The estimated size in bytes: picks the scale and the zones, repaints.
    void on_setPos(quint64 bytes);
    void setBorderColor(const QColor &color);
    void setScaleLineColor(const QColor &color);
    void setScaleTextColor(const QColor &color);
    void setNullColor(const QColor &color);
    void setGreenColor(const QColor &color);
    void setYellowColor(const QColor &color);
    void setRedColor(const QColor &color);
    //! 0 lets the bar use the 5 GiB scale; any other value asks for at least 10 GiB.
    void setDispType(int type);
    void setScaleTextSize(int pointSize);
    //! 1 draws the labels bold, any other value normal.
    void setScaleTextBold(int bold);
    //! Takes effect at the next position or display type (and the next paint), not at once.
    void setShowYellow(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateScale();
    quint64 toUnits(quint64 bytes) const;

    const quint64 m_fullScale = kFullScaleUnits;
    quint64 m_greenEnd = 0;
    quint64 m_yellowEnd = 0;
    quint64 m_redEnd = 0;
    QStringList m_scaleLabels;
    QColor m_borderColor;
    QColor m_scaleLineColor;
    QColor m_scaleTextColor;
    QColor m_nullColor;
    QColor m_greenColor;
    QColor m_yellowColor;
    QColor m_redColor;
    int m_scaleTextSize = 7;
    int m_scaleTextBold = 0;
    bool m_showYellow = true;
    quint64 m_scaleMaximum = 0;
    quint64 m_position = 0;
    int m_dispType = 0;
};
