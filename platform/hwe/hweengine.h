#pragma once

// The engine behind the entry points: one thread that does all libburn work and runs
// the image maker, and the state the entry points read under its lock.

#include "hweapi.h"
#include "hwetools.h"

#include <libburn/libburn.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hwe {

enum class Mode { None, Disc, Iso };

struct Writer
{
    std::string address;
    std::string name;
    bool pseudo = false;
    PseudoDrive pseudoDrive;
};

struct Medium
{
    int status = HWE_MEDIA_NO_DISC;
    int profile = 0;
    int64_t freeSectors = 0;
    std::vector<int> speeds;
    std::vector<float> multipliers;
};

struct LibburnMessage
{
    int rank = 0;
    std::string text;
};

//! One engine instance; its handle is its address.
class Engine
{
public:
    Engine();
    ~Engine();

    void post(std::function<void()> task);
    void runSync(std::function<void()> task);
    void emitEvent(int event, intptr_t param);
    void emitMessage(const std::string &text);
    void log(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // Engine-thread work.
    void rescanRealWriters();
    void poll();
    void reportMedium();
    void blank(bool quick);
    void write(const std::string &source, const std::string &label);
    void moveTray(bool open);

    std::mutex m_lock;
    HweCallback m_callback = nullptr;
    void *m_user = nullptr;
    std::vector<Writer> m_realWriters;
    std::vector<PseudoDrive> m_pseudoDrives;
    std::string m_isoMaker;
    Mode m_mode = Mode::None;
    int m_writer = -1;
    std::string m_isoPath;
    int m_speed = 0;
    bool m_strict = false;
    bool m_dontEject = true;
    Medium m_medium;
    FILE *m_logFile = nullptr;

    std::atomic<bool> m_abort{false};
    burn::burn_drive *m_activeDrive = nullptr; // guarded by m_lock
    ChildProcess *m_activeChild = nullptr;     // guarded by m_lock

private:
    bool currentWriter(Writer *writer);
    bool
    grab(const std::string &address, bool load, burn::burn_drive_info **info, std::string *error);
    void release(burn::burn_drive_info *info, bool eject);
    Medium probe(const Writer &writer, burn::burn_drive *drive);
    std::vector<LibburnMessage> drainMessages();
    bool failed(const std::string &text);
    int64_t imageSectors(const std::string &program,
                         const std::vector<std::string> &args,
                         std::string *error);
    void waitIdle(burn::burn_drive *drive, int progressEvent);
    void writeIso(const std::string &program, std::vector<std::string> args, int64_t sectors);
    void
    writeDisc(const std::string &program, const std::vector<std::string> &args, int64_t sectors);

    void threadMain();

    std::thread m_thread;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stop = false;
    std::string m_pollSignature;
    std::vector<std::string> m_opticalNames;
};

//! Writer `index`: the system's writers first, then the pseudo-drives. Call under the lock.
bool writerAt(const Engine &engine, int index, Writer *writer);

} // namespace hwe
