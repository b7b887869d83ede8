/*
 * Turns a chosen profile and a file name into the record that a conversion reads. setProfileIndex
 * copies the profile into m_output and keeps base name and extension apart, so a new profile can
 * swap the extension and start from the same name. prepareConvert comes last and fills the two
 * fields that depend on the target folder and the machine: the output path and the extra options.
 * output() lends out this same record at any time, so it is complete only after prepareConvert has
 * returned true.
 */
#include "ffmediaoutputitem.h"

#include "cliploomconstants.h"
#include "ffconvertfileoverwritedlg.h"
#include "ffvideomodel.h"
#include "fixedtext.h"
#include "mediabridge.h"
#include "ovdialogcontainer.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "profilaryitem.h"
#include "profilarymodel.h"
#include "scribbit.h"

#include <QFile>
#include <QRegularExpression>

#include <cstring>

namespace {

// Profile texts go into fixed fields; one that does not fit is left empty rather than cut.
template <std::size_t N>
void writeProfileText(char (&field)[N], const QString &text)
{
    // N is deduced from the array, so each text is checked against the size of its own field. The
    // second write clears what an earlier profile may have left there.
    if (!FixedText::write(field, text.trimmed().toLocal8Bit())) {
        Log("Discwright", 2, "profile text too long for its field: %s", qPrintable(text));
        FixedText::write(field, QByteArray());
    }
}

} // namespace

FfMediaOutputItem::FfMediaOutputItem(FfVideoModel *model, QObject *parent)
    : FfVideoModelItem(model, parent)
{
    // With all bytes zero the text fields are empty strings and width and height are 0, which
    // keeps the resolution cell blank until a profile is set.
    std::memset(static_cast<void *>(&m_output), 0, sizeof(m_output));
}

FfMediaOutputItem::~FfMediaOutputItem() = default;

bool FfMediaOutputItem::setOwner(FfVideoModelItem *owner)
{
    // The owner is kept as a plain pointer and not deleted here. Without one, a profile change is
    // made unasked.
    m_owner = owner;
    return true;
}

QString FfMediaOutputItem::cleanFileName(const QString &name)
{
    // Static, so the pattern is built once. Matches are removed and not replaced: "a/b:c" becomes
    // "abc", and a name made up of such characters alone becomes empty.
    static const QRegularExpression forbidden(QStringLiteral("[\\?\\\\\\/\\:\\\"\\|\\*<>]"));
    QString cleaned = name;
    cleaned.remove(forbidden);
    return cleaned;
}

bool FfMediaOutputItem::setOutputName(const QModelIndex &profileIndex, const QString &name)
{
    // Stored before the profile is applied, since setProfileIndex builds the final name from
    // m_baseName. If no profile is found for the index, the cleaned name still stays.
    m_baseName = cleanFileName(name);
    QString reason;
    setProfileIndex(profileIndex, true, true, reason);
    return false;
}

int FfMediaOutputItem::itemType() const
{
    return Type_MediaOutput;
}

QModelIndex FfMediaOutputItem::profileIndex() const
{
    return m_profileIndex;
}

bool FfMediaOutputItem::hasValidProfile() const
{
    // A default QModelIndex has row and column -1 and no model, so an output that never got a
    // profile fails here.
    return m_profileIndex.row() >= 0 && m_profileIndex.column() >= 0 && m_profileIndex.model();
}

