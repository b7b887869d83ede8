/*
 * Holds one source file's probe result, conversion settings, crop, watermark and pictures, and
 * judges whether the source suits an output. An item is filled by probing a path, by taking a
 * finished probe result, or by copying another input item; the first two share fillRecord, which
 * derives the default settings from the media info already stored. The input record is a plain
 * structure copied bytewise, while its watermark file pointer refers to bytes kept in the
 * watermark helper, so the two must change together. Profile and output checks both end in
 * checkRules, and the data method turns the same record into cell texts.
 */
#include "ffmediainputitem.h"

#include "ffmediaoutputitem.h"
#include "ffvideomodel.h"
#include "fixedtext.h"
#include "ovmessagebox.h"
#include "ovsettings.h"
#include "profilaryitem.h"
#include "qffpreviewwrapper.h"
#include "scribbit.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

const char kFilePrefix[] = "ufile:";
const QSize kLoadThumbnailSize(48, 36);

// Every loop over the audio array takes its bound from here, so a count outside the array's range
// cannot lead to an index beyond it; -1 becomes 0.
int clampedAudioCount(const AVFileMediaInfo &info)
{
    return std::clamp(info.audioCount, 0, AVFileMediaInfo::kMaxAudioStreams);
}

int clampedSubtitleCount(const AVFileMediaInfo &info)
{
    return std::clamp(info.subtitleCount, 0, AVFileMediaInfo::kMaxSubtitleStreams);
}

// Looks up the stream id, not the position in the array. Null means that no entry has the id, as
// with the -1 that fillRecord stores for a source without audio.
const AVAudioStreamInfo *audioStreamById(const AVFileMediaInfo &info, int id)
{
    for (int i = 0; i < clampedAudioCount(info); ++i) {
        if (info.audio[i].streamId == id)
            return &info.audio[i];
    }
    return nullptr;
}

// Such paths already carry a prefix of their own, so fillRecord stores them without adding
// "ufile:". Only the last prefix is matched without regard to case.
bool isDiscSource(const QString &path)
{
    return path.startsWith(QLatin1String("udvd:")) || path.startsWith(QLatin1String("ubd:")) ||
           path.startsWith(QLatin1String("ubf:"), Qt::CaseInsensitive);
}

} // namespace

// What the source checks need to know of an output profile.
struct FfMediaInputItem::ProfileFacts
{
    // Compared with its leading dot, as in ".mp4".
    QString extension;
    QString formatName;
    bool audioOnly = false;
    // 0, 1 and 2 ask nothing of the source's channel count; another value needs a track with
    // exactly that many channels.
    int channels = 0;
    int width = 0;
    int height = 0;

    static ProfileFacts of(const ProfilaryItem &profile)
    {
        ProfileFacts facts;
        facts.extension = profile.fileExtension();
        facts.formatName = profile.formatName();
        facts.audioOnly = profile.isAudioOnly();
        facts.channels = profile.channels();
        facts.width = profile.outputWidth();
        facts.height = profile.outputHeight();
        return facts;
    }
};

FfMediaInputItem::FfMediaInputItem(FfVideoModel *model, QObject *parent)
    : FfVideoModelItem(model, parent)
{
    // The record is cleared as raw bytes, so this has to come before any field gets its default.
    std::memset(static_cast<void *>(&m_input), 0, sizeof(m_input));
    m_input.zoomMode = ZoomLetterbox;
    m_watermark.textMode = true;
    m_watermark.font = QFont(QStringLiteral("Arial"), 20, QFont::Bold);
    m_watermark.color = QColor(255, 255, 255, 255);
    m_watermark.relWidth = 1.0;
    m_watermark.relHeight = 1.0;
}

FfMediaInputItem::~FfMediaInputItem()
{
    m_watermark.removeTextMarkFile();
}

int FfMediaInputItem::itemType() const
{
    return Type_MediaInput;
}

QString FfMediaInputItem::name() const
{
    // The name follows the source path and is empty until one is set; a name stored through
    // setName does not change it.
    return QFileInfo(m_sourcePath).fileName();
}

