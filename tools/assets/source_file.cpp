/*
 * Reads an asset source line by line into header blocks with their art rows, stopping the tool
 * with a "path:line: message" on any fault. The constructor does the whole parse, and blocks()
 * then hands the blocks out in file order. parseNumber and parseReal check a single word and
 * report through the same fail.
 */
#include "source_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> splitWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// Space, tab and carriage return are dropped, so the art row "1 2 3" becomes the three-pixel row
// "123".
std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r') {
            out += c;
        }
    }
    return out;
}

} // namespace

SourceFile::SourceFile(const std::string& path, const std::set<std::string>& keywords)
    : path_(path) {
    std::ifstream in(path);
    if (!in) {
        fail(0, "cannot be read");
    }
    std::string text;
    // Every line is counted, comments and blank ones too, so messages name the real line.
    for (int line = 1; std::getline(in, text); ++line) {
        std::vector<std::string> words = splitWords(text);
        // A line whose first word starts with '#' is a comment even when indented.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        if (keywords.count(words[0])) {
            blocks_.push_back({words, {}, line});
        } else if (blocks_.empty()) {
            fail(line, "art row before any header");
        } else {
            blocks_.back().rows.push_back(withoutBlanks(text));
        }
    }
}

void SourceFile::fail(int line, const std::string& message) const {
    std::fprintf(stderr, "%s:%d: %s\n", path_.c_str(), line, message.c_str());
    std::exit(1);
}

int parseNumber(const SourceFile& file, int line, const std::string& word) {
    char* end = nullptr;
    // Base 0 reads "0x10" as 16 and, by strtol's rule, "020" as octal 16; the empty check is
    // needed because strtol leaves end on the terminator for "".
    long value = std::strtol(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0') {
        file.fail(line, "not a number: " + word);
    }
    return static_cast<int>(value);
}

double parseReal(const SourceFile& file, int line, const std::string& word) {
    char* end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0') {
        file.fail(line, "not a number: " + word);
    }
    return value;
}
