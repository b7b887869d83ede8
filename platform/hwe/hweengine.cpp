/*
 * Runs disc and image jobs on one worker thread per engine, with libburn driving the hardware and
 * genisoimage making the image. Other threads queue closures through post or runSync; threadMain
 * runs them in order and polls for device changes when the queue is empty. A write first finds the
 * folder to image and measures the image, then either streams it to the drive or saves it as a
 * file; results go out as events through emitEvent. m_lock guards the queue, the settings, the
 * writer lists and the last medium, and it is not recursive, so nothing that logs, emits or drains
 * messages may be called while holding it.
 */
#include "hweengine.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>

using namespace burn;

namespace hwe {

namespace {

// Pause between two device polls when the queue stays empty; a running task delays the next poll
// until it ends.
const int kPollIntervalMs = 1000;
const int kStatusIntervalMs = 100;
// Divisors that turn kB/s into the "x" figure of each disc family: 22160 kB/s on a DVD is 22160 /
// 1385 = 16x.
const double kDvdSpeedUnit = 1385.0; // kB/s of 1x DVD
const double kCdSpeedUnit = 176.4;
const double kBdSpeedUnit = 4495.5;

// libburn is initialised once per process, so engines share this count: the first one starts the
// library and the last one finishes it.
std::mutex g_libraryLock;
int g_libraryUsers = 0;

// The rank is the index in the table, so the order of the names is the order of severity.
// kRankWarning and kRankSorry below are positions in it ("WARNING" is 4, "SORRY" is 5) and must
// move with it. An unknown name ranks 0, like "DEBUG", and so never fails a job.
int severityRank(const char *severity)
{
    static const char *const names[] = {"DEBUG", "UPDATE",  "NOTE",  "HINT", "WARNING",
                                        "SORRY", "FAILURE", "FATAL", "ABORT"};
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
        if (strcmp(severity, names[i]) == 0)
            return i;
    return 0;
}
const int kRankWarning = 4;
const int kRankSorry = 5;

// Takes the whole range 0x10 to 0x2f plus 0xffff, the profile that probe gives to a pseudo-drive,
// so that test drives pass the same checks as a real DVD.
bool isDvdProfile(int profile)
{
    return (profile >= 0x10 && profile <= 0x2f) || profile == 0xffff;
}

// Profiles that can be written again without a blank. probe reports them as blank even when they
// hold data; a profile missing from this list goes on to the erasable test there instead.
bool isOverwriteable(int profile)
{
    return profile == 0x12 || profile == 0x13 || profile == 0x1a || profile == 0x2a ||
           profile == 0x43;
}

// Profiles outside the two listed ranges fall back to the DVD unit, so the result is never zero
// and can be divided by.
double speedUnit(int profile)
{
    if (profile >= 0x08 && profile <= 0x0a)
        return kCdSpeedUnit;
    if (profile >= 0x40 && profile <= 0x43)
        return kBdSpeedUnit;
    return kDvdSpeedUnit;
}

// Reads the first line alone and drops trailing white space. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string readTextFile(const std::string &path)
{
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Drive fields have a fixed width and may fill it without a terminating null, hence strnlen with
// the field size. Padding goes too: "ABC   " becomes "ABC", and a field of blanks becomes empty.
std::string trimmedField(const char *field, size_t size)
{
    std::string text(field, strnlen(field, size));
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The optical drives the system has, with the size of their medium: a change here is
// a drive or disc arriving or going.
std::string opticalDriveSignature(std::vector<std::string> *names)
{
    std::vector<std::string> found;
    if (DIR *dir = opendir("/sys/block")) {
        while (dirent *entry = readdir(dir))
            if (strncmp(entry->d_name, "sr", 2) == 0)
                found.emplace_back(entry->d_name);
        closedir(dir);
    }
    // readdir returns entries in no fixed order; without the sort the same drives could give a
    // different signature and look like a change. The result reads like "sr0=0;sr1=9180416;".
    std::sort(found.begin(), found.end());
    std::string signature;
    for (const std::string &name : found)
        signature += name + "=" + readTextFile("/sys/block/" + name + "/size") + ";";
    if (names)
        *names = found;
    return signature;
}

// "/x/film.iso" gives "/x", "/film.iso" gives "/", and a bare "film.iso" gives ".", so the result
// can always be used as a folder.
std::string folderOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Counts the blocks open to ordinary users (f_bavail), not the reserved ones. A failed query
// returns 0, which callers treat as no room.
uint64_t freeBytesOf(const std::string &folder)
{
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0)
        return 0;
    return uint64_t(info.f_bavail) * info.f_frsize;
}

bool isDirectory(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// genisoimage wants the folder that holds VIDEO_TS, never VIDEO_TS itself.
bool imageRootOf(const std::string &source, std::string *root, std::string *error)
{
    std::string path = source;
    // Trailing slashes would leave an empty last component and hide a VIDEO_TS name. The size test
    // keeps "/" itself intact.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || !isDirectory(path)) {
        *error = "The source folder \"" + source + "\" does not exist.";
        return false;
    }
    size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // "/films/a/VIDEO_TS/" gives the root "/films/a", and a relative "VIDEO_TS" gives ".". The
    // comparison is case-sensitive.
    if (base == "VIDEO_TS") {
        *root = folderOf(path);
        return true;
    }
    if (isDirectory(path + "/VIDEO_TS")) {
        *root = path;
        return true;
    }
    *error = "The source folder \"" + source + "\" holds no VIDEO_TS folder.";
    return false;
}

} // namespace

Engine::Engine()
{
    {
        std::lock_guard<std::mutex> lock(g_libraryLock);
        if (g_libraryUsers++ == 0) {
            burn_initialize();
            // Queue everything worth reading; print nothing to the user's terminal.
            burn_msgs_set_severities(const_cast<char *>("NOTE"), const_cast<char *>("NEVER"),
                                     const_cast<char *>("hwe: "));
        }
    }
    // Started after the library is initialised, because the first task already scans for drives.
    m_thread = std::thread(&Engine::threadMain, this);
    // The first scan runs on the worker but is waited for, so the list of real writers is filled
    // when the constructor returns. Recording the signature here also keeps the first poll from
    // reporting drives that were there from the start.
    runSync([this]() {
        m_pollSignature = opticalDriveSignature(&m_opticalNames);
        rescanRealWriters();
    });
}

// The order matters: the running job is asked to stop, the stop flag is set, and the join then
// waits for the task in progress. Tasks still queued are dropped. The log file is closed after the
// join because the worker may write to it until then.
Engine::~Engine()
{
    Hwe_AbortWrite(this);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        // Cleared under the lock, so events that the last task emits from here on find no
        // callback.
        m_callback = nullptr;
    }
    m_wake.notify_all();
    m_thread.join();
    if (m_logFile)
        fclose(m_logFile);
    std::lock_guard<std::mutex> lock(g_libraryLock);
    if (--g_libraryUsers == 0)
        burn_finish();
}

void Engine::post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

// Blocks the caller until the worker has run the task. Calling it from the worker itself, for
// instance inside an event callback, would wait for a task that can never start. Capturing by
// reference is fine because this frame outlives the task.
void Engine::runSync(std::function<void()> task)
{
    std::promise<void> done;
    post([&]() {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

void Engine::threadMain()
{
    // A fixed deadline rather than a fresh timeout for each wait: frequent wake-ups then cannot
    // push the poll back for ever.
    auto nextPoll = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPollIntervalMs);
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait_until(lock, nextPoll, [this]() { return m_stop || !m_tasks.empty(); });
            // Checked before the queue, so a stop wins over waiting tasks.
            if (m_stop)
                return;
            if (!m_tasks.empty()) {
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
        }
        // The lock is released by now, so a task is free to take m_lock, post further tasks or
        // emit events.
        if (task) {
            task();
            continue;
        }
        poll();
        nextPoll = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPollIntervalMs);
    }
}

// The callback and its user pointer are copied together under the lock and called after it is
// released. A handler can therefore call functions that take m_lock without blocking itself.
void Engine::emitEvent(int event, intptr_t param)
{
    HweCallback callback;
    void *user;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        callback = m_callback;
        user = m_user;
    }
    if (callback)
        callback(this, event, param, user);
}

