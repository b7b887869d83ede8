#pragma once

// Stand-ins for the panes the main window carries. Each is a plain frame with the name and the
// few queries the window asks of its pane, answering as the pane does while it holds nothing
// (no title list, no current item, no menu shown). A pane's own class takes the stand-in's
// place in MainWindowForm (one marked line per pane) and the stand-in goes.

#include "discwright_global.h"

#include <QFrame>

class CDVDMenuInfo;
class FfVideoModel;
class FfVideoModelItem;
class MainWindow;
class TrackViewForm;
struct COOutput;

//! Holds the place of the title list page: no current item and nothing to edit. The page owns
//! the model it makes; the stand-in makes none and only shows one it is given.
class DISCWRIGHT_EXPORT TitleListPageStandIn : public QFrame
{
public:
    explicit TitleListPageStandIn(QWidget *parent = nullptr) : QFrame(parent)
    {
        setFrameShape(QFrame::StyledPanel);
    }

    void setOutputProfiles(MainWindow *, COOutput *, COOutput *) {}
    void setMenuInfo(CDVDMenuInfo *) {}
    void setPreviewForm(TrackViewForm *) {}
    void setVideoModel(FfVideoModel *model) { m_model = model; }
    FfVideoModel *videoModel() const { return m_model; }

    bool isEditEnabled() const { return false; }
    bool isRemoveEnabled() const { return false; }
    bool isCurrentItemHasInput() const { return false; }
    bool isCurrentAudioTrackContainer() const { return false; }
    bool isCurrentSubtitleContainer() const { return false; }
    bool isFirstItem(FfVideoModelItem *) const { return false; }
    bool isLastItem(FfVideoModelItem *) const { return false; }
    bool hasItemToShow() const { return false; }
    bool isCheckAllEnabled() const { return false; }
    bool isUncheckAllEnabled() const { return false; }
    bool isMovingItems() const { return false; }
    void onViewTriggerCurItemStop() {}

private:
    FfVideoModel *m_model = nullptr;
};
