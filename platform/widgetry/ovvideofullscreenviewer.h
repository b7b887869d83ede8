#pragma once

#include "ovvideoviewer.h"

#include <QPointer>

//! A frameless top-level viewer that fills a screen, with an optional control bar along its
//! bottom edge. Escape hides it.
class WIDGETRY_EXPORT OvVideoFullScreenViewer : public OvVideoViewer
{
    Q_OBJECT

public:
    explicit OvVideoFullScreenViewer(QWidget *parent = nullptr);

    //! Shows bar along the bottom (the viewer becomes its parent). Another bar, or null, takes
    //! the current bar out again, hidden and without a parent, and never deletes it.
    void setControlBar(QWidget *bar);
    QWidget *controlBar() const { return m_bar; }

signals:
    //! The user asked to leave full screen (Escape).
    void escapePressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeBar();

    QPointer<QWidget> m_bar;
};