// The text is passed as a bare pointer into the caller's string, which lives until the callback
// returns and no longer; a handler that needs it later must copy it.
void Engine::emitMessage(const std::string &text)
{
    log("%s", text.c_str());
    emitEvent(HWE_EVENT_MESSAGE, reinterpret_cast<intptr_t>(text.c_str()));
}

// Without an open log file this does nothing. The flush after each line keeps the log complete up
// to the last message if the process dies during a burn.
void Engine::log(const char *format, ...)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_logFile)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(m_logFile, format, args);
    va_end(args);
    fputc('\n', m_logFile);
    fflush(m_logFile);
}

// Empties libburn's message queue into the log and returns what was there. Callers drain after
// each step, so that leftovers from one step are not blamed on the next.
std::vector<LibburnMessage> Engine::drainMessages()
{
    std::vector<LibburnMessage> messages;
    char text[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    int code = 0;
    int osErrno = 0;
    while (burn_msgs_obtain(const_cast<char *>("ALL"), &code, text, &osErrno, severity) == 1) {
        LibburnMessage message;
        message.rank = severityRank(severity);
        message.text = text;
        if (osErrno != 0)
            message.text += std::string(" (") + strerror(osErrno) + ")";
        log("libburn %s: %s", severity, message.text.c_str());
        messages.push_back(message);
    }
    return messages;
}

// Ends a job with the reason first and the end event second. The caller has to return right after
// it, otherwise the job would report two ends.
bool Engine::failed(const std::string &text)
{
    emitMessage(text);
    emitEvent(HWE_EVENT_JOB_ENDED, HWE_JOB_FAILED);
    return false;
}

void Engine::rescanRealWriters()
{
    std::vector<Writer> writers;
    burn_drive_info *infos = nullptr;
    unsigned int count = 0;
    int result;
    // The scan runs in the background inside libburn: it must have finished before any
    // drive is grabbed, or later writes are refused while "wrote well" still reads 1.
    while ((result = burn_drive_scan(&infos, &count)) == 0)
        usleep(100 * 1000);
    // A negative result means that the scan failed; the list is then replaced by an empty one.
    if (result > 0) {
        for (unsigned int i = 0; i < count; ++i) {
            // Drives that can write neither DVD-R nor DVD-RAM are left out, so readers and plain
            // CD writers do not appear.
            if (!infos[i].write_dvdr && !infos[i].write_dvdram)
                continue;
            char address[BURN_DRIVE_ADR_LEN] = {0};
            if (burn_drive_get_adr(&infos[i], address) <= 0)
                continue;
            Writer writer;
            writer.address = address;
            writer.name = trimmedField(infos[i].vendor, sizeof(infos[i].vendor)) + " " +
                          trimmedField(infos[i].product, sizeof(infos[i].product));
            writers.push_back(writer);
        }
        burn_drive_info_free(infos);
    }
    // Has to come before the lock is taken, because draining logs and log takes m_lock.
    drainMessages();
    std::lock_guard<std::mutex> lock(m_lock);
    m_realWriters = writers;
}

// Builds a signature from the optical drives plus the size of each pseudo-drive file, with "-" for
// a missing file, and compares it with the last one. A burn to a pseudo-drive changes its file
// size, so the next poll reports it like a disc change.
void Engine::poll()
{
    std::vector<std::string> names;
    std::string signature = opticalDriveSignature(&names);
    std::vector<PseudoDrive> pseudoDrives;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pseudoDrives = m_pseudoDrives;
    }
    for (const PseudoDrive &drive : pseudoDrives) {
        struct stat info;
        signature += drive.address + "=" +
                     (stat(drive.path.c_str(), &info) == 0 ? std::to_string(info.st_size)
                                                           : std::string("-")) +
                     ";";
    }
    if (signature == m_pollSignature)
        return;
    m_pollSignature = signature;
    // The scan is repeated just when the set of drives differs. A disc put in or taken out changes
    // the signature but not the names, and then the event alone is enough.
    if (names != m_opticalNames) {
        m_opticalNames = names;
        rescanRealWriters();
    }
    emitEvent(HWE_EVENT_DEVICE_CHANGED, 0);
}

