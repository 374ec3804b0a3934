/*
 * Tests for the editor's Save and Load commands, run through PlinderDialogTest in a
 * ScratchDirectory. They answer file dialogs with FileDialogAnswer and check the files written
 * against the MapFileCodec layout, in which each byte holds two cells and a file is kFileSize
 * bytes. They also check the dialogs' settings, that failures show their message box or nothing,
 * and that on any failure the cells, the file name, the caption and the modified mark all stay as
 * they were.
 */
#include "file_test_support.h"
#include "map_file_codec.h"
#include "modal_answers.h"
#include "plinder_dialog_fixture.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;

// The pixel expected at a cell loaded from byte 0x50.
constexpr COLORREF kGreen = 0x00FF00;

class PlinderFileCommands : public PlinderDialogTest {
protected:
    CString wide(const fs::path& path) const { return CString(path.wstring()); }
    // Two cells that share a column pair share one byte, so a map takes 512 bytes: the even x goes
    // in the high nibble and the odd x in the low one. For example (0,2,1)=4 and (0,3,1)=15 both
    // land at offset 32 + 1 = 33, as 0x4F.
    FileContent mapFileWith(int map, int x, int y, std::uint8_t byte) {
        FileContent content(MapFileCodec::kFileSize, 0);
        content[map * 512 + (x / 2) * 32 + y] = byte;
        return content;
    }
    std::vector<std::int8_t> cells() const {
        return {std::begin(m_dialog.m_view.m_cells), std::end(m_dialog.m_view.m_cells)};
    }
    // Something in the editor that a refused command must keep.
    void makeUnsavedChanges() {
        m_dialog.m_view.m_fileName = wide(m_scratch.path("before.bin"));
        paintCell(0, 0, 0, 3);
        paintCell(200, 31, 31, 9);
    }
    CString unsavedCaption() const {
        return CString(L"Plinder - [modified]") + wide(m_scratch.path("before.bin"));
    }

    ScratchDirectory m_scratch;
};

// The answer is read after run, since it records the dialog's settings while it is open. Not
// confirming overwrite matches the next test, where an existing file is replaced without a
// question.
TEST_F(PlinderFileCommands, AFreshEditorSavesAWholeFileOfZerosWithoutAsking) {
    fs::path file = m_scratch.path("fresh.bin");
    FileDialogAnswer seen(qt(file));
    run([&] {
        command(ID_MAP_SAVE);
        EXPECT_EQ(caption(), CString(L"Plinder - ") + wide(file));
    });
    EXPECT_TRUE(seen.answered());
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.nameFilters, QStringList{"Binary files (*.bin)"});
    EXPECT_EQ(seen.defaultSuffix, QString("bin"));
    EXPECT_EQ(seen.proposedName, QString());
    EXPECT_FALSE(seen.confirmsOverwrite);
    EXPECT_EQ(readFile(file), FileContent(MapFileCodec::kFileSize, 0));
}

TEST_F(PlinderFileCommands, SavedCellsLandInTheirBytes) {
    struct Case {
        int map, x, y, value;
        std::size_t offset;
        std::uint8_t byte;
    } cases[] = {{0, 0, 0, 5, 0, 0x50}, {255, 31, 31, 4, 131071, 0x04}};
    run([&] {
        for (const Case& c : cases) {
            // ResetLevels empties all maps between cases, so each file holds just its own cell.
            m_dialog.m_view.ResetLevels();
            paintCell(c.map, c.x, c.y, c.value);
            fs::path file = m_scratch.path("cell" + std::to_string(c.offset) + ".bin");
            save(file);
            EXPECT_EQ(readFile(file), mapFileWith(c.map, c.x, c.y, c.byte)) << c.offset;
            EXPECT_EQ(caption(), CString(L"Plinder - ") + wide(file)) << c.offset;
            EXPECT_FALSE(m_dialog.m_view.m_modified) << c.offset;
        }
    });
}

