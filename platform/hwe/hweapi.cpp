/*
 * Exposes the engine as plain C functions around an opaque handle. Most calls go through one of
 * two helpers: locked runs a short piece of work on the caller's thread under the engine's mutex,
 * and queued hands longer work, such as writing or blanking, to the engine's own thread and
 * returns at once. Hwe_SetWriter and Hwe_SetIsoPath use both, first storing the target and then
 * queueing a report on the medium. A handle comes from Hwe_Init and must not be used after
 * Hwe_Free. Those two return 0 on success, while the setters and queued calls return 1.
 */
#include "hweapi.h"
#include "hweengine.h"

#include <algorithm>
#include <cstring>

namespace hwe {

namespace {

Engine *engineOf(HweHandle handle)
{
    return static_cast<Engine *>(handle);
}

// Runs `function` on the engine under its lock; a null handle gives `fallback`.
template <typename Result, typename Function>
Result locked(HweHandle handle, Result fallback, Function function)
{
    if (!handle)
        return fallback;
    Engine *engine = engineOf(handle);
    // std::mutex is not recursive, so the function passed in must not call locked on the same
    // engine again.
    std::lock_guard<std::mutex> lock(engine->m_lock);
    return function(*engine);
}

// Queues `function` on the engine's thread; the result is 1, or 0 for a null handle.
template <typename Function>
int queued(HweHandle handle, Function function)
{
    if (!handle)
        return 0;
    Engine *engine = engineOf(handle);
    // The function is copied into the task and runs later without this helper holding the lock. It
    // must capture by value, because the caller's locals are gone by then.
    engine->post([engine, function]() { function(*engine); });
    return 1;
}

// Copies as much as fits and always ends the text with a NUL; the result is the number of bytes
// before it. "writer" with a length of 4 gives "wri" and returns 3.
int copyText(const std::string &text, char *buffer, int length)
{
    // This also keeps length - 1 below from going negative and turning into a huge size_t.
    if (!buffer || length <= 0)
        return 0;
    size_t count = std::min(text.size(), size_t(length - 1));
    memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}

template <typename Value>
int copyList(const std::vector<Value> &list, Value *out, int count)
{
    if (!out || count <= 0)
        return 0;
    int filled = std::min(int(list.size()), count);
    // The whole output is zeroed first, so unused entries read as 0. Three speeds copied into room
    // for eight leave five zeros and return 3.
    std::fill(out, out + count, Value(0));
    std::copy(list.begin(), list.begin() + filled, out);
    return filled;
}

} // namespace

} // namespace hwe

using hwe::Engine;
using hwe::locked;
using hwe::queued;

HWE_API int Hwe_Init(int, int, HweHandle *handle)
{
    if (!handle)
        return 1;
    *handle = new Engine;
    return 0;
}

HWE_API int Hwe_Free(HweHandle handle)
{
    // A null handle is harmless here, as deleting a null pointer does nothing.
    delete hwe::engineOf(handle);
    return 0;
}

HWE_API int Hwe_RegisterCallback(HweHandle handle, HweCallback callback, void *user)
{
    // Both fields change under one lock, so code that reads them under it never pairs a new
    // callback with an old user pointer.
    return locked(handle, 0, [&](Engine &engine) {
        engine.m_callback = callback;
        engine.m_user = user;
        return 1;
    });
}

HWE_API int Hwe_SetOption(HweHandle handle, const char *key, const char *value)
{
    // Null pointers become empty text, because std::string cannot be built from null. A key that
    // matches neither name changes nothing and returns 0.
    const std::string name = key ? key : "";
    const std::string text = value ? value : "";
    return locked(handle, 0, [&](Engine &engine) {
        if (name == "pseudo-drives")
            engine.m_pseudoDrives = hwe::parsePseudoDrives(text);
        else if (name == "genisoimage")
            engine.m_isoMaker = text;
        else
            return 0;
        return 1;
    });
}

HWE_API int Hwe_SetDontAutoEject(HweHandle handle, int dontEject)
{
    return locked(handle, 0, [&](Engine &engine) {
        engine.m_dontEject = dontEject != 0;
        return 1;
    });
}

HWE_API int Hwe_GetDontAutoEject(HweHandle handle)
{
    return locked(handle, 0, [](Engine &engine) { return engine.m_dontEject ? 1 : 0; });
}

HWE_API int Hwe_SetLogFile(HweHandle handle, const char *path)
{
    if (!path)
        return 0;
    return locked(handle, 0, [&](Engine &engine) {
        // The old log is closed before the new one is opened. If opening fails, no log remains and
        // the result is 0. A null path returns earlier and leaves the current log open.
        if (engine.m_logFile)
            fclose(engine.m_logFile);
        engine.m_logFile = fopen(path, "a");
        return engine.m_logFile ? 1 : 0;
    });
}

HWE_API int Hwe_GetDvdWritersCount(HweHandle handle)
{
    return locked(handle, 0, [](Engine &engine) {
        // Pseudo drives count like real ones: one real writer and two pseudo drives give 3.
        return int(engine.m_realWriters.size() + engine.m_pseudoDrives.size());
    });
}

HWE_API int Hwe_GetDvdWriterName(HweHandle handle, int index, char *buffer, int length)
{
    return locked(handle, 0, [&](Engine &engine) {
        hwe::Writer writer;
        // An index that writerAt does not find gives 0 and leaves the buffer untouched.
        return hwe::writerAt(engine, index, &writer) ? hwe::copyText(writer.name, buffer, length)
                                                     : 0;
    });
}