// Looks up the selected index under m_lock, as writerAt requires, and hands back a copy. It is
// false in image mode and also when the index no longer matches a writer.
bool Engine::currentWriter(Writer *writer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mode == Mode::Disc && writerAt(*this, m_writer, writer);
}

// Opens one drive by address and, with load set, asks it to pull in the tray. On success the
// caller owns info and must pass it to release on every path. On failure the error gathers
// libburn's messages from "SORRY" upwards.
bool Engine::grab(const std::string &address, bool load, burn_drive_info **info, std::string *error)
{
    // libburn takes a writable char pointer, so the address is copied into a buffer with its own
    // terminator.
    std::vector<char> buffer(address.begin(), address.end());
    buffer.push_back('\0');
    int result = burn_drive_scan_and_grab(info, buffer.data(), load ? 1 : 0);
    std::vector<LibburnMessage> messages = drainMessages();
    if (result == 1)
        return true;
    *error = "The drive " + address + " cannot be opened.";
    for (const LibburnMessage &message : messages)
        if (message.rank >= kRankSorry)
            *error += " " + message.text;
    return false;
}

// The drive is given back before the info array that refers to it is freed; info must not be used
// afterwards.
void Engine::release(burn_drive_info *info, bool eject)
{
    burn_drive_release(info[0].drive, eject ? 1 : 0);
    burn_drive_info_free(info);
    drainMessages();
}

