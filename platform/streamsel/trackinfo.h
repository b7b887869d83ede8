#pragma once

#include "languagetable.h"
#include "streamsel_global.h"

#include <QColor>
#include <QFont>
#include <QString>

struct CIInput;
struct COOutput;

// Track kinds (TrackInfo::kind).
enum TrackKind : int {
    TrackTitleVideo = 1,
    TrackSecondVideo = 4,
    TrackOwnAudio = 6,
    TrackAddedAudio = 7,
    TrackOwnSubtitle = 9,
    TrackSubtitleFile = 16,
};

// Stream id meaning "this stream is not taken from that file".
inline constexpr int kStreamNotFromFile = -2;

// The part common to every track.
struct TrackInfoCommon
{
    int kind = 0;
    int selectedLanguage = -1;                      // row chosen in a dialog, -1 none
    int language = LanguageTable::kDefaultLanguage; // row of the language table
    CIInput *input = nullptr;                       // the title's input settings
    COOutput *output = nullptr;                     // the title's video output profile
};

// The audio part; the track preview builds its input record from it.
struct AudioTrackInfo
{
    int audioKind = 0; // 6 or 7
    QString file;      // the title's media file, without "ufile:"
    int ownVideoStreamId = -1;
    int ownAudioStreamId = -1; // kind 6: the stream in the title's file; -2 for kind 7
    int ownStreamNumber = 0;
    double ownAudioDelay = 0.0; // seconds
    CIInput *ownAudioInput = nullptr;
    COOutput *ownAudioOutput = nullptr;
    CIInput *addedAudioInput = nullptr;
    COOutput *addedAudioOutput = nullptr;
    QString addedAudioFile; // kind 7, without "ufile:"
    int addedVideoStreamId = -1;
    int addedAudioStreamId = -1;
    int addedStreamNumber = 0;
    double addedAudioDelay = 0.0;
    bool addedAudioOption = false; // kind 7: loop the file to the title's length (two passes)
};

// The subtitle part.
struct SubtitleTrackInfo
{
    int subtitleKind = 0;            // 9 or 16
    QString subtitleSourceFile;      // the title's file, without "ufile:"
    int subtitleSourceStreamId = -1; // kind 9; -2 for kind 16
    CIInput *subtitleInput = nullptr;
    QString subtitleFile; // kind 16
    QFont subtitleFont;
    QColor subtitleColor;
    double subtitleDelay = 0.0;            // seconds
    double subtitleVerticalPosition = 0.0; // 0 .. 1, bottom line at (1 - value) x height
};

// One track of a title. The pointers point into title-list items and are never owned, except in
// a temporary copy made by CTrackInfo::GenerateTempTrackInfo (see ownsRecords).
struct TrackInfo : TrackInfoCommon, AudioTrackInfo, SubtitleTrackInfo
{
    // Set in temporary copies whose input and output records were copied for them.
    bool ownsRecords = false;
};

// Operations on track records and the input records built from them.
class STREAMSEL_EXPORT CTrackInfo
{
public:
    CTrackInfo() = default;

    //! Resets the record to an empty track (language English, no records).
    static void InitTrackInfo(TrackInfo &info);
    //! A full copy of the values, pointers included (they still point at the giver's records).
    static bool TrackInfoCopy(TrackInfo &to, TrackInfo &from);
    //! Takes the edited values of from (e.g. a dialog's temporary copy) into an item's record:
    //! the values are copied, while to keeps its own record pointers; the contents of the
    //! temporary records are copied into them.
    static bool RebuildTrackInfo(TrackInfo &to, TrackInfo &from);
    //! A copy that may be edited freely: its input and output records are copies of their own.
    static bool GenerateTempTrackInfo(TrackInfo *to, TrackInfo *from);
    //! Frees the records GenerateTempTrackInfo copied for the record.
    static bool ReleaseTempTrackInfo(TrackInfo *info);

    //! Copies from into to for one conversion, with a watermark path text of its own.
    static bool BuildTempCIInput(CIInput *to, CIInput *from, const QString &workDir);
    //! An input record for previewing a title with the audio track audio (null: the title's
    //! own first audio stream).
    static bool BuildDispCIInput(CIInput *to, CIInput *from, AudioTrackInfo *audio);
    //! Frees what the two builders allocated inside the record (not the record itself).
    static void ReleaseTempCIInput(CIInput *record);
};
