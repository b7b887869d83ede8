#pragma once

#include "menuvane_global.h"

//! Settings keys of the menu editor.
namespace MenuEditorKey {
inline constexpr char BackgroundMusicLastSelection[] = "BackgroundMusic/LastSelection";
inline constexpr char BackgroundPictureLastSelection[] = "BackgroundPicture/LastSelection";
inline constexpr char IntroMovieLastSelection[] = "IntroMovie/LastSelection";
} // namespace MenuEditorKey

//! What the editor needs of the stored video output profile.
struct MenuEditorProfile
{
    bool stored = false; // false when no whole profile is stored
    int aspectNumerator = 0;
    int aspectDenominator = 0;
    int width = 0;
    int height = 0;
};

//! Reads the stored video output profile; a value shorter than the record counts as absent.
MENUVANE_EXPORT MenuEditorProfile storedVideoProfile();
