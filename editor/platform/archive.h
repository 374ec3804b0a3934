#pragma once

#include "cstring.h"
#include "wintypes.h"

#include <vector>

class CFile;

// A buffered byte stream over an open file, for loading or for storing. Reading past the end
// of the file raises a CArchiveException; errors of the file raise the file's exceptions.
class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Without Close, what is still buffered is dropped: a stream cut short stays incomplete.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    CArchive& operator>>(BYTE& byte);
    CArchive& operator<<(BYTE byte);

    // Writes out what is still buffered; the file stays open.
    void Flush();
    void Close();
    void Abort() { m_pFile = nullptr; }

    BOOL IsLoading() const { return m_nMode == load; }
    BOOL IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }

private:
    void FillBuffer();

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};
