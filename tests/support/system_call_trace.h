#pragma once

// The system calls that a piece of work makes, as strace sees them from outside: the work runs
// in a child process that strace attaches to, and the calls come back in their order with the
// files they name, so that a test can check the order in which a save reaches the disk.
// Shared by the game's and the editor's tests.

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace system_call_trace {

// One call as strace prints it with -y: descriptors carry their files, as in 3</tmp/maps.bin>.
struct SystemCall {
    std::string name;
    std::string arguments;
    std::string result;

    // The quoted strings among the arguments (the paths that rename or openat are given).
    std::vector<std::string> quoted() const {
        std::vector<std::string> strings;
        for (std::size_t at = arguments.find('"'); at != std::string::npos;
             at = arguments.find('"', at + 1)) {
            std::string text;
            for (++at; at < arguments.size() && arguments[at] != '"'; ++at) {
                if (arguments[at] == '\\' && at + 1 < arguments.size()) {
                    ++at;
                }
                text += arguments[at];
            }
            strings.push_back(text);
        }
        return strings;
    }

    // The file of the first descriptor among the arguments; empty when there is none.
    std::string descriptorFile() const {
        std::size_t open =
            arguments.rfind("AT_FDCWD", 0) == 0 ? 8 : arguments.find_first_not_of("0123456789");
        if (open == 0 || open == std::string::npos || arguments[open] != '<') {
            return {};
        }
        std::size_t close = arguments.find('>', open);
        return close == std::string::npos ? std::string()
                                          : arguments.substr(open + 1, close - open - 1);
    }

    // The call works on the descriptor of file: fsync, write, ftruncate and the like.
    bool isOn(const std::string& callName, const std::string& file) const {
        return name == callName && descriptorFile() == file;
    }
};

struct Trace {
    // Why nothing could be traced, for the test's skip; empty when the calls were traced.
    std::string unavailable;
    // The work's exit code; -1 when it did not exit normally.
    int exitCode = -1;
    std::vector<SystemCall> calls;

    // The position of the first call from `from` on that matches, if any.
    std::optional<std::size_t> first(const std::function<bool(const SystemCall&)>& matches,
                                     std::size_t from = 0) const {
        for (std::size_t at = from; at < calls.size(); ++at) {
            if (matches(calls[at])) {
                return at;
            }
        }
        return std::nullopt;
    }
    std::optional<std::size_t> last(const std::function<bool(const SystemCall&)>& matches) const {
        for (std::size_t at = calls.size(); at > 0; --at) {
            if (matches(calls[at - 1])) {
                return at - 1;
            }
        }
        return std::nullopt;
    }
};

namespace detail {

inline const int kSecondsToAttach = 20;
inline const unsigned kSecondsOfWork = 120;

// Runs a program with its output thrown away; returns its process id, or -1.
inline pid_t startQuietly(const std::vector<std::string>& arguments) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    _exit(127);
}

inline int exitCodeOf(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool straceRuns() {
    pid_t pid = startQuietly({"strace", "-V"});
    return pid > 0 && exitCodeOf(pid) == 0;
}

// The process id of pid's tracer, 0 when it has none.
inline int tracerOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            return std::atoi(line.c_str() + 10);
        }
    }
    return 0;
}

// Waits until strace has attached to pid; false when strace ended first or took too long.
inline bool attached(pid_t pid, pid_t strace) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsToAttach);
    while (std::chrono::steady_clock::now() < deadline) {
        if (tracerOf(pid) != 0) {
            return true;
        }
        int status = 0;
        if (::waitpid(strace, &status, WNOHANG) == strace) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(strace, SIGKILL);
    exitCodeOf(strace);
    return false;
}

// The position of the '=' before the result: the last one that follows ')' and spaces, as
// strace pads the result to a column of its own.
inline std::size_t resultMark(const std::string& text) {
    for (std::size_t at = text.rfind(" = "); at != std::string::npos && at > 0;
         at = text.rfind(" = ", at - 1)) {
        std::size_t end = text.find_last_not_of(' ', at);
        if (end != std::string::npos && text[end] == ')') {
            return at + 1;
        }
    }
    return std::string::npos;
}

// One line of strace's log, "[pid ]name(arguments) = result"; lines of calls that strace split
// (unfinished, resumed) or of signals give nothing.
inline std::optional<SystemCall> parseLine(const std::string& text) {
    std::size_t start = text.find_first_not_of("0123456789");
    if (start != 0 && start != std::string::npos) {
        start = text.find_first_not_of(' ', start);
    }
    std::size_t open = text.find('(', start);
    std::size_t mark = resultMark(text);
    if (start == std::string::npos || open == std::string::npos || open == start ||
        mark == std::string::npos || mark < open) {
        return std::nullopt;
    }
    std::string name = text.substr(start, open - start);
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return std::nullopt;
        }
    }
    std::size_t close = text.find_last_not_of(' ', mark - 1);
    std::size_t result = text.find_first_not_of(' ', mark + 1);
    return SystemCall{name, text.substr(open + 1, close - open - 1),
                      result == std::string::npos ? std::string() : text.substr(result)};
}

inline std::vector<SystemCall> parse(const std::filesystem::path& log) {
    std::vector<SystemCall> calls;
    std::ifstream in(log);
    std::string text;
    while (std::getline(in, text)) {
        if (std::optional<SystemCall> call = parseLine(text)) {
            calls.push_back(*call);
        }
    }
    return calls;
}

} // namespace detail

// Runs work (returning an exit code) in a child process traced for the calls named, given as
// strace's -e trace= takes them ("openat,fsync,rename"), and gives them in order. The child is
// held until strace has attached, and is ended after a time limit should the work block.
template <typename Work> Trace traceSystemCalls(const std::string& callNames, Work work) {
    Trace trace;
    if (!detail::straceRuns()) {
        trace.unavailable = "strace is not installed";
        return trace;
    }
    std::filesystem::path log = std::filesystem::temp_directory_path() /
                                ("system_calls_" + std::to_string(::getpid()) + ".log");
    int go[2];
    if (::pipe(go) != 0) {
        trace.unavailable = "no pipe to hold the traced process";
        return trace;
    }
    std::fflush(nullptr);
    pid_t worker = fork();
    if (worker == 0) {
        ::close(go[1]);
        // Where the kernel lets a process trace only its own children.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        ::alarm(detail::kSecondsOfWork);
        char byte = 0;
        ssize_t got = 0;
        while ((got = ::read(go[0], &byte, 1)) < 0 && errno == EINTR) {
        }
        _exit(got == 1 ? work() : 255);
    }
    ::close(go[0]);
    pid_t strace = detail::startQuietly({"strace", "-f", "-qq", "-y", "-o", log.string(), "-e",
                                         "trace=" + callNames, "-p", std::to_string(worker)});
    if (strace < 0 || !detail::attached(worker, strace)) {
        ::kill(worker, SIGKILL);
        ::close(go[1]);
        detail::exitCodeOf(worker);
        std::filesystem::remove(log);
        trace.unavailable = "strace cannot attach to a process here (ptrace is not permitted)";
        return trace;
    }
    // Should the byte not go, the worker reads the end of the pipe and exits with 255.
    char byte = 1;
    [[maybe_unused]] ssize_t sent = ::write(go[1], &byte, 1);
    ::close(go[1]);
    trace.exitCode = detail::exitCodeOf(worker);
    detail::exitCodeOf(strace);
    trace.calls = detail::parse(log);
    std::filesystem::remove(log);
    return trace;
}

} // namespace system_call_trace
