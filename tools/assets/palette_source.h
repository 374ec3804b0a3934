#pragma once

#include <allegro.h>

#include <cstdint>
#include <string>
#include <vector>

// The colour legend shared by all the art: one character per colour, in palette order.
class PaletteSource {
public:
    explicit PaletteSource(const std::string& path);

    // Index of a legend character, or -1 when the legend does not hold it.
    int indexOf(char legend) const;
    uint32_t colour(int index) const { return colours_[index]; }
    // The legend as an Allegro palette (6 bits a channel); unused entries are black.
    void fill(PALETTE palette) const;

private:
    std::string legend_;
    std::vector<uint32_t> colours_;
};
