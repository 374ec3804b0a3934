/*
 * Converts routes between their text form and runs, expands runs into one key state per update,
 * and presses a key state into Allegro's key array. One table maps each letter to its RouteKey bit
 * and scancode; its order fixes the order keys are written in.
 */
#include "route.h"

#include <allegro.h>

#include <sstream>

namespace {

struct KeyName {
    char name;
    RouteKey key;
    int scancode;
};

const KeyName kKeyNames[] = {
    {'L', KeyLeft, KEY_LEFT}, {'R', KeyRight, KEY_RIGHT}, {'U', KeyUp, KEY_UP},
    {'D', KeyDown, KEY_DOWN}, {'J', KeyDigLeft, KEY_J},   {'K', KeyDigRight, KEY_K},
};

// Takes '+'-joined letters; "R+J" gives 2|16 = 18. A repeated letter ("R+R") or an empty part
// ("+R") matches no entry and fails.
bool parseKeys(const std::string& word, uint8_t& keys) {
    keys = 0;
    if (word == "-") {
        return true;
    }
    std::istringstream parts(word);
    for (std::string part; std::getline(parts, part, '+');) {
        const KeyName* found = nullptr;
        for (const KeyName& k : kKeyNames) {
            if (part.size() == 1 && part[0] == k.name && !(keys & k.key)) {
                found = &k;
            }
        }
        if (!found) {
            return false;
        }
        keys |= found->key;
    }
    // getline drops a trailing '+' ("R+" yields only "R"), so it is checked here. An empty word
    // yields no parts and keys 0, so back() is never reached on it.
    return keys != 0 && word.back() != '+';
}

std::string keysText(uint8_t keys) {
    std::string text;
    for (const KeyName& k : kKeyNames) {
        if (keys & k.key) {
            text += text.empty() ? "" : "+";
            text += k.name;
        }
    }
    return text.empty() ? "-" : text;
}

// Six digits at most keeps stoi far from overflow; "0" or "000" parse but are refused.
bool parseCount(const std::string& word, int& count) {
    if (word.empty() || word.size() > 6 ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    count = std::stoi(word);
    return count > 0;
}

} // namespace

Route parseRoute(const std::string& text) {
    Route route;
    std::istringstream lines(text);
    std::string line;
    // Comment lines still advance number, so an error names the file's own line.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Files saved with CRLF endings keep a '\r' after getline.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == ';') {
            continue;
        }
        std::istringstream words(line);
        std::string keysWord, countWord, extra;
        words >> keysWord >> countWord >> extra;
        RouteRun run{};
        if (!parseKeys(keysWord, run.keys) || !parseCount(countWord, run.updates) ||
            !extra.empty()) {
            route.error =
                "line " + std::to_string(number) + ": expected KEYS COUNT, got \"" + line + "\"";
            // On the first bad line the route comes back with ok false and only the runs before
            // it.
            return route;
        }
        route.runs.push_back(run);
    }
    route.ok = true;
    return route;
}

std::string formatRoute(const std::vector<RouteRun>& runs,
                        const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& comment : comments) {
        text += "; " + comment + "\n";
    }
    // Neighbours with equal keys are summed: R 3, R 4, L 1 come out as "R 7" and "L 1".
    for (size_t i = 0; i < runs.size();) {
        RouteRun merged = runs[i];
        for (++i; i < runs.size() && runs[i].keys == merged.keys; ++i) {
            merged.updates += runs[i].updates;
        }
        text += keysText(merged.keys) + " " + std::to_string(merged.updates) + "\n";
    }
    return text;
}

std::vector<uint8_t> keysPerUpdate(const std::vector<RouteRun>& runs) {
    std::vector<uint8_t> keys;
    for (const RouteRun& run : runs) {
        // The result has one entry per update, e.g. runs R 2, - 1 give {2, 2, 0}.
        keys.insert(keys.end(), static_cast<size_t>(run.updates), run.keys);
    }
    return keys;
}

void holdKeys(uint8_t keys) {
    // Every key is cleared first, so a key of the previous state is never left held.
    for (int k = 0; k < KEY_MAX; ++k) {
        key[k] = 0;
    }
    for (const KeyName& k : kKeyNames) {
        if (keys & k.key) {
            key[k.scancode] = 1;
        }
    }
}