// Needs a grabbed drive and leaves it grabbed. It reduces libburn's states to the engine's media
// statuses, and adds the room in sectors and the write speeds, fastest first.
Medium Engine::probe(const Writer &writer, burn_drive *drive)
{
    Medium medium;
    if (writer.pseudo) {
        // A stdio file always reads as blank to libburn: model a disc on it. A file with
        // content holds data, its room is the configured capacity.
        struct stat info;
        off_t used = stat(writer.pseudoDrive.path.c_str(), &info) == 0 ? info.st_size : 0;
        // The space the file takes now is counted as room because blanking frees it. With 1000 MB
        // used, 2000 MB available and a capacity of 4700 MB the room is 3000 MB; with 9000 MB
        // available it is cut to 4700 MB.
        uint64_t room = uint64_t(burn_disc_available_space(drive, nullptr)) + uint64_t(used);
        room = std::min<uint64_t>(room, writer.pseudoDrive.capacity);
        medium.status = used > 0 ? HWE_MEDIA_HOLDS_DATA : HWE_MEDIA_BLANK;
        medium.profile = 0xffff;
        medium.freeSectors = int64_t(room / HWE_SECTOR_SIZE);
        medium.speeds = writer.pseudoDrive.speeds;
        for (int speed : medium.speeds)
            medium.multipliers.push_back(float(speed / kDvdSpeedUnit));
        return medium;
    }

    enum burn_disc_status status = BURN_DISC_UNREADY;
    // A disc just loaded needs time to spin up: 100 tries 100 ms apart allow about ten seconds
    // before the status stays unready.
    for (int attempt = 0; attempt < 100; ++attempt) {
        status = burn_disc_get_status(drive);
        if (status != BURN_DISC_UNREADY)
            break;
        usleep(100 * 1000);
    }
    char profileName[80] = {0};
    burn_disc_get_profile(drive, &medium.profile, profileName);
    switch (status) {
    case BURN_DISC_BLANK:
        medium.status = HWE_MEDIA_BLANK;
        medium.freeSectors = burn_disc_available_space(drive, nullptr) / HWE_SECTOR_SIZE;
        break;
    case BURN_DISC_APPENDABLE:
    case BURN_DISC_FULL:
        // Tested before erasable, so that an overwriteable disc is not sent through a blank it
        // does not need.
        if (isOverwriteable(medium.profile)) {
            // Writing simply overwrites these; no blanking is needed.
            medium.status = HWE_MEDIA_BLANK;
            medium.freeSectors = burn_disc_available_space(drive, nullptr) / HWE_SECTOR_SIZE;
        } else if (burn_disc_erasable(drive)) {
            // The room that matters is what a blank leaves.
            medium.status = HWE_MEDIA_HOLDS_DATA;
            // The size comes from the format list, since the free space of a full disc would say
            // nothing about the room after a blank. If the drive gives no size, a single-layer DVD
            // is assumed.
            int formatStatus = 0;
            off_t size = 0;
            unsigned blockLength = 0;
            int formats = 0;
            if (burn_disc_get_formats(drive, &formatStatus, &size, &blockLength, &formats) > 0 &&
                size > 0)
                medium.freeSectors = size / HWE_SECTOR_SIZE;
            else
                medium.freeSectors = int64_t(kDvd5Bytes / HWE_SECTOR_SIZE);
        } else {
            medium.status = HWE_MEDIA_CLOSED;
        }
        break;
    case BURN_DISC_EMPTY:
        medium.status = HWE_MEDIA_NO_DISC;
        break;
    case BURN_DISC_UNREADY:
        medium.status = HWE_MEDIA_UNREADY;
        break;
    default:
        medium.status = HWE_MEDIA_WRONG_KIND;
        break;
    }
    // Room is kept just for a medium that can be written now or after blanking.
    if (medium.status != HWE_MEDIA_BLANK && medium.status != HWE_MEDIA_HOLDS_DATA)
        medium.freeSectors = 0;

    burn_speed_descriptor *list = nullptr;
    if (burn_drive_get_speedlist(drive, &list) > 0 && list) {
        // Skips descriptors without a write speed and those for a loaded profile other than this
        // one; a descriptor that names no profile counts. Drives can list a speed several times,
        // hence the search before adding.
        for (burn_speed_descriptor *entry = list; entry; entry = entry->next) {
            if (entry->write_speed <= 0 ||
                (entry->profile_loaded > 0 && entry->profile_loaded != medium.profile))
                continue;
            if (std::find(medium.speeds.begin(), medium.speeds.end(), entry->write_speed) ==
                medium.speeds.end())
                medium.speeds.push_back(entry->write_speed);
        }
        burn_drive_free_speedlist(&list);
    }
    // Sorting through reverse iterators gives descending order. The multipliers are built from the
    // sorted list, so both lists match index by index.
    std::sort(medium.speeds.rbegin(), medium.speeds.rend());
    for (int speed : medium.speeds)
        medium.multipliers.push_back(float(speed / speedUnit(medium.profile)));
    drainMessages();
    return medium;
}

