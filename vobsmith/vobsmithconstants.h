#pragma once

// Settings keys, program names and fixed values of the authoring pipeline.
namespace VobsmithKey {
//! "Programs/<name>" holds the full path of a child program chosen by the user.
inline constexpr char ProgramGroup[] = "Programs/";
//! Whether the job's temporary folder is removed when the job ends (default true).
inline constexpr char DeleteTempFiles[] = "DVD/deleteTempFiles";
} // namespace VobsmithKey

namespace VobsmithParam {
inline constexpr char DvdauthorProgram[] = "dvdauthor";
inline constexpr char MplexProgram[] = "mplex";
inline constexpr char SpumuxProgram[] = "spumux";

//! Every child program runs with this locale so that its messages and file names are UTF-8.
inline constexpr char ChildLocale[] = "C.UTF-8";

//! Time a stopped child gets between SIGTERM and SIGKILL.
inline constexpr int StopGracePeriodMs = 4000;
//! Bound for a child to start or to end after it was told to.
inline constexpr int ChildWaitMs = 30000;

//! The project file dvdauthor reads, in the job's temporary folder.
inline constexpr char DvdauthorXmlName[] = "dvdauthor.xml";
//! Titles whose end test shares one jump-pad program chain.
inline constexpr int TitlesPerJumpPad = 24;
//! g0 value a title button sets, and the value a jump pad leaves once it used the mark.
inline constexpr int TitleButtonMark = 888;
inline constexpr int TitleButtonMarkUsed = 999;
//! Room an ISO image or a disc needs beyond the DVD folder's files (UDF and ISO 9660
//! structures, padding).
inline constexpr unsigned long long ImageOverheadBytes = 8ULL * 1024 * 1024;
} // namespace VobsmithParam
