#pragma once

#include <string>

// Replaces a file only by a complete new one: the new content goes to a fresh file in the same
// directory, which takes the target's name in one rename once it is written and closed. Until
// then the target keeps its old content; an uncommitted new file is removed on destruction.
class FileReplacement {
public:
    explicit FileReplacement(std::string targetPath);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when the target could not be opened for writing or no new file could be made
    // beside it; then nothing was touched.
    bool isReady() const { return !m_newPath.empty(); }
    const std::string& newPath() const { return m_newPath; }
    const std::string& targetPath() const { return m_targetPath; }

    // True when the target exists and accepts writes but no new file could be made beside it
    // (a directory that refuses new files): a direct write would have worked, so this is an
    // error to report, with errno left by the failed creation in newFileError().
    bool newFileRefused() const { return m_newFileError != 0; }
    int newFileError() const { return m_newFileError; }

    // Moves the new file onto the target; false with errno set when the rename fails.
    bool commit();

private:
    static bool targetAcceptsWrites(const std::string& path);
    static unsigned modeForNewFile(const std::string& targetPath);
    void createNewFile();

    std::string m_targetPath;
    std::string m_newPath;
    bool m_committed = false;
    int m_newFileError = 0;
};
