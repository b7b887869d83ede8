/*
 * Keeps one burn engine for the whole process and carries its events to the burner. initEngine()
 * loads the library, starts an engine, registers engineCallback() and sends the first drive list;
 * releaseEngine() frees the engine and then unloads the library. An event is copied into an
 * EngineEvent on the engine's thread and queued, and dispatch() later turns it into
 * CallBackInterface calls. The shared EngineState also holds the blank flag and the latest
 * message, which decide how the end of a job is reported.
 */
#include "burnengine.h"
#include "disckilnsettings.h"
#include "drivelist.h"

#include "scribbit.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QPointer>

#include <vector>

namespace {

// Bounds both the arrays handed to the engine and the entries buildSpeedList() makes from them.
const int kSpeedSlots = 50;

// Owns the library, the handle and the speed entries. The link is borrowed from the burner, which
// has it dropped through releaseEngineOf() before deleting it.
struct EngineState
{
    QLibrary *library = nullptr;
    HweEntryPoints entries;
    HweHandle handle = nullptr;
    bool blank = false;
    EngineLink *link = nullptr;
    std::list<SpeedData *> speeds;
    std::string lastMessage; // latest engine message of the running job
};

EngineState &state()
{
    static EngineState engine;
    return engine;
}

// What an engine event needs, read on the engine's thread while it is current.
struct EngineEvent
{
    int event = 0;
    intptr_t param = 0;
    int mediaStatus = 0;
    unsigned long long freeBytes = 0;
    std::vector<int> speeds;
    std::vector<float> multipliers;
    std::string text;
};

// Scales the low 16 bits of param, where 65535 is complete, to a percentage rounded down: 32768
// gives 50, 65534 gives 99 and 65535 gives 100.
int percentOf(intptr_t param)
{
    return int((unsigned(param) & 0xFFFFu) * 100u / 65535u);
}

// Runs from the call queued by engineCallback(), so it takes the medium's status, size and speeds
// from the copied event instead of asking the engine again.
void dispatch(CallBackInterface *callback, const EngineEvent &event)
{
    EngineState &engine = state();
    switch (event.event) {
    case HWE_EVENT_MEDIUM_REPORTED:
        if (event.mediaStatus == HWE_MEDIA_BLANK || event.mediaStatus == HWE_MEDIA_HOLDS_DATA) {
            // When the event brings no speeds, the list published earlier stays in place.
            if (!event.speeds.empty())
                publishSpeedList(callback, buildSpeedList(event.speeds, event.multipliers));
            callback->callback_mediaSize(event.freeBytes);
            Log("Discwright", 1, "HWE:emit ready to write");
            callback->callback_readyToWrite(event.mediaStatus == HWE_MEDIA_HOLDS_DATA);
        } else if (event.mediaStatus >= -1 && event.mediaStatus <= 4) {
            // The other statuses from -1 to 4 report no room and no readiness; a status outside
            // that range leaves the last reported size standing.
            callback->callback_mediaSize(0);
        }
        // Sent for every reported medium, after whatever speeds, size and readiness it brought, so
        // a receiver already has them.
        callback->callback_acceptDisc();
        break;
    case HWE_EVENT_MEDIUM_REJECTED:
        callback->callback_rejectDisc(false);
        callback->callback_mediaSize(0);
        break;
    case HWE_EVENT_ERASE_BEGINS:
        Log("Discwright", 1, "HWE:start Erase");
        break;
    case HWE_EVENT_FORMAT_PROGRESS:
        Log("Discwright", 1, "HWE: Format disc,progress is %d", int(event.param));
        callback->callback_progressChanged(0, percentOf(event.param));
        break;
    case HWE_EVENT_WRITE_PROGRESS:
        Log("Discwright", 1, "HWE: Burn disc,progress is %d", int(event.param));
        callback->callback_progressChanged(2, percentOf(event.param));
        break;
    case HWE_EVENT_FINALISE_PROGRESS:
        Log("Discwright", 1, "HWE: Final disc,progress is %d", int(event.param));
        callback->callback_progressChanged(1, percentOf(event.param));
        break;
    case HWE_EVENT_JOB_ENDED: {
        // The flag is copied and cleared before the callback because a receiver may start the next
        // job from inside it; clearing afterwards would wipe the flag a new blankDisc() had just
        // set.
        const bool wasBlank = engine.blank;
        engine.blank = false;
        if (event.param == HWE_JOB_SUCCEEDED) {
            callback->callback_finished(wasBlank ? 1 : 0);
        } else {
            std::string message = engine.lastMessage;
            Log("Discwright", 2, "HWE: %s failed: %s", wasBlank ? "blank" : "write",
                message.c_str());
            callback->callback_failed(message);
        }
        engine.lastMessage.clear();
        break;
    }
    case HWE_EVENT_MESSAGE:
        Log("Discwright", 1, "HWE log. %s", event.text.c_str());
        engine.lastMessage = event.text;
        break;
    case HWE_EVENT_DEVICE_CHANGED:
        // releaseEngine() clears the link, so a device change still queued at that point is
        // ignored.
        if (engine.link)
            rescanDevices(engine.link);
        break;
    default:
        break;
    }
}

} // namespace

