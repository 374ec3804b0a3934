/*
 * Runs the editor's main dialog, which edits 256 maps of tiles held in the view's cell array and
 * reads and writes them as one binary file. The map number flows from the level spinner or typed
 * text through the edit box's change notice, which alone sets m_level and the view's m_curLevel;
 * the tile spinner sets the view's m_curTile. Load and Save move the cells through a file-sized
 * byte buffer with MapFileCodec and MapFileTransfer.
 */
#include "plinder_dlg.h"

#include "cpaintdc.h"
#include "file_dialog.h"
#include "map_file_codec.h"
#include "map_file_transfer.h"
#include "message_box.h"
#include "plinder_resources.h"
#include "send_message.h"
#include "system_metrics.h"
#include "wide_conversion.h"

#include <algorithm>
#include <vector>

namespace {

// Map numbers as the user sees them; the view's m_curLevel is one lower, 0..255.
constexpr int kFirstMap = 1;
constexpr int kLastMap = 256;
constexpr int kFirstTile = 1;
constexpr int kLastTile = 15;
// An MFC filter string: a description and its pattern, each ended by a bar.
constexpr const wchar_t* kMapFileFilter = L"Binary files |*.bin|";
constexpr const wchar_t* kMapFileExtension = L".bin";

} // namespace

CplinderDlg::CplinderDlg(CWnd* parent)
    : CDialog(IDD_MAIN_DIALOG, parent),
      m_hIcon(LoadIconW(PlinderResources::Register(), MAKEINTRESOURCEW(IDR_MAIN_ICON))) {}

CplinderDlg::~CplinderDlg() = default;

BEGIN_MESSAGE_MAP(CplinderDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_NOTIFY(UDN_DELTAPOS, IDC_LEVEL_SPIN, &CplinderDlg::OnLevelSpinDeltaPos)
ON_COMMAND(ID_MAP_QUIT, &CplinderDlg::OnFileQuit)
ON_COMMAND(ID_MAP_NEW, &CplinderDlg::OnFileNew)
ON_EN_CHANGE(IDC_LEVEL_EDIT, &CplinderDlg::OnLevelEditChange)
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_MAP_LOAD, &CplinderDlg::OnFileLoad)
ON_COMMAND(ID_MAP_SAVE, &CplinderDlg::OnFileSave)
ON_NOTIFY(UDN_DELTAPOS, IDC_TILE_SPIN, &CplinderDlg::OnTileSpinDeltaPos)
ON_BN_CLICKED(IDC_CLEAR, &CplinderDlg::OnClearLevel)
END_MESSAGE_MAP()

int CplinderDlg::ClampedTo(int value, int lowest, int highest) {
    return std::clamp(value, lowest, highest);
}

// The cells as one fixed-length block of kCellCount, the length the codec reads and writes and
// that OnClearLevel cuts single maps out of.
std::span<std::int8_t, MapFileCodec::kCellCount> CplinderDlg::ViewCells() {
    return std::span<std::int8_t, MapFileCodec::kCellCount>(m_view.m_cells);
}

BOOL CplinderDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    m_level = 0;
    // The view has to exist before the level text is set, since the change notice that follows
    // invalidates it.
    m_view.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(24, 24, 280, 280), this,
                  IDC_MAP_VIEW);
    // Its change notice shows map 1 before this returns.
    SetDlgItemText(IDC_LEVEL_EDIT, L"1");
    HWND tileSpin = GetDlgItem(IDC_TILE_SPIN)->GetSafeHwnd();
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, so this
    // gives 1..15 with up counting up.
    SendMessageW(tileSpin, UDM_SETRANGE, 0, MAKELPARAM(kLastTile, kFirstTile));
    SendMessageW(tileSpin, UDM_SETPOS32, 0, kFirstTile);
    return TRUE;
}

// Empty, so Enter in an edit box does not close the dialog.
void CplinderDlg::OnOK() {}

void CplinderDlg::OnCancel() {
    CDialog::OnCancel();
}

void CplinderDlg::OnSysCommand(UINT id, LPARAM lParam) {
    CDialog::OnSysCommand(id, lParam);
}

