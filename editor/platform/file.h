#pragma once

#include "cstring.h"
#include "wintypes.h"

class CFileException;

// A file opened by path, read and written in blocks; every failure of a read, write, flush or
// close raises a CFileException naming the file.
class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
    };

    CFile();
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Failure gives FALSE and, when error is given, its cause; it raises nothing. The open does
    // not wait for a FIFO's writer or a device; a device's read that would wait then fails.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    // Reads up to count bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // Cuts the file to newLength bytes, or extends it with zero bytes.
    virtual void SetLength(ULONGLONG newLength);
    // Puts what was written onto the disk.
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    CString GetFilePath() const { return m_strFileName; }
    // The name that errors report, which may differ from the path that was opened.
    virtual void SetFilePath(LPCTSTR newName) { m_strFileName = newName; }

    int m_hFile = -1;

protected:
    void ThrowLastError() const;

    CString m_strFileName;
};
