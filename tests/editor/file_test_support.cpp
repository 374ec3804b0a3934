#include "file_test_support.h"

#include "../support/file_faults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("plinder_") + std::to_string(::getpid()) + "_" +
                       (test != nullptr ? test->name() : "scratch");
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    m_path = fs::temp_directory_path() / name;
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::size_t ScratchDirectory::entryCount() const {
    return std::distance(fs::directory_iterator(m_path), fs::directory_iterator());
}

void writeFile(const fs::path& file, const FileContent& content) {
    file_faults::writeBytes(file, content);
}

FileContent readFile(const fs::path& file) {
    return file_faults::readBytes(file);
}

FileContent patternedContent(std::size_t size) {
    FileContent content(size);
    for (std::size_t i = 0; i < size; ++i) {
        content[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    }
    return content;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{bytes, m_saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}
