#pragma once

#include "streamsel_global.h"

#include <QByteArray>

#include <cstdint>

// One row of the language table. A track's language is stored as a row number.
struct LanguageCodeInfo
{
    std::int32_t index; // language number, 0 .. 135
    char code[3];       // ISO 639-1, empty for two rows
    char dvdCode[3];    // code written into the DVD project
    char code3[4];      // ISO 639-2
    char name[32];      // English name
    char fontFile[34];  // subtitle font for this language, empty for the default
};

namespace LanguageTable {

inline constexpr int kRowCount = 142;
inline constexpr int kLanguageCount = 136;  // rows 0 .. 135; the rest are alternative codes
inline constexpr int kDefaultLanguage = 29; // English
inline constexpr char kDefaultDvdCode[] = "EN";

//! The row, or null outside 0 .. 141.
STREAMSEL_EXPORT const LanguageCodeInfo *row(int rowNumber);
//! The DVD code of a language number; "EN" when no language row carries it.
STREAMSEL_EXPORT QByteArray dvdLanguageCode(int language);
//! The language number whose two- or three-letter code equals text exactly (rows 0 .. 135 in
//! order, then the alternative rows when asked), else fallback.
STREAMSEL_EXPORT int languageForCode(const QByteArray &text, bool searchAlternatives, int fallback);

} // namespace LanguageTable

extern STREAMSEL_EXPORT const LanguageCodeInfo languageCodeTable[LanguageTable::kRowCount];
