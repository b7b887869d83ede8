/*
 * Builds, stores and reloads the output profiles, with each COOutput kept in the settings as its
 * raw bytes. The flag IsSetVideoOutput decides what happens to the video profile: until
 * storePreferences sets it to "Y", loadVideoProfile and languageChanged overwrite the stored value
 * with the defaults of the current language. The menu audio profile has no such flag and is kept
 * at start whenever its stored value can be read.
 */
#include "outputprofiles.h"

#include "audioprofile.h"
#include "fixedtext.h"
#include "ovsettings.h"

#include <cstring>

namespace {

const QString kSet = QStringLiteral("Y");
const QString kNotSet = QStringLiteral("N");

QString currentLanguage()
{
    return OvSettings::currentLanguage(QStringLiteral("en"));
}

bool readStored(const char *key, COOutput *profile)
{
    return OutputProfiles::fromBytes(OvSettings::applicationParam(key).toByteArray(), profile);
}

} // namespace

COOutput OutputProfiles::defaultVideoProfile(const QString &language)
{
    COOutput profile{};
    profile.streamSelection = OutputStreams::VideoWithAudio;
    FixedText::write(profile.videoCodec, "mpeg2video");
    // Only the exact texts "en" and "ja" count: "en_US" gives 576 lines and 25000, which is 25
    // frames per second in thousandths.
    const bool ntsc = language == QLatin1String("en") || language == QLatin1String("ja");
    profile.width = 720;
    profile.height = ntsc ? 480 : 576;
    profile.frameRate = ntsc ? 29970 : 25000;
    profile.videoBitRate = 5000000;
    profile.aspectNumerator = 4;
    profile.aspectDenominator = 3;
    FixedText::write(profile.extraOptions, kDefaultVideoExtraOptions);
    return profile;
}

COOutput OutputProfiles::defaultAudioProfile()
{
    return AudioProfileToCOOutput(kDefaultAudioProfile);
}

// The result is the memory image of the record, so a change to the layout of COOutput changes the
// meaning of values already in the settings.
QByteArray OutputProfiles::toBytes(const COOutput &profile)
{
    return QByteArray(reinterpret_cast<const char *>(&profile), sizeof profile);
}

bool OutputProfiles::fromBytes(const QByteArray &bytes, COOutput *profile)
{
    if (!profile || std::size_t(bytes.size()) < sizeof(COOutput))
        return false;
    std::memcpy(profile, bytes.constData(), sizeof(COOutput));
    return true;
}

void OutputProfiles::loadVideoProfile(COOutput *profile)
{
    if (!profile)
        return;
    if (OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString().isEmpty())
        OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, kNotSet);
    // The flag is tested first, so stored defaults are not read back but rebuilt at each start. A
    // set flag with a value too short to read also leads to the defaults below.
    if (isVideoOutputSet() && readStored(OutputProfileKey::VideoOutput, profile)) {
        // The options are ours, not the user's: every start writes them afresh.
        FixedText::write(profile->extraOptions, kDefaultVideoExtraOptions);
        return;
    }
    *profile = defaultVideoProfile(currentLanguage());
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, toBytes(*profile));
}

void OutputProfiles::loadMenuAudioProfile(COOutput *profile, const COOutput &defaultAudio)
{
    if (!profile || readStored(OutputProfileKey::MenuAudioOutput, profile))
        return;
    *profile = defaultAudio;
    OvSettings::setApplicationParam(OutputProfileKey::MenuAudioOutput, toBytes(*profile));
}

bool OutputProfiles::languageChanged(COOutput *profile)
{
    if (!profile || isVideoOutputSet())
        return false;
    *profile = defaultVideoProfile(currentLanguage());
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, toBytes(*profile));
    return true;
}

void OutputProfiles::storePreferences(const COOutput &video, const COOutput &menuAudio)
{
    OvSettings::setApplicationParam(OutputProfileKey::VideoOutput, toBytes(video));
    OvSettings::setApplicationParam(OutputProfileKey::IsSetVideoOutput, kSet);
    OvSettings::setApplicationParam(OutputProfileKey::MenuAudioOutput, toBytes(menuAudio));
}

bool OutputProfiles::isVideoOutputSet()
{
    return OvSettings::applicationParam(OutputProfileKey::IsSetVideoOutput).toString() == kSet;
}

bool OutputProfiles::readWholeVideoProfile(COOutput *profile)
{
    const QByteArray stored =
        OvSettings::applicationParam(OutputProfileKey::VideoOutput).toByteArray();
    if (std::size_t(stored.size()) != sizeof(COOutput))
        return false;
    return fromBytes(stored, profile);
}

int OutputProfiles::screenHeight(int width, const COOutput &profile)
{
    // Integer division rounds down before an odd height is raised by one: width 720 gives 405 and
    // then 406 on 16:9, and 540 on 4:3. A numerator other than 16 counts as 4:3, and the
    // denominator is not read.
    const int height = profile.aspectNumerator == 16 ? width * 9 / 16 : width * 3 / 4;
    return height % 2 ? height + 1 : height;
}
