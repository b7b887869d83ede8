/*
 * Shows a modal-style list of files that failed to convert, each with its reason, and can save
 * that list as text. The constructor builds the window with an empty table; the caller then fills
 * it through setFileList and may replace the heading through setMessage. The file and reason lists
 * are kept beside the table, and the export reads those lists, not the cells. The two lists are
 * matched by position, and the file list decides how many rows there are.
 */
#include "fffilecannotconvertdlg.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include "ovfiledialog.h"
#include "ovmessagebox.h"

FfFileCannotConvertDlg::FfFileCannotConvertDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FfFileCannotConvertDlg"));
    resize(500, 300);
    setMinimumSize(500, 300);
    setWindowTitle(tr("Information"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(6, 6, 6, 6);

    auto *content = new QFrame(this);
    content->setObjectName(QStringLiteral("frmContent"));
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(tr("Could not perform conversion for the following file(s):"), content);
    m_label->setObjectName(QStringLiteral("label"));
    m_table = new QTableWidget(content);
    m_table->setObjectName(QStringLiteral("tableErrorFiles"));
    contentLayout->addWidget(m_label);
    contentLayout->addWidget(m_table);
    outer->addWidget(content);

    // Created without a parent; the outer layout takes it over in addLayout.
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addStretch();
    m_btnExport = new QPushButton(tr("Export"), this);
    m_btnExport->setObjectName(QStringLiteral("btnExport"));
    m_btnOK = new QPushButton(tr("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    row->addWidget(m_btnExport);
    row->addWidget(m_btnOK);
    outer->addLayout(row);

    // Runs after both buttons exist, because findChildren finds only what has already been
    // created. Without focus they are reached by mouse, not with the Tab key.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setFocusPolicy(Qt::NoFocus);

    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Export leaves the dialog open; only the OK button accepts it.
    connect(m_btnExport, &QPushButton::clicked, this, &FfFileCannotConvertDlg::onExport);
}

FfFileCannotConvertDlg::~FfFileCannotConvertDlg() = default;

void FfFileCannotConvertDlg::setMessage(const QString &text)
{
    m_label->setText(text);
}

// Replaces the previous contents, so it can be called again with new lists.
void FfFileCannotConvertDlg::setFileList(const QStringList &files, const QStringList &reasons)
{
    m_files = files;
    m_reasons = reasons;

    // This drops the header labels along with the cells, which is why they are set again below,
    // once the two columns exist.
    m_table->clear();
    m_table->setRowCount(int(m_files.size()));
    m_table->setColumnCount(2);
    m_table->setColumnWidth(0, 200);
    m_table->setHorizontalHeaderLabels({tr("File Name"), tr("Reason")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < m_files.size(); ++i) {
        // value() gives an empty text when there are fewer reasons than files, where at() would go
        // out of range. Surplus reasons are ignored.
        const QString reason = m_reasons.value(i);
        auto *fileCell = new QTableWidgetItem(m_files.at(i));
        fileCell->setToolTip(m_files.at(i));
        auto *reasonCell = new QTableWidgetItem(reason);
        reasonCell->setToolTip(reason);
        // The table takes ownership of the items and deletes them when it is cleared.
        m_table->setItem(i, 0, fileCell);
        m_table->setItem(i, 1, reasonCell);
    }
}

// Writes one line per file, name and reason separated by a tab, and replaces an existing file. A
// missing reason leaves the part after the tab empty.
bool FfFileCannotConvertDlg::exportTo(const QString &fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < m_files.size(); ++i)
        out << m_files.at(i) << '\t' << m_reasons.value(i) << '\n';
    // The stream buffers its output, so a write error may show only after the flush; the status is
    // checked after it, not before.
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError;
}

void FfFileCannotConvertDlg::onExport()
{
    const QString fileName =
        OvFileDialog::getSaveFileName(this, tr("Save"), QStringLiteral("CannotConvert.txt"));
    // An empty name means the user cancelled, which is not reported as an error.
    if (fileName.isEmpty())
        return;
    if (!exportTo(fileName))
        OvMessageBox::warning(this, tr("Export"),
                              tr("The file \"%1\" cannot be written.").arg(fileName));
}
