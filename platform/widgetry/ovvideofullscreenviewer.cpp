/*
 * Keeps an optional control bar across the bottom of a frameless viewer, placing it again on each
 * resize. The bar is held by a QPointer, so one deleted elsewhere reads as null.
 */
#include "ovvideofullscreenviewer.h"

#include <QKeyEvent>

OvVideoFullScreenViewer::OvVideoFullScreenViewer(QWidget *parent) : OvVideoViewer(parent)
{
    // Qt::Window keeps the viewer top-level even when it has a parent.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
}

void OvVideoFullScreenViewer::setControlBar(QWidget *bar)
{
    if (m_bar == bar)
        return;
    if (m_bar) {
        m_bar->hide();
        m_bar->setParent(nullptr);
    }
    m_bar = bar;
    if (!bar)
        return;
    bar->setParent(this);
    placeBar();
    // setParent() hides a widget, so the bar has to be shown again.
    bar->show();
}

void OvVideoFullScreenViewer::placeBar()
{
    if (!m_bar)
        return;
    const int barHeight = qMax(m_bar->sizeHint().height(), m_bar->minimumHeight());
    m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
    m_bar->raise();
}

void OvVideoFullScreenViewer::resizeEvent(QResizeEvent *event)
{
    OvVideoViewer::resizeEvent(event);
    placeBar();
}

void OvVideoFullScreenViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        emit escapePressed();
        return;
    }
    OvVideoViewer::keyPressEvent(event);
}