// The pointer leads into this item's own record, so a new probe or copyFrom changes what it shows.
const AVAudioStreamInfo *FfMediaInputItem::chosenAudioStream() const
{
    const AVFileMediaInfo &info = m_input.mediaInfo;
    if (clampedAudioCount(info) == 0)
        return nullptr;
    const AVAudioStreamInfo *chosen = audioStreamById(info, m_input.audioStreamId);
    return chosen ? chosen : &info.audio[0];
}

// The rules run in order and the first one broken sets the reason. With adjust the check may
// change the selected audio stream; without it the item stays as it is.
bool FfMediaInputItem::checkRules(const ProfileFacts &profile, bool adjust, QString &reason)
{
    const AVFileMediaInfo &info = m_input.mediaInfo;
    const bool hasVideo = info.hasVideo != 0;
    const bool hasAudio = clampedAudioCount(info) > 0;
    const QString name = this->name();

    if (profile.extension == QLatin1String(".mp4") && profile.formatName == QLatin1String("psp") &&
        (!hasVideo || !hasAudio)) {
        reason = tr("\"%1\" doesn't have a video stream or audio stream, so it cann't be converted "
                    "with PSP/PS3 mp4 profiles.")
                     .arg(name);
        return false;
    }
    // The audio test comes first because chosenAudioStream returns null for a source without audio
    // and is dereferenced below.
    if (hasAudio && profile.channels == 1) {
        // FFmpeg names the decoder "wmapro"; "wmapro_dmo" is the Windows name of the same codec.
        const QByteArray codec = FixedText::read(chosenAudioStream()->codecName);
        if (codec == "wmapro_dmo" || codec == "wmapro") {
            reason =
                tr("For \"%1\", its current audio stream codec is wmapro_dmo and its channel is "
                   "5.1 Channels, you cannot specify 1 Channel with the profile output audio. "
                   "Please click Settings and make sure the Channel is not 1 Channel.")
                    .arg(name);
            return false;
        }
    }
    if (profile.extension == QLatin1String(".dv") && !hasVideo) {
        reason = tr("\"%1\" doesn't have a video stream, so it cann't be converted with Digital "
                    "Video Format profiles.")
                     .arg(name);
        return false;
    }
    if (profile.audioOnly && !hasAudio) {
        reason = tr("\"%1\" doesn't have a audio stream, so it cann't be converted with a audio "
                    "output profile.")
                     .arg(name);
        return false;
    }
    if (profile.channels != 0 && profile.channels != 1 && profile.channels != 2) {
        if (adjust) {
            // Takes the first track with the wanted channel count: for a 6 channel profile and
            // tracks of 2 and 6 channels, the second track's id is stored. When none fits, the
            // earlier choice stays and this rule does not refuse the source.
            for (int i = 0; i < clampedAudioCount(info); ++i) {
                if (info.audio[i].channels == profile.channels) {
                    m_input.audioStreamId = info.audio[i].streamId;
                    break;
                }
            }
        } else if (const AVAudioStreamInfo *chosen = audioStreamById(info, m_input.audioStreamId)) {
            if (chosen->channels != profile.channels) {
                reason = tr("For \"%1\". Make sure your selected audio track input has the same "
                            "channels when using 5.1 channels or higher audio output.")
                             .arg(name);
                return false;
            }
        }
    }
    return true;
}

bool FfMediaInputItem::checkProfileUsablity(ProfilaryItem *profile,
                                            bool adjust,
                                            bool showMessage,
                                            QString &reason)
{
    // A null profile is refused without a reason or a message, so callers cannot count on reason
    // being filled.
    if (!profile)
        return false;
    if (checkRules(ProfileFacts::of(*profile), adjust, reason))
        return true;
    if (showMessage)
        OvMessageBox::critical(nullptr, tr("Profile"), reason, QMessageBox::Ok, 0,
                               QMessageBox::Cancel);
    return false;
}