TEST_F(PlinderFileCommands, APairOfCellsSavesAsOneByteAndLoadsBack) {
    fs::path file = m_scratch.path("pair.bin");
    run([&] {
        paintCell(0, 2, 1, 4);
        paintCell(0, 3, 1, 15);
        save(file);
        EXPECT_EQ(readFile(file)[33], 0x4F);
        // New with OK empties the maps; the cell painted after it checks that Load replaces every
        // cell, not only the ones in the file that are non-zero.
        MessageBoxAnswer yes(QMessageBox::Ok);
        command(ID_MAP_NEW);
        paintCell(0, 9, 9, 1);
        load(file);
        EXPECT_EQ(cell(0, 2, 1), 4);
        EXPECT_EQ(cell(0, 3, 1), 15);
        EXPECT_EQ(cell(0, 9, 9), 0);
        EXPECT_EQ(caption(), CString(L"Plinder - ") + wide(file));
        EXPECT_FALSE(m_dialog.m_view.m_modified);
    });
}

TEST_F(PlinderFileCommands, ANameWithoutExtensionGetsTheBinExtension) {
    // The name typed has no extension, yet the file appears as noext.bin with the full size.
    run([&] { save(m_scratch.path("noext")); });
    EXPECT_EQ(readFile(m_scratch.path("noext.bin")).size(), MapFileCodec::kFileSize);
}

TEST_F(PlinderFileCommands, SavingOverAnExistingFileReplacesItWithoutAQuestion) {
    fs::path file = m_scratch.path("existing.bin");
    writeFile(file, patternedContent(1000));
    MessageBoxAnswer anyBox(QMessageBox::Ok);
    run([&] {
        paintCell(0, 0, 0, 5);
        save(file);
    });
    EXPECT_FALSE(anyBox.answered());
    EXPECT_EQ(readFile(file), mapFileWith(0, 0, 0, 0x50));
    // The 1000-byte file is fully replaced by a map file, and only one entry remains, so no side
    // file is left behind.
    EXPECT_EQ(m_scratch.entryCount(), 1u);
}

TEST_F(PlinderFileCommands, LoadingALongerFileTakesItsFirst131072Bytes) {
    fs::path file = m_scratch.path("long.bin");
    FileContent content = patternedContent(MapFileCodec::kFileSize + 100);
    writeFile(file, content);
    run([&] {
        makeUnsavedChanges();
        load(file);
        std::vector<std::int8_t> expected(MapFileCodec::kCellCount);
        // The expected cells come from decoding just the first kFileSize bytes, so the 100 extra
        // bytes have no effect.
        MapFileCodec::decode(std::span<const std::uint8_t, MapFileCodec::kFileSize>(
                                 content.data(), MapFileCodec::kFileSize),
                             std::span<std::int8_t, MapFileCodec::kCellCount>(expected));
        EXPECT_EQ(cells(), expected);
        EXPECT_EQ(caption(), CString(L"Plinder - ") + wide(file));
    });
}

TEST_F(PlinderFileCommands, LoadingAShortFileShowsTheEndOfFileBoxAndChangesNothing) {
    fs::path file = m_scratch.path("short.bin");
    // 600 bytes is shorter than one map file, so the load ends with the end-of-file box.
    writeFile(file, patternedContent(600));
    run([&] {
        makeUnsavedChanges();
        std::vector<std::int8_t> before = cells();
        MessageBoxAnswer box(QMessageBox::Ok);
        load(file);
        EXPECT_TRUE(box.answered());
        EXPECT_EQ(box.text, QString("An attempt was made to access an unnamed file past its end."));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(caption(), unsavedCaption());
        EXPECT_EQ(m_dialog.m_view.m_fileName, wide(m_scratch.path("before.bin")));
        EXPECT_TRUE(m_dialog.m_view.m_modified);
        EXPECT_FALSE(m_dialog.ended());
    });
}

