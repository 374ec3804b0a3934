#include "lit_cells.h"

LitCells litCells;

void LitCells::cleared() {
    m_known = true;
    m_lit.reset();
}

void LitCells::drawn(int x, int y, bool lit) {
    if (x < 0 || x >= kColumns || y < 0 || y >= kRows) {
        m_known = false; // drawn partly outside the cells this tracks
        return;
    }
    m_lit[x * kRows + y] = lit;
}
