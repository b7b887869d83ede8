#pragma once

#include "menuvane_global.h"

#include <QStringList>
#include <QThread>

//! Tells the template pages that the category list is ready; run() only emits.
class MENUVANE_EXPORT ToolBoxLoadThead : public QThread
{
    Q_OBJECT

public:
    explicit ToolBoxLoadThead(QObject *parent = nullptr);
    ~ToolBoxLoadThead() override;

    void setThemeList(QStringList *themes);

signals:
    void AddAndSortThemes(QStringList *themes);

protected:
    void run() override;

private:
    QStringList *m_themes = nullptr;
};
