/*
 * Builds sound effects from text recipes: loadSoundRecipes reads "sound" and "voice" blocks
 * through SourceFile, synthesise renders one recipe into 16-bit samples, and writeWav stores them.
 * addVoice adds each voice into a shared mix of doubles, shaped by envelope and, for noise, fed by
 * a fixed-seed generator, so a recipe gives the same samples on every build. The mix is scaled
 * only after all voices are in, so voices may overlap without clipping.
 */
#include "sound_source.h"

#include "source_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEdge = 0.002; // seconds of fade at both ends of a voice, against clicks

// fail does not return, so found->second is only reached for a known name.
Voice::Wave waveNamed(const SourceFile& file, int line, const std::string& name) {
    static const std::map<std::string, Voice::Wave> waves = {
        {"sine", Voice::Wave::Sine},         {"square", Voice::Wave::Square},
        {"triangle", Voice::Wave::Triangle}, {"saw", Voice::Wave::Saw},
        {"noise", Voice::Wave::Noise},
    };
    auto found = waves.find(name);
    if (found == waves.end()) {
        file.fail(line, "unknown wave " + name);
    }
    return found->second;
}

Voice readVoice(const SourceFile& file, const SourceBlock& block) {
    Voice voice;
    // Maps each real-valued key to the Voice field it sets, so for=0.3 sets length to 0.3 seconds;
    // a repeated key keeps its last value.
    const std::map<std::string, double*> reals = {
        {"from", &voice.from},   {"to", &voice.to},         {"at", &voice.at},
        {"for", &voice.length},  {"volume", &voice.volume}, {"attack", &voice.attack},
        {"fade", &voice.fade},   {"duty", &voice.duty},     {"vibrato", &voice.vibrato},
        {"depth", &voice.depth},
    };
    bool toGiven = false;
    for (size_t i = 1; i < block.words.size(); ++i) {
        const std::string& word = block.words[i];
        std::string::size_type eq = word.find('=');
        std::string key = word.substr(0, eq);
        // A word without '=' gets an empty value, which parseReal and waveNamed reject.
        std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        if (key == "wave") {
            voice.wave = waveNamed(file, block.line, value);
        } else if (reals.count(key)) {
            *reals.at(key) = parseReal(file, block.line, value);
            toGiven = toGiven || key == "to";
        } else {
            file.fail(block.line, "unknown voice setting " + word);
        }
    }
    // Without to=, the pitch stays at from for the whole voice.
    if (!toGiven) {
        voice.to = voice.from;
    }
    if (voice.from <= 0 || voice.to <= 0 || voice.length <= 0 || voice.at < 0) {
        file.fail(block.line, "pitches and length must be above 0");
    }
    return voice;
}

// The product of a linear attack ramp, a fade (1 - t / length) ^ fade and a kEdge ramp at both
// ends. With length 0.1, fade 1 and the default attack, t = 0.05 gives 0.5, and t = 0.001 gives
// 0.5 * 0.99 * 0.5, about 0.25.
double envelope(const Voice& v, double t) {
    double level = v.attack > 0 ? std::min(1.0, t / v.attack) : 1.0;
    double left = 1.0 - t / v.length;
    if (v.fade > 0) {
        level *= std::pow(std::max(0.0, left), v.fade);
    }
    double edge = std::min(t, v.length - t) / kEdge;
    return level * std::clamp(edge, 0.0, 1.0);
}

// Deterministic noise, so that a rebuild gives the same file.
class Noise {
public:
    // A 32-bit linear congruential step; bits 8 to 23 give 0..65535, mapped onto -1..1.
    double next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<double>(state_ >> 8 & 0xFFFF) / 32767.5 - 1.0;
    }

private:
    uint32_t state_ = 2463534242u;
};

