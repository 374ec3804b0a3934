// "Load" and "Save" meeting files and directories that refuse them: the message the framework
// gives (or none where the file cannot be opened), the editor's data as it was, and every stored
// file whole. And a save killed in the middle of its write leaves the old file whole, or, written
// in place, a file of old and new bytes that is no shorter than the old one.
#include "../support/file_faults.h"
#include "file_test_support.h"
#include "map_file_codec.h"
#include "map_file_transfer.h"
#include "modal_answers.h"
#include "plinder_dialog_fixture.h"

#include <algorithm>
#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using file_faults::opensForReading;
using file_faults::writeOnlyProcFile;

// Every file under a directory with its bytes; directories as empty entries.
std::map<fs::path, FileContent> snapshot(const fs::path& directory) {
    std::map<fs::path, FileContent> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
        bool regular = fs::is_regular_file(entry.symlink_status());
        files[entry.path()] = regular ? readFile(entry.path()) : FileContent();
    }
    return files;
}

// The directory "locked" takes no new file and lets none go.
fs::path saveANewFileInAReadOnlyDirectory(const ScratchDirectory& scratch) {
    fs::path directory = scratch.path("locked");
    fs::create_directory(directory);
    return file_faults::makeUnwritable(directory, 0555) ? directory / "maps.bin" : fs::path();
}

// For root a procfs file without read permission, which root cannot pass; for anyone else a
// file without permissions.
fs::path loadAFileThatCannotBeOpened(const ScratchDirectory& scratch) {
    fs::path file = scratch.path("maps.bin");
    if (geteuid() != 0) {
        writeFile(file, patternedContent(MapFileCodec::kFileSize));
        return ::chmod(file.c_str(), 0) == 0 ? file : fs::path();
    }
    bool refused = fs::exists(writeOnlyProcFile) && !opensForReading(writeOnlyProcFile);
    return refused && ::symlink(writeOnlyProcFile, file.c_str()) == 0 ? file : fs::path();
}

// A file that opens but fails at its first read: the reading process's own memory, whose
// page 0 is never mapped.
fs::path loadAFileWhoseReadFails(const ScratchDirectory& scratch) {
    fs::path file = scratch.path("maps.bin");
    return ::symlink("/proc/self/mem", file.c_str()) == 0 ? file : fs::path();
}

// A link to what is no regular file, which the save refuses without opening it.
fs::path saveThroughALinkToASocket(const ScratchDirectory& scratch) {
    fs::path link = scratch.path("maps.bin");
    bool made = makeNode(NodeKind::Socket, scratch.path("socket")) &&
                ::symlink("socket", link.c_str()) == 0;
    return made ? link : fs::path();
}

fs::path loadAFifoWithoutWriter(const ScratchDirectory& scratch) {
    fs::path file = scratch.path("maps.bin");
    return makeNode(NodeKind::Fifo, file) ? file : fs::path();
}

fs::path loadALinkToAFifoWithoutWriter(const ScratchDirectory& scratch) {
    fs::path link = scratch.path("maps.bin");
    bool made =
        makeNode(NodeKind::Fifo, scratch.path("fifo")) && ::symlink("fifo", link.c_str()) == 0;
    return made ? link : fs::path();
}

fs::path loadALinkTo(const ScratchDirectory& scratch, const char* device) {
    fs::path link = scratch.path("maps.bin");
    return ::symlink(device, link.c_str()) == 0 ? link : fs::path();
}

fs::path loadTheNullDevice(const ScratchDirectory& scratch) {
    return loadALinkTo(scratch, "/dev/null");
}

// A pseudo-terminal's master: its reads would wait for ever for the other side.
fs::path loadATerminalMaster(const ScratchDirectory& scratch) {
    return loadALinkTo(scratch, "/dev/ptmx");
}

fs::path loadASocket(const ScratchDirectory& scratch) {
    fs::path file = scratch.path("maps.bin");
    return makeNode(NodeKind::Socket, file) ? file : fs::path();
}

struct FileFault {
    const char* name;
    UINT command;
    // The path the user picks; empty when this machine offers no way to make the fault.
    fs::path (*arrange)(const ScratchDirectory& scratch);
    // The error box's text, %1 standing for the path; null when the command ends silently.
    const char* message;
};