void CplinderDlg::OnPaint() {
    if (!IsIconic(m_hWnd)) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int iconWidth = GetSystemMetrics(SM_CXICON);
    int iconHeight = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // Centres the icon in the minimised window; e.g. a 40-pixel width and a 32-pixel icon give x =
    // (40 - 32 + 1) / 2 = 4.
    int x = (rect.Width() - iconWidth + 1) / 2;
    int y = (rect.Height() - iconHeight + 1) / 2;
    DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HCURSOR CplinderDlg::OnQueryDragIcon() {
    return m_hIcon;
}

// The spinner keeps its default range, whose maximum lies below its minimum: up proposes -1.
void CplinderDlg::OnLevelSpinDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* upDown = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // E.g. at map 256 an up step gives 256 - (-1) = 257, clamped back to 256, so the shown number
    // stops there.
    int level = ClampedTo(m_level - upDown->iDelta, kFirstMap, kLastMap);
    CString text;
    text.Format(L"%d", level);
    // Setting the text raises the edit box's change notice, which moves m_level and the view; this
    // handler changes neither itself.
    GetDlgItem(IDC_LEVEL_EDIT)->SetWindowText(text);
    *pResult = 0;
}

void CplinderDlg::OnFileQuit() {
    MessageBox(L"Bye .");
    OnCancel();
}

void CplinderDlg::OnFileNew() {
    if (AfxMessageBox(L"Are you sure ?", MB_ICONQUESTION | MB_OKCANCEL) == IDCANCEL) {
        return;
    }
    // Nothing is written to disk here; only the view's maps are reset and redrawn.
    m_view.ResetLevels();
    m_view.InvalidateRect(nullptr, TRUE);
}

// The box keeps what was typed; only the map shown is clamped.
void CplinderDlg::OnLevelEditChange() {
    CString text;
    GetDlgItemText(IDC_LEVEL_EDIT, text);
    // _wtoi yields 0 for empty or non-numeric text, which clamps to map 1; "300" shows map 256,
    // m_curLevel 255.
    int level = ClampedTo(_wtoi(text), kFirstMap, kLastMap);
    m_level = level;
    m_view.m_curLevel = level - 1;
    m_view.InvalidateRect(nullptr, TRUE);
    CString status;
    status.Format(L"Level %d - Tile(-,-):-", level);
    SetDlgItemText(IDC_STATIC, status);
}

void CplinderDlg::OnMouseMove(UINT, CPoint) {}

// The whole file is read before anything changes, so a short or unreadable file leaves the
// maps, the file name and the caption as they were.
void CplinderDlg::OnFileLoad() {
    CFileDialog dialog(TRUE, kMapFileExtension, nullptr, 0, kMapFileFilter);
    if (dialog.DoModal() == IDCANCEL) {
        return;
    }
    CString path = dialog.GetPathName();
    std::vector<std::uint8_t> bytes(MapFileCodec::kFileSize);
    if (!MapFileTransfer::readWhole(path, MapFileTransfer::FileBytes(bytes))) {
        return;
    }
    m_view.m_fileName = path;
    MapFileCodec::decode(MapFileTransfer::ConstFileBytes(bytes), ViewCells());
    m_view.m_modified = false;
    m_view.UpdateTitle();
    m_view.InvalidateRect(nullptr, TRUE);
}

// The old file is replaced only by a complete new one; after an error the file name and the
// modified mark stay as they were.
void CplinderDlg::OnFileSave() {
    CFileDialog dialog(FALSE, kMapFileExtension, nullptr, 0, kMapFileFilter);
    if (dialog.DoModal() == IDCANCEL) {
        return;
    }
    CString path = dialog.GetPathName();
    std::vector<std::uint8_t> bytes(MapFileCodec::kFileSize);
    // All the maps go into one buffer, which is handed to the file only as a whole.
    MapFileCodec::encode(ViewCells(), MapFileTransfer::FileBytes(bytes));
    if (!MapFileTransfer::replaceWith(path, MapFileTransfer::ConstFileBytes(bytes))) {
        return;
    }
    m_view.m_fileName = path;
    m_view.m_modified = false;
    m_view.UpdateTitle();
}

void CplinderDlg::OnTileSpinDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* upDown = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // iPos is the position before the step and iDelta the step, so at tile 15 an up step proposes
    // 16 and stays 15; the clamped value fits a signed char.
    m_view.m_curTile =
        static_cast<signed char>(ClampedTo(upDown->iPos + upDown->iDelta, kFirstTile, kLastTile));
    *pResult = 0;
}

void CplinderDlg::OnClearLevel() {
    // Map m_curLevel occupies kCellsPerMap cells from m_curLevel * kCellsPerMap; OnLevelEditChange
    // keeps m_curLevel in 0..255, so the slice stays inside the cells.
    auto map = ViewCells().subspan(m_view.m_curLevel * MapFileCodec::kCellsPerMap,
                                   MapFileCodec::kCellsPerMap);
    std::fill(map.begin(), map.end(), 0);
    m_view.m_modified = true;
    m_view.UpdateTitle();
    m_view.InvalidateRect(nullptr, TRUE);
}
