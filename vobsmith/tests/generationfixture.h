/*
 * Makes real media for tests and builds a DVD tree over it whose tracks refer to probed files,
 * with the settings a conversion needs. The free functions produce clips, SRT files and output
 * profiles and can be used alone. A Project then takes the paths: addTitle probes the clip, fills
 * an input record and creates the title's tracks from it, and setMenu writes a template and
 * creates the menu under the VMGM made by the constructor. Tracks and menu are given the addresses
 * of the Project's two output profiles, so those are shared and not set per title.
 */
#pragma once

// A small authoring project built by hand, as the shell builds it from its title list: clips
// made with ffmpeg, their probe records, output profiles, track records, a disc menu of a
// generated template and the DVD structure over all of it. Everything lives as long as the
// fixture.

#include "dvdcontainerelements.h"
#include "dvdelement.h"
#include "dvdmediaelements.h"

#include <ciinput.h>
#include <cooutput.h>
#include <dvdmenuinfo.h>
#include <fixedtext.h>
#include <menufixture.h>
#include <menuvaneconstants.h>
#include <ovsettings.h>
#include <qffpreviewwrapper.h>
#include <trackinfo.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstring>
#include <deque>
#include <memory>

namespace GenerationFixture {

// Runs the ffmpeg found on the search path and waits up to two minutes. False when it could not
// start, took too long, crashed or returned an error code. An existing output file is overwritten
// because of -y.
inline bool ffmpeg(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

//! A clip of seconds with `audios` sine tracks of different pitch and, when subtitles is not
//! empty, that SRT file as a text subtitle stream inside it.
inline bool makeClip(const QString &path,
                     double seconds,
                     int audios,
                     const QString &size,
                     const QString &subtitles = QString())
{
    // The test picture is input 0; the order in which inputs are added here decides the numbers
    // used by -map below.
    QStringList arguments{
        "-f", "lavfi", "-i",
        QStringLiteral("testsrc=size=%1:rate=25:duration=%2").arg(size).arg(seconds)};
    // The sine tracks become inputs 1 to audios, at 440, 880, 1320 Hz and so on, so a test can
    // tell by pitch which track it got.
    for (int i = 0; i < audios; ++i)
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2")
                         .arg(440 * (i + 1))
                         .arg(seconds);
    if (!subtitles.isEmpty())
        arguments << "-i" << subtitles;
    // Without explicit maps ffmpeg would pick a single audio stream. The loop includes audios
    // itself because input 0 is the picture: with two sine tracks it maps 0, 1 and 2.
    for (int i = 0; i <= audios; ++i)
        arguments << "-map" << QString::number(i);
    // The SRT file was added after the sine tracks, so with two of them it is input 3.
    if (!subtitles.isEmpty())
        arguments << "-map" << QString::number(audios + 1);
    arguments << "-c:v"
              << "libx264"
              << "-preset"
              << "ultrafast"
              << "-c:a"
              << "aac";
    // Text subtitles are stored as SubRip, so path must name a container that can hold them, such
    // as Matroska.
    if (!subtitles.isEmpty())
        arguments << "-c:s"
                  << "srt";
    // The output comes last, since ffmpeg applies options to the file that follows them. Its
    // suffix chooses the container.
    arguments << path;
    return ffmpeg(arguments);
}

// Writes the bytes as given, so the caller provides valid SRT text; false when the file cannot be
// opened or takes fewer bytes.
inline bool writeSrt(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

//! The title video profile of a disc of that television format and display aspect.
inline COOutput videoProfile(int tvFormat = DVDFormat::Pal, int aspect = DVDFormat::Aspect4x3)
{
    const bool ntsc = tvFormat == DVDFormat::Ntsc;
    const bool wide = aspect == DVDFormat::Aspect16x9;
    COOutput output;
    // Clears the whole record first, so fields not set below are zero and its texts are empty.
    std::memset(&output, 0, sizeof(output));
    FixedText::write(output.formatName, "mpeg2video");
    output.streamSelection = OutputStreams::VideoOnly;
    FixedText::write(output.videoCodec, "mpeg2video");
    output.width = 720;
    output.height = ntsc ? 480 : 576;
    // The rate is in thousandths of a frame per second: 25000 is 25 and 29970 is 29.97.
    output.frameRate = ntsc ? 29970 : 25000;
    output.videoBitRate = 4000000;
    // This is the shape of the displayed picture. The frame stays 720 pixels wide for both
    // aspects, so only these two numbers tell wide from normal.
    output.aspectNumerator = wide ? 16 : 4;
    output.aspectDenominator = wide ? 9 : 3;
    FixedText::write(output.extraOptions, kDefaultVideoExtraOptions);
    return output;
}

inline COOutput audioProfile(const char *codec = "mp2")
{
    COOutput output;
    std::memset(&output, 0, sizeof(output));
    output.streamSelection = OutputStreams::AudioOnly;
    FixedText::write(output.audioCodec, codec);
    output.audioSampleRate = 48000;
    output.audioChannels = 2;
    output.audioBitRate = 192000;
    return output;
}

// Describes one title for Project::addTitle. Unset lists and file names add no tracks, so a spec
// with just a clip gives a title with video alone.
struct TitleSpec
{
    QString clip;
    QList<int> audioLanguages;        // one own audio track per entry, stream k of the clip
    QList<int> subtitleFileLanguages; // subtitle files, all the same file
    QString subtitleFile;
    // One track per entry, each reading the clip's first subtitle stream, so the clip must contain
    // one when this list is not empty.
    QList<int> internalSubtitleLanguages; // the clip's own subtitle stream
    double trimStart = 0;
    double trimLength = 0; // 0: the whole clip
    double subtitleDelay = 0;
    QString addedAudioFile; // when set, one added audio track (English) of that file
    bool addedAudioTwoPass = true;
};

// Must stay where it was built: the tracks hold the addresses of its video and audio members, so
// moving it would leave them pointing at the old object.
class Project
{
public:
    explicit Project(int tvFormat = DVDFormat::Pal, int aspect = DVDFormat::Aspect4x3)
    {
        // The profile and the disc are set from the same format and aspect, so that what is coded
        // fits the structure it goes into.
        video = videoProfile(tvFormat, aspect);
        audio = audioProfile();
        dvd.setTVFormat(tvFormat);
        dvd.setAspectRatio(aspect);
        vmgm = dvd.createVmgm();
    }

    //! Adds a title set with one title of the clip; returns the title, or null when the clip
    //! cannot be probed.
    CDVDTitle *addTitle(const TitleSpec &spec, quint64 size = 1000)
    {
        CIInput &input = inputs.emplace_back();
        std::memset(&input, 0, sizeof(input));
        // Probing comes before any call on the tree, so a clip that cannot be read leaves no title
        // set behind.
        if (!QFFPreviewWrapper::GetFileInfo(spec.clip, &input.mediaInfo))
            return nullptr;
        FixedText::write(input.path, "ufile:" + spec.clip.toUtf8());
        input.trimStart = spec.trimStart;
        // With trimLength 0, a clip probed at 10 seconds gets a length of 10.
        input.trimLength = spec.trimLength > 0 ? spec.trimLength : input.mediaInfo.duration;
        input.crop = {0, 0, input.mediaInfo.width, input.mediaInfo.height};
        input.zoomMode = ZoomLetterbox;
        input.effect.volume = 256;
        input.watermark.transparency = 50;
        input.videoStreamId = input.mediaInfo.videoStreamId;
        // A clip without sound gets -1 here, and the first entry of the audio list is not read.
        input.audioStreamId =
            input.mediaInfo.audioCount > 0 ? input.mediaInfo.audio[0].streamId : -1;
        input.subtitleStreamId = -1;

        const int titleset = dvd.createTitleset();
        const int title = dvd.createTitle(titleset);
        TrackInfo &videoTrack = newTrack(TrackTitleVideo, 29, input);
        dvd.createTitleVideo(titleset, title, &videoTrack, size, false, 15);
        // Entry k is bound to the clip's audio stream k, so there must be no more languages than
        // the clip has audio streams.
        for (int k = 0; k < spec.audioLanguages.size(); ++k) {
            TrackInfo &track = newTrack(TrackOwnAudio, spec.audioLanguages.at(k), input);
            track.audioKind = TrackOwnAudio;
            track.file = spec.clip;
            track.ownAudioStreamId = input.mediaInfo.audio[k].streamId;
            track.ownAudioOutput = &audio;
            // Audio tracks are entered with a twentieth of the title's size: 50 for the default of
            // 1000.
            dvd.createTitleAudio(titleset, title, &track, size / 20);
        }
        if (!spec.addedAudioFile.isEmpty()) {
            // The added file needs an input record of its own. Growing the deque at its end leaves
            // the reference to the title's input valid, and it is used again below.
            CIInput &added = inputs.emplace_back();
            std::memset(&added, 0, sizeof(added));
            // The title set, its video and its own audio are already in the tree by now and remain
            // there when null is returned.
            if (!QFFPreviewWrapper::GetFileInfo(spec.addedAudioFile, &added.mediaInfo) ||
                added.mediaInfo.audioCount < 1)
                return nullptr;
            FixedText::write(added.path, "ufile:" + spec.addedAudioFile.toUtf8());
            added.trimLength = added.mediaInfo.duration;
            added.effect.volume = 256;
            added.videoStreamId = -1;
            added.audioStreamId = added.mediaInfo.audio[0].streamId;
            added.subtitleStreamId = -1;
            // The track's general input is still the title's clip; the added file is reached
            // through addedAudioInput, set below.
            TrackInfo &track = newTrack(TrackAddedAudio, 29, input);
            track.audioKind = TrackAddedAudio;
            track.file = spec.clip;
            track.ownAudioStreamId = kStreamNotFromFile;
            track.addedAudioFile = spec.addedAudioFile;
            track.addedAudioStreamId = added.audioStreamId;
            track.addedAudioInput = &added;
            track.addedAudioOutput = &audio;
            track.addedAudioOption = spec.addedAudioTwoPass;
            dvd.createTitleAudio(titleset, title, &track, size / 20);
        }
        for (int language : spec.internalSubtitleLanguages) {
            TrackInfo &track = newTrack(TrackOwnSubtitle, language, input);
            track.subtitleKind = TrackOwnSubtitle;
            track.subtitleSourceFile = spec.clip;
            track.subtitleSourceStreamId = input.mediaInfo.subtitle[0].streamId;
            track.subtitleDelay = spec.subtitleDelay;
            dvd.createTitleSubpicture(titleset, title, &track);
        }
        // These tracks read subtitleFile instead of a stream of the clip, so the stream id is set
        // to kStreamNotFromFile. All entries share the one file and the same delay.
        for (int language : spec.subtitleFileLanguages) {
            TrackInfo &track = newTrack(TrackSubtitleFile, language, input);
            track.subtitleKind = TrackSubtitleFile;
            track.subtitleFile = spec.subtitleFile;
            track.subtitleSourceStreamId = kStreamNotFromFile;
            track.subtitleDelay = spec.subtitleDelay;
            dvd.createTitleSubpicture(titleset, title, &track);
        }
        CDVDTitle *made = static_cast<CDVDTitle *>(dvd.getDVDElement({titleset, title}));
        made->m_nSize = size;
        return made;
    }

    //! A menu of a generated grid template with slotsPerPage titles a page, the titles' count of
    //! thumbnails, looping for loopSeconds, with background music when music is not empty. The
    //! template is written into folder, which becomes the templates' "Online" category.
    bool setMenu(const QString &folder,
                 int slotsPerPage,
                 int titles,
                 int loopSeconds,
                 const QString &music = QString())
    {
        // The template is written straight into folder but named relative to the "Online"
        // category: with four slots the files go to folder/Grid4 and the menu is given
        // "Online/Grid4".
        OvSettings::setApplicationParam(QLatin1String(Menuvane::SettingsKey::MenuPath), folder);
        const QString name = QStringLiteral("Grid%1").arg(slotsPerPage);
        if (!MenuFixture::writeTemplate(folder + QLatin1Char('/') + name,
                                        MenuFixture::gridConfig(slotsPerPage)))
            return false;
        const QString templatePath = QStringLiteral("Online/") + name;
        // The Project owns the menu, and createVmgmMenus below gets a plain pointer to it. A
        // second call of setMenu destroys the first menu here.
        menu = std::make_unique<CDVDMenuInfo>();
        menu->setResolution(video.width, video.height);
        // The menu takes 1 for 16:9 and 0 for 4:3, derived from the video profile so that page and
        // disc agree.
        menu->setAspectRatio(video.aspectNumerator == 16 ? 1 : 0);
        menu->setTemplate(templatePath);
        for (int i = 0; i < titles; ++i) {
            QImage picture(64, 48, QImage::Format_ARGB32);
            // The red part differs per title (40, 100, 160, 220), so thumbnails can be told apart.
            // It stays within QColor's range of 255 for up to four titles.
            picture.fill(QColor(40 + 60 * i, 160, 90));
            menu->addTitleThumbnails(&picture);
        }
        menu->setLoopDuration(loopSeconds);
        menu->setOutput(&video, &audio);
        if (!music.isEmpty())
            menu->setBgMusic(music);
        return dvd.createVmgmMenus(vmgm, menu.get()) == 1;
    }

    // The menu pages in tree order, or an empty list before a menu was made. The type is checked
    // before the cast because the VMGM may have children of other kinds.
    QList<CDVDBaseElement *> menuPgcs() const
    {
        QList<CDVDBaseElement *> pgcs;
        for (CDVDBaseElement *child : *dvd.getDVDElement({vmgm})->getChildren()) {
            if (child->getType() != DVDElementType::Menus)
                continue;
            for (CDVDPgc *pgc : *static_cast<CDVDMenus *>(child)->getPgcList())
                pgcs.append(pgc);
        }
        return pgcs;
    }

    // The titles of all title sets in tree order; other children of the root, such as the VMGM,
    // are skipped by their type.
    QList<CDVDBaseElement *> titles() const
    {
        QList<CDVDBaseElement *> list;
        for (CDVDBaseElement *child : *dvd.getDVDRoot()->getChildren()) {
            if (child->getType() != DVDElementType::Titleset)
                continue;
            for (CDVDBaseElement *title : *child->getChildren())
                list.append(title);
        }
        return list;
    }

    // Both profiles are referred to by address, so a change made after addTitle also reaches the
    // tracks already created.
    COOutput video;
    COOutput audio;
    CDVDElement dvd;
    int vmgm = -1;
    std::unique_ptr<CDVDMenuInfo> menu;

private:
    // Sets what the track kinds have in common, including subtitle looks that audio tracks get as
    // well. addTitle fills in the fields of the particular kind afterwards.
    TrackInfo &newTrack(int kind, int language, CIInput &input)
    {
        TrackInfo &track = tracks.emplace_back();
        CTrackInfo::InitTrackInfo(track);
        track.kind = kind;
        track.language = language;
        track.input = &input;
        track.output = &video;
        track.subtitleFont = QFont(QStringLiteral("DejaVu Sans"), 24);
        track.subtitleColor = QColor(255, 255, 0);
        track.subtitleVerticalPosition = 0.08;
        return track;
    }

    // Deques, because tracks point at inputs and the tree points at tracks: adding at the end does
    // not move the existing records.
    std::deque<TrackInfo> tracks;
    std::deque<CIInput> inputs;
};

} // namespace GenerationFixture
