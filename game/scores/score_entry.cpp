/*
 * Orders entries by unsigned score alone, so equal scores compare as equivalent whatever their
 * names.
 */
#include "score_entry.h"

bool scoreLess(const ScoreEntry& a, const ScoreEntry& b) {
    return a.score < b.score;
}
