#pragma once

#include "ffmediainputitem.h"

//! One subtitle of a title: a subtitle stream of the title's file (kind 9) or a subtitle file
//! (kind 16). It adds nothing to the estimated size.
class CLIPLOOM_EXPORT FfSubtitleItem : public FfMediaInputItem
{
    Q_OBJECT
public:
    FfSubtitleItem(FfVideoModel *model, QObject *parent);
    ~FfSubtitleItem() override;

    int itemType() const override;
    //! Fills the track record; false when a subtitle file is missing or cannot be read.
    bool
    initTrackInfo(int kind, COOutput *videoOutput, COOutput *second, const QString &file) override;
    QVariant data(const QString &key, int role) const override;
    Qt::ItemFlags flags(const QString &key) const override;
    //! False when other is not a subtitle item.
    bool copyFrom(FfVideoModelItem *other) override;

    //! "<language>(<file name>)"; empty for a kind other than 9 or 16.
    QString caption() const;
};
