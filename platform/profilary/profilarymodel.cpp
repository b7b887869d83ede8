/*
 * Builds the ten built-in profiles in the constructor and serves them, followed by the user's own,
 * as a flat list with one column. An index carries the profile's id, and each lookup searches the
 * list for that id to find the current row. An index kept across a removal therefore finds the
 * same profile or none. Adding and removing are wrapped in the begin and end row calls, so
 * attached views stay in step with the vector.
 */
#include "profilarymodel.h"

#include "ovsettings.h"

namespace {

// Both DVD rate limits hold: the video at most 9.8 Mbit/s, its buffer within 1835008 bits.
constexpr char kDvdExtraOptions[] = " -minrate 0K -bufsize 1792K";
constexpr int kDvdVideoBitRate = 5000000;

// DVD audio: 48 kHz stereo, MP2 or AC-3 at its usual rate.
void setDvdAudio(ProfilaryItem &item, bool ac3)
{
    item.setAudioCodec(ac3 ? QStringLiteral("ac3") : QStringLiteral("mp2"));
    item.setSampleRate(48000);
    item.setChannels(2);
    // Both rates lie within the ceilings isDVDCompliant() sets: 384000 of 448000 for AC-3, 192000
    // of 384000 for MP2.
    item.setAudioBitRate(ac3 ? 384000 : 192000);
}

std::unique_ptr<ProfilaryItem> dvdProfile(quint16 id, bool pal, bool wide, bool ac3)
{
    auto item = std::make_unique<ProfilaryItem>();
    item->setId(id);
    const QString system = pal ? QStringLiteral("PAL") : QStringLiteral("NTSC");
    const QString aspect = wide ? QStringLiteral("16:9") : QStringLiteral("4:3");
    const QString audio = ac3 ? QStringLiteral("AC-3") : QStringLiteral("MP2");
    item->setName(QStringLiteral("DVD Video %1 %2 (%3)").arg(system, aspect, audio));
    // The first arg() fills %1, the second call the remaining three: "MPEG-2 720x576 at 25 fps,
    // 4:3 display, MP2 48 kHz stereo".
    item->setDescription(
        QStringLiteral("MPEG-2 720x%1 at %2 fps, %3 display, %4 48 kHz stereo")
            .arg(pal ? 576 : 480)
            .arg(pal ? QStringLiteral("25") : QStringLiteral("29.97"), aspect, audio));
    item->setFileExtension(QStringLiteral(".m2v"));
    item->setFormatName(QStringLiteral("mpeg2video"));
    item->setVideoCodec(QStringLiteral("mpeg2video"));
    item->setOutputSize(QSize(720, pal ? 576 : 480));
    item->setFrameRate(pal ? 25000 : 29970);
    item->setVideoBitRate(kDvdVideoBitRate);
    item->setAspectRatio(wide ? QSize(16, 9) : QSize(4, 3));
    setDvdAudio(*item, ac3);
    item->setExtraOptions(QString::fromLatin1(kDvdExtraOptions));
    return item;
}

// Leaves the video fields at their defaults; isDVDCompliant() doesn't read them once the
// audio-only flag is set.
std::unique_ptr<ProfilaryItem> audioProfile(quint16 id, bool ac3)
{
    auto item = std::make_unique<ProfilaryItem>();
    item->setId(id);
    item->setName(ac3 ? QStringLiteral("DVD Audio AC-3") : QStringLiteral("DVD Audio MP2"));
    item->setDescription(QStringLiteral("%1 48 kHz stereo").arg(ac3 ? "AC-3" : "MP2"));
    item->setFileExtension(ac3 ? QStringLiteral(".ac3") : QStringLiteral(".mp2"));
    item->setFormatName(ac3 ? QStringLiteral("ac3") : QStringLiteral("mp2"));
    item->setAudioOnly(true);
    setDvdAudio(*item, ac3);
    return item;
}

} // namespace

