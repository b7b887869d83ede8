/*
 * Finds the optical drives, matches them with the engine's writers and works out what changed
 * between two scans. enumerateDevices() fills the system list through queryCdromDrives() and
 * builds the current list from it; classifyDeviceChange() compares that with the snapshot and then
 * replaces the snapshot. rescanDevices() runs both steps and notifies the burner only on a change.
 * The three lists are shared by the whole process, and a drive is identified by its address
 * throughout.
 */
#include "drivelist.h"
#include "burnengine.h"
#include "disckilnsettings.h"

#include "scribbit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const int kWriterNameSize = 257;

// system is what the last scan found, current is that list merged with the engine's writers, and
// snapshot is the current list as last compared.
struct DriveLists
{
    std::list<dvd_device> system;
    std::list<dvd_device> current;
    std::list<dvd_device> snapshot;
};

DriveLists &lists()
{
    static DriveLists drives;
    return drives;
}

// Gives an empty string when the file cannot be opened, which callers turn into size 0 or a
// missing name part.
QString readLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// Compares addresses in both directions and ignores order, because enumerateDevices() moves
// matched writers to the end of the list.
bool sameDrives(const std::list<dvd_device> &a, const std::list<dvd_device> &b)
{
    auto containsAll = [](const std::list<dvd_device> &set, const std::list<dvd_device> &of) {
        return std::all_of(of.begin(), of.end(), [&set](const dvd_device &device) {
            return std::any_of(set.begin(), set.end(), [&device](const dvd_device &other) {
                return other.drive == device.drive;
            });
        });
    };
    return containsAll(a, b) && containsAll(b, a);
}

} // namespace

// Compares as text without regard to case, so /dev/sr10 sorts before /dev/sr2.
bool driveLessThan(const dvd_device &a, const dvd_device &b)
{
    return QString::fromStdString(a.drive).toLower() < QString::fromStdString(b.drive).toLower();
}

QString driveDisplayText(const dvd_device &device)
{
    const QString address = QString::fromStdString(device.drive);
    const QString name = QString::fromStdString(device.name);
    return name.isEmpty() ? address : QString("%1 (%2)").arg(name, address);
}