bool FfMediaOutputItem::setProfileIndex(const QModelIndex &index,
                                        bool skipCheck,
                                        bool quiet,
                                        QString &reason)
{
    ProfilaryModel *profiles = model() ? model()->profileModel() : nullptr;
    ProfilaryItem *profile = profiles ? profiles->profileByModelIndex(index) : nullptr;
    if (!profile)
        return false;
    // The owner may refuse, so it is asked before any member changes; on false the old profile,
    // name and record all stay.
    if (m_owner && !skipCheck &&
        !m_owner->onPrevOutputItemChanged(this, profile, false, quiet, reason))
        return false;
    m_profileIndex = index;
    // The extension has to be set before the name is built, because a name is judged together with
    // it: "clip" may be taken with one extension and free with another.
    m_extension = profile->fileExtension();
    m_baseName = model()->buildUsableOutputBaseName(this, m_baseName, m_extension);

    writeProfileText(m_output.formatName, profile->formatName());
    m_output.streamSelection =
        profile->isAudioOnly() ? OutputStreams::AudioOnly : OutputStreams::VideoWithAudio;
    writeProfileText(m_output.videoCodec, profile->videoCodec());
    m_output.width = profile->outputWidth();
    m_output.height = profile->outputHeight();
    m_output.frameRate = profile->frameRate();
    m_output.videoBitRate = profile->videoBitRate();
    writeProfileText(m_output.audioCodec, profile->audioCodec());
    m_output.audioSampleRate = profile->sampleRate();
    m_output.audioChannels = profile->channels();
    m_output.audioBitRate = profile->audioBitRate();
    m_extraOptions = profile->extraOptions();

    notifyDataChanged(ffvideo_column_profile);
    return true;
}

int FfMediaOutputItem::outputCount(bool checkedOnly) const
{
    // An output has one record, so the count is 0 or 1 and agrees with what output() returns for
    // the same flag.
    return checkedOnly && checkState() != Qt::Checked ? 0 : 1;
}

COOutput *FfMediaOutputItem::output(int n, bool checkedOnly)
{
    if (n != 0 || (checkedOnly && checkState() != Qt::Checked))
        return nullptr;
    // Points at the member itself, so it is valid while this item lives, and a later profile
    // change shows through it.
    return &m_output;
}

QVariant FfMediaOutputItem::data(const QString &key, int role) const
{
    const bool text = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if (key == QLatin1String(ffvideo_column_name))
        return nameCellData(role);
    if (key == QLatin1String(ffvideo_column_resolution)) {
        // A width or height of 0 leaves the cell empty; 1280 by 720 reads "1280*720".
        if (text && m_output.width != 0 && m_output.height != 0)
            return QStringLiteral("%1*%2").arg(m_output.width).arg(m_output.height);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_profile)) {
        ProfilaryModel *profiles = model() ? model()->profileModel() : nullptr;
        if (hasValidProfile() && profiles)
            return profiles->data(m_profileIndex, role);
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_status)) {
        if (role == Qt::DisplayRole)
            return 36;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_output)) {
        if (text)
            return m_baseName + m_extension;
        // Editing starts from the base name alone, so the extension stays under the control of the
        // profile.
        if (role == Qt::EditRole)
            return m_baseName;
    }
    return QVariant();
}

bool FfMediaOutputItem::setData(const QString &key, const QVariant &value, int role)
{
    if (setCheckStateData(key, value, role))
        return true;
    if (key == QLatin1String(ffvideo_column_output) && role == Qt::EditRole) {
        // A typed name must not reach another folder ("../x", "a/b").
        m_baseName = cleanFileName(value.toString());
        if (model())
            m_baseName = model()->buildUsableOutputBaseName(this, m_baseName, m_extension);
        notifyDataChanged(ffvideo_column_output);
        return true;
    }
    return false;
}

Qt::ItemFlags FfMediaOutputItem::flags(const QString &key) const
{
    if (key == QLatin1String(ffvideo_column_name))
        return Qt::ItemIsUserCheckable;
    if (key == QLatin1String(ffvideo_column_profile) || key == QLatin1String(ffvideo_column_output))
        return Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

bool FfMediaOutputItem::checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name)
{
    // An output must not count its own name as taken, or it could not keep that name when the name
    // is built again.
    if (asker == this)
        return true;
    // The comparison includes the extension, so "clip.avi" and "clip.mkv" can stand side by side.
    return m_baseName + m_extension != name;
}