// Applies the profile rules to the settings the output record holds now, and never switches the
// audio track. An output of another type, or one without a record, gives false and leaves reason
// untouched.
bool FfMediaInputItem::isConvertExecutable(FfVideoModelItem *output, QString &reason)
{
    auto *outputItem = qobject_cast<FfMediaOutputItem *>(output);
    const COOutput *record = outputItem ? outputItem->output(0, false) : nullptr;
    if (!record)
        return false;
    ProfileFacts facts;
    facts.extension = outputItem->extension();
    facts.formatName = QString::fromLocal8Bit(FixedText::read(record->formatName));
    facts.audioOnly = record->streamSelection == OutputStreams::AudioOnly;
    facts.channels = record->audioChannels;
    return checkRules(facts, false, reason);
}

CIInput *FfMediaInputItem::input()
{
    return &m_input;
}

FfWatermarkHelper *FfMediaInputItem::ffWatermarkHelper()
{
    return &m_watermark;
}

FfCropHelper *FfMediaInputItem::ffCropHelper()
{
    return &m_crop;
}

// The result is 1 even when out is null, so a caller can ask for the count alone. The copy is
// shallow: its markFile still points to bytes held by this item and must not outlive them.
int FfMediaInputItem::inputList(CIInput *out, int max)
{
    if (out && max > 0)
        std::memcpy(static_cast<void *>(out), &m_input, sizeof(CIInput));
    return 1;
}

bool FfMediaInputItem::onPrevOutputItemChanged(
    FfVideoModelItem *output, ProfilaryItem *profile, bool adjust, bool quiet, QString &reason)
{
    if (!output || !profile)
        return false;
    if (!checkProfileUsablity(profile, adjust, !quiet, reason))
        return false;
    if (m_input.mediaInfo.hasVideo && m_input.markFile) {
        // The record holds the rectangle in source pixels and the relative one is a share of
        // the source picture: whatever the new profile's size, the mark keeps its place.
        const int frameWidth = m_input.mediaInfo.width;
        const int frameHeight = m_input.mediaInfo.height;
        // With relX 0.25 and a source 1920 wide, x becomes 480. Fractions are cut off, so 0.3 of
        // 854 gives 256.
        m_input.watermark.x = int(frameWidth * m_watermark.relX);
        m_input.watermark.y = int(frameHeight * m_watermark.relY);
        m_input.watermark.width = int(frameWidth * m_watermark.relWidth);
        m_input.watermark.height = int(frameHeight * m_watermark.relHeight);
    }
    return true;
}

void FfMediaInputItem::saveSnapshotPicture(const QImage &image, bool setAsThumbnail)
{
    const QString format = OvSettings::snapshotFormat();
    // The source's own extension stays in the name: "clip.mp4" saved as PNG becomes "clip.mp4_",
    // 14 digits of local time, then ".png".
    const QString path = OvSettings::snapshotDir() + QLatin1Char('/') + name() + QLatin1Char('_') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                         QLatin1Char('.') + format.toLower();
    if (!image.save(path, format.toLocal8Bit().constData(), -1)) {
        // Keep the pictures the item has: a failed save must not blank the row.
        Log("Discwright", 2, "snapshot could not be saved to %s", qPrintable(path));
        OvMessageBox::critical(nullptr, tr("Snapshot"),
                               tr("The snapshot cannot be saved to \"%1\".").arg(path),
                               QMessageBox::Ok, 0, QMessageBox::Cancel);
        return;
    }
    if (setAsThumbnail) {
        setThumbnailByFile(path);
        setDecorationThumbnailByFile(path);
    }
}

bool FfMediaInputItem::setAudioTrack(int streamId)
{
    const AVAudioStreamInfo *chosen = audioStreamById(m_input.mediaInfo, streamId);
    if (!chosen)
        return false;
    // The track is stored before the output is looked at, so a false result below does not undo
    // the choice. Only an unknown id leaves the old one in place.
    m_input.audioStreamId = streamId;
    const COOutput *output = parentItem() ? parentItem()->output(0, false) : nullptr;
    if (!output)
        return false;
    // The same exemption as in checkRules; the two have to agree on which channel counts need a
    // matching track.
    if (output->audioChannels == 0 || output->audioChannels == 1 || output->audioChannels == 2)
        return true;
    if (chosen->channels != output->audioChannels) {
        OvMessageBox::critical(nullptr, tr("Warning"),
                               tr("Your current audio output is 5.1 channels or higher, "
                                  "conversion can't be performed."),
                               QMessageBox::Ok, 0, QMessageBox::Cancel);
        return false;
    }
    return true;
}