// A fresh Noise per voice restarts at the same seed, so every noise voice gets the same value
// sequence.
void addVoice(const Voice& v, std::vector<double>& mix) {
    Noise noise;
    double phase = 0, held = noise.next();
    // The voice starts at sample at * kSampleRate and lasts length * kSampleRate samples, both
    // truncated, and stops early at the end of mix.
    size_t first = static_cast<size_t>(v.at * kSampleRate);
    size_t count = static_cast<size_t>(v.length * kSampleRate);
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The pitch glides on a log scale: from 440 to 880 over 0.1 s gives about 622 Hz at t =
        // 0.05.
        double pitch = v.from * std::pow(v.to / v.from, t / v.length);
        pitch *= 1.0 + v.depth * std::sin(2 * kPi * v.vibrato * t);
        double before = phase;
        phase = std::fmod(phase + pitch / kSampleRate, 1.0);
        double s = 0;
        switch (v.wave) {
        case Voice::Wave::Sine:
            s = std::sin(2 * kPi * phase);
            break;
        case Voice::Wave::Square:
            s = phase < v.duty ? 1.0 : -1.0;
            break;
        case Voice::Wave::Triangle:
            s = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case Voice::Wave::Saw:
            s = 2.0 * phase - 1.0;
            break;
        case Voice::Wave::Noise:
            // A new noise value is held each time phase wraps, so the noise changes about pitch
            // times a second.
            if (phase < before) {
                held = noise.next();
            }
            s = held;
            break;
        }
        mix[first + i] += s * v.volume * envelope(v, t);
    }
}

// Writes the low byte first; once ok is false the && skips every later write.
void putLe(std::FILE* out, uint32_t value, int bytes, bool& ok) {
    for (int i = 0; i < bytes; ++i) {
        ok = ok && std::fputc(static_cast<int>(value >> (8 * i) & 0xFF), out) != EOF;
    }
}

} // namespace

std::vector<SoundRecipe> loadSoundRecipes(const std::string& path) {
    SourceFile file(path, {"sound", "voice"});
    std::vector<SoundRecipe> recipes;
    for (const SourceBlock& block : file.blocks()) {
        if (!block.rows.empty()) {
            file.fail(block.line + 1, "sounds have no art rows");
        }
        if (block.words[0] == "sound") {
            if (block.words.size() != 2) {
                file.fail(block.line, "expected: sound NAME");
            }
            recipes.push_back({block.words[1], {}});
        } else if (recipes.empty()) {
            file.fail(block.line, "a voice belongs to a sound");
        } else {
            recipes.back().voices.push_back(readVoice(file, block));
        }
    }
    return recipes;
}

std::vector<int16_t> synthesise(const SoundRecipe& recipe, double peak) {
    // The sound lasts until the latest voice ends, plus one sample; with no voices the mix is one
    // silent sample and scale stays 0.
    double seconds = 0;
    for (const Voice& v : recipe.voices) {
        seconds = std::max(seconds, v.at + v.length);
    }
    std::vector<double> mix(static_cast<size_t>(seconds * kSampleRate) + 1, 0.0);
    for (const Voice& v : recipe.voices) {
        addVoice(v, mix);
    }
    double loudest = 0;
    for (double s : mix) {
        loudest = std::max(loudest, std::fabs(s));
    }
    // With peak 0.9 and loudest 1.5 the scale is 19660.2, so the loudest sample becomes 29490.
    double scale = loudest > 0 ? peak * 32767.0 / loudest : 0;
    std::vector<int16_t> samples;
    samples.reserve(mix.size());
    for (double s : mix) {
        samples.push_back(static_cast<int16_t>(std::lround(s * scale)));
    }
    return samples;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    bool ok = std::fputs("RIFF", out) != EOF;
    // The RIFF size is the file length minus 8: the 36 header bytes after it plus the data.
    putLe(out, 36 + bytes, 4, ok);
    ok = ok && std::fputs("WAVEfmt ", out) != EOF;
    putLe(out, 16, 4, ok);
    putLe(out, 1, 2, ok); // PCM
    putLe(out, 1, 2, ok); // mono
    putLe(out, kSampleRate, 4, ok);
    // Bytes per second, then bytes per mono 16-bit frame, then bits per sample.
    putLe(out, kSampleRate * 2, 4, ok);
    putLe(out, 2, 2, ok);
    putLe(out, 16, 2, ok);
    ok = ok && std::fputs("data", out) != EOF;
    putLe(out, bytes, 4, ok);
    for (int16_t s : samples) {
        putLe(out, static_cast<uint16_t>(s), 2, ok);
    }
    // The file is closed even after a failed write, and a failing close also gives false.
    return std::fclose(out) == 0 && ok;
}