void PrintTo(const FileFault& fault, std::ostream* out) {
    *out << fault.name;
}

const char* const kEndOfFile = "An attempt was made to access an unnamed file past its end.";

// A directory is no case here: the file dialog opens it instead of returning it.
const FileFault fileFaults[] = {
    {"SaveANewFileInAReadOnlyDirectory", ID_MAP_SAVE, saveANewFileInAReadOnlyDirectory, nullptr},
    {"SaveThroughALinkToASocket", ID_MAP_SAVE, saveThroughALinkToASocket,
     "Access to %1 was denied."},
    {"LoadAFileThatCannotBeOpened", ID_MAP_LOAD, loadAFileThatCannotBeOpened, nullptr},
    {"LoadAFileWhoseReadFails", ID_MAP_LOAD, loadAFileWhoseReadFails,
     "A hardware I/O error was reported while accessing %1."},
    // Read as an empty file, or one whose read fails at once; a socket cannot be opened.
    {"LoadAFifoWithoutWriter", ID_MAP_LOAD, loadAFifoWithoutWriter, kEndOfFile},
    {"LoadALinkToAFifoWithoutWriter", ID_MAP_LOAD, loadALinkToAFifoWithoutWriter, kEndOfFile},
    {"LoadTheNullDevice", ID_MAP_LOAD, loadTheNullDevice, kEndOfFile},
    {"LoadATerminalMaster", ID_MAP_LOAD, loadATerminalMaster,
     "An unexpected file error occurred while accessing %1."},
    {"LoadASocket", ID_MAP_LOAD, loadASocket, nullptr},
};

class PlinderFileFault : public PlinderDialogTest, public testing::WithParamInterface<FileFault> {
protected:
    ~PlinderFileFault() override { file_faults::setImmutable(m_scratch.path("locked"), false); }

    std::vector<std::int8_t> cells() const {
        return {std::begin(m_dialog.m_view.m_cells), std::end(m_dialog.m_view.m_cells)};
    }

    ScratchDirectory m_scratch;
};

