/*
 * Turns the user's choices for a burn into a filled DVDAUTHORPARAMS record, stopping at the first
 * choice that cannot work. fillDVDAuthorParams() checks in a fixed order: destination kind, label,
 * temporary folder, free space, then one branch per destination kind. Its helpers either report a
 * problem and refuse, or ask whether to go on. Free space comes through storageOf(), which prefers
 * an installed storage function to the real file system. A refusal can come after the record has
 * been partly filled and the temporary folder made.
 */
#include "preburnchecks.h"

#include "burnkeys.h"
#include "workfolder.h"

#include <disckiln.h>
#include <dvdauthorparams.h>
#include <ovmessagebox.h>
#include <ovproductinfo.h>
#include <scribbit.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Handed out by reference so that setStorageFunction() can replace it for every object at once;
// empty means that the file system is read.
PreBurnChecks::StorageFunction &storageFunction()
{
    static PreBurnChecks::StorageFunction function;
    return function;
}

//! The path itself when it exists, else its nearest existing parent folder.
QString nearestExisting(const QString &path)
{
    // Climbs one folder per pass: with only /data present, /data/a/b becomes /data/a and then
    // /data. A folder that is its own parent is the top, and stopping there keeps the loop from
    // running forever. A dangling link counts as missing, because exists() follows links.
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return QString();
        current = parent;
    }
    return current;
}

PreBurnChecks::Storage fileSystemStorage(const QString &path)
{
    PreBurnChecks::Storage storage;
    if (path.isEmpty())
        return storage;
    const QString existing = nearestExisting(path);
    if (existing.isEmpty())
        return storage;
    const QStorageInfo info(existing);
    if (!info.isValid() || !info.isReady())
        return storage;
    storage.valid = true;
    // Device and mount point together tell file systems apart: several may report the same device
    // name, as tmpfs mounts do.
    storage.id = QString::fromLocal8Bit(info.device()) + QLatin1Char('\n') + info.rootPath();
    // A negative count means unknown; cast directly to unsigned, -1 would read as an immense
    // amount of room.
    storage.bytesFree = quint64(qMax<qint64>(0, info.bytesAvailable()));
    return storage;
}

} // namespace

PreBurnChecks::PreBurnChecks(QWidget *parent) : m_parent(parent) {}

PreBurnChecks::Storage PreBurnChecks::storageOf(const QString &path)
{
    if (storageFunction())
        return storageFunction()(path);
    return fileSystemStorage(path);
}

// An unreadable storage and a full one both give 0 here; storageOf() keeps them apart through
// valid.
quint64 PreBurnChecks::diskFreeSpace(const QString &path)
{
    const Storage storage = storageOf(path);
    return storage.valid ? storage.bytesFree : 0;
}

void PreBurnChecks::setStorageFunction(const StorageFunction &function)
{
    storageFunction() = function;
}

