#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <QString>
#include <QStringList>

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The common open and save dialogs. A filter is a list of "text|pattern|" pairs; the default
// extension is added to a name typed without one. Without OFN_FILEMUSTEXIST the open dialog
// also returns a file that does not exist; without OFN_OVERWRITEPROMPT the save dialog never
// asks before naming an existing file.
class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                CWnd* parentWnd = nullptr);
    virtual ~CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK once a file is chosen, IDCANCEL when the user cancels.
    virtual std::intptr_t DoModal();
    CString GetPathName() const;

    // The filter in the form of the Qt dialog, "text (patterns)" a line.
    static QStringList NameFiltersOf(LPCTSTR filter);

private:
    bool m_open;
    QString m_defaultExtension;
    QString m_fileName;
    DWORD m_flags;
    QStringList m_nameFilters;
    CWnd* m_parentWnd;
    QString m_pathName;
};
