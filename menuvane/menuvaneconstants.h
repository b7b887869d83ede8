#pragma once

#include <QtGlobal>

// Settings keys, file names and limits of the menu library, kept in one place.

namespace Menuvane {

namespace SettingsKey {
//! Folder of the additional ("Online") templates chosen in the preferences.
inline constexpr char MenuPath[] = "Preferences/menuPath";
} // namespace SettingsKey

//! Category names of the template library.
namespace Category {
inline constexpr char Animal[] = "Animal";
inline constexpr char Scenery[] = "Scenery";
inline constexpr char Festival[] = "Festival";
inline constexpr char Plant[] = "Plant";
inline constexpr char City[] = "City";
inline constexpr char Other[] = "Other";
inline constexpr char UserTemplatesFolder[] = "user_templates";
//! How the user-templates folder is listed among the categories.
inline constexpr char UserTemplatesLabel[] = "user's templates";
inline constexpr char Online[] = "Online";
} // namespace Category

namespace FileName {
inline constexpr char Config[] = "config.xml";
inline constexpr char CategoryNames[] = "templatename.xml";
inline constexpr char PreviewButton[] = "btn_preview.png";
inline constexpr char PackageSuffix[] = "rcc";
} // namespace FileName

//! Control and button types; the numbers are part of stored data and other libraries.
namespace ControlType {
inline constexpr int None = 0;
inline constexpr int TitleSlot = 1;
inline constexpr int Caption = 2;
inline constexpr int TitleText = 3;
inline constexpr int First = 5;
inline constexpr int Prior = 6;
inline constexpr int Play = 7;
inline constexpr int Next = 8;
inline constexpr int Last = 9;
//! Not a control: the key of a template's button-set preview picture.
inline constexpr int PreviewButton = 10;
} // namespace ControlType

namespace Limit {
//! Template files are small; anything larger is not a template.
inline constexpr qint64 MaxConfigFileBytes = 1024 * 1024;
//! A template's XML is a few levels deep with some hundred elements; far more is not one.
inline constexpr int MaxXmlDepth = 64;
inline constexpr int MaxXmlElements = 10000;
//! Template, button and frame packages hold a few pictures; larger files are not read.
inline constexpr qint64 MaxPackageBytes = 256 * 1024 * 1024;
//! Largest picture side a template may declare (pictures are allocated from these sizes).
inline constexpr int MaxPictureSide = 4096;
//! Positions beyond this are nonsense and would overflow rectangle arithmetic.
inline constexpr int MaxCoordinate = 4 * MaxPictureSide;
//! A DVD menu holds at most 36 buttons; five of them may be navigation buttons.
inline constexpr int MaxTitleSlots = 31;
inline constexpr int MaxFontPointSize = 400;
//! Rendering resolution of point-sized text, so pictures do not depend on the screen.
inline constexpr int RenderDpi = 96;
//! Templates are laid out for this many lines; other line counts scale from it.
inline constexpr int TemplateLines = 576;
//! A television may crop this share of the picture on each side: what carries meaning stays
//! inside the rest (the title-safe area).
inline constexpr double TitleSafeMargin = 0.1;
inline constexpr int DefaultLoopDuration = 30;
inline constexpr int TitleTextKeyStride = 100;
} // namespace Limit

} // namespace Menuvane
