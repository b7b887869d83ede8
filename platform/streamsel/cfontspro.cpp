#include "cfontspro.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

struct WindowsFont
{
    const char *file;   // lower case
    const char *family; // the family Windows has in that file
    const char *lang;   // the script it is chosen for, empty for Latin
};

// Windows fonts the product names; fontconfig's aliases map the families to installed
// metric-compatible ones, and the language picks a font that covers the script.
const WindowsFont kWindowsFonts[] = {
    {"arial.ttf", "Arial", ""},
    {"simkai.ttf", "KaiTi", "zh-cn"},
    {"simhei.ttf", "SimHei", "ja"},
};

QString stringOf(FcPattern *pattern, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

// The best installed font for a pattern ("Family:lang=xx"), or null. The caller destroys it.
FcPattern *matchFont(const QByteArray &description)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(description.constData()));
    if (!pattern)
        return nullptr;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

QString familyOfFile(const QString &path)
{
    int count = 0;
    FcPattern *pattern = FcFreeTypeQuery(
        reinterpret_cast<const FcChar8 *>(QFile::encodeName(path).constData()), 0, nullptr, &count);
    if (!pattern)
        return QString();
    const QString family = stringOf(pattern, FC_FAMILY);
    FcPatternDestroy(pattern);
    return family;
}

// The family of an installed font whose file has this name (letter case ignored).
QString familyOfInstalledFile(const QString &fileName)
{
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QString family;
    for (int i = 0; fonts && i < fonts->nfont && family.isEmpty(); ++i) {
        if (QFileInfo(stringOf(fonts->fonts[i], FC_FILE))
                .fileName()
                .compare(fileName, Qt::CaseInsensitive) == 0)
            family = stringOf(fonts->fonts[i], FC_FAMILY);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return family;
}

QByteArray escapedFamily(const QString &family)
{
    // Family names may hold the pattern syntax's special characters.
    QByteArray escaped;
    for (const char c : family.toUtf8()) {
        if (c == '-' || c == ':' || c == ',' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

CFontsPro *CFontsPro::getInstance()
{
    static CFontsPro instance;
    return &instance;
}

bool CFontsPro::init()
{
    QMutexLocker lock(&m_mutex);
    return ensureInitLocked();
}

void CFontsPro::release()
{
    // The configuration stays loaded for the rest of the process: Qt's font database shares
    // fontconfig, so finalizing it here could pull it from under Qt.
}

bool CFontsPro::ensureInitLocked()
{
    if (!m_initialized)
        m_initialized = FcInit() == FcTrue;
    return m_initialized;
}

QStringList CFontsPro::getFontList()
{
    QMutexLocker lock(&m_mutex);
    if (!ensureInitLocked())
        return {};
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QStringList families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // A font may list several names for its family; the first is its own.
        const QString family = stringOf(fonts->fonts[i], FC_FAMILY);
        if (!family.isEmpty())
            families << family;
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

QString CFontsPro::getFontName(const QString &fontFile)
{
    QMutexLocker lock(&m_mutex);
    if (fontFile.isEmpty() || !ensureInitLocked())
        return QString();
    const QFileInfo info(fontFile);
    if (info.isAbsolute() && info.isFile())
        return familyOfFile(fontFile);
    const QString fileName = info.fileName();
    QString family = familyOfInstalledFile(fileName);
    if (!family.isEmpty())
        return family;

    QByteArray description = escapedFamily(info.completeBaseName());
    for (const WindowsFont &font : kWindowsFonts) {
        if (fileName.compare(QLatin1String(font.file), Qt::CaseInsensitive) == 0) {
            description = font.family;
            if (*font.lang)
                description += QByteArray(":lang=") + font.lang;
        }
    }
    FcPattern *match = matchFont(description);
    if (!match)
        return QString();
    family = stringOf(match, FC_FAMILY);
    FcPatternDestroy(match);
    return family;
}

QString CFontsPro::getFontFile(const QString &family)
{
    QMutexLocker lock(&m_mutex);
    if (family.isEmpty() || !ensureInitLocked())
        return QString();
    FcPattern *match = matchFont(escapedFamily(family));
    if (!match)
        return QString();
    const QString file = stringOf(match, FC_FILE);
    FcPatternDestroy(match);
    return file;
}