// Returns 1 with an empty list when the block folder does not exist, in which case the
// pseudo-drives are not read either; otherwise returns 0.
int queryCdromDrives()
{
    std::list<dvd_device> &system = lists().system;
    system.clear();
    const QDir blockDir(DisckilnSettings::sysBlockDir());
    if (!blockDir.exists()) {
        Log("Discwright", 2, "Cannot read the drive list in %s", qPrintable(blockDir.path()));
        return 1;
    }
    for (const QString &entry :
         blockDir.entryList({"sr*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString deviceDir = blockDir.filePath(entry);
        dvd_device device;
        device.drive = ("/dev/" + entry).toStdString();
        // The size file counts units of 512 bytes whatever the medium's own sector size: 2048
        // gives 1048576 bytes. An unreadable file gives 0.
        device.size = readLine(deviceDir + "/size").toULongLong() * 512;
        device.name =
            QString("%1 %2")
                .arg(readLine(deviceDir + "/device/vendor"), readLine(deviceDir + "/device/model"))
                .trimmed()
                .toStdString();
        system.push_back(device);
    }
    // A pseudo-drive is a file standing for a drive; what it holds is its medium.
    for (const QString &address : DisckilnSettings::pseudoDriveAddresses()) {
        dvd_device device;
        device.drive = address.toStdString();
        // Cuts the prefix but keeps the slash, so "stdio:/tmp/a.img" becomes /tmp/a.img. A file
        // that does not exist yet is still listed, with size 0.
        const QFileInfo file(address.mid(int(strlen("stdio:"))));
        device.size = file.exists() ? uint64_t(file.size()) : 0;
        device.name = file.fileName().toStdString();
        system.push_back(device);
    }
    return 0;
}

void enumerateDevices()
{
    DriveLists &drives = lists();
    drives.current.clear();
    queryCdromDrives();
    for (dvd_device device : drives.system) {
        // Marks a drive that no engine writer has claimed; a match below replaces it with an entry
        // carrying the writer's number.
        device.index = -1;
        Log("Discwright", 1, "size is %d MB", int(device.size >> 20));
        drives.current.push_back(device);
    }
    const HweEntryPoints &entries = hwe();
    if (!canCall(entries.Hwe_GetDvdWritersCount) || !entries.Hwe_GetDvdWriterName ||
        !entries.Hwe_GetDeviceName)
        return;
    const int writers = entries.Hwe_GetDvdWritersCount(engineHandle());
    for (int i = 0; i < writers; ++i) {
        // Zeroed and one byte longer than the size passed on, so the text stays terminated even if
        // the engine fills all 256 bytes.
        char name[kWriterNameSize] = {0};
        char address[kWriterNameSize] = {0};
        entries.Hwe_GetDvdWriterName(engineHandle(), i, name, kWriterNameSize - 1);
        entries.Hwe_GetDeviceName(engineHandle(), i, address, kWriterNameSize - 1);
        auto found =
            std::find_if(drives.current.begin(), drives.current.end(),
                         [&address](const dvd_device &device) { return device.drive == address; });
        // Only writers the system also lists are offered.
        if (found == drives.current.end())
            continue;
        dvd_device writer;
        writer.drive = address;
        // Taken from the system's entry before that entry is erased, as the engine supplies only
        // the name and address.
        writer.size = found->size;
        writer.name = name;
        writer.index = i;
        drives.current.erase(found);
        drives.current.push_back(writer);
    }
}

// Stores the first candidate whose address is not known and leaves drive untouched when there is
// none.
void findMissingDrive(const std::list<dvd_device> &known,
                      const std::list<dvd_device> &candidates,
                      std::string &drive)
{
    for (const dvd_device &candidate : candidates) {
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&candidate](const dvd_device &device) {
                return device.drive == candidate.drive;
            });
        if (!isKnown) {
            drive = candidate.drive;
            return;
        }
    }
}

// Sets reason to 1 for a drive that came, 2 for one that went, 3 for a medium size that grew and 4
// for one that shrank. Sizes are compared only when the drives are the same: going from 0 to 700
// MB gives 3. If several sizes changed, the last one found is reported. Without a change, reason
// and drive keep their values.
bool classifyDeviceChange(int &reason, std::string &drive)
{
    DriveLists &drives = lists();
    bool changed = false;
    if (drives.current.size() > drives.snapshot.size()) {
        reason = 1;
        findMissingDrive(drives.snapshot, drives.current, drive);
        changed = true;
    } else if (drives.current.size() < drives.snapshot.size()) {
        reason = 2;
        findMissingDrive(drives.current, drives.snapshot, drive);
        changed = true;
    } else if (!sameDrives(drives.current, drives.snapshot)) {
        // As many drives as before, but not the same ones: one went, another came.
        reason = 1;
        findMissingDrive(drives.snapshot, drives.current, drive);
        changed = true;
    } else {
        for (const dvd_device &device : drives.current) {
            for (const dvd_device &before : drives.snapshot) {
                if (before.drive != device.drive || before.size == device.size)
                    continue;
                reason = device.size > before.size ? 3 : 4;
                drive = device.drive;
                changed = true;
            }
        }
    }
    // Taken on every path, so the same change is not reported again by the next scan.
    takeSnapshot();
    return changed;
}

// The burner receives the whole current list along with the one drive named as changed, so it can
// refresh everything from a single call.
void rescanDevices(EngineLink *link)
{
    enumerateDevices();
    int reason = 0;
    std::string drive;
    if (classifyDeviceChange(reason, drive) && link && link->callback)
        link->callback->callback_deviceChanged(currentDevices(), reason, drive);
}

// Refers to the live list, which the next enumerateDevices() clears and refills; a caller that
// needs it longer must copy it.
const std::list<dvd_device> &currentDevices()
{
    return lists().current;
}

void takeSnapshot()
{
    lists().snapshot = lists().current;
}
