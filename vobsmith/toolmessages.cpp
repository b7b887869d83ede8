/*
 * Turns a tool's output line into a translated reason and hint by searching a fixed table of
 * patterns. The patterns are compiled once, on the first lookup, and only read from then on.
 * lookup does the matching; isErrorLine falls back on it for tools without a marker, and describe
 * calls it for each line to build the message for a failed step.
 */
#include "toolmessages.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace {

// One table entry. Order matters between entries: a dvdauthor line "cannot open x: Permission
// denied" fits two rows and gets the permission reason, which stands first. The texts stay in
// English here, as QT_TRANSLATE_NOOP only marks them for translation.
struct Row
{
    const char *tool; //!< nullptr: any tool
    // Searched for anywhere in the line, so a prefix such as "ERR: " needs no place in it.
    const char *pattern;
    // Must not be empty: Reason::isKnown tests this text alone.
    const char *reason;
    const char *hint;
};

// The lines, and the start failures our steps report for the tools, that a user can meet. The
// first row that matches gives the reason; patterns are matched without regard to case.
const Row kRows[] = {
    {nullptr, "no space left on device|disk full|file too large",
     QT_TRANSLATE_NOOP("ToolMessages", "The disk is full."),
     QT_TRANSLATE_NOOP("ToolMessages",
                       "Free some space on the disk of the temporary or output folder, or choose "
                       "another folder.")},
    {nullptr, "permission denied|operation not permitted|read-only file system",
     QT_TRANSLATE_NOOP("ToolMessages", "A file or folder may not be written or read."),
     QT_TRANSLATE_NOOP("ToolMessages", "Choose a folder you may write to.")},
    {nullptr, "was not found\\.|failed to start|no such file or directory.*(exec|start)",
     QT_TRANSLATE_NOOP("ToolMessages", "A program the authoring needs is not installed."),
     QT_TRANSLATE_NOOP("ToolMessages",
                       "Install dvdauthor, mjpegtools (mplex) and genisoimage, or name the "
                       "programs in the settings.")},
    {"spumux", "cannot pick button masks",
     QT_TRANSLATE_NOOP("ToolMessages",
                       "Cannot pick button masks: a button highlight has more than four colours, "
                       "so the menu buttons would do nothing."),
     QT_TRANSLATE_NOOP("ToolMessages", "Choose another button set for the menu.")},
    {"spumux", "too many buttons|more than 36 buttons",
     QT_TRANSLATE_NOOP("ToolMessages", "The menu page has more buttons than a DVD menu can hold."),
     QT_TRANSLATE_NOOP("ToolMessages", "Put fewer titles on each menu page.")},
    {nullptr, "(sampl(e|ing) (rate|frequency)|44100|44\\.1 ?khz)",
     QT_TRANSLATE_NOOP("ToolMessages", "The sound is not at 48 kHz, the only rate a DVD plays."),
     QT_TRANSLATE_NOOP("ToolMessages", "Convert the title again with a DVD audio profile.")},
    {"dvdauthor", "cannot open|could not open|unable to open",
     QT_TRANSLATE_NOOP("ToolMessages", "A converted title cannot be read."),
     QT_TRANSLATE_NOOP("ToolMessages",
                       "Make sure the temporary folder is not removed while the "
                       "disc is made.")},
    {"genisoimage", "volume id string too long|label.*too long",
     QT_TRANSLATE_NOOP("ToolMessages", "The volume label is too long."),
     QT_TRANSLATE_NOOP("ToolMessages", "Use a label of at most 32 characters.")},
    {"genisoimage", "larger than 4gib|value too large",
     QT_TRANSLATE_NOOP("ToolMessages", "A file of the disc is too large for the image."),
     QT_TRANSLATE_NOOP("ToolMessages", "Make the disc with fewer or shorter titles.")},
    {"libburn", "not writ(e)?able|not suitable|unsuitable media|closed media|media is closed",
     QT_TRANSLATE_NOOP("ToolMessages", "The disc in the drive cannot be written."),
     QT_TRANSLATE_NOOP("ToolMessages", "Insert a blank or rewritable DVD.")},
    {"libburn", "no room|not enough space|exceeds free space|too small|needs .* but only",
     QT_TRANSLATE_NOOP("ToolMessages", "There is not enough room on the disc."),
     QT_TRANSLATE_NOOP("ToolMessages",
                       "Insert a larger disc (DVD-9), or make the disc with "
                       "fewer titles.")},
    {"libburn", "no (disc|medium|media)|drive is empty",
     QT_TRANSLATE_NOOP("ToolMessages", "There is no disc in the drive."),
     QT_TRANSLATE_NOOP("ToolMessages", "Insert a writable DVD.")},
};