bool FfMediaInputItem::setSubtitleTrack(int streamId)
{
    // -1 turns subtitles off and needs no lookup; any other id must belong to a subtitle stream of
    // the source.
    if (streamId != -1) {
        const AVFileMediaInfo &info = m_input.mediaInfo;
        bool found = false;
        for (int i = 0; i < clampedSubtitleCount(info) && !found; ++i)
            found = info.subtitle[i].streamId == streamId;
        if (!found)
            return false;
    }
    m_input.subtitleStreamId = streamId;
    return true;
}

QString FfMediaInputItem::timeText(double seconds)
{
    // The fraction is dropped, not rounded: 3725.9 seconds become 3725 and read "01:02:05".
    const qint64 whole = qint64(seconds);
    return QString::asprintf("%02lld:%02lld:%02lld", whole / 3600, (whole % 3600) / 60, whole % 60);
}

QString FfMediaInputItem::sizeText(quint64 bytes)
{
    const double megabytes = double(bytes) / 1048576;
    // Six significant digits switch to an exponent at a million megabytes; whole megabytes read
    // right there.
    QString number = megabytes >= 1e6 ? QString::number(megabytes, 'f', 0)
                                      : QStringLiteral("%1").arg(megabytes, 0, 'g', 6);
    // The length counts the decimal point and cuts without rounding: 12.3456 keeps 5 characters
    // and reads "12.34MB", 1234.57 keeps 7. Exactly 10, 100 or 1000 matches no branch, and 4
    // characters still hold all their digits.
    int length = 4;
    if (megabytes > 1000)
        length = 7;
    else if (megabytes > 100 && megabytes < 1000)
        length = 6;
    else if (megabytes > 10 && megabytes < 100)
        length = 5;
    return number.left(length) + QStringLiteral("MB");
}

// Reverses the prefix step of fillRecord. A disc source has no "ufile:" in front, so its path
// comes back with its own prefix.
QString FfMediaInputItem::localPath(const CIInput &record)
{
    QString path = QString::fromUtf8(FixedText::read(record.path));
    if (path.startsWith(QLatin1String(kFilePrefix)))
        path.remove(0, int(std::strlen(kFilePrefix)));
    return path;
}

QVariant FfMediaInputItem::data(const QString &key, int role) const
{
    const double duration = m_input.mediaInfo.duration;
    // A trim length under half a second counts as no trim, and the full duration is shown instead.
    const bool trimmed = m_input.trimLength >= 0.5;
    // An input's name cell tells where the file is.
    if (key == QLatin1String(ffvideo_column_name))
        return role == Qt::ToolTipRole ? QVariant(m_sourcePath) : nameCellData(role);
    if (role == Qt::TextAlignmentRole && (key == QLatin1String(ffvideo_column_duration) ||
                                          key == QLatin1String(ffvideo_column_trimmed_length) ||
                                          key == QLatin1String(ffvideo_column_estimated_size) ||
                                          key == QLatin1String(ffvideo_column_filepath)))
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    const bool text = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if (key == QLatin1String(ffvideo_column_duration) && text)
        return timeText(duration);
    if (key == QLatin1String(ffvideo_column_trimmed_length)) {
        if (text)
            return timeText(trimmed ? m_input.trimLength : duration);
        // This role yields the seconds as a number, where the text roles yield the formatted
        // string.
        if (role == Qt::UserRole)
            return trimmed ? m_input.trimLength : duration;
    }
    // The size is read from the file system at each call, not from the record; a file that has
    // gone missing gives 0 and reads "0MB".
    if (key == QLatin1String(ffvideo_column_estimated_size) && text)
        return sizeText(quint64(std::max<qint64>(0, QFileInfo(m_sourcePath).size())));
    if (key == QLatin1String(ffvideo_column_filepath) && text)
        return m_sourcePath;
    return QVariant();
}

