/*
 * Turns a dialog filter text into the extension lists that decide which files the title list
 * takes. The product parameter selects a row of a fixed table, inputFilterPieces cuts its text
 * into extensions, and buildInputFilter feeds those to a new video filter, with a track filter
 * filled the same way from the audio text. Dialog and model thus draw on one text, so a format is
 * added or removed in the table alone.
 */
#include "inputfilters.h"

#include "fffileinputfilter.h"
#include "ovproductinfo.h"
#include "ovresourcemgr.h"

#include <QDir>
#include <QFile>

#include <iterator>

namespace {

// Shared by rows 5, 6 and 7, so an edit here changes all three.
const char kMpegSet[] = "Supported Files(*.mpg;*.mpeg;*.mpeg2;*.mp4;*.mov;*.m4v;*.mpv;*.mod;*.mjpg;"
                        "*.mjpeg;*.dat);;MPEG Files(*.mpg;*.mpeg;*.mpeg2;*.dat);;MPEG4 Files(*.mp4;"
                        "*.m4v);;QuickTime HD Files(*.mov);;JVC Recorded MOD Files(*.mod);;MPV "
                        "Files(*.mpv);;VCD Video File (*.dat);;";

// Each text is a row of "Name(*.a;*.b)" sections divided by ";;". The cutting code relies on this
// form: a name must not contain "(" itself, or the text after that bracket would be taken for the
// patterns.
const InputFileFilterRow kInputFileFilterSet[] = {
    {1, "Supported Files ( *.ts;*.mts;*.m2ts;*.trp;*.tp;*.mpg;*.mpeg;*.mpeg2;*.vob;*.dat;*.mp4;"
        "*.m4v;*.rm;*.rmvb;*.wmv;*.asf;*.mkv;*.avi;*.3gp;*.3g2;*.flv;*.swf;*.f4v;*.mpv;*.mod;"
        "*.tod;*.qt;*.mov;*.dv;*.dif;*.mjpg;*.mjpeg;*.webm);;3GPP Files (*.3gp);;3GPP2 Files "
        "(*.3g2);;Advanced Systems Format File (*.asf);;Audio Video Interleave File (*.avi);;"
        "Audio-Video Interleaved HD Video (*.avi);;Digital Video Files (*.dv);;DVD Video Files "
        "(*.vob);;Flash Video Format (*.flv);;H.264/MPEG4 AVC Video (*.m2ts; *.mts);;AVCHD "
        "(*.mts; *.m2ts);;Macromedia Flash Files (*.swf);;Matroska Video (*.mkv);;Microsoft "
        "Digital Video Recording (*.dvr-ms);;MPEG Video Files (*.mpg; *.mpeg; *.mpa; *.dat; "
        "*.vob);;MPEG2 HD Video (*.mpg; *.mpeg);;MPEG4 HD Video (*.mp4);;MPEG4 TS HD Video "
        "(*.ts);;MPEG-4 Video Files (*.mp4);;Nullsoft stream video(*.nsv);;Quick Time Files "
        "(*.mov; *.qt);;Quick Time HD Video (*.mov);;Real Media Files (*.rm; *.rmvb);;VCD Video "
        "File (*.dat);;Video Transport Stream File (*.ts);;VOB HD Video (*.vob);;Windows Media "
        "Video files (*.wmv);;WebM Files (*.webm);;"},
    {2, "Supported Files(*.avi;*.3gp;*.3g2;*.dv;*.dif;*.mjpg;*.mjpeg);;Audio Video Interleave "
        "File (*.avi);;3GP Files(*.3gp;*.3g2);;Digital Video Files (*.dv;*.dif);;MJPEG "
        "Files(*.mjpg;*.mjpeg);;"},
    {3, "Supported Files(*.mpg;*.mpeg;*.mpeg2;*.mp4;*.mov;*.m4v;*.mpv;*.mod;*.mjpg;*.mjpeg;"
        "*.dat);;MPEG Files(*.mpg;*.mpeg;*.mpeg2;*.dat);;MPEG4 Files(*.mp4;*.m4v);;MJPEG "
        "Files(*.mjpg;*.mjpeg);;JVC Recorded MOD Files(*.mod);;"},
    {4, "Supported Files(*.wmv;*.asf;*.vob;*.rm;*.rmvb);;Windows Media Files(*.wmv;*.asf);;Real "
        "Media Files (*.rm; *.rmvb);;VOB HD Video (*.vob);;"},
    {5, kMpegSet},
    {6, kMpegSet},
    {7, kMpegSet},
    {8, "Supported Files(*.mp4;*.flv;*.f4v;*.webm);;MPEG4 HD Video(*.mp4);;Flash Video "
        "Files(*.flv;*.f4v);;WebM Files(*.webm);;"},
    {9, "Supported Files(*.mkv;*.ts;*.mts;*.m2ts;*.trp;*.tp;*.tod);;High-Definition Video "
        "Files(*.ts;*.mts;*.m2ts;*.trp;*.tp);;Matroska Video (*.mkv);;TOD Files(*.tod);;"},
};

// Adds the pieces in their order and as they are, repeated and empty ones included; the filter
// must not be null.
void fill(FfFileInputFilter *filter, const QString &filterText)
{
    for (const QString &piece : inputFilterPieces(filterText))
        filter->addFileExt(piece);
}

} // namespace

