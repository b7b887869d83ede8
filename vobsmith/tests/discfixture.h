/*
 * Fills a CDVDElement tree with titles, streams and menu pages that only look produced: file names
 * and "multiplexed" flags are set, but no media is made. The constructor creates the VMGM, and its
 * id is what the menu methods and setNoMenu work on. addTitle turns a TitleSpec into records kept
 * in the fixture and hands their addresses to the tree, so the tree must not be used after the
 * fixture is gone.
 */
#pragma once

// Builds DVD structures by hand for the tests, as the shell does from its title list: the track
// records, input settings and output profiles live as long as the fixture.

#include "dvdcontainerelements.h"
#include "dvdelement.h"
#include "dvdmediaelements.h"

#include <ciinput.h>
#include <cooutput.h>
#include <trackinfo.h>

#include <QList>
#include <QString>

#include <cstring>
#include <deque>

struct AudioSpec
{
    int language = 29;
    // Copied into the track's own COOutput by addTitle, so the tracks of one title may differ in
    // codec.
    const char *codec = "mp2";
    bool produced = true; // went into the title's VOB
};

struct SubtitleSpec
{
    int language = 29;
    bool ready = true; // added to the title's VOB
};

// The defaults give a title of 60 seconds with video alone and no chapters.
struct TitleSpec
{
    double seconds = 60;
    QList<AudioSpec> audios;
    QList<SubtitleSpec> subtitles;
    bool chapters = false;
    int chapterMinutes = 15;
    QString vobFile; // empty: "title<n>.vob"
};

class DiscFixture
{
public:
    explicit DiscFixture(int tvFormat = DVDFormat::Pal, int aspect = DVDFormat::Aspect4x3)
    {
        dvd.setTVFormat(tvFormat);
        dvd.setAspectRatio(aspect);
        vmgm = dvd.createVmgm();
    }

    //! Adds a title set with one title; returns the title set's id.
    int addTitle(const TitleSpec &spec)
    {
        const int titleset = dvd.createTitleset();
        const int title = dvd.createTitle(titleset);
        // One input record serves the title's video, audio and subtitle tracks, so they share its
        // trim length.
        CIInput &input = inputs.emplace_back();
        input.trimLength = spec.seconds;
        TrackInfo &video = newTrack(TrackTitleVideo, 29);
        video.input = &input;
        dvd.createTitleVideo(titleset, title, &video, 1000, spec.chapters, spec.chapterMinutes);
        for (const AudioSpec &audioSpec : spec.audios) {
            TrackInfo &audio = newTrack(TrackOwnAudio, audioSpec.language);
            COOutput &output = outputs.emplace_back();
            // A short name is padded with zeros; a longer one is cut to leave the last byte of the
            // field as it was.
            std::strncpy(output.audioCodec, audioSpec.codec, sizeof(output.audioCodec) - 1);
            audio.ownAudioOutput = &output;
            audio.input = &input;
            const int id = dvd.createTitleAudio(titleset, title, &audio, 100);
            // An element's path is title set, title, stream, built from the ids the create calls
            // returned.
            static_cast<CDVDMedia *>(element({titleset, title, id}))
                ->setMultiplexed(audioSpec.produced);
        }
        for (const SubtitleSpec &subtitleSpec : spec.subtitles) {
            TrackInfo &subtitle = newTrack(TrackOwnSubtitle, subtitleSpec.language);
            subtitle.input = &input;
            const int id = dvd.createTitleSubpicture(titleset, title, &subtitle);
            static_cast<CDVDSubpicture *>(element({titleset, title, id}))
                ->setSubtitleFile(QStringLiteral("sub%1.xml").arg(id), subtitleSpec.ready);
        }
        // Counted before the name is built, so the first title gets "title1.vob". Titles with a
        // name of their own count too: if the second has one, the third is still "title3.vob".
        ++m_nTitles;
        titleOf(titleset)->setVobFile(
            spec.vobFile.isEmpty() ? QStringLiteral("title%1.vob").arg(m_nTitles) : spec.vobFile);
        return titleset;
    }

