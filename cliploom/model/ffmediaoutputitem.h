#pragma once

#include "ffvideomodelitem.h"

#include "cooutput.h"

//! What a title or merged title is converted into: a profile of the profile model, the output
//! record filled from it and the output file name.
class CLIPLOOM_EXPORT FfMediaOutputItem : public FfVideoModelItem
{
    Q_OBJECT
public:
    FfMediaOutputItem(FfVideoModel *model, QObject *parent);
    ~FfMediaOutputItem() override;

    bool setOwner(FfVideoModelItem *owner);
    FfVideoModelItem *owner() const { return m_owner; }
    QString extension() const { return m_extension; }
    QString baseName() const { return m_baseName; }
    //! Takes name, without the characters a file name cannot hold, and the profile unchecked.
    bool setOutputName(const QModelIndex &profileIndex, const QString &name);

    int itemType() const override;
    QModelIndex profileIndex() const override;
    bool
    setProfileIndex(const QModelIndex &index, bool skipCheck, bool quiet, QString &reason) override;
    int outputCount(bool checkedOnly) const override;
    COOutput *output(int n, bool checkedOnly) override;
    QVariant data(const QString &key, int role) const override;
    bool setData(const QString &key, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QString &key) const override;
    bool checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name) override;
    //! Resolves the output path in folder, asking what to do about an existing file, and
    //! completes the record; false when the user cancels or the path cannot be used.
    bool prepareConvert(const QString &folder, QWidget *parent) override;

    //! name without the characters ?\/:"|*<> .
    static QString cleanFileName(const QString &name);

private:
    bool hasValidProfile() const;
    //! Picks "base(n)" free on disk and among the other outputs.
    QString renamedPath(const QString &folder);

    COOutput m_output;
    QModelIndex m_profileIndex;
    QString m_baseName;
    QString m_extension;
    QString m_extraOptions;
    FfVideoModelItem *m_owner = nullptr;
    int m_renameCounter = 0;
};