QString FfMediaOutputItem::renamedPath(const QString &folder)
{
    // Drops the number given by an earlier rename, so the name does not grow: after "clip(2)" the
    // search starts again from "clip" and cannot end at "clip(2)(1)".
    const QString previousSuffix = QStringLiteral("(%1)").arg(m_renameCounter);
    if (m_baseName.endsWith(previousSuffix))
        m_baseName.chop(previousSuffix.size());
    QString candidate;
    QString path;
    for (int counter = 1;; ++counter) {
        m_renameCounter = counter;
        candidate = QStringLiteral("%1(%2)").arg(m_baseName).arg(counter);
        path = folder + QLatin1Char('/') + candidate + m_extension;
        // A candidate is taken when no file has its path and the model hands the name back
        // unchanged. With "clip(1)" already on disk and "clip(2)" free in both places, the loop
        // ends at 2. It has no upper limit.
        if (!QFile::exists(path) && (!model() || model()->buildUsableOutputBaseName(
                                                     this, candidate, m_extension) == candidate))
            break;
    }
    m_baseName = candidate;
    notifyDataChanged(ffvideo_column_output);
    return path;
}

bool FfMediaOutputItem::prepareConvert(const QString &folder, QWidget *parent)
{
    if (!hasValidProfile()) {
        OvMessageBox::critical(
            parent, tr("Profile"),
            tr("There are items without profile specified. Please specify one for them."),
            QMessageBox::Ok, 0, QMessageBox::Cancel);
        return false;
    }
    QString path = folder + QLatin1Char('/') + m_baseName + m_extension;
    if (QFile::exists(path)) {
        bool overwrite = false;
        // When an answer for all files is remembered, overwrite carries it and the dialog is not
        // shown.
        const bool remembered = model() && model()->useGlobalOutputConflictMethod(overwrite);
        if (!remembered) {
            OvDialogContainer<FfConvertFileOverwriteDlg> question(parent, 1);
            question.content()->setMessage(tr("File \"%1\" exists, overwrite it?").arg(path));
            switch (question.exec()) {
            case FfConvertFileOverwriteDlg::AnswerYesToAll:
                if (model())
                    model()->setGlobalOutputConflictMethod(true, true);
                break;
            case FfConvertFileOverwriteDlg::AnswerYes:
                break;
            case FfConvertFileOverwriteDlg::AnswerNo:
                // The rename also changes m_baseName, so the output cell shows the name that will
                // be written.
                path = renamedPath(folder);
                break;
            case FfConvertFileOverwriteDlg::AnswerNoToAll:
                path = renamedPath(folder);
                if (model())
                    model()->setGlobalOutputConflictMethod(true, false);
                break;
            default:
                // Cancel, Escape, a closed window: never an overwrite.
                return false;
            }
        } else if (!overwrite) {
            path = renamedPath(folder);
        }
    }

    // Written after the conflict is settled, as the path may have been renamed above. A path that
    // does not fit stops the conversion, since a shortened one would name a different file.
    if (!FixedText::write(m_output.outputFile, (QStringLiteral("ufile:") + path).toUtf8())) {
        OvMessageBox::critical(parent, tr("Output"),
                               tr("The output path \"%1\" is too long.").arg(path), QMessageBox::Ok,
                               0, QMessageBox::Cancel);
        return false;
    }
    // Built afresh from the profile's own text each time, so a second call does not add the flag
    // twice.
    QByteArray extra = m_extraOptions.trimmed().toLocal8Bit();
    // The flag needs all three: CUDA support, the setting, which counts as on when absent, and a
    // libx264 profile. "-x 1" then becomes "-x 1 -flags2 cudae".
    if (Mediabridge::isCUDASystemSupported() &&
        OvSettings::applicationParam(QString::fromLatin1(CliploomKey::CudaEnabled), true)
            .toBool() &&
        FixedText::read(m_output.videoCodec) == "libx264")
        extra = extra.isEmpty() ? QByteArray("-flags2 cudae") : extra + " -flags2 cudae";
    if (!FixedText::write(m_output.extraOptions, extra)) {
        OvMessageBox::critical(parent, tr("Output"),
                               tr("The encoder options of the profile are too long."),
                               QMessageBox::Ok, 0, QMessageBox::Cancel);
        return false;
    }
    return true;
}
