/*
 * Declares a dialog that keeps two parallel string lists, shows them in a table and exports them.
 */
#pragma once

#include "cliploom_global.h"

#include "ovdialogbase.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableWidget;

//! The files an add run refused, each with its reason; exports them as "loadError.txt".
class CLIPLOOM_EXPORT FfAddFileResultDlg : public OvDialogBase
{
    Q_OBJECT
public:
    explicit FfAddFileResultDlg(QWidget *parent = nullptr);
    ~FfAddFileResultDlg() override;

    void setInformation(const QString &text);
    void setFailedFiles(const QStringList &files, const QStringList &reasons);
    QStringList failedFiles() const { return m_files; }
    QStringList reasons() const { return m_reasons; }

public slots:
    void onExport();

private:
    QLabel *m_lblInfo = nullptr;
    QTableWidget *m_table = nullptr;
    // Entry i of m_reasons explains entry i of m_files; the lengths are not checked against each
    // other.
    QStringList m_files;
    QStringList m_reasons;
};
