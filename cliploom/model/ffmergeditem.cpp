/*
 * Joins copies of several titles into one title with a shared set of outputs. init() fills the
 * parts after construction; until then the item has an output but no parts. The parts are the
 * container's own children, reached through FfVideoModelItemContainer::item, and the outputs
 * container follows them as one further row while it holds more than one output. Checks ask the
 * parts in order and stop at the first refusal, while lengths and times are summed over them.
 * Calls that need a single profile or name go through onlyOutput(), which is null as soon as there
 * are several.
 */
#include "ffmergeditem.h"

#include "ffmediainputitem.h"
#include "ffmediaoutputitem.h"
#include "ffmediaoutputitemcontainer.h"
#include "ffvideomodel.h"
#include "ovresourcemgr.h"

FfMergedItem::FfMergedItem(FfVideoModel *model, QObject *parent)
    : FfVideoModelItemContainer(model, parent)
{
    m_outputs = new FfMediaOutputItemContainer(model, parent);
    // Given a parent but not appended, so it does not count as a part. The container needs this
    // parent to find its own row when it drops from two outputs to one.
    m_outputs->setParentItem(this);
    auto *output = new FfMediaOutputItem(model, parent);
    output->setOwner(this);
    m_outputs->appendItem(output);
}

FfMergedItem::~FfMergedItem()
{
    // The outputs container is not one of the parts, so it is deleted separately.
    delete m_outputs;
}

bool FfMergedItem::init(const QList<FfVideoModelItem *> &titles, const QModelIndex &profileIndex)
{
    int parts = 0;
    auto takeCopy = [&](FfVideoModelItem *source) {
        auto *part = new FfMediaInputItem(model(), QObject::parent());
        // A part that cannot be copied (a track list has no input) is not taken.
        if (!part->copyFrom(source)) {
            delete part;
            return;
        }
        appendItem(part);
        ++parts;
    };
    for (FfVideoModelItem *title : titles) {
        // A merged title is taken apart and its parts are copied one by one, so no merge is nested
        // in another: a merged title of two parts and a plain title give three parts. Null entries
        // are skipped.
        if (auto *merged = qobject_cast<FfMergedItem *>(title)) {
            for (int row = 0; row < merged->partCount(); ++row)
                takeCopy(merged->FfVideoModelItemContainer::item(row));
        } else if (title) {
            takeCopy(title);
        }
    }
    static_cast<FfMediaOutputItem *>(m_outputs->item(0))->setOutputName(profileIndex, name());
    setThumbnailByFile(OvResourceMgr::productResourceRoot() +
                       QStringLiteral("/DuZovuvAzazez/merge.png"));
    // Counts the copies that succeeded, not the titles passed in. On false the parts already taken
    // stay in the item, so the caller has to deal with them.
    return parts >= 2;
}

bool FfMergedItem::addOutput()
{
    auto *output = new FfMediaOutputItem(model(), QObject::parent());
    output->setOwner(this);
    if (m_outputs->itemCount() == 1) {
        // The outputs become a row of their own, after the parts.
        const int row = partCount();
        // Announced before the append, because itemCount() grows as soon as the second output is
        // in. With three parts the new row is 3.
        const bool begun = modelBeginInsertRows(this, row, row);
        m_outputs->appendItem(output);
        modelEndInsertRows(begun);
        // With two outputs onlyOutput() is null, so the title's profile, status and output cells
        // become empty and its own row has to be reported as changed.
        if (model())
            model()->itemChanged(this);
    } else {
        m_outputs->insertItemNotify(output, -1);
    }
    return true;
}

FfMediaOutputItem *FfMergedItem::onlyOutput() const
{
    return m_outputs->itemCount() == 1 ? static_cast<FfMediaOutputItem *>(m_outputs->item(0))
                                       : nullptr;
}

int FfMergedItem::itemCount() const
{
    return partCount() + (m_outputs->itemCount() > 1 ? 1 : 0);
}