// Ends in exactly one event, reported or rejected. An empty reason stands for success, so each
// branch that finds a problem has to fill it.
void Engine::reportMedium()
{
    Mode mode;
    std::string isoPath;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        mode = m_mode;
        isoPath = m_isoPath;
    }
    Medium medium;
    std::string reason;
    if (mode == Mode::Iso) {
        // An image file acts as a blank medium whose room is the free space of its folder.
        medium.status = HWE_MEDIA_BLANK;
        medium.freeSectors = int64_t(freeBytesOf(folderOf(isoPath)) / HWE_SECTOR_SIZE);
    } else {
        Writer writer;
        burn_drive_info *info = nullptr;
        if (!currentWriter(&writer)) {
            reason = "No disc writer is selected.";
        } else if (grab(writer.address, !writer.pseudo, &info, &reason)) {
            medium = probe(writer, info[0].drive);
            release(info, false);
        }
        switch (medium.status) {
        case HWE_MEDIA_BLANK:
        case HWE_MEDIA_HOLDS_DATA:
            if (!isDvdProfile(medium.profile))
                reason = "The disc in " + writer.address + " is not a DVD.";
            break;
        case HWE_MEDIA_NO_DISC:
            // Keeps a more exact reason from a failed lookup or grab.
            if (reason.empty())
                reason = "There is no disc in " + writer.address + ".";
            break;
        case HWE_MEDIA_CLOSED:
            reason = "The disc in " + writer.address + " is closed and cannot be erased.";
            break;
        case HWE_MEDIA_WRONG_KIND:
            reason = "The disc in " + writer.address + " is not a writable DVD.";
            break;
        default:
            reason = "The drive " + writer.address + " is not ready.";
            break;
        }
    }
    {
        // Stored before the event goes out, so that state read from within the callback already
        // belongs to this report.
        std::lock_guard<std::mutex> lock(m_lock);
        m_medium = medium;
    }
    // A medium that cannot be written is rejected, so that whoever waits for the report
    // asks for another disc instead of waiting for ever.
    if (!reason.empty()) {
        emitMessage(reason);
        emitEvent(HWE_EVENT_MEDIUM_REJECTED, 0);
    } else {
        emitEvent(HWE_EVENT_MEDIUM_REPORTED, 0);
    }
}

// Follows a background operation of libburn until the drive is idle and turns its status into
// events. It returns nothing about success; callers have to judge that from messages and counters.
void Engine::waitIdle(burn_drive *drive, int progressEvent)
{
    // Progress figures mean nothing until the worker has started, so this phase is waited out
    // without events.
    while (burn_drive_get_status(drive, nullptr) == BURN_DRIVE_SPAWNING)
        usleep(kStatusIntervalMs * 1000);
    burn_progress progress;
    enum burn_drive_status status;
    while ((status = burn_drive_get_status(drive, &progress)) != BURN_DRIVE_IDLE) {
        // Sector 500 of 2000 gives 500 * 65535 / 2000 = 16383. The product is taken in 64 bits
        // because a DVD's sector count times 65535 does not fit in 32. An unknown total gives 0,
        // and the clamp holds the result in range if the drive runs past the announced total.
        int64_t scaled =
            progress.sectors > 0 ? int64_t(progress.sector) * 65535 / progress.sectors : 0;
        scaled = std::max<int64_t>(0, std::min<int64_t>(65535, scaled));
        switch (status) {
        case BURN_DRIVE_WRITING:
            emitEvent(progressEvent, intptr_t(scaled));
            break;
        case BURN_DRIVE_CLOSING_TRACK:
        case BURN_DRIVE_CLOSING_SESSION:
        case BURN_DRIVE_WRITING_LEADOUT:
            emitEvent(HWE_EVENT_FINALISE_PROGRESS, intptr_t(scaled));
            break;
        case BURN_DRIVE_ERASING:
        case BURN_DRIVE_FORMATTING:
            emitEvent(HWE_EVENT_FORMAT_PROGRESS, intptr_t(scaled));
            break;
        default:
            break;
        }
        usleep(kStatusIntervalMs * 1000);
    }
}

// Empties a pseudo-drive's file or erases a disc that holds data. A medium already reported as
// blank, which includes overwriteable ones, needs no work and counts as success.
void Engine::blank(bool quick)
{
    Writer writer;
    if (!currentWriter(&writer)) {
        failed("No disc writer is selected.");
        return;
    }
    emitEvent(HWE_EVENT_ERASE_BEGINS, 0);
    burn_drive_info *info = nullptr;
    std::string error;
    if (!grab(writer.address, !writer.pseudo, &info, &error)) {
        failed(error);
        return;
    }
    burn_drive *drive = info[0].drive;
    Medium medium = probe(writer, drive);
    bool ok = true;
    if (writer.pseudo) {
        // A missing file is as good as an empty one, so ENOENT is no failure.
        if (truncate(writer.pseudoDrive.path.c_str(), 0) != 0 && errno != ENOENT) {
            error = "The pseudo-drive " + writer.pseudoDrive.path +
                    " cannot be emptied: " + strerror(errno);
            ok = false;
        }
    } else if (medium.status == HWE_MEDIA_HOLDS_DATA) {
        {
            // Set just while the drive is busy and cleared before release, so no other thread can
            // find a drive here that has been given back.
            std::lock_guard<std::mutex> lock(m_lock);
            m_activeDrive = drive;
        }
        burn_disc_erase(drive, quick ? 1 : 0);
        waitIdle(drive, HWE_EVENT_FORMAT_PROGRESS);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_activeDrive = nullptr;
        }
        // libburn tells of a failed erase through its messages; one at "SORRY" or above fails the
        // job, and the last such text is the one reported.
        for (const LibburnMessage &message : drainMessages()) {
            if (message.rank >= kRankSorry) {
                ok = false;
                error = "The disc could not be erased: " + message.text;
            }
        }
    } else if (medium.status != HWE_MEDIA_BLANK) {
        ok = false;
        error = "The disc in " + writer.address + " cannot be erased.";
    }
    if (ok && m_abort) {
        ok = false;
        error = "Blanking was stopped.";
    }
    // waitIdle stops as soon as the drive is idle and may miss the final step, so the full value
    // is sent here.
    if (ok)
        emitEvent(HWE_EVENT_FORMAT_PROGRESS, 65535);
    // The medium is read again after the attempt, failed or not, so that m_medium shows what is on
    // the disc now.
    medium = probe(writer, drive);
    release(info, false);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_medium = medium;
    }
    if (!ok) {
        failed(error);
        return;
    }
    emitEvent(HWE_EVENT_JOB_ENDED, HWE_JOB_SUCCEEDED);
}

