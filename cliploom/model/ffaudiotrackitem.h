#pragma once

#include "ffmediainputitem.h"

#include "cooutput.h"

//! One audio track of a title: a stream of the title's file (kind 6) or an added audio file
//! (kind 7), with its own audio output profile.
class CLIPLOOM_EXPORT FfAudioTrackItem : public FfMediaInputItem
{
    Q_OBJECT
public:
    FfAudioTrackItem(FfVideoModel *model, QObject *parent);
    ~FfAudioTrackItem() override;

    int itemType() const override;
    //! Fills the track record for kind 6 or 7; false, with nothing changed, for another kind,
    //! without an audio profile or without the title's input record.
    bool initTrackInfo(int kind,
                       COOutput *videoOutput,
                       COOutput *audioProfile,
                       const QString &file) override;
    QVariant data(const QString &key, int role) const override;
    Qt::ItemFlags flags(const QString &key) const override;
    quint64 calcEstimateSize() override;
    //! False when other is not an audio track.
    bool copyFrom(FfVideoModelItem *other) override;

    //! "<language>(<file name>)".
    QString caption() const;
    COOutput *audioOutput() { return &m_audioOutput; }

private:
    COOutput m_audioOutput;
};
