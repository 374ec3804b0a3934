#include "drawn_areas.h"
#include "media.h"
#include "test_media.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A copy of the test datafile's table, to be spoilt by a test.
std::vector<DATAFILE> tableCopy(int objects) {
    std::vector<DATAFILE> table(assets, assets + objects);
    table.push_back({nullptr, DAT_END, 0, nullptr});
    return table;
}

TEST(AssetTableTest, CompleteTableIsAccepted) {
    EXPECT_TRUE(followsAssetTable(assets));
}

TEST(AssetTableTest, FurtherObjectsAfterTheTableAreAccepted) {
    std::vector<DATAFILE> table = tableCopy(ASSET_COUNT);
    table.insert(table.end() - 1, assets[ASSET_TILES]);
    EXPECT_TRUE(followsAssetTable(table.data()));
}

TEST(AssetTableTest, ShortTablesAreRefused) {
    for (int objects : {0, 1, 11, ASSET_COUNT - 1}) {
        EXPECT_FALSE(followsAssetTable(tableCopy(objects).data())) << objects << " objects";
    }
}

TEST(AssetTableTest, ObjectOfAnotherTypeIsRefused) {
    struct Swap {
        int index;
        int from;
    };
    // Each index receives an object of a neighbouring kind.
    for (Swap swap : {Swap{ASSET_TILES, SFX_DEATH}, Swap{ASSET_ENEMY + 3, SFX_DIG},
                      Swap{SFX_DEATH, ASSET_ENEMY}, Swap{SFX_TRAPPED, ASSET_FONT},
                      Swap{ASSET_FONT, ASSET_PALETTE}, Swap{ASSET_PALETTE, ASSET_FONT}}) {
        std::vector<DATAFILE> table = tableCopy(ASSET_COUNT);
        table[swap.index] = assets[swap.from];
        EXPECT_FALSE(followsAssetTable(table.data())) << "object " << swap.index;
    }
}

TEST(AssetTableTest, ObjectWithoutDataIsRefused) {
    std::vector<DATAFILE> table = tableCopy(ASSET_COUNT);
    table[SFX_GOLD].dat = nullptr;
    EXPECT_FALSE(followsAssetTable(table.data()));
}

int countOtherThanBlack(BITMAP* bitmap) {
    int count = 0;
    for (int y = 0; y < bitmap->h; ++y) {
        for (int x = 0; x < bitmap->w; ++x) {
            count += test_media::pixel(bitmap, x, y) != 0;
        }
    }
    return count;
}

// Made again after a picture, as at every start: flip relies on them being black, and on the
// drawn areas having a row for each row of the back buffer.
TEST(DrawingBitmapsTest, AreMadeBlackAtTheWindowsSizeWithTheDrawnAreasAfterThem) {
    clear_to_color(backBuffer, 0xFFFFFF);
    clear_to_color(levelLayer, 0xFFFFFF);
    ASSERT_TRUE(makeDrawingBitmaps());
    EXPECT_EQ(backBuffer->w, kWindowWidth);
    EXPECT_EQ(backBuffer->h, kWindowHeight);
    EXPECT_EQ(levelLayer->w, kWindowWidth);
    EXPECT_EQ(levelLayer->h, kPlayfieldHeight);
    EXPECT_EQ(countOtherThanBlack(backBuffer), 0);
    EXPECT_EQ(countOtherThanBlack(levelLayer), 0);
    EXPECT_EQ(drawnAreas.nextFrame().size(), static_cast<size_t>(kWindowHeight));
}

// Without an X display nothing can be drawn: the set-up must stop, not crash.
TEST(MediaDeathTest, NoDisplayStopsWithExitCodeOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            Media media;
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
