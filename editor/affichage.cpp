/*
 * Handles the map view's window messages. Creation clears every map. Painting draws each cell of
 * the current map as a coloured square with a light and dark frame, into an off-screen context.
 * Pointer movement updates the parent dialog's status text and, with a button or key held, writes
 * the cell under the pointer and marks the data changed. After each change the caption is rebuilt
 * from the changed flag and the file name.
 */
#include "affichage.h"

#include "cmemdc.h"
#include "editor_texts.h"

#include <algorithm>

namespace {

constexpr COLORREF kFrameLight = RGB(255, 255, 255);
constexpr COLORREF kFrameDark = RGB(0, 0, 0);

} // namespace

BEGIN_MESSAGE_MAP(Affichage, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

Affichage::Affichage() : m_colors(makeTileColors()) {}

Affichage::~Affichage() = default;

int Affichage::OnCreate(LPCREATESTRUCT) {
    ResetLevels();
    return 0;
}

void Affichage::OnPaint() {
    CRect client;
    GetClientRect(&client);
    CPaintDC paintDC(this);
    // Drawing goes to an off-screen bitmap and reaches the window in one copy when dc goes out of
    // scope at the end of this function.
    CMemDC dc(&paintDC, &client);
    for (int y = 0; y < kMapRows; ++y) {
        for (int x = 0; x < kMapColumns; ++x) {
            // Cell (3, 5) of map 2 is at 2 * 1024 + 3 * 32 + 5 = 2149.
            const COLORREF color = tileColor(m_colors, m_cells[cellIndex(m_curLevel, x, y)]);
            CRect cell(x * kCellPixels, y * kCellPixels, x * kCellPixels + kCellPixels,
                       y * kCellPixels + kCellPixels);
            CBrush brush;
            brush.CreateSolidBrush(color);
            dc.FillRect(&cell, &brush);
            brush.DeleteObject();
            dc.Draw3dRect(&cell, kFrameLight, kFrameDark);
        }
    }
}

void Affichage::OnMouseMove(UINT nFlags, CPoint point) {
    // A position outside the view's pixels has no cell.
    const auto cell = cellAtPixel(point.x, point.y);
    if (!cell)
        return;
    std::int8_t& value = m_cells[cellIndex(m_curLevel, cell->x, cell->y)];
    const CString status(cellStatusText(m_curLevel + 1, cell->x, cell->y, value));
    if (CWnd* parent = dialog())
        parent->SetDlgItemText(IDC_STATIC, status);
    if (!movementPaints(nFlags))
        return;
    // With flags 0x0002 (right button alone) the cell becomes 0. Any other non-zero set, such as
    // 0x0006, writes m_curTile.
    value = paintedValue(nFlags, m_curTile);
    m_modified = true;
    InvalidateRect(nullptr, TRUE);
    UpdateTitle();
}

// Returning FALSE leaves the background unerased, since OnPaint fills the cells itself.
BOOL Affichage::OnEraseBkgnd(CDC*) {
    return FALSE;
}

void Affichage::ResetLevels() {
    std::fill(std::begin(m_cells), std::end(m_cells), std::int8_t(0));
    m_modified = false;
    UpdateTitle();
}

void Affichage::UpdateTitle() {
    const CString caption(captionText(m_modified, m_fileName.str()));
    if (CWnd* parent = dialog())
        parent->SetWindowText(caption);
}

CWnd* Affichage::dialog() const {
    return CWnd::FromHandle(::GetParent(m_hWnd));
}
