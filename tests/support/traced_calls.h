#pragma once

// A command run under strace, and the system calls it made, in order. Descriptors are shown as
// the paths they were opened on (strace -y), so a test can follow one file through its calls.
// Shared by the game's and the editor's tests.

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace traced_calls {

struct Call {
    std::string name;
    std::string arguments; // as strace prints them, between the parentheses
    long result = -1;

    // The path of the descriptor that is the call's first argument; empty when it is none.
    std::string descriptorPath() const {
        size_t open = arguments.find('<');
        size_t comma = arguments.find(',');
        if (open == std::string::npos || (comma != std::string::npos && comma < open)) {
            return "";
        }
        size_t close = arguments.find(">", open);
        return close == std::string::npos ? "" : arguments.substr(open + 1, close - open - 1);
    }
};

// Why no trace can be taken here, or empty when strace is there.
inline std::string straceMissing() {
    return std::system("strace -V >/dev/null 2>&1") == 0 ? "" : "strace is not installed";
}

namespace detail {

// One line of strace -f output: "PID  name(arguments) = result ...", the result padded to a
// column. A call that another thread interrupted is split over an "<unfinished ...>" and a
// "<... name resumed>" line.
inline void addLine(const std::string& line, std::map<std::string, std::string>& unfinished,
                    std::vector<Call>& calls) {
    size_t space = line.find(' ');
    size_t start = line.find_first_not_of(' ', space);
    if (space == std::string::npos || start == std::string::npos) {
        return;
    }
    std::string pid = line.substr(0, space);
    std::string rest = line.substr(start);
    const std::string pause = " <unfinished ...>";
    if (rest.size() > pause.size() &&
        rest.compare(rest.size() - pause.size(), pause.size(), pause) == 0) {
        unfinished[pid] = rest.substr(0, rest.size() - pause.size());
        return;
    }
    if (rest.rfind("<... ", 0) == 0) {
        size_t resumed = rest.find(" resumed>");
        if (resumed == std::string::npos || !unfinished.count(pid)) {
            return;
        }
        rest = unfinished[pid] + rest.substr(resumed + 9);
        unfinished.erase(pid);
    }
    size_t open = rest.find('(');
    size_t equals = rest.rfind(" = ");
    size_t close = equals == std::string::npos ? equals : rest.find_last_not_of(' ', equals);
    if (open == std::string::npos || close == std::string::npos || close <= open ||
        rest[close] != ')') {
        return; // signals, exits
    }
    Call call;
    call.name = rest.substr(0, open);
    call.arguments = rest.substr(open + 1, close - open - 1);
    call.result = std::strtol(rest.c_str() + equals + 3, nullptr, 10);
    calls.push_back(call);
}

} // namespace detail

// Runs command under strace, following its children, tracing the calls named (a list for
// strace -e trace=). Gives the command's exit status, or -1 when it did not end normally.
inline int trace(const std::vector<std::string>& command, const std::string& callNames,
                 const std::string& logPath, std::vector<Call>& calls) {
    std::vector<std::string> words = {
        "strace", "-f", "-qq", "-y", "-o", logPath, "-e", "trace=" + callNames, "--"};
    words.insert(words.end(), command.begin(), command.end());
    pid_t child = fork();
    if (child == 0) {
        // LeakSanitizer stops a process's threads by tracing them, which a traced one refuses.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execvp("strace", argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    std::ifstream log(logPath);
    std::map<std::string, std::string> unfinished;
    std::string line;
    calls.clear();
    while (std::getline(log, line)) {
        detail::addLine(line, unfinished, calls);
    }
    return WEXITSTATUS(status);
}

} // namespace traced_calls
