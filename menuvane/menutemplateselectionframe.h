#pragma once

#include "menuvane_global.h"

#include <QFrame>
#include <QStringList>

class CDVDMenuInfo;
class CListWidget;
class MaterialLoadThead;
class QListWidgetItem;
class QToolBox;
class ToolBoxLoadThead;

//! The Menu page of the materials panel: a tool box with one page of template previews per
//! category. A page's previews are read the first time the page is shown; once, the frame
//! switches to the category of the menu's current template.
class MENUVANE_EXPORT MenuTemplateSelectionFrame : public QFrame
{
    Q_OBJECT

public:
    explicit MenuTemplateSelectionFrame(QWidget *parent = nullptr);
    ~MenuTemplateSelectionFrame() override;

    void initThemes();
    void addThemePage(const QString &title, const QString &category);
    //! The working copy of the menu; not owned. Null forgets it.
    void setMenuInfo(CDVDMenuInfo *menu) { m_menu = menu; }

    QToolBox *toolBox() const { return m_toolBox; }

signals:
    void TemplateChange(QString &path);

public slots:
    void on_ThemeChanged(int index);
    void on_AddAndSortThemes(QStringList *themes);
    void onDeleteToolBoxThread();
    void on_ChangeBgImage(QListWidgetItem *item);
    void onAddItemsToListWidget(CListWidget *list);
    void onLoadThemes();

private:
    QToolBox *m_toolBox = nullptr;
    MaterialLoadThead *m_templateLoader = nullptr;
    ToolBoxLoadThead *m_themeLoader = nullptr;
    CDVDMenuInfo *m_menu = nullptr;
    bool m_themesLocated = false;
};
