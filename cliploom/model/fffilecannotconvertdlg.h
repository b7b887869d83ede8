#pragma once

#include "cliploom_global.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

//! Lists files for which an operation failed, each with its reason, and exports the list as
//! tab-separated lines.
class CLIPLOOM_EXPORT FfFileCannotConvertDlg : public QDialog
{
    Q_OBJECT
public:
    explicit FfFileCannotConvertDlg(QWidget *parent = nullptr);
    ~FfFileCannotConvertDlg() override;

    void setMessage(const QString &text);
    //! Keeps copies of both lists (entry i of reasons belongs to file i) and fills the table.
    void setFileList(const QStringList &files, const QStringList &reasons);

    //! Writes the stored lists, one "file<TAB>reason" line each; false when the file cannot be
    //! written.
    bool exportTo(const QString &fileName) const;

private slots:
    void onExport();

private:
    QLabel *m_label = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_btnExport = nullptr;
    QPushButton *m_btnOK = nullptr;
    QStringList m_files;
    QStringList m_reasons;
};
