#include "map_file_transfer.h"

#include "archive.h"
#include "file.h"
#include "file_exception.h"
#include "file_replacement.h"

#include <QFile>
#include <QString>
#include <cerrno>

namespace {

std::string localPath(const CString& path) {
    return QFile::encodeName(QString::fromWCharArray(path)).toStdString();
}

CString widePath(const std::string& path) {
    return CString(QFile::decodeName(QByteArray::fromStdString(path)).toStdWString());
}

} // namespace

bool MapFileTransfer::readWhole(const CString& path, FileBytes bytes) {
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        return false;
    }
    CArchive archive(&file, CArchive::load);
    for (std::uint8_t& byte : bytes) {
        archive >> byte;
    }
    archive.Close();
    file.Close();
    return true;
}

bool MapFileTransfer::replaceWith(const CString& path, ConstFileBytes bytes) {
    FileReplacement replacement(localPath(path), bytes.size());
    if (!replacement.isReady()) {
        if (replacement.error() != 0) {
            CFileException::ThrowOsError(replacement.error(), path);
        }
        return false;
    }
    // Not emptied: a file written in place keeps its full length of old and new bytes until the
    // new ones are all written, and is cut to their length only then.
    CFile file;
    if (!file.Open(widePath(replacement.writePath()), CFile::modeWrite)) {
        return false;
    }
    file.SetFilePath(path);
    CArchive archive(&file, CArchive::store);
    for (std::uint8_t byte : bytes) {
        archive << byte;
    }
    archive.Close();
    // The old bytes past the new end are not kept: the new ones reach the disk before the cut.
    if (replacement.writesInPlace()) {
        file.Flush();
    }
    file.SetLength(bytes.size());
    file.Flush();
    file.Close();
    if (!replacement.commit()) {
        CFileException::ThrowOsError(errno, path);
    }
    return true;
}
