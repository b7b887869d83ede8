#pragma once

// Helpers shared by the shell's tests.

#include "mainwindowform.h"

#include "avfilemediainfo.h"
#include "clipfactory.h"
#include "cooutput.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"
#include "ffvideomodelitemcontainer.h"
#include "outputprofiles.h"
#include "profilarymodel.h"

#include <QTemporaryDir>

#include <memory>
#include <type_traits>

namespace ShellTest {

//! Puts one title into the title list of a main window. The real title list page owns its
//! model; while the form still holds the stand-in, the fixture lends it a model of its own.
class TitleListFixture
{
public:
    template <typename Page>
    bool addTitleTo(Page *page)
    {
        if constexpr (std::is_same_v<Page, TitleListPageStandIn>) {
            m_model = std::make_unique<FfVideoModel>();
            m_profiles = std::make_unique<ProfilaryModel>();
            m_model->setProfileModel(m_profiles.get());
            m_video = OutputProfiles::defaultVideoProfile("en");
            m_audio = OutputProfiles::defaultAudioProfile();
            m_model->setVideoProfile(&m_video);
            m_model->setAudioDefaultProfile(&m_audio);
            page->setVideoModel(m_model.get());
        }
        FfVideoModel *model = page->videoModel();
        if (!model || !m_dir.isValid())
            return false;
        const QString clip = m_dir.filePath("title.mkv");
        AVFileMediaInfo info{};
        if (!ClipFactory::makeTitleClip(clip, 1) || !ClipFactory::probe(clip, info))
            return false;
        FfVideoItem *title = model->createTitleItem(clip, &info, QImage(), false);
        if (!title)
            return false;
        if (model->insertItemsWithinLimit(model->virtualRoot(), {title}, -1) != 1)
            return false;
        m_title = title;
        return true;
    }

    //! The title added last; it belongs to the model.
    FfVideoItem *title() const { return m_title; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ProfilaryModel> m_profiles;
    std::unique_ptr<FfVideoModel> m_model;
    COOutput m_video{};
    COOutput m_audio{};
    FfVideoItem *m_title = nullptr;
};

} // namespace ShellTest
