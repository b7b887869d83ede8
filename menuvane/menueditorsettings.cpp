/*
 * Turns the raw bytes kept in the settings for the video output into the picture size and aspect
 * ratio the editor needs.
 */
#include "menueditorsettings.h"

#include "outputprofiles.h"
#include "ovsettings.h"

#include <QByteArray>

MenuEditorProfile storedVideoProfile()
{
    const QByteArray bytes =
        OvSettings::applicationParam(QLatin1String(OutputProfileKey::VideoOutput), QByteArray())
            .toByteArray();
    MenuEditorProfile profile;
    COOutput record{};
    // Bytes that do not decode leave the default profile, with stored false and the numbers 0.
    if (!OutputProfiles::fromBytes(bytes, &record))
        return profile;
    profile.stored = true;
    profile.aspectNumerator = record.aspectNumerator;
    profile.aspectDenominator = record.aspectDenominator;
    profile.width = record.width;
    profile.height = record.height;
    return profile;
}