HWE_API int Hwe_GetDeviceName(HweHandle handle, int index, char *buffer, int length)
{
    return locked(handle, 0, [&](Engine &engine) {
        hwe::Writer writer;
        return hwe::writerAt(engine, index, &writer) ? hwe::copyText(writer.address, buffer, length)
                                                     : 0;
    });
}

HWE_API int Hwe_IsDvdWriter(HweHandle handle, int index)
{
    return locked(handle, 0, [&](Engine &engine) {
        hwe::Writer writer;
        return hwe::writerAt(engine, index, &writer) ? 1 : 0;
    });
}

HWE_API int Hwe_SetWriter(HweHandle handle, int index)
{
    // The target is stored at once, so work queued later sees it; the medium report follows on the
    // engine's thread. With a null handle this step does nothing and queued returns 0. A result of
    // 1 means the report was queued, not that the index names a drive.
    locked(handle, 0, [&](Engine &engine) {
        engine.m_mode = hwe::Mode::Disc;
        engine.m_writer = index;
        return 1;
    });
    return queued(handle, [](Engine &engine) { engine.reportMedium(); });
}

HWE_API int Hwe_SetIsoPath(HweHandle handle, const char *path)
{
    locked(handle, 0, [&](Engine &engine) {
        engine.m_mode = hwe::Mode::Iso;
        engine.m_isoPath = path ? path : "";
        return 1;
    });
    return queued(handle, [](Engine &engine) { engine.reportMedium(); });
}

HWE_API int Hwe_GetIsoPath(HweHandle handle, char *buffer, int length)
{
    return locked(handle, 0,
                  [&](Engine &engine) { return hwe::copyText(engine.m_isoPath, buffer, length); });
}

HWE_API int Hwe_GetMediaType(HweHandle handle)
{
    // This and the media getters below read the state last stored in m_medium and do not query the
    // drive.
    return locked(handle, 0, [](Engine &engine) { return engine.m_medium.profile; });
}

HWE_API int Hwe_GetMediaStatus(HweHandle handle)
{
    return locked(handle, 0, [](Engine &engine) { return engine.m_medium.status; });
}

HWE_API int64_t Hwe_EmptyMediaSize(HweHandle handle)
{
    return locked(handle, int64_t(0), [](Engine &engine) { return engine.m_medium.freeSectors; });
}

HWE_API int Hwe_GetWriteSpeeds(HweHandle handle, int *speeds, int count)
{
    return locked(handle, 0, [&](Engine &engine) {
        // The result is the number of speeds copied, so it never exceeds count even if the medium
        // offers more.
        return hwe::copyList(engine.m_medium.speeds, speeds, count);
    });
}

HWE_API int Hwe_GetMediaWriteSpeeds(HweHandle handle, float *multipliers, int count)
{
    return locked(handle, 0, [&](Engine &engine) {
        return hwe::copyList(engine.m_medium.multipliers, multipliers, count);
    });
}

HWE_API int Hwe_SetWriteSpeed(HweHandle handle, int speed)
{
    return locked(handle, 0, [&](Engine &engine) {
        engine.m_speed = speed;
        return 1;
    });
}

HWE_API int Hwe_SetStrictMediaEnforcment(HweHandle handle, int strict)
{
    return locked(handle, 0, [&](Engine &engine) {
        engine.m_strict = strict != 0;
        return 1;
    });
}

HWE_API int Hwe_GetStrictMediaEnforcment(HweHandle handle)
{
    return locked(handle, 0, [](Engine &engine) { return engine.m_strict ? 1 : 0; });
}

HWE_API int Hwe_StartWriting(HweHandle handle, const char *source, const char *label)
{
    // Copied into strings because the caller may free its buffers before the engine's thread
    // starts the job.
    const std::string sourceText = source ? source : "";
    const std::string labelText = label ? label : "";
    return queued(handle,
                  [sourceText, labelText](Engine &engine) { engine.write(sourceText, labelText); });
}

HWE_API int Hwe_Blank(HweHandle handle, int, int quick)
{
    // The second parameter is ignored. A result of 1 says only that blanking was queued.
    return queued(handle, [quick](Engine &engine) { engine.blank(quick != 0); });
}

HWE_API int Hwe_AbortWrite(HweHandle handle)
{
    if (!handle)
        return 0;
    // Raised before the lock is requested, so the abort is already marked if this call then has to
    // wait. It is not queued either, since a queued task would sit behind the job it is meant to
    // stop.
    hwe::engineOf(handle)->m_abort = true;
    return locked(handle, 0, [](Engine &engine) {
        // These pointers are set only while there is something to stop, so either may be null; the
        // lock is held while they are checked and used.
        if (engine.m_activeDrive)
            burn::burn_drive_cancel(engine.m_activeDrive);
        if (engine.m_activeChild)
            engine.m_activeChild->terminate();
        return 1;
    });
}

HWE_API int Hwe_OpenTray(HweHandle handle)
{
    return queued(handle, [](Engine &engine) { engine.moveTray(true); });
}

HWE_API int Hwe_CloseTray(HweHandle handle)
{
    return queued(handle, [](Engine &engine) { engine.moveTray(false); });
}