QString PreBurnChecks::makeTempFolderPath(const QString &base)
{
    if (base.isEmpty())
        return QString();
    // Creating the folder at once is what claims the number: a check first and a creation
    // later could both be won by another run.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = base + QLatin1Char('/') + QLatin1String(BurnParam::TempFolderPrefix) +
                             QString::number(QRandomGenerator::global()->bounded(0x7fffffff));
        if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
            return path;
        // Only a taken name is worth another number. mkdir() makes a single level, so a missing
        // base fails at once with an empty path instead of using up the attempts.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

// Returns the refusal code itself, so that a check can show its text and leave in one statement.
int PreBurnChecks::refuse(const QString &text)
{
    OvMessageBox::information(m_parent, OvProductInfo::productName(), text, QMessageBox::Ok,
                              QMessageBox::NoButton, QMessageBox::Cancel);
    return -1;
}

bool PreBurnChecks::goOnAfter(const QString &text)
{
    // Only No refuses; a box closed with Escape goes on.
    return OvMessageBox::warning(m_parent, OvProductInfo::productName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                 QMessageBox::Cancel) != QMessageBox::No;
}

bool PreBurnChecks::confirmed(const QString &text)
{
    // The answer may cost the user a folder: only Yes goes on.
    return OvMessageBox::warning(m_parent, OvProductInfo::productName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                 QMessageBox::Cancel) == QMessageBox::Yes;
}

// The reference to an array lets the compiler reject a field of another size. When false comes
// back the user has already seen the reason, so callers just return -1.
bool PreBurnChecks::setField(char (&field)[257], const QString &text)
{
    QString error;
    if (DvdAuthorParams::setText(field, text, &error))
        return true;
    refuse(error);
    return false;
}

// Both paths are brought to one spelling and then compared; neither has to exist, and a folder
// counts as inside itself.
bool PreBurnChecks::isInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    auto resolved = [](const QString &location) {
        // Links in the existing part are resolved, so that another spelling of the same folder
        // is still seen as the same folder.
        const QString existing = nearestExisting(location);
        const QString absolute = QDir::cleanPath(QFileInfo(location).absoluteFilePath());
        if (existing.isEmpty())
            return absolute;
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        // The missing tail is put back behind the resolved part. With /tmp/link leading to /data,
        // /tmp/link/new/a.iso has the existing part /tmp/link and becomes /data/new/a.iso. The cut
        // at existing.size() fits because both strings start from the same cleaned absolute path.
        return QDir::cleanPath(canonical + absolute.mid(existing.size()));
    };
    const QString inner = resolved(path);
    const QString outer = resolved(folder);
    // The slash at the end of the prefix keeps /database from counting as inside /data; the root
    // folder already ends in one.
    return inner == outer ||
           inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

int PreBurnChecks::fillDVDAuthorParams(DVDAUTHORPARAMS *record, const Choices &choices)
{
    // Cleared before the first check, so that a refused call does not report the folder of an
    // earlier one.
    m_temporaryFolder.clear();
    if (!record)
        return -1;

    // 1. Destination.
    if (choices.destination != DestinationDisc && choices.destination != DestinationFolder &&
        choices.destination != DestinationIso)
        return refuse(tr("Please select the destination."));

    // 2. Volume label. It names a folder: "." or ".." would put the disc beside or above the
    // chosen folder, and a slash into another one.
    const QString label = choices.label;
    const QString trimmed = label.trimmed();
    // Dots are counted on the trimmed text, so ".." with blanks around it is refused too, while
    // "a.b" has one dot in three characters and passes. The label itself is stored untrimmed.
    bool unusable = trimmed.isEmpty() || trimmed.count(QLatin1Char('.')) == trimmed.size() ||
                    label.contains(QLatin1Char('/'));
    for (const QChar character : label)
        unusable = unusable || character.category() == QChar::Other_Control;
    if (unusable)
        return refuse(tr("Please input volume label."));
    if (!setField(record->label, label))
        return -1;

    // 3. Folder for temporary files.
    QString root = choices.tempRoot;
    // Takes off one separator, because makeTempFolderPath() adds its own. A root of "/" becomes
    // empty here and is refused below.
    if (root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\')))
        root.chop(1);
    if (root.isEmpty()) {
        Log("Discwright", 2, "temp dir is null?");
        return refuse(tr("Temporary directory is NULL. Please set it in the Preferences window "
                         "and start again."));
    }

    // 4.-6. The per-burn folder, made at once.
    const QString temp = makeTempFolderPath(root);
    if (temp.isEmpty())
        return refuse(tr("Creating temporary directory failed, please choose temporary "
                         "directory in the Preferences window again."));
    // Remembered before anything else can refuse, so that temporaryFolder() names the folder even
    // when the call ends in -1 or 0.
    m_temporaryFolder = temp;
    if (!setField(record->tempDir, temp))
        return -1;
    const quint64 estimate = choices.estimate;

    // 7. Room for the intermediate files.
    const Storage tempStorage = storageOf(temp);
    const quint64 tempFree = tempStorage.valid ? tempStorage.bytesFree : 0;
    if (tempFree > 0 && tempFree < estimate &&
        !goOnAfter(tr("Temporary directory has not enough space, please choose temporary "
                      "directory in the Preferences window again.")))
        return -1;

    // The application's own work folder is emptied when it ends: nothing the user keeps may
    // be made inside it.
    const bool rootIsWorkFolder = WorkFolder::isOwnWorkFolder(root);
    const QString insideWorkFolder =
        tr("The destination is inside the folder for temporary files, which is emptied when the "
           "program ends. Please select the destination again.");
    const QString folderMissing =
        tr("Destination folder does not exist, please select the destination again.");
    const QString destinationTooSmall =
        tr("The selected destination has not enough space, please choose the destination again.");
    // Two paths on the temporary folder's storage share its room with the intermediate files.
    auto sharesTempStorage = [&tempStorage](const Storage &storage) {
        // Both must be valid: two unread storages have equal empty ids and would otherwise pass
        // for one.
        return tempStorage.valid && storage.valid && storage.id == tempStorage.id;
    };

    if (choices.destination == DestinationFolder) {
        // 8. A DVD folder.
        QString folder = choices.destinationPath;
        if (folder.isEmpty() || !QDir(folder).exists())
            return refuse(folderMissing);
        if (rootIsWorkFolder && isInside(folder, root))
            return refuse(insideWorkFolder);
        if (QFileInfo::exists(folder + QLatin1Char('/') + label) &&
            !confirmed(tr("The same folder exists in destination, whether or not to replace it?")))
            return -1;
        const Storage storage = storageOf(folder);
        const bool shared = sharesTempStorage(storage);
        const quint64 free = shared ? tempFree : (storage.valid ? storage.bytesFree : 0);
        // An estimate of 4 GB with 6 GB free passes on a separate storage, but on the shared one 8
        // GB are needed and the user is asked.
        const quint64 needed = shared ? 2 * estimate : estimate;
        if (free > 0 && free < needed && !goOnAfter(destinationTooSmall))
            return -1;
        if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        // The two-argument arg() fills both places in one pass, so a %2 in the folder's name stays
        // as it is. A folder of "/" is empty by now and gives "/" plus the label.
        if (!setField(record->target, QStringLiteral("%1/%2").arg(folder, label)))
            return -1;
        DvdAuthorParams::setKind(*record, DVDAUTHORPARAMS::KindDVDFolder);
        return 1;
    }

    // 9. An ISO image or a disc: dvdauthor writes into the temporary folder first.
    record->burner = choices.burner;
    record->strictMedia = 1;
    if (!setField(record->workDVD, QStringLiteral("%1/%2").arg(temp, label)))
        return -1;

    if (choices.destination == DestinationDisc) {
        record->writerIndex = choices.writerIndex;
        record->writeSpeed = choices.writeSpeed;
        DvdAuthorParams::setCopies(*record, choices.copies);
        record->discType = choices.dualLayer ? 1 : 0;
        DvdAuthorParams::setKind(*record, DVDAUTHORPARAMS::KindDisc);
        // 0 means no writable disc, which has its own question below; a disc of exactly the
        // estimated size passes without one.
        if (choices.mediaSize != 0) {
            if (estimate > choices.mediaSize &&
                !goOnAfter(tr("Target disc has not enough space, it may cause failure, whether "
                              "to continue?"))) {
                if (choices.burner)
                    choices.burner->openTray();
                return -1;
            }
            return 1;
        }
        const int answer = OvMessageBox::warning(
            m_parent, OvProductInfo::productName(),
            tr("There is no disc or the disc is not writable. Please insert a blank disc,such "
               "as: DVD-R/RW, DVD+R/RW. Click Ignore button if you want to continue."),
            QMessageBox::Ignore | QMessageBox::Cancel, QMessageBox::NoButton, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            if (choices.burner)
                choices.burner->openTray();
            return -1;
        }
        return 1;
    }

    const QString iso = choices.destinationPath;
    // 0 asks the caller to run the checks again; that call makes a temporary folder of its own.
    if (iso.isEmpty())
        return 0;
    const QString isoFolder = QFileInfo(iso).absolutePath();
    if (isoFolder.isEmpty())
        return 0;
    const Storage storage = storageOf(isoFolder);
    // storageOf() climbs to an existing parent and can be valid for a missing folder, so existence
    // is tested separately.
    if (!QDir(isoFolder).exists() || !storage.valid)
        return refuse(folderMissing);
    if (rootIsWorkFolder && isInside(iso, root))
        return refuse(insideWorkFolder);
    const quint64 needed = sharesTempStorage(storage) ? 2 * estimate : estimate;
    // The storage is known to be valid by now, so 0 bytes means full, and an estimate above 0 then
    // leads to the question.
    if (needed > storage.bytesFree && !goOnAfter(destinationTooSmall))
        return -1;
    if (!setField(record->target, iso))
        return -1;
    DvdAuthorParams::setKind(*record, DVDAUTHORPARAMS::KindIsoImage);
    return 1;
}