TEST_P(PlinderFileFault, GivesItsMessageAndKeepsTheDataAndTheFiles) {
    fs::path picked = GetParam().arrange(m_scratch);
    if (picked.empty()) {
        GTEST_SKIP() << file_faults::rootReason;
    }
    std::map<fs::path, FileContent> stored = snapshot(m_scratch.path(""));
    MessageBoxAnswer box(QMessageBox::Ok);
    file_faults::ProcessTimeLimit limit(file_faults::childSeconds); // a command that waits fails
    run([&] {
        m_dialog.m_view.m_fileName = CString(m_scratch.path("before.bin").wstring());
        paintCell(0, 0, 0, 5);
        paintCell(255, 31, 31, 9);
        std::vector<std::int8_t> before = cells();
        CString caption = this->caption();

        FileDialogAnswer answer(qt(picked));
        command(GetParam().command);
        EXPECT_TRUE(answer.answered());

        EXPECT_EQ(cells(), before);
        EXPECT_EQ(this->caption(), caption);
        EXPECT_TRUE(m_dialog.m_view.m_modified);
        EXPECT_FALSE(m_dialog.ended());
    });
    EXPECT_EQ(box.answered(), GetParam().message != nullptr) << box.text.toStdString();
    if (GetParam().message != nullptr) {
        QString message(GetParam().message);
        EXPECT_EQ(box.text, message.contains("%1") ? message.arg(qt(picked)) : message);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(snapshot(m_scratch.path("")), stored);
}

INSTANTIATE_TEST_SUITE_P(, PlinderFileFault, testing::ValuesIn(fileFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A save in a child whose files may not grow past bytesWritten, stopped inside its write.
pid_t startSaveStoppedInsideItsWrite(const fs::path& file, rlim_t bytesWritten) {
    return file_faults::startStoppedAtFileSizeLimit(bytesWritten, [&file] {
        FileContent bytes(MapFileCodec::kFileSize, 0x55);
        MapFileTransfer::replaceWith(CString(file.wstring()),
                                     MapFileTransfer::ConstFileBytes(bytes));
    });
}

// Waits until the save stops inside its write; a save that ends otherwise fails the case.
bool stoppedInsideItsWrite(pid_t save) {
    int status = 0;
    if (waitpid(save, &status, WUNTRACED) == save && WIFSTOPPED(status)) {
        return true;
    }
    ADD_FAILURE() << "the save was not stopped inside its write";
    kill(save, SIGKILL);
    waitpid(save, &status, 0);
    return false;
}

bool killed(pid_t save) {
    int status = 0;
    return kill(save, SIGKILL) == 0 && waitpid(save, &status, 0) == save && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

class PlinderKilledMidSave : public testing::TestWithParam<rlim_t> {
protected:
    ScratchDirectory m_scratch;
};

TEST_P(PlinderKilledMidSave, LeavesTheOldFileWhole) {
    fs::path file = m_scratch.path("maps.bin");
    FileContent old = patternedContent(MapFileCodec::kFileSize);
    writeFile(file, old);
    pid_t save = startSaveStoppedInsideItsWrite(file, GetParam());
    ASSERT_GT(save, 0);
    if (!stoppedInsideItsWrite(save)) {
        return;
    }
    std::map<fs::path, FileContent> during = snapshot(m_scratch.path(""));
    ASSERT_TRUE(killed(save));
    ASSERT_EQ(during.size(), 2u) << "the map file and the new file being written";
    during.erase(file);
    EXPECT_EQ(during.begin()->second.size(), GetParam());
    EXPECT_EQ(readFile(file), old);
}

INSTANTIATE_TEST_SUITE_P(, PlinderKilledMidSave, testing::Values(0, 100, 4096, 131071),
                         [](const auto& info) {
                             return std::to_string(info.param) + "BytesWritten";
                         });

// A file with a second name is written in place: killed at any point of that write, it keeps at
// least its old length, and each byte is the old one or the new one.
struct InPlaceKill {
    std::size_t oldSize;
    rlim_t bytesWritten;
};

void PrintTo(const InPlaceKill& kill, std::ostream* out) {
    *out << kill.oldSize << " old bytes, " << kill.bytesWritten << " written";
}

class PlinderKilledMidSaveInPlace : public testing::TestWithParam<InPlaceKill> {
protected:
    ScratchDirectory m_scratch;
};

TEST_P(PlinderKilledMidSaveInPlace, LeavesAFileOfFullLengthOfOldAndNewBytes) {
    fs::path file = m_scratch.path("maps.bin");
    FileContent old = patternedContent(GetParam().oldSize);
    writeFile(file, old);
    fs::create_hard_link(file, m_scratch.path("other.bin"));
    pid_t save = startSaveStoppedInsideItsWrite(file, GetParam().bytesWritten);
    ASSERT_GT(save, 0);
    if (!stoppedInsideItsWrite(save)) {
        return;
    }
    ASSERT_TRUE(killed(save));

    FileContent left = readFile(file);
    EXPECT_EQ(readFile(m_scratch.path("other.bin")), left);
    EXPECT_EQ(m_scratch.entryCount(), 2u);
    ASSERT_EQ(left.size(), std::max<std::size_t>(old.size(), GetParam().bytesWritten));
    for (std::size_t at = 0; at < left.size(); ++at) {
        bool isOld = at < old.size() && left[at] == old[at];
        bool isNew = at < GetParam().bytesWritten && left[at] == 0x55;
        ASSERT_TRUE(isOld || isNew) << "byte " << at << " is " << int(left[at]);
    }
}

// Equal lengths at several points of the write, the cut of a longer file not yet reached, and a
// shorter file grown by what was written.
const InPlaceKill inPlaceKills[] = {
    {MapFileCodec::kFileSize, 0},
    {MapFileCodec::kFileSize, 100},
    {MapFileCodec::kFileSize, 61440},
    {MapFileCodec::kFileSize, 131071},
    {MapFileCodec::kFileSize + 5000, 131071},
    {700, 4096},
};

INSTANTIATE_TEST_SUITE_P(, PlinderKilledMidSaveInPlace, testing::ValuesIn(inPlaceKills),
                         [](const auto& info) {
                             return std::to_string(info.param.oldSize) + "Old" +
                                    std::to_string(info.param.bytesWritten) + "Written";
                         });

} // namespace
