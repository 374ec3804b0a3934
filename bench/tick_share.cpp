#include "tick_share.h"

#include <cstdio>
#include <ostream>
#include <unistd.h>

namespace {

constexpr double kTickSeconds = 0.010;
constexpr char kCounter[] = "tick_share";

double tickShare(const benchmark::BenchmarkReporter::Run& run) {
    const auto found = run.counters.find(kCounter);
    return found == run.counters.end() ? 0.0 : static_cast<double>(found->second);
}

// The time that the counter was computed from: real time for benchmarks that wait on the
// system, CPU time for the others.
double microseconds(const benchmark::BenchmarkReporter::Run& run) {
    return tickShare(run) * kTickSeconds * 1e6;
}

} // namespace

void reportTickShare(benchmark::State& state) {
    // The inverse of (tick length x iterations / time): the time of an iteration over a tick.
    state.counters[kCounter] = benchmark::Counter(
        kTickSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TickShareReporter::ReportRuns(const std::vector<Run>& reports) {
    // The table would show the share as a time with an SI prefix; the summary shows it plainly.
    std::vector<Run> shown = reports;
    for (Run& run : shown) {
        run.counters.erase(kCounter);
    }
    ConsoleReporter::ReportRuns(shown);
    for (const Run& run : reports) {
        if (run.error_occurred) {
            m_failed = true;
        } else if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
            m_runs.push_back(run);
        }
    }
}

void TickShareReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    char line[160];
    std::snprintf(line, sizeof line, "\n%-52s %14s %14s\n", "benchmark", "time (us)", "% of 10 ms");
    out << line << "(CPU time; wall time for the */real_time ones)\n";
    for (const Run& run : m_runs) {
        std::snprintf(line, sizeof line, "%-52s %14.2f %14.3f\n", run.benchmark_name().c_str(),
                      microseconds(run), tickShare(run) * 100.0);
        out << line;
    }
    out.flush();
}

int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TickShareReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Color
                                                      : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
