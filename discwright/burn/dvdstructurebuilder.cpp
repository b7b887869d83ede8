/*
 * Fills a caller's structure tree in one pass: disc-wide properties first, then the video manager,
 * then a title set for a usable row of the title list. Elements are addressed by the numbers the
 * create calls return, so a title set must exist before its title, and the title before its video,
 * audio and subtitles. A -1 for the title set, the title or the video ends the work on that row,
 * and the loop goes on with the next one.
 */
#include "dvdstructurebuilder.h"

#include "burnkeys.h"

#include <cooutput.h>
#include <dvdbaseelement.h>
#include <dvdcontainerelements.h>
#include <dvdelement.h>
#include <ffvideomodel.h>
#include <ffvideomodelitem.h>
#include <ffvideomodelitemcontainer.h>
#include <optiontables.h>
#include <ovsettings.h>

int DVDStructureBuilder::tvFormatOf(int width, int height)
{
    return OptionTables::tvFormatOfFrameSize(width, height);
}

int DVDStructureBuilder::aspectOf(const COOutput *output)
{
    // An aspect numerator of 16 means 16:9; anything else is shown as 4:3.
    return output && output->aspectNumerator == 16 ? DVDFormat::Aspect16x9 : DVDFormat::Aspect4x3;
}

bool DVDStructureBuilder::buildDVDStructure(CDVDElement *tree, const Project &project)
{
    if (!tree)
        return false;
    const COOutput *video = project.videoOutput;
    // Without a video output the disc becomes PAL and, through aspectOf(), 4:3.
    tree->setTVFormat(video ? tvFormatOf(video->width, video->height) : DVDFormat::Pal);
    tree->setAspectRatio(aspectOf(video));
    tree->setHasMenu(project.hasMenu);
    tree->MenuSkipped(
        OvSettings::applicationParam(QLatin1String(BurnKey::SkipMenu), BurnParam::SkipMenuDefault)
            .toBool());
    const int vmgm = tree->createVmgm();
    // The project may still hold a menu while "No Menu" is ticked; passing null then keeps it out
    // of the structure.
    tree->createVmgmMenus(vmgm, project.hasMenu ? project.menu : nullptr);

    FfVideoModel *model = project.model;
    // A project without a title list still counts as success: the tree then holds the disc
    // properties and the video manager, but no title set.
    if (!model || !model->virtualRoot())
        return true;
    FfVideoModelItem *root = model->virtualRoot();
    const int count = model->rowCount();
    const bool chapters =
        OvSettings::applicationParam(QLatin1String(BurnKey::ChapterDurationSetting),
                                     BurnParam::ChapterDurationSettingDefault)
            .toBool();
    const int minutes = OvSettings::applicationParam(QLatin1String(BurnKey::ChapterDurations),
                                                     BurnParam::ChapterDurationsDefault)
                            .toInt();

    for (int row = 0; row < count; ++row) {
        FfVideoModelItem *item = root->item(row);
        if (!item || item->itemType() != FfVideoModelItem::Type_VideoItem)
            continue;
        TrackInfo *info = item->trackInfo();
        if (!info || info->kind != TrackTitleVideo)
            continue;
        const int titleset = tree->createTitleset();
        if (titleset == -1)
            continue;
        const int title = tree->createTitle(titleset);
        if (title == -1)
            continue;
        // A hidden row is marked on both levels, title set and title. The casts give null when the
        // address holds another element type, and the mark is then left out.
        if (item->isHidden()) {
            // The opening film.
            if (auto *set = dynamic_cast<CDVDTitleset *>(tree->getDVDElement({titleset})))
                set->m_bIntroMovie = true;
            if (auto *film = dynamic_cast<CDVDTitle *>(tree->getDVDElement({titleset, title})))
                film->m_bIntroMovie = true;
        }
        const quint64 videoSize = item->calcEstimateSize();
        if (tree->createTitleVideo(titleset, title, info, videoSize, chapters, minutes) == -1)
            continue;
        quint64 total = videoSize;

        // The children of a video row have fixed places: item 0 holds the audio tracks, item 1 the
        // subtitles.
        if (FfVideoModelItem *audio = item->item(0)) {
            for (int n = 0; n < audio->itemCount(); ++n) {
                FfVideoModelItem *track = audio->item(n);
                if (!track || track->checkState() != Qt::Checked || !track->trackInfo())
                    continue;
                const quint64 size = track->calcEstimateSize();
                tree->createTitleAudio(titleset, title, track->trackInfo(), size);
                total += size;
            }
        }
        if (FfVideoModelItem *subtitles = item->item(1)) {
            for (int n = 0; n < subtitles->itemCount(); ++n) {
                FfVideoModelItem *track = subtitles->item(n);
                if (track && track->checkState() == Qt::Checked && track->trackInfo())
                    tree->createTitleSubpicture(titleset, title, track->trackInfo());
            }
        }
        // Subtitles do not count towards the size of the title. A video of 3,000,000,000 bytes
        // with two ticked audio tracks of 200,000,000 each gives 3,400,000,000.
        if (CDVDBaseElement *element = tree->getDVDElement({titleset, title}))
            element->m_nSize = total;
    }
    return true;
}