ProfilaryModel::ProfilaryModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The nesting must follow the order of BuiltInProfile: sound changes slowest, then the TV
    // system, then the aspect. The eighth pass (AC-3, NTSC, 16:9) thus gets id 8, DvdNtsc16x9Ac3;
    // swapping two loops would file profiles under the wrong ids.
    quint16 id = DvdPal4x3Mp2;
    for (bool ac3 : {false, true}) {
        for (bool pal : {true, false}) {
            for (bool wide : {false, true})
                m_profiles.push_back(dvdProfile(id++, pal, wide, ac3));
        }
    }
    m_profiles.push_back(audioProfile(AudioMp2, false));
    m_profiles.push_back(audioProfile(AudioAc3, true));
}

ProfilaryModel::~ProfilaryModel() = default;

QModelIndex ProfilaryModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= int(m_profiles.size()))
        return QModelIndex();
    return createIndex(row, column, quintptr(m_profiles[size_t(row)]->id()));
}

QModelIndex ProfilaryModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ProfilaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_profiles.size());
}

int ProfilaryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ProfilaryModel::data(const QModelIndex &index, int role) const
{
    const ProfilaryItem *profile = profileByModelIndex(index);
    if (!profile)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return profile->name();
    case Qt::ToolTipRole:
        return profile->description();
    case ProfileIdRole:
        return int(profile->id());
    case FileExtensionRole:
        return profile->fileExtension();
    case AudioOnlyRole:
        return profile->isAudioOnly();
    case UserProfileRole:
        return profile->isUserProfile();
    default:
        return QVariant();
    }
}

int ProfilaryModel::rowOfId(quint16 id) const
{
    for (size_t row = 0; row < m_profiles.size(); ++row) {
        if (m_profiles[row]->id() == id)
            return int(row);
    }
    return -1;
}

// The model keeps ownership: the pointer is good only until the profile is removed or the model
// destroyed. Indexes of another model are refused, because their ids could match profiles here as
// well.
ProfilaryItem *ProfilaryModel::profileByModelIndex(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const int row = rowOfId(quint16(index.internalId() & 0xFFFF));
    return row < 0 ? nullptr : m_profiles[size_t(row)].get();
}

QModelIndex ProfilaryModel::indexOfProfile(quint16 id) const
{
    const int row = rowOfId(id);
    return row < 0 ? QModelIndex() : index(row, 0);
}

QModelIndex ProfilaryModel::defaultIndex() const
{
    const QString language = OvSettings::currentLanguage("en");
    const bool ntsc = language == "en" || language == "ja";
    return indexOfProfile(ntsc ? DvdNtsc4x3Mp2 : DvdPal4x3Mp2);
}

QModelIndex ProfilaryModel::addUserProfile(const ProfilaryItem &profile)
{
    // Ids are never reused, so an index held for a deleted profile cannot name a new one.
    if (m_nextUserId == 0xFFFF)
        return QModelIndex();
    // The copy brings along the source's id and user flag, so both are overwritten. This lets a
    // copy of a built-in profile be removed later.
    auto item = std::make_unique<ProfilaryItem>(profile);
    // Ids run from 0x100 to 0xFFFE; the check above stops the count before it could wrap round to
    // 0 and reach the built-in ids.
    item->setId(m_nextUserId++);
    item->setUserProfile(true);
    const int row = int(m_profiles.size());
    beginInsertRows(QModelIndex(), row, row);
    m_profiles.push_back(std::move(item));
    endInsertRows();
    return index(row, 0);
}

bool ProfilaryModel::removeUserProfile(const QModelIndex &index)
{
    const ProfilaryItem *profile = profileByModelIndex(index);
    if (!profile || !profile->isUserProfile())
        return false;
    const int row = rowOfId(profile->id());
    // Must be made before the erase, while the row still holds this profile and its id. Receivers
    // of the signal can compare the id, but profileByModelIndex() returns null for it.
    const QModelIndex removed = this->index(row, 0);
    beginRemoveRows(QModelIndex(), row, row);
    m_profiles.erase(m_profiles.begin() + row);
    endRemoveRows();
    // Sent after endRemoveRows(), so a receiver that asks for defaultIndex() at once finds the
    // list complete.
    emit userprofileDelete(removed);
    return true;
}
