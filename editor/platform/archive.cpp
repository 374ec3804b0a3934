/*
 * Implements a buffered byte stream over a CFile. Loading refills the whole buffer when m_next
 * reaches m_end. Storing appends at m_end and writes the buffer out once it is full. Close writes
 * the remainder and detaches the file.
 */
#include "archive.h"

#include "archive_exception.h"
#include "file.h"

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pFile(file), m_nMode(mode), m_buffer(bufferSize > 0 ? bufferSize : 4096) {}

CArchive::~CArchive() = default;

CArchive& CArchive::operator>>(BYTE& byte) {
    if (!IsLoading()) {
        AfxThrowArchiveException(CArchiveException::writeOnly);
    }
    if (m_next == m_end) {
        FillBuffer();
    }
    byte = m_buffer[m_next++];
    return *this;
}

CArchive& CArchive::operator<<(BYTE byte) {
    if (!IsStoring()) {
        AfxThrowArchiveException(CArchiveException::readOnly);
    }
    if (m_end == m_buffer.size()) {
        Flush();
    }
    m_buffer[m_end++] = byte;
    return *this;
}

void CArchive::Flush() {
    if (IsStoring() && m_pFile != nullptr && m_end > 0) {
        m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_end));
        m_end = 0;
    }
}

void CArchive::Close() {
    Flush();
    m_pFile = nullptr;
}

// The end-of-file error names no file, as the framework's own stream does.
void CArchive::FillBuffer() {
    m_next = 0;
    m_end = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    if (m_end == 0) {
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
}
