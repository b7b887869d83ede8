#include "ffvideoview.h"

#include "ovresourcemgr.h"

namespace {

const char kDefaultVideoThumbnail[] = "/video.png";

QImage loadedOrDefault(QImage &cache)
{
    if (cache.isNull())
        cache.load(OvResourceMgr::instance()->productResourceRoot() + kDefaultVideoThumbnail);
    return cache;
}

} // namespace

FfVideoView::FfVideoView(QWidget *parent) : QTreeView(parent) {}

FfVideoView::~FfVideoView() = default;

void FfVideoView::setThumbVideoImage(const QString &path)
{
    m_thumbVideoImageName = path;
    m_thumbVideoImage.load(path);
}

void FfVideoView::setThumbVideoImageSmall(const QString &path)
{
    m_thumbVideoImageSmallName = path;
    m_thumbVideoImageSmall.load(path);
}

QImage FfVideoView::imgThumbVideoImage()
{
    return loadedOrDefault(m_thumbVideoImage);
}

QImage FfVideoView::imgThumbVideoImageSmall()
{
    return loadedOrDefault(m_thumbVideoImageSmall);
}
