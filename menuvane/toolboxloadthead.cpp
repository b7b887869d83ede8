/*
 * Emits the stored list pointer from a worker thread, so setThemeList() must come before start().
 */
#include "toolboxloadthead.h"

ToolBoxLoadThead::ToolBoxLoadThead(QObject *parent) : QThread(parent)
{
    qRegisterMetaType<QStringList *>();
}

ToolBoxLoadThead::~ToolBoxLoadThead()
{
    wait();
}

void ToolBoxLoadThead::setThemeList(QStringList *themes)
{
    m_themes = themes;
}

void ToolBoxLoadThead::run()
{
    emit AddAndSortThemes(m_themes);
}
