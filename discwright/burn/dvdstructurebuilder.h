#pragma once

#include "discwright_global.h"

class CDVDElement;
class CDVDMenuInfo;
class FfVideoModel;
struct COOutput;

//! Turns the project into the DVD structure of one burn: TV format and aspect of the video
//! output, the menu decision, the video manager with its menus, and one title set with one title
//! per video title of the title list, with its video, its ticked audio tracks and its ticked
//! subtitles. Reads the project and the settings; changes neither.
class DISCWRIGHT_EXPORT DVDStructureBuilder
{
public:
    struct Project
    {
        const COOutput *videoOutput = nullptr;
        //! False when "No Menu" is ticked.
        bool hasMenu = true;
        CDVDMenuInfo *menu = nullptr;
        FfVideoModel *model = nullptr;
    };

    //! False for a null tree; true otherwise.
    static bool buildDVDStructure(CDVDElement *tree, const Project &project);

    //! The structure's TV format (1 PAL, 2 NTSC) of a frame size; PAL for a size no TV
    //! standard has.
    static int tvFormatOf(int width, int height);
    //! The structure's aspect (1 4:3, 2 16:9) of a video output.
    static int aspectOf(const COOutput *output);
};
