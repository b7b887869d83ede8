#pragma once

#include "vobsmith_global.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

//! The lines of the programs the authoring pipeline runs (mplex, spumux, dvdauthor, genisoimage)
//! and of the burn engine that a user can meet, each turned into one readable reason and a hint
//! of what to do. It is the one place that knows them: a step shows its headline, the file or
//! title it concerns, then the reason; the tool's own lines go to the log. A line the table does
//! not know is shown as it is.
namespace ToolMessages {

struct Reason
{
    QString reason; //!< what went wrong, in the user's words; empty for a line not known
    QString hint;   //!< what the user can do about it
    bool isKnown() const { return !reason.isEmpty(); }
};

//! The reason of one line of `tool` ("mplex", "spumux", "dvdauthor", "genisoimage", "libburn";
//! rows for any tool match every one). Not known: an empty reason.
VOBSMITH_EXPORT Reason lookup(const QString &tool, const QString &line);

//! Whether `line` reports an error of `tool` (its error marker, or a line the table knows).
VOBSMITH_EXPORT bool isErrorLine(const QString &tool, const QByteArray &line);

//! The text for a failed step: `headline`, then the reason and hint of the first known line,
//! then every line not known as it is. Known reasons are given once.
VOBSMITH_EXPORT QString describe(const QString &headline,
                                 const QString &tool,
                                 const QStringList &lines);

} // namespace ToolMessages
