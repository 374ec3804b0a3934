#pragma once

#include "affichage.h"
#include "cdialog.h"
#include "icon.h"
#include "map_file_codec.h"
#include "resource.h"

#include <span>

// The editor's main dialog: the map view in its frame, the map number and tile with their
// spinners, "Clear", and the "File" menu.
class CplinderDlg : public CDialog {
public:
    explicit CplinderDlg(CWnd* parent = nullptr);
    ~CplinderDlg() override;

    enum { IDD = IDD_MAIN_DIALOG };

    // The map number shown, 1..256, always the view's m_curLevel + 1 once initialised.
    int m_level = 0;
    Affichage m_view;
    HICON m_hIcon;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnLevelSpinDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFileQuit();
    void OnFileNew();
    void OnLevelEditChange();
    void OnMouseMove(UINT flags, CPoint point);
    void OnFileLoad();
    void OnFileSave();
    void OnTileSpinDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    void OnClearLevel();

    DECLARE_MESSAGE_MAP()

private:
    static int ClampedTo(int value, int lowest, int highest);
    std::span<std::int8_t, MapFileCodec::kCellCount> ViewCells();
};
