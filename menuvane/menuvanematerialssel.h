#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

#include <memory>
#include <vector>

class CDVDMenuInfo;
class CListWidget;
class CMenuButtonSetConfig;
class CMenuFrameSetConfig;
class MaterialLoadThead;
class MenuTemplateSelectionFrame;
class QComboBox;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStackedWidget;

//! The left half of the menu editor: a combo chooses one of four material pages (Menu, Frame,
//! Button, Text). Clicking a material emits a signal that the host passes to the page editor.
class MENUVANE_EXPORT MenuvaneMaterialsSel : public QFrame
{
    Q_OBJECT

public:
    //! The material pages, in combo and stack order.
    enum Page { MenuPage = 0, FramePage = 1, ButtonPage = 2, TextPage = 3 };

    explicit MenuvaneMaterialsSel(QWidget *parent = nullptr);
    ~MenuvaneMaterialsSel() override;

    //! The working copy of the menu; not owned. Null forgets it.
    void setMenuInfo(CDVDMenuInfo *menu);
    bool isChanged() const;

    //! Shows a text item's text and size and takes its family and size into the font offered to
    //! the font dialog, without writing anything back into the menu.
    void showTextAttribute(const QString &text, int pointSize, const QString &family);
    //! Lists the buttons of another kind: empties the button list and replaces the loader by an
    //! idle one; the list is filled on the next visit of the Button page.
    void setButtonKind(int kind);
    int buttonKind() const { return m_buttonKind; }

    QLineEdit *textContentEdit() const { return m_editTextContent; }
    QSpinBox *fontSizeBox() const { return m_spxFontSize; }
    QComboBox *materialTypeCombo() const { return m_cmbMaterialType; }
    CListWidget *frameList() const { return m_frmTitleFrameSelection; }
    CListWidget *buttonList() const { return m_frmMenuButtonSelection; }
    MenuTemplateSelectionFrame *templateSelection() const { return m_frmMenuTemplateSelection; }
    QFont textFont() const { return m_textFont; }

signals:
    void TemplateChange(QString &path);
    void ChangeWidgetPage(int page);
    void FrameChange(QString &path);
    void ButtonChange(QString &image, QString &path);
    void MaterialTypeChanged(int &kind);
    void AddText();
    void TextFontChanged(QFont font);
    void PenColorChanged(QColor color);
    void FontSizeChange(int size);
    void TextChanged(QString text);

public slots:
    void on_cbMaterialTypeChanged(int page);
    void on_ButtonsChanged(int kind);
    void on_addFramesToListWidget();
    void onFrameChange(QListWidgetItem *item);
    void onButtonChange(QListWidgetItem *item);
    void onAddText();
    void on_btnTextFontClicked();
    void on_btnTextColorClicked();
    void onFontSize(int size);
    void onTextChanged(QString text);
    void onDownloadTemplate();

private:
    void buildForm();
    QStringList templatePaths() const;
    void clearButtonList();

    QComboBox *m_cmbMaterialType = nullptr;
    QPushButton *m_btnDownload = nullptr;
    QStackedWidget *m_stackedMaterials = nullptr;
    MenuTemplateSelectionFrame *m_frmMenuTemplateSelection = nullptr;
    CListWidget *m_frmTitleFrameSelection = nullptr;
    CListWidget *m_frmMenuButtonSelection = nullptr;
    QLineEdit *m_editTextContent = nullptr;
    QPushButton *m_btnTextFont = nullptr;
    QPushButton *m_btnTextColor = nullptr;
    QSpinBox *m_spxFontSize = nullptr;

    // The sets behind the listed folder materials: a package set keeps its pictures readable
    // only while its record lives.
    std::vector<std::unique_ptr<CMenuFrameSetConfig>> m_frameSets;
    std::vector<std::unique_ptr<CMenuButtonSetConfig>> m_buttonSets;
    MaterialLoadThead *m_loader = nullptr;
    int m_buttonKind = -1;
    bool m_frameChanged = false;
    bool m_buttonChanged = false;
    bool m_colorChanged = false;
    bool m_fontChanged = false;
    QString m_textSnapshot;
    int m_sizeSnapshot = 0;
    QFont m_textFont;
    QColor m_textColor;
    CDVDMenuInfo *m_menu = nullptr;
};
