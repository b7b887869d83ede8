#pragma once

#include "cliploom_global.h"

#include <ovdialogbase.h>

#include <QStringList>

class QEvent;
class QGroupBox;
class QLabel;
class QModelIndex;
class QPushButton;
struct CIInput;

//! The "Properties" dialog of one title: its media information, and an export of that with
//! its edit settings and input file to a tab-separated "property.txt".
class CLIPLOOM_EXPORT FfVideoItemPropertyDlg : public OvDialogBase
{
    Q_OBJECT

public:
    explicit FfVideoItemPropertyDlg(QWidget *parent = nullptr);
    ~FfVideoItemPropertyDlg() override;

    //! Fills the texts and labels from the title behind index; false (nothing changed) when the
    //! index leads to no item or the item has no input record.
    bool init(const QModelIndex &index);

    //! The 28 keys of "property.txt", in their order, and the texts written for them.
    static QStringList propertyKeys();
    QStringList propertyTexts() const { return m_texts; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void saveProperty();

private:
    void retranslate();
    void fill(const CIInput &input);

    QStringList m_texts;
    QList<QLabel *> m_captions;
    QList<QLabel *> m_values; // video codec, resolution, frame rate, bit rate, then audio's
    QList<QGroupBox *> m_groups;
    QPushButton *m_btnExport = nullptr;
    QPushButton *m_btnOK = nullptr;
};
