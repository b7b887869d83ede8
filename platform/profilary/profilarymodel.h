#pragma once

#include "profilary_global.h"
#include "profilaryitem.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

//! The output profiles a title can be converted into: the DVD profiles (MPEG-2 PAL and NTSC,
//! 4:3 and 16:9, with MP2 or AC-3 sound), audio-only profiles for menu music, and profiles
//! the user adds. One column; the internal identifier of every index is the profile's id,
//! so indexes name the same profile however rows move.
class PROFILARY_EXPORT ProfilaryModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        ProfileIdRole = Qt::UserRole,
        FileExtensionRole,
        AudioOnlyRole,
        UserProfileRole,
    };

    //! Ids of the built-in profiles.
    enum BuiltInProfile : quint16 {
        DvdPal4x3Mp2 = 1,
        DvdPal16x9Mp2,
        DvdNtsc4x3Mp2,
        DvdNtsc16x9Mp2,
        DvdPal4x3Ac3,
        DvdPal16x9Ac3,
        DvdNtsc4x3Ac3,
        DvdNtsc16x9Ac3,
        AudioMp2,
        AudioAc3,
        FirstUserProfile = 0x100,
    };

    explicit ProfilaryModel(QObject *parent = nullptr);
    ~ProfilaryModel() override;

    QModelIndex
    index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    //! The profile an index names (by the low 16 bits of its internal id), or null.
    ProfilaryItem *profileByModelIndex(const QModelIndex &index) const;
    QModelIndex indexOfProfile(quint16 id) const;
    //! The DVD profile for the current language's TV system: NTSC 4:3 with MP2 for English and
    //! Japanese, PAL 4:3 with MP2 otherwise.
    QModelIndex defaultIndex() const;

    //! Adds a copy of profile under a new id; returns its index.
    QModelIndex addUserProfile(const ProfilaryItem &profile);
    //! Removes a user profile (built-in ones stay); emits userprofileDelete with its index.
    bool removeUserProfile(const QModelIndex &index);

signals:
    //! A profile is gone; holders of index (compare the low 16 bits of internalId) must
    //! choose another, for example defaultIndex().
    void userprofileDelete(const QModelIndex &index);

private:
    int rowOfId(quint16 id) const;

    std::vector<std::unique_ptr<ProfilaryItem>> m_profiles;
    quint16 m_nextUserId = FirstUserProfile;
};
