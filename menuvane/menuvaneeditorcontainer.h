#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

class CCustomDVDMenu;
class CDVDMenuInfo;
class MenuvaneEditor;
class MenuvaneMaterialsSel;
class QHBoxLayout;

//! The menu editor widget: the materials panel beside the page editor. Everything is edited on
//! a working copy of the disc menu and a clone of the per-template settings store, so the
//! application's menu and the store change only when the user saves.
class MENUVANE_EXPORT MenuvaneEditorContainer : public QFrame
{
    Q_OBJECT

public:
    explicit MenuvaneEditorContainer(QWidget *parent = nullptr);
    ~MenuvaneEditorContainer() override;

    //! Starts editing a copy of menu (not owned); call once.
    void Init(CDVDMenuInfo *menu);
    //! Hands the copy back to the menu given to Init and commits the settings clone.
    void saveTemplateInfo();
    //! Restores the template's defaults on the copy.
    void reSetMenu();
    //! True when the user changed something.
    bool isOriginalStatus();

    MenuvaneMaterialsSel *materialsPanel() const { return m_frmMaterialContainer; }
    MenuvaneEditor *pageEditor() const { return m_frmMenuEditor; }

signals:
    void CListWidgetPage(int page);
    void TemplateInfo(CDVDMenuInfo *menu);
    void updatePreviewShow(CDVDMenuInfo *menu);

public slots:
    void onTemplateChange(QString &path);
    void onCListWidgetPage(int page);
    void onTextAttribute(QString &text, int &pointSize, QString &family);
    void onButtonType(const int &kind);
    void onMaterialTypeChanged(int &kind);
    void onFrameChange(QString &path);
    void onButtonChange(QString &image, QString &path);
    void onAddText();
    void onFontSizeChange(int size);
    void onTextContent(const QString &text);
    void onPenColorChanged(const QColor &color);
    void onTextFontChanged(const QFont &font);

private:
    QHBoxLayout *m_horizontalLayout = nullptr;
    MenuvaneMaterialsSel *m_frmMaterialContainer = nullptr;
    MenuvaneEditor *m_frmMenuEditor = nullptr;
    CDVDMenuInfo *m_copy = nullptr;         // owned by the page editor
    CDVDMenuInfo *m_source = nullptr;       // the application's menu; not owned
    CCustomDVDMenu *m_storeClone = nullptr; // owned until committed
    bool m_templateChanged = false;
};
