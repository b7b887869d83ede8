/*
 * Holds the fixed list of languages and the lookups between a language number, its text codes and
 * its DVD code. Rows 0 to 135 stand at the position equal to their index, and rows 136 to 141
 * repeat an index from that first part under another code. languageForCode goes from text to a
 * number, dvdLanguageCode from a number to the DVD code, and row gives access by position. The
 * table is constant and the lookups keep no state, so they can be called in any order.
 */
#include "languagetable.h"

// clang-format off
const LanguageCodeInfo languageCodeTable[LanguageTable::kRowCount] = {
    {0, "ab", "ab", "abk", "Abkhazian", ""},
    {1, "om", "om", "orm", "Afan", ""},
    {2, "aa", "aa", "aar", "Afar", ""},
    {3, "af", "af", "afr", "Afrikaans", ""},
    {4, "sq", "sq", "alb", "Albanian", ""},
    {5, "am", "am", "amh", "Amharic", ""},
    {6, "ar", "ar", "ara", "Arabic", ""},
    {7, "hy", "hy", "arm", "Armenian", ""},
    {8, "as", "as", "asm", "Assamese", ""},
    {9, "ay", "ay", "aym", "Aymara", ""},
    {10, "az", "az", "aze", "Azerbaijani", ""},
    {11, "ba", "ba", "bak", "Bashkir", ""},
    {12, "eu", "eu", "baq", "Basque", ""},
    {13, "bn", "bn", "ben", "Bengali, Bangla", ""},
    {14, "dz", "dz", "dzo", "Bhutani", ""},
    {15, "bh", "bh", "bih", "Bihari", ""},
    {16, "bi", "bi", "bis", "Bislama", ""},
    {17, "br", "br", "bre", "Breton", ""},
    {18, "bg", "bg", "bul", "Bulgarian", ""},
    {19, "my", "my", "bur", "Burmese", ""},
    {20, "be", "be", "bel", "Byelorussian", ""},
    {21, "km", "km", "khm", "Cambodia", ""},
    {22, "ca", "ca", "cat", "Catalan", ""},
    {23, "zh", "zh", "chi", "Chinese", "simkai.ttf"},
    {24, "co", "co", "cos", "Corsican", ""},
    {25, "cs", "cs", "cze", "Czech (Ceske)", ""},
    {26, "da", "da", "dan", "Dansk (Danish)", ""},
    {27, "de", "de", "deu", "Deutsch (German)", ""},
    {28, "nl", "nl", "dut", "Dutch (Nederlands)", ""},
    {29, "en", "en", "eng", "English", ""},
    {30, "eo", "eo", "epo", "Esperanto", ""},
    {31, "et", "et", "est", "Estonian", ""},
    {32, "fo", "fo", "fao", "Faroese", ""},
    {33, "fj", "fj", "fij", "Fiji", ""},
    {34, "fi", "fi", "fin", "Finnish", ""},
    {35, "fr", "fr", "fre", "French", ""},
    {36, "fy", "fy", "fry", "Frisian", ""},
    {37, "gl", "gl", "glg", "Galician", ""},
    {38, "ka", "ka", "geo", "Georgian", ""},
    {39, "el", "el", "ell", "Greek", ""},
    {40, "kl", "kl", "kal", "Greenlandic", ""},
    {41, "gn", "gn", "grn", "Guarani", ""},
    {42, "gu", "gu", "guj", "Gujarati", ""},
    {43, "ha", "ha", "hau", "Hausa", ""},
    {44, "he", "he", "heb", "Hebrew", ""},
    {45, "hi", "hi", "hin", "Hindi", ""},
    {46, "hr", "hr", "hrv", "Hrvatski (Croatian)", ""},
    {47, "hu", "hu", "hun", "Hungarian", ""},
    {48, "id", "id", "ind", "Indonesian", ""},
    {49, "ia", "ia", "ina", "Interlingua", ""},
    {50, "ie", "ie", "ile", "Interlingue", ""},
    {51, "ik", "ik", "ipk", "Inupiak", ""},
    {52, "ga", "ga", "gle", "Irish", ""},
    {53, "is", "is", "ice", "Islenka (Icelandic)", ""},
    {54, "it", "it", "ita", "Italian", ""},
    {55, "ja", "ja", "jpn", "Japanese", "simhei.ttf"},
    {56, "jv", "jw", "jav", "Javanese", ""},
    {57, "kn", "kn", "kan", "Kannada", ""},
    {58, "ks", "ks", "kas", "Kashmiri", ""},
    {59, "kk", "kk", "kaz", "Kazakh", ""},
    {60, "rw", "rw", "kin", "Kinyarwanda", ""},
    {61, "ky", "ky", "kir", "Kirghiz", ""},
    {62, "rn", "rn", "run", "Kirundi", ""},
    {63, "ko", "ko", "kor", "Korean", ""},
    {64, "ku", "ku", "kur", "Kurdish", ""},
    {65, "lo", "lo", "lao", "Laothian", ""},
    {66, "la", "la", "lat", "Latin", ""},
    {67, "lv", "lv", "lav", "Latvian, Lettish", ""},
    {68, "ln", "ln", "lin", "Lingala", ""},
    {69, "lt", "lt", "lit", "Lithuanian", ""},
    {70, "mk", "mk", "mac", "Macedonian", ""},
    {71, "mg", "mg", "mlg", "Malagasy", ""},
    {72, "ms", "ms", "may", "Malay", ""},
    {73, "ml", "ml", "mal", "Malayalam", ""},
    {74, "mt", "mt", "mlt", "Maltese", ""},
    {75, "mi", "mi", "mao", "Maori", ""},
    {76, "mr", "mr", "mar", "Marathi", ""},
    {77, "", "mo", "", "Moldavian", ""},
    {78, "mn", "mn", "mon", "Mongolian", ""},
    {79, "na", "na", "nau", "Nauru", ""},
    {80, "ne", "ne", "nep", "Nepali", ""},
    {81, "no", "no", "nor", "Norwegian (Norsk)", ""},
    {82, "oc", "oc", "oci", "Occitan", ""},
    {83, "or", "or", "ori", "Oriya", ""},
    {84, "pa", "pa", "pan", "Panjabi", ""},
    {85, "ps", "ps", "pus", "Pashto, Pushto", ""},
    {86, "fa", "fa", "per", "Persian", ""},
    {87, "pl", "pl", "pol", "Polish", ""},
    {88, "pt", "pt", "por", "Portuguese", ""},
    {89, "qu", "qu", "que", "Quechua", ""},
    {90, "rm", "rm", "roh", "Rhaeto-Romance", ""},
    {91, "ro", "ro", "rum", "Romanian", ""},
    {92, "ru", "ru", "rus", "Russian", ""},
    {93, "sm", "sm", "smo", "Samoan", ""},
    {94, "sg", "sg", "sag", "Sangho", ""},
    {95, "sa", "sa", "san", "Sanskrit", ""},
    {96, "gd", "gd", "gla", "Scots Gaelic", ""},
    {97, "sr", "sr", "srp", "Serbian", ""},
    {98, "", "sh", "", "Serbo-Croatian", ""},
    {99, "st", "st", "sot", "Sesotho", ""},
    {100, "tn", "tn", "tsn", "Setswana", ""},
    {101, "sn", "sn", "sna", "Shona", ""},
    {102, "sd", "sd", "snd", "Sindhi", ""},
    {103, "si", "si", "sin", "Singhalese", ""},
    {104, "ss", "ss", "ssw", "Siswati", ""},
    {105, "sk", "sk", "slo", "Slovak", ""},
    {106, "sl", "sl", "slv", "Slovenian", ""},
    {107, "so", "so", "som", "Somali", ""},
    {108, "es", "es", "spa", "Spanish (Espanol)", ""},
    {109, "su", "su", "sun", "Sundanese", ""},
    {110, "sv", "sv", "swe", "Svenska (Swedish)", ""},
    {111, "sw", "sw", "swa", "Swahili", ""},
    {112, "tl", "tl", "tgl", "Tagalog", ""},
    {113, "tg", "tg", "tgk", "Tajik", ""},
    {114, "ta", "ta", "tam", "Tamil", ""},
    {115, "tt", "tt", "tat", "Tatar", ""},
    {116, "te", "te", "tel", "Telugu", ""},
    {117, "th", "th", "tha", "Thai", ""},
    {118, "bo", "bo", "tib", "Tibetan", ""},
    {119, "ti", "ti", "tir", "Tigrinya", ""},
    {120, "to", "to", "ton", "Tonga", ""},
    {121, "ts", "ts", "tso", "Tsonga", ""},
    {122, "tr", "tr", "tur", "Turkish", ""},
    {123, "tk", "tk", "tuk", "Turkmen", ""},
    {124, "tw", "tw", "twi", "Twi", ""},
    {125, "uk", "uk", "ukr", "Ukrainian", ""},
    {126, "ur", "ur", "urd", "Urdu", ""},
    {127, "uz", "uz", "uzb", "Uzbek", ""},
    {128, "vi", "vi", "vie", "Vietnamese", ""},
    {129, "vo", "vo", "vol", "Volapuk", ""},
    {130, "cy", "cy", "wel", "Welsh", ""},
    {131, "wo", "wo", "wol", "Wolof", ""},
    {132, "xh", "xh", "xho", "Xhosa", ""},
    {133, "yi", "yi", "yid", "Yiddish", ""},
    {134, "yo", "yo", "yor", "Yoruba", ""},
    {135, "zu", "zu", "zul", "Zulu", ""},
    // Alternative codes of languages listed above.
    {35, "fr", "fr", "fra", "French", ""},
    {39, "el", "el", "gre", "Greek", ""},
    {23, "zh", "zh", "zho", "Chinese", ""},
    {27, "de", "de", "ger", "German", ""},
    {48, "in", "id", "ind", "Indonesian", ""},
    {133, "ji", "ji", "yid", "Yiddish", ""},
};
// clang-format on

