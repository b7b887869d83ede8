/*
 * Helpers that show, write and export two parallel lists, files and reasons, matched by index; the
 * file list sets the number of rows or lines. exportWithDialog() asks for a path and hands it to
 * write(), which reports failure only through its result.
 */
#include "fffilereasonlist.h"

#include "ovfiledialog.h"
#include "ovmessagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextStream>

namespace FfFileReasonList {

void fill(QTableWidget *table,
          const QStringList &files,
          const QStringList &reasons,
          const QString &fileHeader,
          const QString &reasonHeader)
{
    // clear() drops cells and headers but keeps the table's dimensions; setting the row count then
    // removes surplus rows of a longer earlier list.
    table->clear();
    table->setRowCount(int(files.size()));
    table->setColumnCount(2);
    table->setColumnWidth(0, 200);
    table->setHorizontalHeaderLabels({fileHeader, reasonHeader});
    table->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < files.size(); ++i) {
        // value() gives an empty string when there are fewer reasons than files, where at() would
        // go out of range.
        const QString reason = reasons.value(i);
        auto *fileCell = new QTableWidgetItem(files.at(i));
        fileCell->setToolTip(files.at(i));
        auto *reasonCell = new QTableWidgetItem(reason);
        reasonCell->setToolTip(reason);
        table->setItem(i, 0, fileCell);
        table->setItem(i, 1, reasonCell);
    }
}

bool write(const QString &path, const QStringList &files, const QStringList &reasons)
{
    QFile file(path);
    // Truncate discards the old content of an existing file, and Text writes '\n' as the
    // platform's line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < files.size(); ++i)
        out << files.at(i) << '\t' << reasons.value(i) << '\n';
    // The stream buffers its output; without the flush a write error could appear only after the
    // check below.
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError;
}

void exportWithDialog(QWidget *parent,
                      const QString &caption,
                      const QString &proposedName,
                      const QStringList &files,
                      const QStringList &reasons)
{
    const QString path = OvFileDialog::getSaveFileName(parent, caption, proposedName);
    // An empty path is taken as a cancelled dialog: nothing is written and no warning appears.
    if (path.isEmpty())
        return;
    if (!write(path, files, reasons))
        OvMessageBox::warning(
            parent, QCoreApplication::translate("FfFileReasonList", "Export"),
            QCoreApplication::translate("FfFileReasonList", "The file \"%1\" cannot be written.")
                .arg(path));
}

} // namespace FfFileReasonList
