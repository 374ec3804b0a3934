// "Save" over files that their users have set up: the caption names the file picked without
// "[modified]" and the new bytes are where the user means them.
#include "../support/file_faults.h"
#include "file_test_support.h"
#include "map_file_codec.h"
#include "modal_answers.h"
#include "plinder_dialog_fixture.h"

namespace {

namespace fs = std::filesystem;

const FileContent kOldBytes = patternedContent(900);

struct SavedSetUp {
    const char* name;
    // The path picked in the dialog, and the file that must get the bytes; an empty pick when
    // this machine offers no way to arrange the case.
    std::pair<fs::path, fs::path> (*arrange)(const ScratchDirectory& scratch);
};

void PrintTo(const SavedSetUp& setUp, std::ostream* out) {
    *out << setUp.name;
}

std::pair<fs::path, fs::path> linkToAnotherDirectory(const ScratchDirectory& scratch) {
    fs::create_directory(scratch.path("store"));
    writeFile(scratch.path("store/real.bin"), kOldBytes);
    fs::create_symlink("store/real.bin", scratch.path("maps.bin"));
    return {scratch.path("maps.bin"), scratch.path("store/real.bin")};
}

std::pair<fs::path, fs::path> newNameOf255Bytes(const ScratchDirectory& scratch) {
    fs::path file = scratch.path(std::string(251, 'n') + ".bin");
    return {file, file};
}

std::pair<fs::path, fs::path> existingNameOf255Bytes(const ScratchDirectory& scratch) {
    fs::path file = scratch.path(std::string(251, 'e') + ".bin");
    writeFile(file, kOldBytes);
    return {file, file};
}

// The directory "locked" takes no new file; the map file in it stays writable and is saved
// in place.
std::pair<fs::path, fs::path> writableFileInALockedDirectory(const ScratchDirectory& scratch) {
    fs::path directory = scratch.path("locked");
    fs::create_directory(directory);
    writeFile(directory / "maps.bin", kOldBytes);
    if (!file_faults::makeUnwritable(directory, 0555)) {
        return {};
    }
    return {directory / "maps.bin", directory / "maps.bin"};
}

const SavedSetUp savedSetUps[] = {
    {"LinkToAnotherDirectory", linkToAnotherDirectory},
    {"NewNameOf255Bytes", newNameOf255Bytes},
    {"ExistingNameOf255Bytes", existingNameOf255Bytes},
    {"WritableFileInALockedDirectory", writableFileInALockedDirectory},
};

class PlinderSavedSetUp : public PlinderDialogTest, public testing::WithParamInterface<SavedSetUp> {
protected:
    ~PlinderSavedSetUp() override {
        file_faults::setImmutable(m_scratch.path("locked"), false);
        std::error_code ignored;
        fs::permissions(m_scratch.path("locked"), fs::perms::owner_all, fs::perm_options::add,
                        ignored);
    }

    FileContent savedBytes() const {
        FileContent bytes(MapFileCodec::kFileSize, 0);
        bytes[0] = 0x50;
        return bytes;
    }

    ScratchDirectory m_scratch;
};

TEST_P(PlinderSavedSetUp, SavesToTheFileMeantWithoutAMessage) {
    auto [picked, file] = GetParam().arrange(m_scratch);
    if (picked.empty()) {
        GTEST_SKIP() << file_faults::rootReason;
    }
    bool wasLink = fs::is_symlink(picked);
    MessageBoxAnswer anyBox(QMessageBox::Ok);
    run([&] {
        paintCell(0, 0, 0, 5);
        save(picked);
        EXPECT_EQ(caption(), CString(L"Plinder - ") + CString(picked.wstring()));
        EXPECT_FALSE(m_dialog.m_view.m_modified);
    });
    EXPECT_FALSE(anyBox.answered()) << anyBox.text.toStdString();
    EXPECT_EQ(readFile(file), savedBytes());
    EXPECT_EQ(fs::is_symlink(picked), wasLink);
}

INSTANTIATE_TEST_SUITE_P(, PlinderSavedSetUp, testing::ValuesIn(savedSetUps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