bool FfMediaInputItem::setData(const QString &key, const QVariant &value, int role)
{
    return setCheckStateData(key, value, role);
}

Qt::ItemFlags FfMediaInputItem::flags(const QString &) const
{
    return Qt::NoItemFlags;
}

// Hands out the item's own map, not a copy, so a write through the pointer changes this item.
// copyFrom reads the other item's maps in this way.
void FfMediaInputItem::getAudioInputsEx(QMap<int, CI_AudioInfo> **out)
{
    if (out)
        *out = &m_audioInfo;
}

void FfMediaInputItem::getSubtitleEx(QMap<int, CI_Subtitle> **out)
{
    if (out)
        *out = &m_subtitleInfo;
}

bool FfMediaInputItem::copyFrom(FfVideoModelItem *other)
{
    if (!other || other == this)
        return false;
    // All three parts are fetched and tested before the first change, so a false result leaves
    // this item as it was.
    const CIInput *record = other->input();
    const FfCropHelper *crop = other->ffCropHelper();
    const FfWatermarkHelper *watermark = other->ffWatermarkHelper();
    if (!record || !crop || !watermark)
        return false;
    if (!other->name().isEmpty())
        setName(other->name());
    m_sourcePath = localPath(*record);
    // The whole record is replaced here, including markFile, which the test below then reads as
    // the other item's value.
    std::memcpy(static_cast<void *>(&m_input), record, sizeof(CIInput));
    m_crop = *crop;
    if (m_input.markFile) {
        m_watermark.enabled = true;
        m_watermark.textMode = watermark->textMode;
        m_watermark.font = watermark->font;
        m_watermark.color = watermark->color;
        m_watermark.text = watermark->text;
        m_watermark.removeTextMarkFile();
        m_watermark.copyTextMarkFile(*watermark);
        m_watermark.pictureFile = watermark->pictureFile;
        // Built only after the text mark file has been copied, since its path may be the one taken
        // here. The record keeps a bare pointer into this array, so code that assigns markFileUtf8
        // anew has to set markFile again.
        m_watermark.markFileUtf8 =
            (m_watermark.textMode ? m_watermark.textMarkFile : m_watermark.pictureFile).toUtf8();
        m_watermark.relX = watermark->relX;
        m_watermark.relY = watermark->relY;
        m_watermark.relWidth = watermark->relWidth;
        m_watermark.relHeight = watermark->relHeight;
        // The copied pointer names the other item's bytes; this record must use its own.
        m_input.markFile = m_watermark.markFileUtf8.constData();
    }
    setThumbnail(other->thumbnail());
    if (other->isDecorationThumbnailValid())
        setDecorationThumbnail(other->decorationThumbnail());
    // Both start as null, so an item that hands out no map leads to an empty one here rather than
    // to old entries staying.
    QMap<int, CI_AudioInfo> *audio = nullptr;
    QMap<int, CI_Subtitle> *subtitles = nullptr;
    other->getAudioInputsEx(&audio);
    other->getSubtitleEx(&subtitles);
    m_audioInfo = audio ? *audio : QMap<int, CI_AudioInfo>();
    m_subtitleInfo = subtitles ? *subtitles : QMap<int, CI_Subtitle>();
    return true;
}

int FfMediaInputItem::frameRate()
{
    const int den = m_input.mediaInfo.frameRateDen;
    if (den <= 0)
        return 0;
    // 30000/1001 gives 29970, the fraction being cut. The factor is a double, so the product
    // cannot overflow an int.
    return int(m_input.mediaInfo.frameRateNum * 1000.0 / den);
}

