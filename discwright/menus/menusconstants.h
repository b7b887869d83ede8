#pragma once

// Fixed values of the menu pane, kept in one place. The settings it reads are the output
// profiles' (OutputProfileKey).

namespace MenusValue {
//! Aspect flags of the menu: 0 is 4:3, anything else 16:9.
inline constexpr int Aspect4By3 = 0;
inline constexpr int Aspect16By9 = 1;
//! A stored display-aspect numerator of 16 means 16:9; any other value 4:3.
inline constexpr int WideAspectNumerator = 16;
//! Background of the editor's page while the disc has no menu (under the resource root).
inline constexpr char NoMenuBackground[] = "%1/menu.png";
//! The title list holds at most this many top-level rows, hidden opening film included.
inline constexpr int MaxTitles = 99;
} // namespace MenusValue