struct CompiledRow
{
    // Points into kRows, which lives as long as the program.
    const Row *row;
    QRegularExpression expression;
};

const std::vector<CompiledRow> &compiledRows()
{
    // Filled on the first call; C++ guarantees that this happens once even when several threads
    // arrive together.
    static const std::vector<CompiledRow> rows = [] {
        std::vector<CompiledRow> result;
        // Taken by reference because &row is kept: the address of a loop copy would dangle after
        // the iteration.
        for (const Row &row : kRows)
            result.push_back({&row, QRegularExpression(QString::fromLatin1(row.pattern),
                                                       QRegularExpression::CaseInsensitiveOption)});
        return result;
    }();
    return rows;
}

} // namespace

namespace ToolMessages {

Reason lookup(const QString &tool, const QString &line)
{
    for (const CompiledRow &compiled : compiledRows()) {
        // Tool names are compared with regard to case, unlike the patterns: "Spumux" would reach
        // only the rows for any tool.
        if (compiled.row->tool && tool != QLatin1String(compiled.row->tool))
            continue;
        // Translation happens at each call, so the translators installed at that moment apply. The
        // context must equal the one given to QT_TRANSLATE_NOOP, or no translation is found.
        if (compiled.expression.match(line).hasMatch())
            return {QCoreApplication::translate("ToolMessages", compiled.row->reason),
                    QCoreApplication::translate("ToolMessages", compiled.row->hint)};
    }
    return {};
}

bool isErrorLine(const QString &tool, const QByteArray &line)
{
    // mplex marks its errors "**ERROR:", spumux and dvdauthor "ERR:"; their other lines (an
    // INFO line may name the sampling frequency) are no errors.
    if (tool == QLatin1String("mplex") && line.contains("**ERROR"))
        return true;
    // These three tools return here and never reach the table, whose sampling pattern would turn a
    // harmless INFO line into an error. The marker must open the line, in capitals; for mplex it
    // counts besides "**ERROR", which may stand anywhere.
    if (tool == QLatin1String("mplex") || tool == QLatin1String("spumux") ||
        tool == QLatin1String("dvdauthor"))
        return line.startsWith("ERR:");
    // Tools without a marker: the lines the table knows.
    return lookup(tool, QString::fromUtf8(line)).isKnown();
}

QString describe(const QString &headline, const QString &tool, const QStringList &lines)
{
    QStringList parts{headline};
    QStringList reasons;
    QStringList unknown;
    for (const QString &line : lines) {
        const Reason known = lookup(tool, line);
        if (!known.isKnown()) {
            // Repeated unknown lines are all kept, in their order; only reasons are merged.
            unknown.append(line);
            continue;
        }
        const QString text = known.reason + QLatin1Char(' ') + known.hint;
        // Compares the finished text, so different lines that hit the same row add one entry, at
        // the place of the first.
        if (!reasons.contains(text))
            reasons.append(text);
    }
    parts += reasons;
    parts += unknown;
    // QString() compares equal to any empty string, so an empty headline or output line leaves no
    // gap in the message. A line holding only spaces stays.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

} // namespace ToolMessages