// Reads mediaInfo for the stream ids, crop and trim, so the probe result must be in the record
// before the call. When the path is refused, the settings below keep their old values.
bool FfMediaInputItem::fillRecord(const QString &path, bool chooseSubtitle)
{
    const QByteArray text =
        (isDiscSource(path) ? path : QLatin1String(kFilePrefix) + path).toUtf8();
    // A cut path would name another file: refuse it instead.
    if (text.size() >= qsizetype(kCIInputPathCopyLimit) || !writeInputPath(m_input, text))
        return false;
    const AVFileMediaInfo &info = m_input.mediaInfo;
    m_input.effect.brightness = 0;
    m_input.effect.contrast = 0;
    m_input.effect.hue = 0;
    m_input.effect.saturation = 0;
    m_input.effect.volume = 256;
    m_input.effect.deinterlace = info.interlaced;
    m_input.timeOffset = 0;
    m_input.trimStart = 0;
    // The defaults take the entire source: the trim covers the full duration and the crop the full
    // frame.
    m_input.trimLength = info.duration;
    m_input.crop = CICrop{0, 0, info.width, info.height};
    m_input.zoomMode = ZoomLetterbox;
    // A newly loaded source has no watermark file; onPrevOutputItemChanged skips its rectangle
    // while this is null.
    m_input.markFile = nullptr;
    m_input.watermark.transparency = 50;
    // -1 marks a missing stream, for video, audio and subtitles alike.
    m_input.videoStreamId = info.hasVideo ? info.videoStreamId : -1;
    m_input.audioStreamId = clampedAudioCount(info) > 0 ? info.audio[0].streamId : -1;
    // load asks for the first subtitle stream, while setFileInfo leaves subtitles off.
    m_input.subtitleStreamId =
        chooseSubtitle && clampedSubtitleCount(info) > 0 ? info.subtitle[0].streamId : -1;
    return true;
}

void FfMediaInputItem::takeThumbnails(const QImage &probed, bool useProbed)
{
    // A source without video keeps the pictures it has. With video but no usable probe picture the
    // model's stock images stand in, and without a model nothing is set.
    if (!m_input.mediaInfo.hasVideo)
        return;
    if (useProbed) {
        setThumbnail(probed);
        setDecorationThumbnail(probed);
    } else if (model()) {
        setThumbnail(model()->imgThumbVideoImage());
        setDecorationThumbnail(model()->imgThumbVideoImageSmall());
    }
}

bool FfMediaInputItem::load(const QString &path, QString &reason, bool needAudio)
{
    if (!QFile::exists(path)) {
        reason = tr("File doesn't exist.");
        return false;
    }
    // Path and media info are written before the checks, so after a false result the item already
    // names the refused file and should not be used as a source.
    m_sourcePath = path;
    QImage picture;
    bool pictureValid = false;
    if (!QFFPreviewWrapper::GetFileInfoAndThumbnail(path, &m_input.mediaInfo, kLoadThumbnailSize,
                                                    picture, pictureValid)) {
        reason = tr("Load file failed.");
        return false;
    }
    const AVFileMediaInfo &info = m_input.mediaInfo;
    // The limits on duration, streams and picture size are the same as in
    // FfLoadFilesThread::checkFile; changing them in one place only would make the two accept
    // different files.
    if (info.duration < 1.0) {
        reason = tr("File duration is less than 1 second.");
        return false;
    }
    if (!info.hasVideo && clampedAudioCount(info) == 0) {
        reason = tr("No video track and audio track found.");
        return false;
    }
    if (needAudio && clampedAudioCount(info) == 0) {
        reason = tr("No audio track found.");
        return false;
    }
    if (info.hasVideo && (info.width < 16 || info.height < 16)) {
        reason = tr("Video width or height is less than 16.");
        return false;
    }
    if (!fillRecord(path, true)) {
        reason = tr("The file path is too long.");
        return false;
    }
    takeThumbnails(picture, pictureValid && !picture.isNull());
    return true;
}

bool FfMediaInputItem::setFileInfo(const QString &path,
                                   const AVFileMediaInfo *info,
                                   const QImage &thumbnail,
                                   bool thumbnailValid)
{
    // Without a probe result nothing is changed. The limits that load applies are not tested here,
    // so the caller must have checked the file.
    if (!info)
        return false;
    // Copied by value before fillRecord, which derives its defaults from it. The pointer itself is
    // not kept, so the caller still has to free the record.
    std::memcpy(static_cast<void *>(&m_input.mediaInfo), info, sizeof(AVFileMediaInfo));
    m_sourcePath = path;
    if (!fillRecord(path, false))
        return false;
    takeThumbnails(thumbnail, thumbnailValid);
    return true;
}
