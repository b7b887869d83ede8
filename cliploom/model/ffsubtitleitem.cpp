/*
 * Fills and presents the track record of one subtitle, either a stream inside the title's file or
 * a separate subtitle file. initTrackInfo builds the record from the item's own input and the
 * title's input, so the item needs its parent item, and for a stream its stream id, before the
 * call. caption and data turn that record into the text the views show, and copyFrom carries it
 * over to another item.
 */
#include "ffsubtitleitem.h"

#include "cfontspro.h"
#include "externalsubtitletrackopt.h"
#include "fixedtext.h"
#include "languagetable.h"
#include "ovsettings.h"

#include <QFileInfo>

FfSubtitleItem::FfSubtitleItem(FfVideoModel *model, QObject *parent)
    : FfMediaInputItem(model, parent)
{
    CTrackInfo::InitTrackInfo(m_trackInfo);
}

FfSubtitleItem::~FfSubtitleItem() = default;

int FfSubtitleItem::itemType() const
{
    return Type_SubtitleTrackItem;
}

bool FfSubtitleItem::initTrackInfo(int kind, COOutput *videoOutput, COOutput *, const QString &file)
{
    // Only a named file that does not exist is refused here; an empty name goes on to the reader
    // at the end.
    if (kind == TrackSubtitleFile && !file.isEmpty() && !QFileInfo::exists(file))
        return false;
    // The direct parent is the subtitles container, so the title sits two levels up. Without one,
    // the record gets a null input and an empty source file.
    FfVideoModelItem *title = parentItem() ? parentItem()->parentItem() : nullptr;
    CIInput *titleInput = title ? title->input() : nullptr;
    CIInput *own = input();
    TrackInfo &info = m_trackInfo;

    info.input = titleInput;
    info.kind = kind;
    info.output = videoOutput;
    // The current language setting is only the starting value; a stream found by its id below can
    // replace it.
    info.language =
        LanguageTable::languageForCode(OvSettings::currentLanguage(QStringLiteral("en")).toLatin1(),
                                       false, LanguageTable::kDefaultLanguage);
    if (kind == TrackOwnSubtitle) {
        const AVFileMediaInfo &media = own->mediaInfo;
        // The smaller of the probed count and the array size bounds the loop, so a larger count
        // cannot read past the array.
        for (int i = 0; i < std::min(media.subtitleCount, AVFileMediaInfo::kMaxSubtitleStreams);
             ++i) {
            if (media.subtitle[i].streamId == own->subtitleStreamId) {
                info.language = LanguageTable::languageForCode(
                    FixedText::read(media.subtitle[i].language), false, info.language);
                break;
            }
        }
    }
    info.selectedLanguage = info.language;
    info.subtitleInput = own;
    info.subtitleSourceFile = titleInput ? localPath(*titleInput) : QString();
    info.subtitleKind = kind;
    info.subtitleSourceStreamId =
        kind == TrackSubtitleFile ? kStreamNotFromFile : own->subtitleStreamId;
    info.subtitleDelay = 0.0;
    info.subtitleColor = QColor(Qt::white);

    QFont font;
    const LanguageCodeInfo *row = LanguageTable::row(info.language);
    // The language's font entry is either a .ttf file name, which has to be resolved to a family
    // name, or a family name used as it is. No row or an empty entry gives arial.
    const QString fontFile = row ? QString::fromLatin1(FixedText::read(row->fontFile)) : QString();
    if (fontFile.isEmpty())
        font.setFamily(QStringLiteral("arial"));
    else if (fontFile.contains(QLatin1String(".ttf")))
        font.setFamily(CFontsPro::getInstance()->getFontName(fontFile).toLower());
    else
        font.setFamily(fontFile.toLower());
    font.setPointSize(20);
    info.subtitleFont = font;

    if (videoOutput)
        info.subtitleVerticalPosition = 0.05;
    info.subtitleFile = file;

    if (kind == TrackSubtitleFile) {
        // Comes last because the reader is handed the whole record, with language, font and file
        // already set. On failure the record stays filled, so the caller has to look at the
        // result.
        ExternalSubtitleTrackOpt subtitleFile;
        if (!subtitleFile.setTrackInfo(&info))
            return false;
    }
    return true;
}

// A row named English and the file /films/a.srt give "English(a.srt)"; without a language row the
// text begins at the bracket.
QString FfSubtitleItem::caption() const
{
    const TrackInfo &info = m_trackInfo;
    QString file;
    if (info.kind == TrackOwnSubtitle)
        file = localPath(*const_cast<FfSubtitleItem *>(this)->input());
    else if (info.kind == TrackSubtitleFile)
        file = info.subtitleFile;
    else
        return QString();
    const LanguageCodeInfo *row = LanguageTable::row(info.language);
    const QString language = row ? QString::fromLatin1(FixedText::read(row->name)) : QString();
    return language + QLatin1Char('(') + QFileInfo(file).fileName() + QLatin1Char(')');
}

QVariant FfSubtitleItem::data(const QString &key, int role) const
{
    if (key == QLatin1String(ffvideo_column_name)) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            const QString text = caption();
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        if (role == Qt::CheckStateRole)
            return int(checkState());
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_filepath) && role == Qt::ToolTipRole)
        return tr("Edit subtitle");
    return QVariant();
}

Qt::ItemFlags FfSubtitleItem::flags(const QString &key) const
{
    return checkableNameFlags(key);
}

bool FfSubtitleItem::copyFrom(FfVideoModelItem *other)
{
    auto *subtitle = qobject_cast<FfSubtitleItem *>(other);
    // A null or foreign item fails the cast, and copying onto itself is refused too, before any
    // record is touched.
    if (!subtitle || subtitle == this)
        return false;
    // Without the giver's input, crop and watermark records the copy would be incomplete.
    if (!FfMediaInputItem::copyFrom(other))
        return false;
    CTrackInfo::TrackInfoCopy(m_trackInfo, *subtitle->trackInfo());
    // The copy must read this item's record, not the one of the item it came from, which the
    // track dialogs delete afterwards.
    m_trackInfo.subtitleInput = input();
    return true;
}