// Runs the image maker with -print-size, which prints the size in 2048-byte sectors without making
// an image. The real run must get the same arguments, because the size is later used to judge
// whether the image is complete. Empty or unreadable output parses as 0 and counts as failure.
int64_t Engine::imageSectors(const std::string &program,
                             const std::vector<std::string> &args,
                             std::string *error)
{
    std::vector<std::string> sizeArgs = {"-print-size", "-quiet"};
    sizeArgs.insert(sizeArgs.end(), args.begin(), args.end());
    std::string out;
    std::string err;
    int code = runProgram(program, sizeArgs, &out, &err);
    char *end = nullptr;
    long long sectors = strtoll(out.c_str(), &end, 10);
    if (code != 0 || sectors <= 0) {
        *error = "genisoimage cannot make a DVD-Video image of this folder";
        if (!err.empty())
            *error += ": " + err;
        return -1;
    }
    return sectors;
}

// Checks everything that needs no drive first: the folder, the target, the program and the size of
// the image. Just one of writeIso and writeDisc then runs, and each path ends in one job event.
void Engine::write(const std::string &source, const std::string &label)
{
    // A stop that belonged to an earlier job must not fail this one.
    m_abort = false;
    std::string root;
    std::string error;
    if (!imageRootOf(source, &root, &error)) {
        failed(error);
        return;
    }
    std::string isoMaker;
    Mode mode;
    {
        // Copied once under the lock, so a setting changed by another thread cannot alter the job
        // halfway.
        std::lock_guard<std::mutex> lock(m_lock);
        isoMaker = m_isoMaker;
        mode = m_mode;
    }
    if (mode == Mode::None) {
        failed("Neither a disc writer nor an image file is selected.");
        return;
    }
    std::string program = findProgram("genisoimage", isoMaker);
    if (program.empty()) {
        failed(isoMaker.empty() ? std::string("The program genisoimage was not found.")
                                : "The program " + isoMaker + " was not found.");
        return;
    }
    // The root folder has to stay last: writeIso inserts its output option just before the final
    // element.
    std::vector<std::string> args = {"-input-charset",      "utf-8", "-dvd-video", "-udf", "-V",
                                     cutVolumeLabel(label), root};
    int64_t sectors = imageSectors(program, args, &error);
    if (sectors < 0) {
        failed(error);
        return;
    }
    log("image of %s: %lld sectors", root.c_str(), static_cast<long long>(sectors));
    if (mode == Mode::Iso)
        writeIso(program, args, sectors);
    else
        writeDisc(program, args, sectors);
}