// The count is taken from the array, so a new row is found without further changes. The rows are
// static and outlive the caller.
OptionTable<InputFileFilterRow> InputFileFilters::inputFileFilterSet()
{
    return {kInputFileFilterSet, int(std::size(kInputFileFilterSet))};
}

QString inputFilterString()
{
    // A missing or non-numeric parameter reads as 0. The ids run from 1 to 9, so 0 matches no row
    // and the result is the empty text.
    const int id =
        OvProductInfo::extendParam(OvProductParam::InputSetId, QString()).toInt(nullptr, 10);
    for (const InputFileFilterRow &row : InputFileFilters::inputFileFilterSet()) {
        if (row.id == id)
            return QString::fromLatin1(row.filter);
    }
    return QString();
}

// "MPEG4 Files(*.mp4;*.m4v);;" gives "mp4", "m4v" and an empty piece, because the closing ";;"
// leaves an empty last section. In "(*.m2ts; *.mts)" the second piece keeps its blank: " mts". An
// extension named in several sections appears once for each.
QStringList inputFilterPieces(const QString &filterText)
{
    QStringList pieces;
    for (const QString &section : filterText.split(QStringLiteral(";;"), Qt::KeepEmptyParts)) {
        // Field 1 is the text between the first and second "(". A section without a bracket gives
        // an empty text, and so one empty piece.
        const QString patterns = section.section(QLatin1Char('('), 1, 1);
        for (QString piece : patterns.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
            piece.remove(QStringLiteral("*."));
            piece.remove(QLatin1Char(')'));
            pieces << piece;
        }
    }
    return pieces;
}

// Both filters are created without a parent, so nothing deletes them unless the caller does.
InputFilters buildInputFilter()
{
    const QString filterText = inputFilterString();
    InputFilters filters;
    filters.video = new FfFileInputFilter(nullptr);
    fill(filters.video, filterText);
    filters.track = new FfFileInputFilter(nullptr);
    fill(filters.track, OptionTables::audioTrackFileFilter());

    const QString folder = OvResourceMgr::testOutputDir();
    // The folder is not created here. If it is missing or the file cannot be opened, the text is
    // simply not written and the filters are returned all the same.
    if (!folder.isEmpty() && QDir(folder).exists()) {
        QFile file(folder + QLatin1Char('/') +
                   QLatin1String(InputFileFilters::kDiagnosticFileName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QString lines = filterText;
            lines.replace(QStringLiteral(";;"), QStringLiteral("\n"));
            file.write(lines.toLocal8Bit());
        }
    }
    return filters;
}