// The cases are a cancelled Load and Save (empty names), a file that does not exist, a directory
// that does not exist, and a path under /proc where no file can be created. None of them shows a
// box, and none leaves a file in the scratch directory.
TEST_F(PlinderFileCommands, CancelledOrUnopenableFilesChangeNothing) {
    struct Case {
        UINT command;
        QString name;
    } cases[] = {
        {ID_MAP_LOAD, QString()},
        {ID_MAP_SAVE, QString()},
        {ID_MAP_LOAD, qt(m_scratch.path("missing.bin"))},
        {ID_MAP_SAVE, qt(m_scratch.path("no/such/dir/maps.bin"))},
        {ID_MAP_SAVE, QString("/proc/plinder_maps.bin")},
    };
    MessageBoxAnswer anyBox(QMessageBox::Ok);
    run([&] {
        makeUnsavedChanges();
        std::vector<std::int8_t> before = cells();
        for (const Case& c : cases) {
            FileDialogAnswer answer(c.name);
            command(c.command);
            EXPECT_TRUE(answer.answered());
            EXPECT_EQ(cells(), before) << c.name.toStdString();
            EXPECT_EQ(caption(), unsavedCaption()) << c.name.toStdString();
            EXPECT_TRUE(m_dialog.m_view.m_modified);
        }
    });
    EXPECT_FALSE(anyBox.answered());
    EXPECT_EQ(m_scratch.entryCount(), 0u);
}

TEST_F(PlinderFileCommands, TheOpenDialogOffersTheMapFilesAndAnyName) {
    // Cancelling still lets the answer record the open dialog's settings.
    FileDialogAnswer answer = FileDialogAnswer::cancel();
    run([&] { command(ID_MAP_LOAD); });
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(answer.acceptMode, QFileDialog::AcceptOpen);
    EXPECT_EQ(answer.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(answer.nameFilters, QStringList{"Binary files (*.bin)"});
    EXPECT_EQ(answer.defaultSuffix, QString("bin"));
    EXPECT_EQ(answer.proposedName, QString());
}

TEST_F(PlinderFileCommands, LoadingKeepsTheMapNumberShown) {
    fs::path file = m_scratch.path("seven.bin");
    // Map index 6 is the map shown as "7", and its byte 0x50 puts 5 in cell (0,0).
    writeFile(file, mapFileWith(6, 0, 0, 0x50));
    run([&] {
        typeIntoMapBox("7");
        load(file);
        EXPECT_EQ(controlText(IDC_LEVEL_EDIT), L"7");
        EXPECT_EQ(m_dialog.m_level, 7);
        EXPECT_EQ(m_dialog.m_view.m_curLevel, 6);
        EXPECT_EQ(controlText(IDC_STATIC), L"Level 7 - Tile(-,-):-");
        EXPECT_EQ(viewPixel(3, 3), kGreen);
    });
}

// Written to a new file, or in place into a file with a second name, which gets its previous
// bytes back; those fit below the limit, so that putting them back is not cut short too.
TEST_F(PlinderFileCommands, ASaveThatFailsPartWayKeepsTheOldFileNameAndMark) {
    // Old content of 9000 bytes fits under the 10000-byte limit while a map file does not. So the
    // save fails partway, and the old bytes can still be written back.
    struct Case {
        const char* name;
        const char* secondName;
    } cases[] = {{"maps.bin", nullptr}, {"linked.bin", "other.bin"}};
    FileContent old = patternedContent(9000);
    run([&] {
        for (const Case& c : cases) {
            fs::path file = m_scratch.path(c.name);
            writeFile(file, old);
            if (c.secondName != nullptr) {
                // The hard link gives the same file a second name; it must also read back as the
                // old content.
                fs::create_hard_link(file, m_scratch.path(c.secondName));
            }
            makeUnsavedChanges();
            MessageBoxAnswer box(QMessageBox::Ok);
            {
                // The limit applies only inside this block, so the reads and checks after it are
                // not limited.
                FileSizeLimit limit(10000);
                save(file);
            }
            EXPECT_TRUE(box.answered()) << c.name;
            EXPECT_EQ(box.text, QString("Disk full while accessing %1.").arg(qt(file)));
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            EXPECT_EQ(caption(), unsavedCaption());
            EXPECT_TRUE(m_dialog.m_view.m_modified);
            EXPECT_FALSE(m_dialog.ended());
            EXPECT_EQ(readFile(file), old) << c.name;
            if (c.secondName != nullptr) {
                EXPECT_EQ(readFile(m_scratch.path(c.secondName)), old);
            }
        }
    });
    // Each case leaves its own file, and the linked case also leaves the second name, so 3 entries
    // means no temporary file was left behind.
    EXPECT_EQ(m_scratch.entryCount(), 3u);
}

} // namespace