void Engine::writeIso(const std::string &program, std::vector<std::string> args, int64_t sectors)
{
    std::string isoPath;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        isoPath = m_isoPath;
    }
    std::string folder = folderOf(isoPath);
    if (isoPath.empty() || !isDirectory(folder)) {
        failed("The folder of the image file \"" + isoPath + "\" does not exist.");
        return;
    }
    // 2000000 sectors are 4096000000 bytes; the shift by 20 in the message shows that as 3906 MB.
    uint64_t needed = uint64_t(sectors) * HWE_SECTOR_SIZE;
    uint64_t room = freeBytesOf(folder);
    if (needed > room) {
        failed("The image needs " + std::to_string(needed >> 20) + " MB, but only " +
               std::to_string(room >> 20) + " MB are free in " + folder + ".");
        return;
    }
    // Written beside the target and renamed at the end, so that a failed run never
    // leaves a broken image or destroys an earlier one of the same name.
    size_t slash = isoPath.rfind('/');
    // "/x/film.iso" is written as "/x/.film.iso.part". Staying in the same folder keeps both names
    // on one file system, which rename needs. A path without a slash works too, since npos + 1
    // wraps to 0 and the whole name is taken.
    std::string partial = folder + "/." + isoPath.substr(slash + 1) + ".part";
    args.insert(args.end() - 1, {"-o", partial});

    // Shared between the line callback and the loop below; -1 means that no percentage has been
    // seen yet.
    std::atomic<int> progress{-1};
    ChildProcess child;
    std::string error;
    if (!child.start(
            program, args, false,
            [&progress](const std::string &line) {
                // Lines without a percentage give a negative value and leave the progress alone;
                // 50 percent becomes 32767.
                double percent = parseProgressLine(line);
                if (percent >= 0)
                    progress = int(std::min(100.0, percent) * 65535 / 100);
            },
            &error)) {
        failed(error);
        return;
    }
    {
        // The child lives on this stack frame, so the pointer must be cleared again before the
        // method returns.
        std::lock_guard<std::mutex> lock(m_lock);
        m_activeChild = &child;
    }
    int reported = -1;
    int code = -1;
    while (!child.poll(&code)) {
        int now = progress;
        // Events go out when the figure has changed, not on every round of the loop.
        if (now != reported && now >= 0) {
            reported = now;
            emitEvent(HWE_EVENT_WRITE_PROGRESS, now);
        }
        usleep(kStatusIntervalMs * 1000);
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_activeChild = nullptr;
    }
    struct stat info;
    // The exit code alone is not trusted: the file must also have exactly the size measured
    // beforehand.
    bool complete = stat(partial.c_str(), &info) == 0 && uint64_t(info.st_size) == needed;
    if (code != 0 || !complete || m_abort) {
        unlink(partial.c_str());
        std::string tail = child.errorTail();
        failed(m_abort ? std::string("Writing the image was stopped.")
                       : "genisoimage failed to write the image" +
                             (tail.empty() ? std::string(".") : ": " + tail));
        return;
    }
    if (rename(partial.c_str(), isoPath.c_str()) != 0) {
        // The text is fetched before unlink, which may overwrite errno.
        std::string reason = strerror(errno);
        unlink(partial.c_str());
        failed("The image cannot be saved as " + isoPath + ": " + reason);
        return;
    }
    emitEvent(HWE_EVENT_WRITE_PROGRESS, 65535);
    emitEvent(HWE_EVENT_JOB_ENDED, HWE_JOB_SUCCEEDED);
}

