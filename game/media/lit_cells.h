#pragma once

#include <bitset>

// Which cells of the level layer may hold other than black. Known only while everything drawn
// into the layer since its last clear went through the drawing helpers; then drawLevelLayer
// need copy only these cells onto a back buffer that is black already.
class LitCells {
public:
    static constexpr int kColumns = 32;
    static constexpr int kRows = 32;

    void cleared();
    void unknown() { m_known = false; }
    // Cell (x, y) now holds a tile (lit) or black.
    void drawn(int x, int y, bool lit);

    bool known() const { return m_known; }
    bool lit(int x, int y) const { return m_lit[x * kRows + y]; }

private:
    bool m_known = false;
    std::bitset<kColumns * kRows> m_lit;
};

extern LitCells litCells;
