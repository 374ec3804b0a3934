#pragma once

#include "previous_contents.h"

#include <cstddef>
#include <memory>
#include <string>
#include <sys/stat.h>

// Puts new content in place of a file the way its user set it up. The path is followed through
// symbolic links to the file it finally names, and that file is the one replaced; the links stay.
// Normally the content goes to a new file with a short name of its own in the same directory,
// given the old file's owner, group and mode, which takes the file's name in one rename once it
// is written and closed: until then the file keeps its old content. Where a rename would lose
// what the user set up (a file with more than one hard link, an owner or group this process may
// not give, a directory that takes no new file), the content is written into the file itself,
// whose previous bytes in the range of the content's size and old length are kept and given back
// when the write does not complete. A target that is no regular file (a directory, a device, a
// FIFO, a socket) is refused unopened.
class FileReplacement {
public:
    // contentSize: the size of the new content, which a write in place covers from the start.
    FileReplacement(const std::string& path, std::size_t contentSize);
    // Without a commit the new file is removed, or the file written in place gets its previous
    // bytes back.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when nothing may be written; then nothing was touched.
    bool isReady() const { return !m_writePath.empty(); }
    // When not ready although the file accepts writes, or when the target is no regular file,
    // the cause to report (errno); 0 when the file cannot be opened for writing, which ends a
    // save silently.
    int error() const { return m_error; }

    // The file the content goes to, the new file or the target itself: opened without emptying
    // it, written from its start and only then cut to the content's length, so that a file
    // written in place never holds less than its old length of old or new bytes.
    const std::string& writePath() const { return m_writePath; }
    bool writesInPlace() const { return m_previous != nullptr; }
    // The file that the path finally names.
    const std::string& targetPath() const { return m_targetPath; }

    // Once the content is written, flushed and closed: moves the new file onto the target and
    // puts the directory onto the disk. False with errno set when that fails.
    bool commit();

private:
    static bool opensForWriting(const std::string& path);
    void prepare(std::size_t contentSize);
    bool createNewFile(const struct stat* old);
    void writeInPlace(std::size_t contentSize);
    bool syncDirectory() const;

    std::string m_targetPath;
    std::string m_writePath;
    std::unique_ptr<PreviousContents> m_previous;
    bool m_committed = false;
    int m_error = 0;
};
