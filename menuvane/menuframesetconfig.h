#pragma once

#include "menumaterialset.h"
#include "menuvane_global.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

//! A frame set of the material library (a folder or an .rcc package under menus/frames):
//! title frames with their pictures, the frame rectangle and the video window inside it.
class MENUVANE_EXPORT CMenuFrameSetConfig
{
public:
    CMenuFrameSetConfig();
    ~CMenuFrameSetConfig();
    CMenuFrameSetConfig(const CMenuFrameSetConfig &) = delete;
    CMenuFrameSetConfig &operator=(const CMenuFrameSetConfig &) = delete;

    //! Reads the set at an absolute path and returns the number of frames (0 when it cannot
    //! be read). Call once.
    int load(const QString &path);

    int getCount();
    QString getImage(int index);
    QString getHighlight(int index);
    QString getSelected(int index);
    QRect getFrameRect(int index);
    QRect getVideoRect(int index);

private:
    QStringList m_images;
    QStringList m_highlights;
    QStringList m_selected;
    QList<QRect> m_frameRects;
    QList<QRect> m_videoRects;
    MenuMaterialSet m_set; // holds a package open while the record lives
};
