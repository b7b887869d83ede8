/*
 * Turns the engine's text settings into values and runs programs as child processes. Drive lists,
 * labels and progress lines go through free functions that keep no state between calls.
 * ChildProcess starts a program with posix_spawn, gives its stdout pipe to the caller and collects
 * stderr on a reader thread, which shares only the locked tail of lines with callers. runProgram
 * shows the order to keep: start, take the output, read it to the end, close it, wait, then ask
 * for the error tail.
 */
#include "hwetools.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char **environ;

namespace hwe {

namespace {

// Number of stderr lines kept for errorTail; the ninth line pushes out the first.
const size_t kTailLines = 8;

// Keeps empty parts, so callers must skip them: "a;;b" gives "a", "" and "b", and an empty text
// gives one empty part.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    // The comparison includes the end of the text, so "a;" still yields the empty part after its
    // separator. The next begin is then size + 1, which ends the loop.
    while (begin <= text.size()) {
        size_t end = text.find(separator, begin);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

std::string trimmed(const std::string &text)
{
    const char *blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool isExecutable(const std::string &path)
{
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string executableDir()
{
    char buffer[4096];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, size_t(length));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The child runs in a UTF-8 C locale so that its messages and label handling do not
// depend on the user's locale.
std::vector<std::string> childEnvironment()
{
    // Old values are left out before the new ones are added, because with a duplicate name it is
    // up to the reading program which one counts. Other LC_ variables may stay, since LC_ALL
    // overrides them.
    std::vector<std::string> env;
    for (char **entry = environ; entry && *entry; ++entry) {
        if (strncmp(*entry, "LC_ALL=", 7) != 0 && strncmp(*entry, "LANG=", 5) != 0)
            env.emplace_back(*entry);
    }
    env.emplace_back("LC_ALL=C.UTF-8");
    env.emplace_back("LANG=C.UTF-8");
    return env;
}

} // namespace

std::vector<PseudoDrive> parsePseudoDrives(const std::string &spec)
{
    std::vector<PseudoDrive> drives;
    for (const std::string &rawEntry : split(spec, ';')) {
        std::string entry = trimmed(rawEntry);
        if (entry.empty())
            continue;
        size_t question = entry.find('?');
        PseudoDrive drive;
        drive.address = entry.substr(0, question);
        // "stdio:" has six characters, so eight is the shortest address with a slash and one more
        // character. A relative path fails the slash check.
        if (drive.address.compare(0, 6, "stdio:") != 0 || drive.address.size() < 8 ||
            drive.address[6] != '/')
            continue;
        drive.path = drive.address.substr(6);
        bool valid = true;
        if (question != std::string::npos) {
            for (const std::string &option : split(entry.substr(question + 1), '&')) {
                size_t equals = option.find('=');
                std::string key = option.substr(0, equals);
                std::string value =
                    equals == std::string::npos ? std::string() : option.substr(equals + 1);
                char *end = nullptr;
                if (key == "capacity") {
                    unsigned long long capacity = strtoull(value.c_str(), &end, 10);
                    // The whole value must be a number: "lots" stops strtoull at the first letter,
                    // and an empty value is caught separately. One bad capacity drops the whole
                    // entry, even if a later one is good.
                    valid = valid && end && *end == '\0' && !value.empty();
                    drive.capacity = capacity;
                } else if (key == "speeds") {
                    // A bad speed is dropped alone and the entry stays. The order is kept as
                    // given, not sorted.
                    for (const std::string &speed : split(value, ',')) {
                        long number = strtol(speed.c_str(), &end, 10);
                        if (number > 0 && end && *end == '\0')
                            drive.speeds.push_back(int(number));
                    }
                } else if (key == "name") {
                    drive.name = value;
                }
            }
        }
        if (!valid)
            continue;
        if (drive.name.empty()) {
            // The path starts with a slash, so rfind finds one: "/tmp/two.img" becomes "Pseudo
            // drive two.img".
            size_t slash = drive.path.rfind('/');
            drive.name = "Pseudo drive " + drive.path.substr(slash + 1);
        }
        drives.push_back(drive);
    }
    return drives;
}

std::string cutVolumeLabel(const std::string &label)
{
    if (label.size() <= kMaxLabelBytes)
        return label;
    // label[length] is the first byte left out, and it exists because the label is longer than the
    // limit. With "x" and eleven three-byte letters, byte 32 is a continuation byte and byte 31 a
    // lead byte, so 31 bytes remain.
    size_t length = kMaxLabelBytes;
    // Step back over continuation bytes so that the cut falls before a lead byte.
    while (length > 0 && (static_cast<unsigned char>(label[length]) & 0xC0) == 0x80)
        --length;
    return label.substr(0, length);
}

// Finds the mark and walks back over digits and dots: in " 45.12% done" it stops at the blank and
// converts "45.12". A mark with no number before it gives -1.
double parseProgressLine(const std::string &line)
{
    size_t mark = line.find("% done");
    if (mark == std::string::npos)
        return -1;
    size_t begin = mark;
    while (begin > 0 &&
           (isdigit(static_cast<unsigned char>(line[begin - 1])) || line[begin - 1] == '.'))
        --begin;
    if (begin == mark)
        return -1;
    return strtod(line.substr(begin, mark - begin).c_str(), nullptr);
}

std::string findProgram(const std::string &name, const std::string &configured)
{
    // A configured program that cannot be run gives an empty result, not a search for another one.
    if (!configured.empty())
        return isExecutable(configured) ? configured : std::string();
    std::string besideExecutable = executableDir() + "/" + name;
    if (isExecutable(besideExecutable))
        return besideExecutable;
    const char *path = getenv("PATH");
    if (!path)
        return std::string();
    for (const std::string &dir : split(path, ':')) {
        if (dir.empty())
            continue;
        std::string candidate = dir + "/" + name;
        if (isExecutable(candidate))
            return candidate;
    }
    return std::string();
}

// A child that still runs is told to end and is then waited for. The wait also joins the reader,
// since destroying a joinable std::thread ends the whole process.
ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        terminate();
        wait();
    }
    if (m_out >= 0)
        close(m_out);
}

bool ChildProcess::start(const std::string &program,
                         const std::vector<std::string> &args,
                         bool pipeOut,
                         std::function<void(const std::string &)> onErrLine,
                         std::string *error)
{
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of other children. The copies made by dup2 as 1
    // and 2 do not carry the flag, so this child keeps them.
    if ((pipeOut && pipe2(outPipe, O_CLOEXEC) != 0) || pipe2(errPipe, O_CLOEXEC) != 0) {
        *error = std::string("cannot create a pipe: ") + strerror(errno);
        for (int fd : {outPipe[0], outPipe[1]})
            if (fd >= 0)
                close(fd);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (pipeOut)
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    // The engine may run inside a program that ignores SIGPIPE or blocks signals;
    // the child starts with default dispositions.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    // Without these flags posix_spawn ignores the signal sets stored above.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> argStrings;
    argStrings.push_back(program);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // The pointers refer into argStrings, so that vector must be complete before this loop and
    // live until posix_spawn returns. The same holds for envStrings.
    for (std::string &arg : argStrings)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = childEnvironment();
    std::vector<char *> envp;
    for (std::string &entry : envStrings)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);

    int result =
        posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must close its copies of the write ends, or the readers would never see the end
    // of the stream.
    if (pipeOut)
        close(outPipe[1]);
    close(errPipe[1]);
    // posix_spawn returns the error number itself and does not report it through errno.
    if (result != 0) {
        m_pid = -1;
        *error = "cannot start " + program + ": " + strerror(result);
        if (pipeOut)
            close(outPipe[0]);
        close(errPipe[0]);
        return false;
    }
    m_out = pipeOut ? outPipe[0] : -1;
    m_err = errPipe[0];
    // The thread uses this object's members, so it has to be joined before the object goes away;
    // wait and poll do that.
    m_reader = std::thread([this, onErrLine]() {
        std::string pending;
        char buffer[4096];
        auto emitLine = [&](const std::string &line) {
            if (line.empty())
                return;
            {
                // The lock covers only the tail and is released before the callback, so the
                // callback may call errorTail.
                std::lock_guard<std::mutex> lock(m_tailLock);
                m_tail.push_back(line);
                if (m_tail.size() > kTailLines)
                    m_tail.erase(m_tail.begin());
            }
            if (onErrLine)
                onErrLine(line);
        };
        for (;;) {
            ssize_t got = read(m_err, buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            for (ssize_t i = 0; i < got; ++i) {
                // A carriage return ends a line too, so progress that rewrites one line arrives
                // piece by piece. "\r\n" adds an empty line, which emitLine drops.
                if (buffer[i] == '\n' || buffer[i] == '\r') {
                    emitLine(pending);
                    pending.clear();
                } else {
                    pending += buffer[i];
                }
            }
        }
        // The last line may have come without a line end.
        emitLine(pending);
        close(m_err);
        m_err = -1;
    });
    return true;
}

// Gives up ownership, so the destructor no longer closes the descriptor. A second call returns -1.
int ChildProcess::takeOutput()
{
    int fd = m_out;
    m_out = -1;
    return fd;
}

// With a piped stdout, read it to the end first: a child blocked on a full pipe does not exit, and
// this call would not return.
int ChildProcess::wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    // Joining after the child is reaped makes the error tail complete for the caller.
    if (m_reader.joinable())
        m_reader.join();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::poll(int *code)
{
    // With no child left, `code` stays untouched.
    if (m_pid <= 0)
        return true;
    int status = 0;
    pid_t result = waitpid(m_pid, &status, WNOHANG);
    if (result == 0 || (result < 0 && errno == EINTR))
        return false;
    m_pid = -1;
    if (m_reader.joinable())
        m_reader.join();
    *code = result > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void ChildProcess::terminate()
{
    // The check matters: kill with -1 would signal every process the user may signal.
    if (m_pid > 0)
        kill(m_pid, SIGTERM);
}

std::string ChildProcess::errorTail() const
{
    std::lock_guard<std::mutex> lock(m_tailLock);
    std::string text;
    for (const std::string &line : m_tail) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

int runProgram(const std::string &program,
               const std::vector<std::string> &args,
               std::string *out,
               std::string *err)
{
    ChildProcess child;
    std::string error;
    if (!child.start(program, args, true, nullptr, &error)) {
        if (err)
            *err = error;
        return -1;
    }
    int fd = child.takeOutput();
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // The output is read even when nobody wants it, so that the child cannot block on a full
        // pipe.
        if (out)
            out->append(buffer, size_t(got));
    }
    close(fd);
    int code = child.wait();
    if (err)
        *err = child.errorTail();
    return code;
}

} // namespace hwe
