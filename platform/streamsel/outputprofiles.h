#pragma once

#include "cooutput.h"
#include "streamsel_global.h"

#include <QByteArray>
#include <QString>

// Settings keys of the stored output profiles.
namespace OutputProfileKey {
inline constexpr char VideoOutput[] = "Preferences/VideoOutput";
inline constexpr char IsSetVideoOutput[] = "Preferences/isSetVideoOutput";
inline constexpr char MenuAudioOutput[] = "Preferences/MenuAudioOutput";
} // namespace OutputProfileKey

// The output profiles of the application: the DVD video profile and the menu audio profile,
// kept whole (1160 bytes each) in the settings, and the default audio profile of titles' tracks.
class STREAMSEL_EXPORT OutputProfiles
{
public:
    //! The default video profile for an interface language: NTSC for "en" and "ja", else PAL.
    static COOutput defaultVideoProfile(const QString &language);
    static COOutput defaultAudioProfile();

    static QByteArray toBytes(const COOutput &profile);
    //! False, with profile untouched, for a value shorter than a record; a longer one gives its
    //! first 1160 bytes.
    static bool fromBytes(const QByteArray &bytes, COOutput *profile);

    //! At start: reads the stored video profile once the user saved the preferences (with its
    //! extra options reset), else builds the defaults for the current language and stores them.
    static void loadVideoProfile(COOutput *profile);
    //! At start: the stored menu audio profile, else a copy of defaultAudio, then stored.
    static void loadMenuAudioProfile(COOutput *profile, const COOutput &defaultAudio);
    //! After a change of the interface language: while the user never saved the preferences,
    //! builds the defaults for the new language into profile and stores them. True when rebuilt.
    static bool languageChanged(COOutput *profile);

    //! The preferences were accepted: stores both profiles and marks the video profile as set.
    static void storePreferences(const COOutput &video, const COOutput &menuAudio);
    static bool isVideoOutputSet();

    //! The stored video profile as the preview panes read it: only a value of exactly one record;
    //! false, with profile untouched, for any other size (an older or damaged setting).
    static bool readWholeVideoProfile(COOutput *profile);
    //! The height of a picture width wide on the profile's screen (16:9 or else 4:3), made even.
    static int screenHeight(int width, const COOutput &profile);
};
