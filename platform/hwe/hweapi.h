#pragma once

// The burn engine: writes a DVD-Video folder to an ISO image or to a disc.
// Loaded at run time by file name; every entry point takes the engine handle first,
// and a null handle makes every call a no-op that returns 0.
// Text is UTF-8. Events reach the registered callback on the engine's own thread.

#include <stdint.h>

#if defined(HWE_ENGINE_LIBRARY)
#define HWE_API extern "C" __attribute__((visibility("default")))
#else
#define HWE_API extern "C"
#endif

typedef void *HweHandle;
typedef void (*HweCallback)(HweHandle handle, int event, intptr_t param, void *user);

// Events; the progress events carry 0..65535.
enum HweEvent {
    HWE_EVENT_MEDIUM_REPORTED = 2,
    HWE_EVENT_MEDIUM_REJECTED = 3,
    HWE_EVENT_ERASE_BEGINS = 4,
    HWE_EVENT_FORMAT_PROGRESS = 5,
    HWE_EVENT_WRITE_PROGRESS = 7,
    HWE_EVENT_FINALISE_PROGRESS = 8,
    HWE_EVENT_JOB_ENDED = 9, // param: HWE_JOB_SUCCEEDED or HWE_JOB_FAILED
    HWE_EVENT_MESSAGE = 10,  // param: const char*, valid during the call only
    HWE_EVENT_DEVICE_CHANGED = 11
};

enum HweJobResult { HWE_JOB_SUCCEEDED = 0, HWE_JOB_FAILED = 1 };

// Medium status (Hwe_GetMediaStatus).
enum HweMediaStatus {
    HWE_MEDIA_NO_DISC = -1,
    HWE_MEDIA_BLANK = 0,
    HWE_MEDIA_HOLDS_DATA = 1, // writable after blanking
    HWE_MEDIA_CLOSED = 2,     // holds data and cannot be erased
    HWE_MEDIA_WRONG_KIND = 3, // not a DVD
    HWE_MEDIA_UNREADY = 4
};

enum { HWE_WRITE_SPEED_MAX = 0xFFFF, HWE_SECTOR_SIZE = 2048 };

// Options of Hwe_SetOption.
//  "pseudo-drives": test drives, ';'-separated entries
//      stdio:/path/file[?capacity=BYTES][&speeds=KBPS,KBPS...][&name=TEXT]
//      (capacity defaults to a single-layer DVD; a non-empty file holds data).
//  "genisoimage": the image maker program; empty looks beside the executable, then in PATH.
HWE_API int Hwe_Init(int reserved1, int reserved2, HweHandle *handle);
HWE_API int Hwe_Free(HweHandle handle);
HWE_API int Hwe_RegisterCallback(HweHandle handle, HweCallback callback, void *user);
HWE_API int Hwe_SetOption(HweHandle handle, const char *key, const char *value);
HWE_API int Hwe_SetDontAutoEject(HweHandle handle, int dontEject);
HWE_API int Hwe_GetDontAutoEject(HweHandle handle);
HWE_API int Hwe_SetLogFile(HweHandle handle, const char *path);
HWE_API int Hwe_GetDvdWritersCount(HweHandle handle);
//! Display name of writer i ("vendor model"); returns the length written.
HWE_API int Hwe_GetDvdWriterName(HweHandle handle, int index, char *buffer, int length);
//! Device address of writer i ("/dev/sr0", "stdio:/path"); returns the length written.
HWE_API int Hwe_GetDeviceName(HweHandle handle, int index, char *buffer, int length);
HWE_API int Hwe_IsDvdWriter(HweHandle handle, int index);
HWE_API int Hwe_SetWriter(HweHandle handle, int index);
HWE_API int Hwe_SetIsoPath(HweHandle handle, const char *path);
HWE_API int Hwe_GetIsoPath(HweHandle handle, char *buffer, int length);
HWE_API int Hwe_GetMediaType(HweHandle handle);
HWE_API int Hwe_GetMediaStatus(HweHandle handle);
//! Free space of the medium in 2048-byte sectors (after blanking, for a medium that holds data).
HWE_API int64_t Hwe_EmptyMediaSize(HweHandle handle);
HWE_API int Hwe_GetWriteSpeeds(HweHandle handle, int *speeds, int count);
HWE_API int Hwe_GetMediaWriteSpeeds(HweHandle handle, float *multipliers, int count);
HWE_API int Hwe_SetWriteSpeed(HweHandle handle, int speed);
HWE_API int Hwe_SetStrictMediaEnforcment(HweHandle handle, int strict);
HWE_API int Hwe_GetStrictMediaEnforcment(HweHandle handle);
//! Starts writing the folder `source` (a VIDEO_TS folder, or the folder holding one).
HWE_API int Hwe_StartWriting(HweHandle handle, const char *source, const char *label);
HWE_API int Hwe_Blank(HweHandle handle, int reserved, int quick);
HWE_API int Hwe_AbortWrite(HweHandle handle);
HWE_API int Hwe_OpenTray(HweHandle handle);
HWE_API int Hwe_CloseTray(HweHandle handle);