// Pipes the image maker straight into the burn, with no temporary image on disk. The steps are:
// grab and check the medium, start the child, build libburn's disc structure, burn, free it,
// collect the child, then release the drive. Success needs both the burn and the child to end
// well.
void Engine::writeDisc(const std::string &program,
                       const std::vector<std::string> &args,
                       int64_t sectors)
{
    Writer writer;
    if (!currentWriter(&writer)) {
        failed("No disc writer is selected.");
        return;
    }
    burn_drive_info *info = nullptr;
    std::string error;
    if (!grab(writer.address, !writer.pseudo, &info, &error)) {
        failed(error);
        return;
    }
    burn_drive *drive = info[0].drive;
    Medium medium = probe(writer, drive);
    bool strict;
    int speed;
    bool dontEject;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        strict = m_strict;
        speed = m_speed;
        dontEject = m_dontEject;
    }
    // For refusals between the grab and the start of the child. The drive is released first, so it
    // is free again when the failure is announced.
    auto refuse = [&](const std::string &text) {
        release(info, false);
        failed(text);
    };
    if (medium.status == HWE_MEDIA_HOLDS_DATA) {
        refuse("The disc in " + writer.address + " holds data; blank it first.");
        return;
    }
    if (medium.status != HWE_MEDIA_BLANK) {
        refuse("The disc in " + writer.address + " cannot be written.");
        return;
    }
    // With strict off, another kind of disc is let through if probe called it blank.
    if (strict && !isDvdProfile(medium.profile)) {
        refuse("The disc in " + writer.address + " is not a DVD.");
        return;
    }
    // libburn does not check the room itself and would fail partway.
    if (sectors > medium.freeSectors) {
        refuse("The image needs " + std::to_string((sectors * HWE_SECTOR_SIZE) >> 20) +
               " MB, but the disc has room for " +
               std::to_string((medium.freeSectors * HWE_SECTOR_SIZE) >> 20) + " MB.");
        return;
    }

    ChildProcess child;
    // Standard output becomes the pipe to the drive. No line callback is needed, as progress comes
    // from the drive.
    if (!child.start(program, args, true, nullptr, &error)) {
        refuse(error);
        return;
    }
    const off_t imageBytes = off_t(sectors) * HWE_SECTOR_SIZE;
    // A pipe has no length of its own, so the measured size tells libburn how long the track is.
    burn_source *input = burn_fd_source_new(child.takeOutput(), -1, imageBytes);
    // 2048 chunks of 2048 bytes make a 4 MB buffer, which evens out pauses of the image maker
    // while the disc turns.
    burn_source *fifo = burn_fifo_source_new(input, HWE_SECTOR_SIZE, 2048, 0);
    burn_track *track = burn_track_create();
    burn_track_define_data(track, 0, 0, 1, BURN_MODE1);
    burn_track_set_source(track, fifo);
    burn_session *session = burn_session_create();
    burn_session_add_track(session, track, BURN_POS_END);
    burn_disc *disc = burn_disc_create();
    burn_disc_add_session(disc, session, BURN_POS_END);
    burn_write_opts *options = burn_write_opts_new(drive);
    burn_write_opts_set_perform_opc(options, 0);
    burn_write_opts_set_multi(options, 0);
    burn_write_opts_set_underrun_proof(options, 1);
    burn_write_opts_set_simulate(options, 0);
    char reasons[BURN_REASONS_LEN] = {0};
    // Lets libburn choose a write type that suits the disc; if none fits, it fills in the reasons
    // and the burn is skipped, but the cleanup below still runs.
    bool ok = burn_write_opts_auto_write_type(options, disc, reasons, 0) != BURN_WRITE_NONE;
    if (!ok)
        error = std::string("The disc cannot be written: ") + reasons;

    bool messagesOk = true;
    off_t readBytes = 0;
    off_t writtenBytes = 0;
    if (ok) {
        // Both "Max" and "none chosen" mean the drive's fastest speed.
        burn_drive_set_speed(drive, 0, speed == 0 || speed == HWE_WRITE_SPEED_MAX ? 0 : speed);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_activeDrive = drive;
            m_activeChild = &child;
        }
        // Returns while the burn goes on in the background; options, disc and sources must stay
        // alive until waitIdle is done.
        burn_disc_write(options, disc);
        waitIdle(drive, HWE_EVENT_WRITE_PROGRESS);
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_activeDrive = nullptr;
            m_activeChild = nullptr;
        }
        // "Wrote well" alone can be 1 with nothing written: read the messages and count.
        for (const LibburnMessage &message : drainMessages()) {
            if (message.rank >= kRankSorry) {
                messagesOk = false;
                error = message.text;
            } else if (message.rank >= kRankWarning) {
                emitMessage(message.text);
            }
        }
        burn_track_get_counters(track, &readBytes, &writtenBytes);
        // All tests must hold. The counters are compared with "at least" rather than "equal", so
        // extra padding does not fail a good burn.
        ok = burn_drive_wrote_well(drive) && messagesOk && readBytes >= imageBytes &&
             writtenBytes >= imageBytes;
    }
    // After a failure nobody reads the pipe any more. A child blocked on writing to it would never
    // exit, and the wait below would hang.
    if (!ok)
        child.terminate();
    // Drops the references held here, from the containers down to the sources that feed them.
    burn_write_opts_free(options);
    burn_disc_free(disc);
    burn_session_free(session);
    burn_track_free(track);
    burn_source_free(fifo);
    burn_source_free(input);
    int code = child.wait();
    // Enough bytes may have reached the disc even though the image maker failed, so its exit code
    // can still turn the result.
    if (ok && code != 0) {
        ok = false;
        error = "genisoimage failed: " + child.errorTail();
    }
    if (ok && m_abort) {
        ok = false;
        error = "Writing was stopped.";
    }
    // Covers a burn that stopped short without a message: the byte count is then the only
    // explanation to give.
    if (!ok && error.empty())
        error = "Only " + std::to_string(writtenBytes >> 20) + " of " +
                std::to_string(imageBytes >> 20) + " MB were written.";
    // Probed before the release, because that may open the tray and leave no disc to look at. The
    // tray opens on success alone, and not if the user switched that off.
    Medium after = probe(writer, drive);
    release(info, ok && !dontEject && !writer.pseudo);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_medium = after;
    }
    if (!ok) {
        failed("Writing to " + writer.address + " failed: " + error);
        return;
    }
    emitEvent(HWE_EVENT_WRITE_PROGRESS, 65535);
    emitEvent(HWE_EVENT_JOB_ENDED, HWE_JOB_SUCCEEDED);
}

// Closing the tray is done by the grab with load set, opening it by the release with eject set. A
// failure is logged without an event, since no job is running that would have to end.
void Engine::moveTray(bool open)
{
    Writer writer;
    if (!currentWriter(&writer) || writer.pseudo)
        return;
    burn_drive_info *info = nullptr;
    std::string error;
    if (!grab(writer.address, !open, &info, &error)) {
        log("%s", error.c_str());
        return;
    }
    release(info, open);
}

// Real writers come first and pseudo-drives follow in one numbering: with two real writers, index
// 3 is the second pseudo-drive. An index may therefore mean another drive after a rescan. It reads
// both lists without locking, so the caller must hold m_lock.
bool writerAt(const Engine &engine, int index, Writer *writer)
{
    if (index < 0)
        return false;
    size_t position = size_t(index);
    if (position < engine.m_realWriters.size()) {
        *writer = engine.m_realWriters[position];
        return true;
    }
    position -= engine.m_realWriters.size();
    if (position >= engine.m_pseudoDrives.size())
        return false;
    writer->address = engine.m_pseudoDrives[position].address;
    writer->name = engine.m_pseudoDrives[position].name;
    writer->pseudo = true;
    writer->pseudoDrive = engine.m_pseudoDrives[position];
    return true;
}

} // namespace hwe
