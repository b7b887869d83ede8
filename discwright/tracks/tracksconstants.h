#pragma once

// Settings keys of the track editors: the user's last choices in their file dialogs. The two
// keys differ in case; both are kept as they stand so that stored settings are found again.

namespace TrackEditorKey {
//! First file of the last audio-track choice; its folder opens the next audio-track dialog.
inline constexpr char LastAudioTrackSelection[] = "Titleselection/LastAudioTrackSelection";
//! First file of the last subtitle choice.
inline constexpr char LastSubtitleSelection[] = "TitleSelection/LastSubtitleSelection";
} // namespace TrackEditorKey