    int addOpeningFilm(const TitleSpec &spec)
    {
        const int titleset = addTitle(spec);
        // The mark is set on the title set and on its title, as they are separate elements with a
        // flag each.
        static_cast<CDVDTitleset *>(element({titleset}))->m_bIntroMovie = true;
        titleOf(titleset)->m_bIntroMovie = true;
        return titleset;
    }

    void setNoMenu()
    {
        dvd.setHasMenu(false);
        dvd.createVmgmNoMenu(vmgm);
    }

    //! Menu pages with the given title slots each, the navigation buttons `navigation` on
    //! every page, and page k's VOB named "menu<k>.vob".
    void setMenuPages(const QList<int> &slotsPerPage,
                      const QList<int> &navigation = {CDVDElement::Prior, CDVDElement::Play,
                                                      CDVDElement::Next})
    {
        QList<DVDMenuPageLayout> pages;
        for (int slotCount : slotsPerPage) {
            DVDMenuPageLayout page;
            // Slots stand side by side in one row: slots 0, 1 and 2 start at x = 40, 240 and 440,
            // with 40 pixels between them.
            for (int i = 0; i < slotCount; ++i)
                page.titleRects.append(QRect(40 + 200 * i, 100, 160, 120));
            // The x position follows from the button type's number, so types one apart lie 100
            // pixels apart and the 60 pixel wide buttons do not overlap.
            for (int type : navigation)
                page.navigationButtons.insert(type, QRect(100 * type - 400, 480, 60, 40));
            pages.append(page);
        }
        dvd.createVmgmMenuPages(vmgm, pages);
        // The menus element is taken as the VMGM's last child, so this must come right after the
        // pages were created.
        const CDVDBaseElement *menus = dvd.getDVDElement({vmgm})->getChildren()->last();
        int page = 0;
        for (const CDVDPgc *pgc : *static_cast<const CDVDMenus *>(menus)->getPgcList())
            pgc->getVobList()->first()->setVobFile(QStringLiteral("menu%1.vob").arg(++page));
    }

    //! Menu pages from full layouts, page k's VOB being vobFiles[k].
    void setMenuLayouts(const QList<DVDMenuPageLayout> &pages, const QStringList &vobFiles)
    {
        dvd.createVmgmMenuPages(vmgm, pages);
        const CDVDBaseElement *menus = dvd.getDVDElement({vmgm})->getChildren()->last();
        // Counts from 0 here to index vobFiles; a page beyond the end of that list gets an empty
        // name.
        int page = 0;
        for (const CDVDPgc *pgc : *static_cast<const CDVDMenus *>(menus)->getPgcList())
            pgc->getVobList()->first()->setVobFile(vobFiles.value(page++));
    }

    CDVDBaseElement *element(const QList<int> &path) const { return dvd.getDVDElement(path); }
    CDVDTitle *titleOf(int titleset) const
    {
        // addTitle makes one title per title set, and it is looked up here under id 0.
        return static_cast<CDVDTitle *>(element({titleset, 0}));
    }
    CDVDRoot *root() const { return dvd.getDVDRoot(); }

    CDVDElement dvd;
    int vmgm = -1;

private:
    TrackInfo &newTrack(int kind, int language)
    {
        TrackInfo &track = tracks.emplace_back();
        // Runs before the fields are set, so that initialising cannot overwrite kind and language.
        CTrackInfo::InitTrackInfo(track);
        track.kind = kind;
        track.language = language;
        return track;
    }

    // The tree holds pointers to these records. A deque keeps its elements in place when it grows
    // at the end, which a vector or QList would not.
    std::deque<TrackInfo> tracks;
    std::deque<CIInput> inputs;
    std::deque<COOutput> outputs;
    int m_nTitles = 0;
};
