#pragma once

// The binding of the burn engine library: loading it by file name, its entry points,
// starting one engine, and turning its events into CallBackInterface calls on the
// thread of the burner.

#include "callbackinterface.h"
#include "hweapi.h"

#include <list>

// Every entry point the engine library may export, in the order they are resolved.
// clang-format off
#define DISCKILN_HWE_ENTRY_POINTS(X) \
    X(Hwe_Init) \
    X(Hwe_Free) \
    X(Hwe_GetDvdWritersCount) \
    X(Hwe_GetDvdWriterName) \
    X(Hwe_GetDeviceName) \
    X(Hwe_GetMediaStatus) \
    X(Hwe_GetMediaType) \
    X(Hwe_SetWriter) \
    X(Hwe_EmptyMediaSize) \
    X(Hwe_StartWriting) \
    X(Hwe_RegisterCallback) \
    X(Hwe_AbortWrite) \
    X(Hwe_CloseTray) \
    X(Hwe_OpenTray) \
    X(Hwe_SetLogFile) \
    X(Hwe_GetWriteSpeeds) \
    X(Hwe_SetWriteSpeed) \
    X(Hwe_Blank) \
    X(Hwe_IsDvdWriter) \
    X(Hwe_SetDontAutoEject) \
    X(Hwe_GetDontAutoEject) \
    X(Hwe_GetIsoPath) \
    X(Hwe_SetIsoPath) \
    X(Hwe_GetStrictMediaEnforcment) \
    X(Hwe_SetStrictMediaEnforcment) \
    X(Hwe_GetMediaWriteSpeeds) \
    X(Hwe_SetOption)
// clang-format on

struct HweEntryPoints
{
#define DISCKILN_HWE_MEMBER(name) decltype(&::name) name = nullptr;
    DISCKILN_HWE_ENTRY_POINTS(DISCKILN_HWE_MEMBER)
#undef DISCKILN_HWE_MEMBER
};

//! The resolved entry points (null while not loaded or not exported).
const HweEntryPoints &hwe();
//! The running engine, or null.
HweHandle engineHandle();
//! True when the engine runs and exports `entry`.
template <typename Entry>
bool canCall(Entry entry)
{
    return engineHandle() && entry;
}

//! The blank flag: true while the running job is a blank.
void setBlankFlag(bool blank);

bool bindBurnEngine();
void unbindBurnEngine();
bool initEngine(EngineLink *link);
void releaseEngine();
//! releaseEngine() when the engine was last started for link.
void releaseEngineOf(const EngineLink *link);
void engineCallback(HweHandle handle, int event, intptr_t param, void *user);

//! Replaces the published speed list with `speeds` (owned from now on), hands it to
//! `callback`, then frees the entries it replaced.
void publishSpeedList(CallBackInterface *callback, std::list<SpeedData *> speeds);

//! The speed list for speeds in kB/s and, when there are any, their multipliers.
std::list<SpeedData *> buildSpeedList(const std::vector<int> &speeds,
                                      const std::vector<float> &multipliers);
