#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using FileContent = std::vector<std::uint8_t>;

// A fresh directory for one test, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::filesystem::path path(const std::string& name) const { return m_path / name; }
    std::size_t entryCount() const;

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path& file, const FileContent& content);
FileContent readFile(const std::filesystem::path& file);
// Bytes that differ from their neighbours, so that misplaced or dropped ones show.
FileContent patternedContent(std::size_t size);

// The kinds of file that a save must not replace.
enum class NodeKind { Directory, Fifo, Socket, CharacterDevice };

// Makes a node of that kind at path, a device with the numbers of /dev/null; false where this
// process may not, which for a device means not root.
bool makeNode(NodeKind kind, const std::filesystem::path& path);

// Limits the size of every file this process writes while it lives, so that writing fails
// part-way as on a full disk, also for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