namespace LanguageTable {

// Takes a position in the table, which differs from the language number past 135: row(138) is the
// "zho" entry with index 23 and no font, while row(23) names simkai.ttf. The pointer leads into
// the constant table, so the caller must not free it.
const LanguageCodeInfo *row(int rowNumber)
{
    // Position 141 is the last that passes; -1 or 142 gives null, which the caller has to check
    // before reading a field.
    if (rowNumber < 0 || rowNumber >= kRowCount)
        return nullptr;
    return &languageCodeTable[rowNumber];
}

// The DVD code can differ from the two-letter code: 56 gives "jw" where the code is "jv", and 77
// and 98 give "mo" and "sh" although their code is empty.
QByteArray dvdLanguageCode(int language)
{
    // The alternative rows can stay out because their indexes all occur in the first part: 133
    // gives "yi" from row 133, and the "ji" of row 141 is not reached.
    for (int i = 0; i < kLanguageCount; ++i) {
        if (languageCodeTable[i].index == language)
            return QByteArray(languageCodeTable[i].dvdCode);
    }
    // The fallback is "EN" in capitals, while row 29 gives "en", so a case-sensitive comparison
    // tells the two apart.
    return QByteArray(kDefaultDvdCode);
}

// The match is case-sensitive and takes the whole text: "eng" gives 29, but "ENG" or "en-US" gives
// fallback. fallback is returned as passed, without a range check, so a caller can pass -1 to
// notice that nothing matched.
int languageForCode(const QByteArray &text, bool searchAlternatives, int fallback)
{
    // Rows without a code must not match an empty language tag.
    if (text.isEmpty())
        return fallback;
    // The position can be returned directly because row i carries index i in this part. Inserting
    // a language in the middle would shift the rows after it and change the meaning of language
    // numbers already stored.
    for (int i = 0; i < kLanguageCount; ++i) {
        const LanguageCodeInfo &info = languageCodeTable[i];
        // dvdCode is not compared, so "jw" and "sh" find no row.
        if (text == info.code || text == info.code3)
            return i;
    }
    if (searchAlternatives) {
        for (int i = kLanguageCount; i < kRowCount; ++i) {
            const LanguageCodeInfo &info = languageCodeTable[i];
            // index is returned here and not i, so the result stays a language number: "ger" is
            // found at row 139 and gives 27. Without this second pass it gives fallback, since row
            // 27 holds only "de" and "deu".
            if (text == info.code || text == info.code3)
                return info.index;
        }
    }
    return fallback;
}

} // namespace LanguageTable