FfVideoModelItem *FfMergedItem::item(int row) const
{
    if (row < 0 || row >= itemCount())
        return nullptr;
    // The range check has passed, so this row can be partCount() just when the outputs row exists:
    // three parts and two outputs give rows 0 to 3, with the outputs at 3.
    if (row == partCount())
        return m_outputs;
    return FfVideoModelItemContainer::item(row);
}

int FfMergedItem::itemIndex(const FfVideoModelItem *item) const
{
    // Handled before the base class, since the container is not among the parts. Its row is the
    // last one, and with a single output it has none.
    if (item && item == m_outputs)
        return m_outputs->itemCount() > 1 ? itemCount() - 1 : -1;
    return FfVideoModelItemContainer::itemIndex(item);
}

void FfMergedItem::onItemCheckStateChanged(FfVideoModelItem *child, Qt::CheckState state)
{
    // A change that comes from a part leaves the title's own state alone.
    if (child == m_outputs)
        setCheckState(state);
}

int FfMergedItem::itemType() const
{
    return Type_MergedItem;
}

void FfMergedItem::setCheckState(Qt::CheckState state)
{
    setCheckStateWithOutputs(state, m_outputs);
}

QModelIndex FfMergedItem::profileIndex() const
{
    FfMediaOutputItem *output = onlyOutput();
    return output ? output->profileIndex() : QModelIndex();
}

bool FfMergedItem::checkProfileUsablity(ProfilaryItem *profile,
                                        bool adjust,
                                        bool showMessage,
                                        QString &reason)
{
    for (int row = 0; row < partCount(); ++row) {
        if (!FfVideoModelItemContainer::item(row)->checkProfileUsablity(profile, adjust,
                                                                        showMessage, reason))
            return false;
    }
    return true;
}

bool FfMergedItem::setProfileIndex(const QModelIndex &index,
                                   bool skipCheck,
                                   bool quiet,
                                   QString &reason)
{
    FfMediaOutputItem *output = onlyOutput();
    // Unless skipCheck is set, the output asks this title back through onPrevOutputItemChanged, so
    // any part can refuse before the profile is stored.
    if (!output || !output->setProfileIndex(index, skipCheck, quiet, reason))
        return false;
    notifyDataChanged(ffvideo_column_profile);
    return true;
}

int FfMergedItem::inputList(CIInput *out, int max)
{
    const int parts = partCount();
    // All or nothing: with three parts and max 2 nothing is written, yet 3 is returned, so a
    // caller can ask with a null out for the size it needs. Each part fills one slot, in row
    // order.
    if (out && max >= parts) {
        for (int row = 0; row < parts; ++row)
            FfVideoModelItemContainer::item(row)->inputList(out + row, 1);
    }
    return parts;
}

int FfMergedItem::outputCount(bool checkedOnly) const
{
    return m_outputs->outputItemCount(checkedOnly);
}

COOutput *FfMergedItem::output(int n, bool checkedOnly)
{
    FfMediaOutputItem *chosen = m_outputs->outputItem(n, checkedOnly);
    return chosen ? chosen->output(0, checkedOnly) : nullptr;
}

bool FfMergedItem::onPrevOutputItemChanged(
    FfVideoModelItem *output, ProfilaryItem *profile, bool adjust, bool quiet, QString &reason)
{
    for (int row = 0; row < partCount(); ++row) {
        if (!FfVideoModelItemContainer::item(row)->onPrevOutputItemChanged(output, profile, adjust,
                                                                           quiet, reason))
            return false;
    }
    return true;
}

double FfMergedItem::partLength(int row) const
{
    // The cast holds because init() appends FfMediaInputItem objects. row must be below
    // partCount(), as the result is used without a null test.
    auto *part = static_cast<FfMediaInputItem *>(FfVideoModelItemContainer::item(row));
    return part->data(QString::fromLatin1(ffvideo_column_trimmed_length), Qt::UserRole).toDouble();
}

