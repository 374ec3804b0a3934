/*
 * Moves the process into a fresh directory from mkdtemp and, on destruction, back out again before
 * deleting it.
 */
#include "scratch_dir.h"

#include <cstdlib>
#include <filesystem>

ScratchDir::ScratchDir() {
    std::error_code error;
    m_previous = std::filesystem::current_path(error).string();
    // mkdtemp rewrites the Xs in place, so the pattern is a writable array.
    char pattern[] = "/tmp/krambolt-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        return;
    }
    std::filesystem::current_path(made, error);
    if (!error) {
        m_dir = made;
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    if (!m_dir.empty()) {
        std::filesystem::remove_all(m_dir, ignored);
    }
}
