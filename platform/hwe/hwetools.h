#pragma once

// Helpers of the burn engine that do not touch libburn: pseudo-drive descriptions,
// volume labels, program lookup and the image maker's child process.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hwe {

//! A single-layer DVD: 2,295,104 sectors of 2048 bytes.
constexpr uint64_t kDvd5Bytes = 4700372992ULL;
constexpr size_t kMaxLabelBytes = 32;

struct PseudoDrive
{
    std::string address; // "stdio:/path/file"
    std::string path;    // "/path/file"
    std::string name;
    uint64_t capacity = kDvd5Bytes;
    std::vector<int> speeds; // kB/s, fastest first
};

//! Parses the ';'-separated list of pseudo-drive entries; malformed entries are skipped.
std::vector<PseudoDrive> parsePseudoDrives(const std::string &spec);

//! The label cut to at most 32 bytes without splitting a UTF-8 sequence.
std::string cutVolumeLabel(const std::string &label);

//! Percent value of an image maker line "NN.NN% done, estimate finish ...", or -1.
double parseProgressLine(const std::string &line);

//! The program to run: `configured` when set, else beside the executable, else in PATH.
//! Empty when none is found.
std::string findProgram(const std::string &name, const std::string &configured);

//! A child program on an argument list; its standard output goes to a pipe or to a file,
//! its standard error is read line by line on a thread of its own.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    //! Starts `program` with `args` (without argv[0]); stdout to a pipe when `pipeOut`,
    //! else to /dev/null. `onErrLine` runs on the reader thread.
    bool start(const std::string &program,
               const std::vector<std::string> &args,
               bool pipeOut,
               std::function<void(const std::string &)> onErrLine,
               std::string *error);
    //! Read end of the child's standard output; the caller takes it over.
    int takeOutput();
    //! Waits for the end; returns the exit code, or -1 for a signal.
    int wait();
    //! True when the child has ended, with its exit code (-1 for a signal) in `code`.
    bool poll(int *code);
    void terminate();
    pid_t pid() const { return m_pid; }
    //! The last lines of standard error, joined by newlines.
    std::string errorTail() const;

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    std::thread m_reader;
    mutable std::mutex m_tailLock;
    std::vector<std::string> m_tail;
};

//! Runs a program to its end and returns its exit code; stdout is collected.
int runProgram(const std::string &program,
               const std::vector<std::string> &args,
               std::string *out,
               std::string *err);

} // namespace hwe
