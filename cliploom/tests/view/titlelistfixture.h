#pragma once

#include "clipfactory.h"
#include "cooutput.h"
#include "ffaudiotrackitem.h"
#include "ffaudiotrackitemcontainer.h"
#include "ffsubtitleitem.h"
#include "ffsubtitleitemcontainer.h"
#include "ffvideoitem.h"
#include "ffvideomodel.h"

#include <QDir>
#include <QImage>

#include <cstring>

// Titles made from one generated clip (two audio streams, two subtitles) and put straight into
// a model, without the loader thread, for tests that need a filled title list quickly.
class TitleListFixture
{
public:
    //! Makes the clip in folder and probes it; false when ffmpeg or the probe fails.
    bool prepare(const QString &folder)
    {
        m_clip = QDir(folder).filePath("title.mkv");
        if (!ClipFactory::makeTitleClip(m_clip) || !ClipFactory::probe(m_clip, m_info, &m_thumb))
            return false;
        m_video.width = 720;
        m_video.height = 576;
        m_video.videoBitRate = 5000000;
        std::strcpy(m_audio.audioCodec, "mp2");
        m_audio.audioChannels = 2;
        m_audio.audioBitRate = 192000;
        return true;
    }
    void attach(FfVideoModel *model)
    {
        model->setVideoProfile(&m_video);
        model->setAudioDefaultProfile(&m_audio);
    }
    //! A title at the end of the list (hidden ones go to the top), with picture when given.
    FfVideoItem *addTitle(FfVideoModel *model, bool hidden = false, const QImage &picture = {})
    {
        attach(model);
        FfVideoItem *title =
            model->createTitleItem(m_clip, &m_info, picture.isNull() ? m_thumb : picture, true);
        if (!title)
            return nullptr;
        title->setHidden(hidden);
        if (model->insertItemsWithinLimit(model->virtualRoot(), {title}, hidden ? 0 : -1) != 1)
            return nullptr;
        return title;
    }
    //! Adds audio tracks (copies of the clip's first stream) until the title has count.
    bool fillAudioTracks(FfVideoModel *model, FfVideoItem *title, int count)
    {
        FfAudioTrackItemContainer *audio = title->audioTrackItemContainer();
        QList<FfVideoModelItem *> more;
        for (int i = audio->itemCount(); i < count; ++i) {
            FfAudioTrackItem *track = audio->createAudioTrackItem();
            track->setFileInfo(m_clip, &m_info, QImage(), true);
            track->setAudioTrack(m_info.audio[0].streamId);
            track->initTrackInfo(TrackOwnAudio, &m_video, &m_audio, QString());
            more.append(track);
        }
        return model->insertItemsWithinLimit(audio, more, -1) == more.size();
    }
    bool fillSubtitles(FfVideoModel *model, FfVideoItem *title, int count)
    {
        FfSubtitleItemContainer *subtitles = title->subtitleItemContainer();
        QList<FfVideoModelItem *> more;
        for (int i = subtitles->itemCount(); i < count; ++i) {
            FfSubtitleItem *subtitle = subtitles->createSubtitleItem();
            subtitle->setFileInfo(m_clip, &m_info, QImage(), true);
            subtitle->setSubtitleTrack(m_info.subtitle[0].streamId);
            subtitle->initTrackInfo(TrackOwnSubtitle, &m_video, nullptr, QString());
            more.append(subtitle);
        }
        return model->insertItemsWithinLimit(subtitles, more, -1) == more.size();
    }
    QString clip() const { return m_clip; }
    QImage thumbnail() const { return m_thumb; }
    COOutput *videoProfile() { return &m_video; }
    COOutput *audioProfile() { return &m_audio; }

private:
    QString m_clip;
    AVFileMediaInfo m_info{};
    QImage m_thumb;
    COOutput m_video{};
    COOutput m_audio{};
};
