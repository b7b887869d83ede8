#pragma once

#include "ffvideomodelitemcontainer.h"

class FfMediaOutputItem;
class FfMediaOutputItemContainer;

//! Several sources joined into one output: its children are copies of the sources' input
//! items, and it owns an outputs container like a title.
class CLIPLOOM_EXPORT FfMergedItem : public FfVideoModelItemContainer
{
    Q_OBJECT
public:
    FfMergedItem(FfVideoModel *model, QObject *parent);
    ~FfMergedItem() override;

    //! Takes copies of the titles' inputs (the parts of a merged title one by one); true when
    //! at least two parts were taken.
    bool init(const QList<FfVideoModelItem *> &titles, const QModelIndex &profileIndex);
    bool addOutput();
    FfMediaOutputItemContainer *outputs() const { return m_outputs; }
    //! The number of parts.
    int partCount() const { return FfVideoModelItemContainer::itemCount(); }

    int itemCount() const override;
    FfVideoModelItem *item(int row) const override;
    int itemIndex(const FfVideoModelItem *item) const override;
    void onItemCheckStateChanged(FfVideoModelItem *child, Qt::CheckState state) override;
    int itemType() const override;
    void setCheckState(Qt::CheckState state) override;
    QModelIndex profileIndex() const override;
    bool checkProfileUsablity(ProfilaryItem *profile,
                              bool adjust,
                              bool showMessage,
                              QString &reason) override;
    bool
    setProfileIndex(const QModelIndex &index, bool skipCheck, bool quiet, QString &reason) override;
    int inputList(CIInput *out, int max) override;
    int outputCount(bool checkedOnly) const override;
    COOutput *output(int n, bool checkedOnly) override;
    bool onPrevOutputItemChanged(FfVideoModelItem *output,
                                 ProfilaryItem *profile,
                                 bool adjust,
                                 bool quiet,
                                 QString &reason) override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;
    bool checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name) override;
    bool isConvertExecutable(QString &reason) override;
    bool prepareConvert(const QString &folder, QWidget *parent) override;
    double calcConvertTime(bool flag) override;

private:
    FfMediaOutputItem *onlyOutput() const;
    //! Kept length of each part: its trimmed length, or its duration below 0.5 s.
    double partLength(int row) const;

    FfMediaOutputItemContainer *m_outputs = nullptr;
};
