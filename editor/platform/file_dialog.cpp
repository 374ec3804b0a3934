/*
 * Wraps the Qt file dialog behind the common-dialog interface. The constructor converts the
 * arguments and parses the pipe-separated filter once. DoModal builds a fresh QFileDialog from
 * these settings on each call and stores the chosen path for GetPathName.
 */
#include "file_dialog.h"

#include "cwnd.h"
#include "win_app.h"

#include <QFileDialog>

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName,
                         DWORD flags, LPCTSTR filter, CWnd* parentWnd)
    : m_open(openFileDialog != FALSE),
      m_defaultExtension(defaultExtension ? QString::fromWCharArray(defaultExtension) : QString()),
      m_fileName(fileName ? QString::fromWCharArray(fileName) : QString()), m_flags(flags),
      m_nameFilters(NameFiltersOf(filter)), m_parentWnd(parentWnd) {}

CFileDialog::~CFileDialog() = default;

QStringList CFileDialog::NameFiltersOf(LPCTSTR filter) {
    QStringList parts = QString::fromWCharArray(filter ? filter : L"").split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read two at a time. An odd last part, such as the empty one after a trailing '|',
    // is dropped, and an empty pair ends the list. For example, "Text files|*.txt;*.log|" gives
    // "Text files (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) {
            break;
        }
        QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(' ');
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns);
    }
    return filters;
}

std::intptr_t CFileDialog::DoModal() {
    // With no parent given, the main window owns the dialog; when neither exists, the dialog has
    // no owner.
    CWnd* owner = m_parentWnd != nullptr ? m_parentWnd : AfxGetMainWnd();
    QFileDialog dialog(owner != nullptr ? owner->GetSafeHwnd() : nullptr);
    dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Only the open dialog with OFN_FILEMUSTEXIST insists on an existing file.
    dialog.setFileMode(m_open && (m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                               : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_flags & OFN_OVERWRITEPROMPT));
    dialog.setNameFilters(m_nameFilters);
    dialog.setDefaultSuffix(m_defaultExtension);
    if (!m_fileName.isEmpty()) {
        dialog.selectFile(m_fileName);
    }
    // An accepted dialog with no selection counts as a cancel, and m_pathName keeps its earlier
    // value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return IDCANCEL;
    }
    m_pathName = dialog.selectedFiles().first();
    return IDOK;
}

CString CFileDialog::GetPathName() const {
    return CString(m_pathName.toStdWString().c_str());
}
