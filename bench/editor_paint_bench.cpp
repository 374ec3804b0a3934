// The editor's full repaint of the map view.

#include "affichage.h"
#include "map_cells.h"
#include "map_file_codec.h"
#include "shipped_data.h"
#include "tick_share.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The map view in a parent window in the place the editor's dialog gives it, holding the
// build's maps and showing the one with the most painted cells.
class PaintedView {
public:
    PaintedView() {
        m_ready = m_dialog.Create(nullptr, L"plinder", WS_POPUP | WS_CAPTION, CRect(0, 0, 482, 306),
                                  nullptr, 0) &&
                  m_view.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(24, 24, 280, 280),
                                &m_dialog, 150);
        if (!m_ready) {
            return;
        }
        loadShippedMaps();
        m_dialog.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }

    bool ready() const { return m_ready; }
    Affichage& view() { return m_view; }

    // Whether a repaint reaches the view's own painting, which sizes its picture to the view.
    bool repaintReachesView() {
        m_view.paintPicture().resize(1, 1);
        m_view.InvalidateRect(nullptr, TRUE);
        m_view.UpdateWindow();
        return m_view.paintPicture().width() == kViewPixels;
    }

private:
    void loadShippedMaps() {
        std::vector<std::uint8_t> bytes = readFileBytes(shippedDataPath("maps.bin"));
        bytes.resize(MapFileCodec::kFileSize, 0);
        MapFileCodec::decode(std::span<const std::uint8_t, MapFileCodec::kFileSize>(bytes),
                             std::span<std::int8_t, MapFileCodec::kCellCount>(m_view.m_cells));
        int busiest = 0;
        long most = -1;
        for (int level = 0; level < kMapCount; ++level) {
            const std::int8_t* cells = m_view.m_cells + cellIndex(level, 0, 0);
            const long painted = std::count_if(cells, cells + kCellsPerMap,
                                               [](std::int8_t value) { return value != 0; });
            if (painted > most) {
                most = painted;
                busiest = level;
            }
        }
        m_view.m_curLevel = busiest;
    }

    CWnd m_dialog;
    Affichage m_view;
    bool m_ready = false;
};

// OnPaint alone: 1024 cells filled and framed through CMemDC, then the one transfer to the
// view's picture.
void BM_EditorOnPaint(benchmark::State& state) {
    PaintedView painted;
    if (!painted.ready()) {
        state.SkipWithError("cannot create the map view");
        return;
    }
    for (auto _ : state) {
        painted.view().SendMessage(WM_PAINT);
        benchmark::ClobberMemory();
    }
    reportTickShare(state);
}
BENCHMARK(BM_EditorOnPaint);

// What a painted cell asks for: the view invalidated and repainted by Qt, OnPaint included, and
// its picture drawn onto the window.
void BM_EditorRepaint(benchmark::State& state) {
    PaintedView painted;
    if (!painted.ready() || !painted.repaintReachesView()) {
        state.SkipWithError("the map view is not shown: its repaint does not run");
        return;
    }
    for (auto _ : state) {
        painted.view().InvalidateRect(nullptr, TRUE);
        painted.view().UpdateWindow();
    }
    reportTickShare(state);
}
BENCHMARK(BM_EditorRepaint);

} // namespace
