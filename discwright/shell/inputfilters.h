#pragma once

// Which video files may be added: the product parameter "input_set_id" picks one of nine filter
// texts, the filter of the add-video dialog and the source of the model's extension filter.

#include "discwright_global.h"
#include "optiontables.h"

#include <QString>
#include <QStringList>

class FfFileInputFilter;

struct InputFileFilterRow
{
    int id;
    const char *filter;
};

//! The two extension filters of the title list; the caller owns both.
struct InputFilters
{
    FfFileInputFilter *video = nullptr;
    FfFileInputFilter *track = nullptr;
};

namespace InputFileFilters {

//! The nine filter texts, in the order they are searched.
DISCWRIGHT_EXPORT OptionTable<InputFileFilterRow> inputFileFilterSet();
//! The file that shows the chosen filter text, one section a line, when test output is on.
inline constexpr char kDiagnosticFileName[] = "inputFilter.txt";

} // namespace InputFileFilters

//! The filter text "input_set_id" chooses; empty when it names no row.
DISCWRIGHT_EXPORT QString inputFilterString();
//! The pieces a filter text hands to an extension filter, in order: per ";;" section the text
//! after its first "(", split at ";", with "*." and ")" removed (blanks and empty pieces kept).
DISCWRIGHT_EXPORT QStringList inputFilterPieces(const QString &filterText);
//! Builds the video filter from inputFilterString() and the track filter from the audio-track
//! filter text, and writes the diagnostic file when Groundwork's test output folder exists.
DISCWRIGHT_EXPORT InputFilters buildInputFilter();