// The reference stays valid while the table behind it changes: unbindBurnEngine() sets the
// pointers back to null in place.
const HweEntryPoints &hwe()
{
    return state().entries;
}

HweHandle engineHandle()
{
    return state().handle;
}

void setBlankFlag(bool blank)
{
    state().blank = blank;
}

// Returns at once when the library is already loaded. An entry point that the library does not
// export resolves to null without failing the bind, so callers test each pointer before using it.
bool bindBurnEngine()
{
    EngineState &engine = state();
    if (engine.library && engine.library->isLoaded())
        return true;
    delete engine.library;
    engine.library = new QLibrary(DisckilnSettings::engineLibraryPath());
    if (!engine.library->load()) {
        Log("Discwright", 2, "Cannot load the burn engine: %s",
            qPrintable(engine.library->errorString()));
        delete engine.library;
        engine.library = nullptr;
        return false;
    }
#define DISCKILN_HWE_RESOLVE(name)                                                                 \
    engine.entries.name =                                                                          \
        reinterpret_cast<decltype(engine.entries.name)>(engine.library->resolve(#name));
    DISCKILN_HWE_ENTRY_POINTS(DISCKILN_HWE_RESOLVE)
#undef DISCKILN_HWE_RESOLVE
    return true;
}

// The engine must be freed first, because Hwe_Free belongs to the library. Resetting the table
// makes canCall() refuse later calls instead of letting them go through stale pointers.
void unbindBurnEngine()
{
    EngineState &engine = state();
    if (!engine.library)
        return;
    engine.library->unload();
    delete engine.library;
    engine.library = nullptr;
    engine.entries = HweEntryPoints();
}

// Only Hwe_Init is required of the library; the other entry points are used when exported. Whether
// or not the engine starts, the drives are listed and sent with reason 0, so a burner without an
// engine still learns what the system has.
bool initEngine(EngineLink *link)
{
    EngineState &engine = state();
    // A second start replaces the running engine instead of leaking it.
    if (engine.handle && engine.entries.Hwe_Free)
        engine.entries.Hwe_Free(engine.handle);
    engine.handle = nullptr;
    engine.link = link;
    bool started = false;
    if (!bindBurnEngine()) {
        Log("Discwright", 2, "Failed to init HWE!");
    } else if (!engine.entries.Hwe_Init) {
        Log("Discwright", 2, "Failed to init HWE!");
    } else {
        HweHandle handle = nullptr;
        const int result = engine.entries.Hwe_Init(0, 0, &handle);
        if (result != 0 || !handle) {
            Log("Discwright", 2, "Failed to call Hwe_Init. ret: %d", result);
        } else {
            // Stored before enumerateDevices() runs, since canCall() refuses to ask for writers
            // while the handle is null.
            engine.handle = handle;
            if (engine.entries.Hwe_RegisterCallback)
                engine.entries.Hwe_RegisterCallback(handle, engineCallback, link->callback);
            if (engine.entries.Hwe_SetDontAutoEject)
                engine.entries.Hwe_SetDontAutoEject(handle, 1);
            const QString appDir = QCoreApplication::applicationDirPath();
            // The engine is given a log file only when a testlog entry exists beside the
            // application.
            if (engine.entries.Hwe_SetLogFile && QFileInfo::exists(appDir + "/testlog")) {
                const QString logFile =
                    QDir::toNativeSeparators(QDir(appDir).absoluteFilePath("testlog/hwe_log.log"));
                engine.entries.Hwe_SetLogFile(handle, logFile.toUtf8().constData());
            }
            if (engine.entries.Hwe_SetOption) {
                engine.entries.Hwe_SetOption(handle, "pseudo-drives",
                                             DisckilnSettings::pseudoDrives().toUtf8().constData());
                engine.entries.Hwe_SetOption(
                    handle, "genisoimage",
                    DisckilnSettings::genisoimagePath().toUtf8().constData());
            }
            started = true;
        }
    }
    enumerateDevices();
    // Makes the first list the baseline, so the next rescan reports only what changed after it.
    takeSnapshot();
    if (link && link->callback)
        link->callback->callback_deviceChanged(currentDevices(), 0, std::string());
    return started;
}

// Copes with nothing running: a null handle and a missing library are skipped. The SpeedData
// pointers handed out earlier dangle afterwards, so a receiver must drop its copies.
void releaseEngine()
{
    EngineState &engine = state();
    for (SpeedData *speed : engine.speeds)
        delete speed;
    engine.speeds.clear();
    if (engine.handle && engine.entries.Hwe_Free)
        engine.entries.Hwe_Free(engine.handle);
    engine.handle = nullptr;
    engine.link = nullptr;
    engine.blank = false;
    engine.lastMessage.clear();
    unbindBurnEngine();
}

// Lets a burner stop the engine only if it was the last to start it; an engine started for another
// burner keeps running.
void releaseEngineOf(const EngineLink *link)
{
    if (link && state().link == link)
        releaseEngine();
}

void engineCallback(HweHandle handle, int event, intptr_t param, void *user)
{
    auto *callback = static_cast<CallBackInterface *>(user);
    if (!callback)
        return;
    const HweEntryPoints &entries = hwe();
    EngineEvent data;
    data.event = event;
    data.param = param;
    if (event == HWE_EVENT_MEDIUM_REPORTED) {
        if (entries.Hwe_GetMediaType)
            entries.Hwe_GetMediaType(handle);
        data.mediaStatus = entries.Hwe_GetMediaStatus ? entries.Hwe_GetMediaStatus(handle) : 0;
        // The sector count is widened before the multiplication, so the byte total is not computed
        // in a narrower type.
        if (entries.Hwe_EmptyMediaSize)
            data.freeBytes = static_cast<unsigned long long>(entries.Hwe_EmptyMediaSize(handle)) *
                             HWE_SECTOR_SIZE;
        // The zero filling marks where the speeds end when fewer than 50 are written. Copying
        // stops at the first zero, and the multipliers are cut to the same length so that both
        // pair by index.
        int speeds[kSpeedSlots] = {0};
        float multipliers[kSpeedSlots] = {0};
        if (entries.Hwe_GetWriteSpeeds && entries.Hwe_GetWriteSpeeds(handle, speeds, kSpeedSlots)) {
            for (int i = 0; i < kSpeedSlots && speeds[i] != 0; ++i)
                data.speeds.push_back(speeds[i]);
            if (entries.Hwe_GetMediaWriteSpeeds &&
                entries.Hwe_GetMediaWriteSpeeds(handle, multipliers, kSpeedSlots))
                data.multipliers.assign(multipliers, multipliers + data.speeds.size());
        }
    } else if (event == HWE_EVENT_MESSAGE && param) {
        data.text = reinterpret_cast<const char *>(param);
    }
    // The burner's receivers touch widgets: hand the event to the burner's thread. When
    // the burner is gone by then, the event is dropped with it.
    QObject *receiver = dynamic_cast<QObject *>(callback);
    QPointer<QObject> guard(receiver);
    // A callback that is not a QObject has no thread of its own and nothing to guard, so its event
    // runs on the application object's thread.
    QMetaObject::invokeMethod(
        receiver ? receiver : QCoreApplication::instance(),
        [guard, receiver, callback, data]() {
            if (receiver && !guard)
                return;
            dispatch(callback, data);
        },
        Qt::QueuedConnection);
}

// The receiver gets the new pointers before the old entries are freed, so it can replace its
// copies while they are still valid. An empty list clears its speeds.
void publishSpeedList(CallBackInterface *callback, std::list<SpeedData *> speeds)
{
    EngineState &engine = state();
    std::list<SpeedData *> replaced;
    replaced.swap(engine.speeds);
    engine.speeds = std::move(speeds);
    if (callback)
        callback->callback_writeSpeed(engine.speeds);
    for (SpeedData *speed : replaced)
        delete speed;
}

// Speeds 5540 and 2770 with multipliers 4 and 2 give "x 4.0 - Recommended", "x 2.0" and "Max";
// without multipliers the first label is "5540 Kbps - Recommended". The caller owns the entries
// until it passes them to publishSpeedList().
std::list<SpeedData *> buildSpeedList(const std::vector<int> &speeds,
                                      const std::vector<float> &multipliers)
{
    std::list<SpeedData *> list;
    // All or nothing: if even one multiplier is lacking, every label falls back to the plain
    // speed.
    const bool haveMultipliers = multipliers.size() >= speeds.size();
    for (size_t i = 0; i < speeds.size() && i < size_t(kSpeedSlots) && speeds[i] != 0; ++i) {
        auto *entry = new SpeedData;
        entry->speed = speeds[i];
        entry->label = haveMultipliers
                           ? QString::asprintf("x %.1f", double(multipliers[i])).toStdString()
                           : QString::asprintf("%d Kbps", speeds[i]).toStdString();
        if (i == 0)
            entry->label += " - Recommended";
        list.push_back(entry);
    }
    // Added even when there are no speeds, so the returned list is never empty.
    auto *max = new SpeedData;
    max->speed = HWE_WRITE_SPEED_MAX;
    max->label = "Max";
    list.push_back(max);
    return list;
}
