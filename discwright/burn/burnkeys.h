#pragma once

// Settings keys the burn request reads (the preferences dialog writes them).
namespace BurnKey {
//! bool, default false: playback starts the first title instead of showing the root menu.
inline constexpr char SkipMenu[] = "DVD/skipMenu";
//! bool, default true: chapters are set every so many minutes.
inline constexpr char ChapterDurationSetting[] = "DVD/chapterDurationSetting";
//! int, default 15: chapter length in minutes (the key is spelt so in stored settings).
inline constexpr char ChapterDurations[] = "DVD/chapterDuraitons";
//! bool, default true: the per-burn temporary folder is removed after the burn.
inline constexpr char DeleteTempFiles[] = "DVD/deleteTempFiles";
} // namespace BurnKey

namespace BurnParam {
inline constexpr bool SkipMenuDefault = false;
inline constexpr bool ChapterDurationSettingDefault = true;
inline constexpr int ChapterDurationsDefault = 15;
inline constexpr bool DeleteTempFilesDefault = true;
//! The per-burn temporary folder is this prefix followed by a number.
inline constexpr char TempFolderPrefix[] = "temp_";
} // namespace BurnParam