QVariant FfMergedItem::data(const QString &key, int role) const
{
    const bool text = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    if (key == QLatin1String(ffvideo_column_name))
        return nameCellData(role);
    if (key == QLatin1String(ffvideo_column_duration) ||
        key == QLatin1String(ffvideo_column_trimmed_length)) {
        const bool trimmed = key == QLatin1String(ffvideo_column_trimmed_length);
        double total = 0;
        for (int row = 0; row < partCount(); ++row) {
            const CIInput *input = FfVideoModelItemContainer::item(row)->input();
            // The trimmed length comes from the part's cell data, the full duration from its media
            // info; a part without input adds 0 to the latter.
            total += trimmed ? partLength(row) : (input ? input->mediaInfo.duration : 0.0);
        }
        if (text)
            return FfMediaInputItem::timeText(total);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        // The raw sum is offered for the trimmed length alone; the full duration can be had just
        // as text.
        if (trimmed && role == Qt::UserRole)
            return total;
        return QVariant();
    }
    if (key == QLatin1String(ffvideo_column_profile) ||
        key == QLatin1String(ffvideo_column_status) ||
        key == QLatin1String(ffvideo_column_output)) {
        // A single output shows its cells on the title's row; with several, the title's cells stay
        // empty.
        FfMediaOutputItem *output = onlyOutput();
        return output ? output->data(key, role) : QVariant();
    }
    return QVariant();
}

bool FfMergedItem::setData(const QString &key, const QVariant &value, int role)
{
    // Checking does not depend on the number of outputs, so it comes before the test for a single
    // one.
    if (setCheckStateData(key, value, role))
        return true;
    FfMediaOutputItem *output = onlyOutput();
    if (!output)
        return false;
    if (key == QLatin1String(ffvideo_column_profile))
        return output->setData(key, value, role);
    if (key == QLatin1String(ffvideo_column_output) && output->setData(key, value, role))
        notifyDataChanged(ffvideo_column_output);
    return false;
}

Qt::ItemFlags FfMergedItem::flags(const QString &key) const
{
    if (key == QLatin1String(ffvideo_column_name))
        return Qt::ItemIsUserCheckable;
    // Follows onlyOutput() like data() and setData(), so a cell is not offered for editing when
    // there is no single output to take the value.
    if ((key == QLatin1String(ffvideo_column_profile) ||
         key == QLatin1String(ffvideo_column_output)) &&
        onlyOutput())
        return Qt::ItemIsEditable;
    return Qt::NoItemFlags;
}

bool FfMergedItem::checkOutputFileNameUsablity(FfVideoModelItem *asker, const QString &name)
{
    // With one output the title shows that output's name as its own, so asking about it must not
    // count as a clash.
    if (asker == this && m_outputs->itemCount() == 1)
        return true;
    return m_outputs->checkOutputFileNameUsablity(asker, name);
}

bool FfMergedItem::isConvertExecutable(QString &reason)
{
    // Reads row 0 and not onlyOutput(), so a title with several outputs is judged by its first.
    auto *first = static_cast<FfMediaOutputItem *>(m_outputs->item(0));
    const QModelIndex profile = first ? first->profileIndex() : QModelIndex();
    if (profile.row() < 0 || profile.column() < 0 || !profile.model()) {
        reason = tr("Output profile is empty.");
        return false;
    }
    for (int row = 0; row < partCount(); ++row) {
        auto *part = static_cast<FfMediaInputItem *>(FfVideoModelItemContainer::item(row));
        // The first part that refuses ends the loop, and reason is what that part left in it.
        if (!part->isConvertExecutable(first, reason))
            return false;
    }
    return true;
}

bool FfMergedItem::prepareConvert(const QString &folder, QWidget *parent)
{
    FfMediaOutputItem *output = onlyOutput();
    return output ? output->prepareConvert(folder, parent) : true;
}

double FfMergedItem::calcConvertTime(bool flag)
{
    double total = 0;
    for (int row = 0; row < partCount(); ++row) {
        const double length = partLength(row);
        // The limit applies to each part and not to the sum: parts of 200 and 400 give 100 + 300 =
        // 400 with the flag, and 600 without it.
        total += flag ? (length > 300 ? 300 : length * 0.5) : length;
    }
    return total;
}
