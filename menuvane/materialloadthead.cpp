/*
 * A one-shot thread: run() emits the signal that matches the stored mode and returns, so the mode
 * and the list must be set before start(). A mode outside the enum emits nothing.
 */
#include "materialloadthead.h"

#include "listwidget.h"

MaterialLoadThead::MaterialLoadThead(QObject *parent) : QThread(parent) {}

MaterialLoadThead::~MaterialLoadThead()
{
    wait();
}

void MaterialLoadThead::setMode(int mode, int buttonKind)
{
    m_mode = mode;
    m_buttonKind = buttonKind;
}

void MaterialLoadThead::setListWidget(CListWidget *list)
{
    m_list = list;
}

void MaterialLoadThead::dispose(QThread *loader)
{
    if (!loader)
        return;
    // exit() only ends an event loop, if the thread has one; wait() is what guarantees that run()
    // has returned.
    loader->exit(0);
    loader->wait();
    loader->deleteLater();
}

void MaterialLoadThead::run()
{
    switch (m_mode) {
    case TemplatePreviews:
        emit AddItemsToListWidget(m_list);
        break;
    case Frames:
        emit FramesToListWidget();
        break;
    case Buttons:
        emit ButtonsChanged(m_buttonKind);
        break;
    default:
        break;
    }
}
