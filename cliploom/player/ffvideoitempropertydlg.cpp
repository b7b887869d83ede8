/*
 * Builds a dialog that shows the codec, size, rates and channels of one title and can export these
 * together with the title's edit settings. The constructor lays out two groups of four label pairs
 * and reserves one text per export key. After that, init finds the record behind a model index and
 * fill turns it into texts, some of which also go to the labels. Keys, texts and labels are tied
 * together by position alone: entries 0 to 3 are video, 4 to 7 audio, and the rest appear only in
 * the export. A change to one list therefore has to be made in the others too.
 */
#include "ffvideoitempropertydlg.h"

#include "ciinput.h"
#include "ffvideomodel.h"
#include "ffvideomodelitem.h"
#include "fffilereasonlist.h"

#include <ovresourcemgr.h>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

constexpr int DesignedWidth = 380;
constexpr int DesignedHeight = 373;
constexpr int CaptionMinimumWidth = 150;
const char NotAvailable[] = "N/A";

// Numbers as the file shows them: six significant digits, a point whatever the locale.
QString number(double value)
{
    // The plain %1 marker formats without the user's locale, and a precision of -1 falls back to
    // six digits. So 12.5 gives "12.5" and 1234567 gives "1.23457e+06".
    return QString("%1").arg(value, 0, 'g', -1, QLatin1Char(' '));
}

// A text field of the record, 8-bit, up to its terminator or its end.
template <std::size_t N>
QString latin1(const char (&field)[N])
{
    // The length is bounded by the array size, because a field filled to its last byte has no
    // terminator to stop at.
    return QString::fromLatin1(field, int(strnlen(field, N)));
}

} // namespace

