#pragma once
// Every figure is also read as a share of the game's 10 ms tick, the time one update and one
// frame have between two timer interrupts.

#include <benchmark/benchmark.h>

#include <vector>

// Adds the counter "tick_share": the measured time of one iteration divided by 10 ms.
void reportTickShare(benchmark::State& state);

// The console table, followed by a summary of each benchmark's time and share of the tick in
// plain numbers (the table writes small counters with SI prefixes).
class TickShareReporter : public benchmark::ConsoleReporter {
public:
    explicit TickShareReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;
    // Whether a benchmark stopped with an error (its set-up failed).
    bool failed() const { return m_failed; }

private:
    std::vector<Run> m_runs;
    bool m_failed = false;
};

// Runs the benchmarks selected on the command line through a TickShareReporter; 1 when one of
// them failed.
int runBenchmarks(int argc, char** argv);
