#pragma once

#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

// Lists of files with the reason each was refused, as the title list's dialogs show and export
// them: one row, or one "file<TAB>reason" line, per file.
namespace FfFileReasonList {

//! Two columns "File Name" and "Reason" (texts already translated), column 0 200 pixels wide,
//! the last stretching; each cell has its text as tool tip.
void fill(QTableWidget *table,
          const QStringList &files,
          const QStringList &reasons,
          const QString &fileHeader,
          const QString &reasonHeader);
//! Writes the lines in text mode; false when the file cannot be written.
bool write(const QString &path, const QStringList &files, const QStringList &reasons);
//! Asks for a file name (proposing proposedName) and writes the lines there; a cancelled
//! question writes nothing, a file that cannot be written is reported.
void exportWithDialog(QWidget *parent,
                      const QString &caption,
                      const QString &proposedName,
                      const QStringList &files,
                      const QStringList &reasons);

} // namespace FfFileReasonList
