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

//! Puts one title into the title list of a main window.
class TitleListFixture
{
public:
    template <typename Page>
    bool addTitleTo(Page *page)
    {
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
    FfVideoItem *m_title = nullptr;
};

} // namespace ShellTest
