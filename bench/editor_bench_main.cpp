// Benchmarks of the editor's code, its windows on Qt's offscreen platform unless the
// environment names another.

#include "tick_share.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps its own arguments: the benchmark's flags are not for it.
    static int qtArgc = 1;
    static char name[] = "editor_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    return runBenchmarks(argc, argv);
}
