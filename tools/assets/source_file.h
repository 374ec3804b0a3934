#pragma once

#include <set>
#include <string>
#include <vector>

// One header line of an asset source and the art rows under it.
struct SourceBlock {
    std::vector<std::string> words; // the header split at blanks; words[0] is the keyword
    std::vector<std::string> rows;  // following art rows, blanks removed
    int line = 0;                   // line number of the header
};

// An asset source: lines that start with a keyword open a block, other lines are art rows of
// the block above, "#" starts a comment line, blank lines are ignored. Any fault ends the tool
// with a message naming the file and line.
class SourceFile {
public:
    SourceFile(const std::string& path, const std::set<std::string>& keywords);

    const std::vector<SourceBlock>& blocks() const { return blocks_; }
    [[noreturn]] void fail(int line, const std::string& message) const;

private:
    std::string path_;
    std::vector<SourceBlock> blocks_;
};

// Parses a number written in decimal or as 0x hex; ends the tool on anything else.
int parseNumber(const SourceFile& file, int line, const std::string& word);
double parseReal(const SourceFile& file, int line, const std::string& word);
