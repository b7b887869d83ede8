#pragma once

// Settings keys of the title list page: the user's last choices in its file dialogs.

namespace TitleListKey {
//! First file of the last add-video choice; its folder opens the next add-video dialog.
inline constexpr char LastSelection[] = "Titleselection/LastSelection";
//! The last folder added.
inline constexpr char LastVideoFolder[] = "Titleselection/LastVideoFolder";
//! The last thumbnail picture chosen.
inline constexpr char LastThumbnail[] = "Thumbnail/LastSelection";
} // namespace TitleListKey

namespace TitleList {
//! Filter of the thumbnail chooser, as shown.
inline constexpr char ThumbnailFilter[] =
    "Supported Files (*.bmp; *.jpg; *.jpeg; *.png; *.tiff; *.svg)";
//! Where the getting-started page takes its background from, under the resource root.
inline constexpr char GettingStartedStyle[] =
    "QFrame#frmGettingStarted {border-image: url(%1/getting_start_bg.png) 3 220 130 3; "
    "border-width: 3px 220px 130px 3px; padding: -3px -220px -130px -3px;}";
} // namespace TitleList