FfVideoItemPropertyDlg::FfVideoItemPropertyDlg(QWidget *parent) : OvDialogBase(parent)
{
    setObjectName(QStringLiteral("FfVideoItemPropertyDlg"));
    resize(DesignedWidth, DesignedHeight);
    // One empty text is reserved for each key, since fill assigns by index and an index past the
    // end of a QStringList is not allowed.
    for (int i = 0; i < propertyKeys().size(); ++i)
        m_texts << QString();

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *client = new QFrame(this);
    client->setObjectName(QStringLiteral("ovDialogExClient"));
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setObjectName(QStringLiteral("verticalLayout"));
    clientLayout->setSpacing(0);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    auto *property = new QFrame(client);
    property->setObjectName(QStringLiteral("frmProperty"));
    auto *propertyLayout = new QVBoxLayout(property);
    propertyLayout->setObjectName(QStringLiteral("verticalLayout_2"));

    const char *groupNames[] = {"groupBox", "groupBox_2"};
    const char *gridNames[] = {"gridLayout", "gridLayout_2"};
    // The order must match the label positions that fill writes to: four video values, then four
    // audio values.
    const char *valueNames[] = {"lblVideoCodec", "lblResolution", "lblFrameRate", "lblVideoBitrate",
                                "lblAudioCodec", "lblSampleRate", "lblChannels", "lblAudioBitrate"};
    for (int group = 0; group < 2; ++group) {
        auto *box = new QGroupBox(property);
        box->setObjectName(QLatin1String(groupNames[group]));
        auto *grid = new QGridLayout(box);
        grid->setObjectName(QLatin1String(gridNames[group]));
        grid->setSpacing(20);
        grid->setContentsMargins(20, 20, 20, 20);
        for (int row = 0; row < 4; ++row) {
            // Flat index over both groups: group 1, row 2 gives 6, which is lblChannels here and
            // the Channels text in m_texts.
            const int k = group * 4 + row;
            auto *caption = new QLabel(box);
            // The first caption has no number and the others count from 2, so k = 6 becomes
            // "label_7".
            caption->setObjectName(k == 0 ? QStringLiteral("label")
                                          : QStringLiteral("label_%1").arg(k + 1));
            auto *value = new QLabel(box);
            value->setObjectName(QLatin1String(valueNames[k]));
            // A grid column is as wide as its widest cell demands, so a minimum set in the first
            // row holds for all four rows.
            if (row == 0) {
                caption->setMinimumWidth(CaptionMinimumWidth);
                value->setMinimumWidth(CaptionMinimumWidth);
            }
            grid->addWidget(caption, row, 0);
            grid->addWidget(value, row, 1);
            m_captions << caption;
            m_values << value;
        }
        m_groups << box;
        propertyLayout->addWidget(box);
    }
    clientLayout->addWidget(property);

    auto *buttons = new QFrame(client);
    buttons->setObjectName(QStringLiteral("frmButtonBoxBackGround"));
    auto *buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addStretch();
    m_btnExport = new QPushButton(buttons);
    m_btnExport->setObjectName(QStringLiteral("btnExport"));
    m_btnOK = new QPushButton(buttons);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    for (QPushButton *button : {m_btnExport, m_btnOK}) {
        // Without focus the buttons show no focus frame and are left out of the tab order.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    }
    buttonsLayout->addLayout(row);
    clientLayout->addWidget(buttons);
    outer->addWidget(client);

    // Has to run after the loops and the button creation, because it reaches into m_groups,
    // m_captions, m_values and both buttons.
    retranslate();
    const double zoom = OvResourceMgr::getZoomDPI();
    // The designed size is scaled to the screen: a zoom of 1.5 gives 570 by 560, with 559.5
    // rounded up. A larger minimum also enlarges the dialog beyond the size set at the start.
    setMinimumSize(int(std::lround(DesignedWidth * zoom)), int(std::lround(DesignedHeight * zoom)));
    connect(m_btnExport, &QPushButton::clicked, this, &FfVideoItemPropertyDlg::saveProperty);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    postCreateDerivedDialog(true, false, nullptr);
}

FfVideoItemPropertyDlg::~FfVideoItemPropertyDlg() = default;

// The position of a key is the index fill uses in m_texts, so a key inserted in the middle shifts
// every later assignment there. The keys are left untranslated, which keeps them the same in the
// exported file whatever the interface language.
QStringList FfVideoItemPropertyDlg::propertyKeys()
{
    return {"Video Encoder",     "Resolution",         "Frame Rate",      "Video Bitrate",
            "Audio Encoder",     "Sample Rate",        "Channels",        "Audio Bitrate",
            "In File",           "Trim Length",        "Trim Time Start", "Trim Time Offset",
            "Effect Brightness", "Effect Contrast",    "Effect Hue",      "Effect Saturation",
            "Effect Volume",     "Effect Deinterlace", "Crop H",          "Crop W",
            "Crop X",            "Crop Y",             "Mark Transparency", "Mark W",
            "Mark X",            "Mark Y",             "Mark File",       "Zoom"};
}

// Sets the captions in the current language and puts every value label at "N/A". The constructor
// relies on this for the state shown before init, and fill then replaces only the values it knows.
void FfVideoItemPropertyDlg::retranslate()
{
    setWindowTitle(tr("Properties"));
    m_groups.at(0)->setTitle(tr("Video Information"));
    m_groups.at(1)->setTitle(tr("Audio Information"));
    const QString captions[] = {tr("Encoder:"),     tr("Resolution:"), tr("Frame Rate:"),
                                tr("Video Bitrate:"), tr("Encoder:"),  tr("Sample Rate:"),
                                tr("Channels:"),    tr("Audio Bitrate:")};
    for (int k = 0; k < m_captions.size(); ++k) {
        m_captions.at(k)->setText(captions[k]);
        m_values.at(k)->setText(QLatin1String(NotAvailable));
    }
    m_btnExport->setText(tr("Export"));
    m_btnOK->setText(tr("OK"));
}

bool FfVideoItemPropertyDlg::init(const QModelIndex &index)
{
    // All checks come before fill, so a failed call leaves texts and labels as they were.
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return false;
    // The cast gives null for an index of any other model class, a proxy model for instance, and
    // the call then fails.
    const auto *model = qobject_cast<const FfVideoModel *>(index.model());
    FfVideoModelItem *item = model ? model->itemByModelIndex(index) : nullptr;
    const CIInput *input = item ? item->input() : nullptr;
    if (!input)
        return false;
    fill(*input);
    return true;
}

// Writes the edit settings for every title, but the stream texts only for streams that exist.
// Labels of an absent stream are not touched.
void FfVideoItemPropertyDlg::fill(const CIInput &input)
{
    const AVFileMediaInfo &info = input.mediaInfo;
    QStringList &t = m_texts;
    // The prefix is taken out for display: "ufile:/films/a.mkv" is exported as "/films/a.mkv".
    t[8] = QString::fromUtf8(input.path, int(strnlen(input.path, sizeof input.path)))
               .remove(QStringLiteral("ufile:"));
    t[9] = number(input.trimLength);
    t[10] = number(input.trimStart);
    t[11] = number(input.timeOffset);
    t[12] = number(input.effect.brightness);
    t[13] = number(input.effect.contrast);
    t[14] = number(input.effect.hue);
    t[15] = number(input.effect.saturation);
    t[16] = QString::number(input.effect.volume);
    t[17] = QString::number(input.effect.deinterlace);
    // Height comes before width here because the keys list Crop H before Crop W.
    t[18] = QString::number(input.crop.height);
    t[19] = QString::number(input.crop.width);
    t[20] = QString::number(input.crop.left);
    t[21] = QString::number(input.crop.top);
    t[22] = QString::number(input.watermark.transparency);
    t[23] = QString::number(input.watermark.width);
    t[24] = QString::number(input.watermark.x);
    t[25] = QString::number(input.watermark.y);
    // The file pointer may be null when there is no watermark picture; the export then gets an
    // empty text.
    t[26] = input.markFile ? QString::fromLocal8Bit(input.markFile) : QString();
    t[27] = QString::number(input.zoomMode);

    if (info.hasVideo) {
        t[0] = latin1(info.videoCodec);
        t[1] = QStringLiteral("%1*%2").arg(info.width).arg(info.height);
        const int n = info.frameRateNum, d = info.frameRateDen;
        if (d == 0 || n <= 0) {
            // A rate that cannot be divided out is not shown as one.
            m_values.at(2)->setText(QLatin1String(NotAvailable));
            t[2] = QString();
        } else {
            // Compares the rate cut to thousandsths with its whole part. 25/1 gives 25000 on both
            // sides and reads "25 fps"; 30000/1001 gives 29970 against 29000 and reads "29.970
            // fps".
            const bool whole = std::floor(double(n) / d * 1000.0) == double(n / d) * 1000;
            t[2] = whole ? tr("%1 fps").arg(n / d)
                         : tr("%1 fps").arg(double(n) / d, 0, 'f', 3);
        }
        // Zero stands for an unknown rate. The division drops the remainder, so 1536500 reads
        // "1536 kbps".
        t[3] = info.bitRate != 0 ? tr("%1 kbps").arg(info.bitRate / 1000) : tr("N/A");
        m_values.at(0)->setText(t[0]);
        m_values.at(1)->setText(t[1]);
        if (!t[2].isEmpty())
            m_values.at(2)->setText(t[2]);
        m_values.at(3)->setText(info.bitRate != 0 ? t[3] : QLatin1String(NotAvailable));
    }

    // The count is limited to the size of the audio array, so the search below cannot run past it.
    const int audioCount = std::clamp(info.audioCount, 0, AVFileMediaInfo::kMaxAudioStreams);
    if (audioCount > 0) {
        // The first stream is the fallback, used when no stream was chosen (-1) or when the chosen
        // id is not in the list.
        const AVAudioStreamInfo *chosen = &info.audio[0];
        for (int k = 0; input.audioStreamId != -1 && k < audioCount; ++k) {
            // Streams are matched by id and not by position: with ids 1 and 2, a choice of 2 takes
            // the second entry.
            if (info.audio[k].streamId == input.audioStreamId) {
                chosen = &info.audio[k];
                break;
            }
        }
        t[4] = latin1(chosen->codecName);
        t[5] = tr("%1 Hz").arg(chosen->sampleRate);
        t[6] = latin1(chosen->channelLayout);
        t[7] = chosen->bitRate != 0 ? tr("%1 kbps").arg(chosen->bitRate / 1000)
                                    : QLatin1String(NotAvailable);
        // Works with one index because audio values sit at 4 to 7 in both lists.
        for (int k = 4; k < 8; ++k)
            m_values.at(k)->setText(t[k]);
    }
}

// Passes keys and texts as two lists of equal length that belong together by index. Before a
// successful init the texts are all empty.
void FfVideoItemPropertyDlg::saveProperty()
{
    FfFileReasonList::exportWithDialog(this, tr("Save"), QStringLiteral("property.txt"),
                                       propertyKeys(), m_texts);
}

void FfVideoItemPropertyDlg::changeEvent(QEvent *event)
{
    OvDialogBase::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
