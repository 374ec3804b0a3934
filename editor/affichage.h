#pragma once
// The map view, and the holder of all the editor's data: the 256 maps, the current map and
// tile, the flag of unsaved changes, the colour table and the file name. It paints the current
// map, shows the cell under the pointer in the dialog's status text, paints cells while a
// button, Shift or Ctrl is held, and keeps the dialog's caption.

#include "framework.h"
#include "map_cells.h"
#include "tile_colors.h"

#include <cstdint>

class Affichage : public CStatic {
public:
    Affichage();
    ~Affichage() override;

    // All maps to 0, no unsaved changes, caption; map, tile and file name stay.
    void ResetLevels();
    // The dialog's caption from m_modified and m_fileName.
    void UpdateTitle();

    std::int8_t m_cells[kCellCount]; // cleared when the window is created
    int m_curLevel = 0;
    std::int8_t m_curTile = 1;
    bool m_modified = false;
    TileColorTable m_colors;
    CString m_fileName = L"untitled.bin";

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    CWnd* dialog() const;
};
