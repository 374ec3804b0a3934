#pragma once

#include <string>

// A fresh directory under /tmp made the working directory for the object's lifetime; on
// destruction the previous working directory comes back and the directory goes with its files.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool ok() const { return !m_dir.empty(); }
    const std::string& path() const { return m_dir; }

private:
    std::string m_dir;
    std::string m_previous;
};
