#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kSampleRate = 22050;

// One voice of a sound recipe: a wave whose pitch slides from `from` to `to` Hz (on a log
// scale) over its length, with a linear attack and a fade to silence shaped by `fade`
// (0 holds the level, 1 fades linearly, higher fades faster).
struct Voice {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    Wave wave = Wave::Sine;
    double from = 440, to = 440; // Hz; for noise, how often the noise changes
    double at = 0, length = 0.1; // seconds
    double volume = 0.5;         // 0..1 before the mix is scaled
    double attack = 0.002, fade = 1;
    double duty = 0.5;             // share of a square wave's period spent high
    double vibrato = 0, depth = 0; // Hz of the wobble, and its depth as a share of the pitch
};

struct SoundRecipe {
    std::string name;
    std::vector<Voice> voices;
};

// The recipes from "sounds.txt": "sound NAME" lines, each followed by "voice KEY=VALUE..."
// lines with the keys of `Voice` (wave=sine|square|triangle|saw|noise, for= is the length).
std::vector<SoundRecipe> loadSoundRecipes(const std::string& path);

// Mixes the voices into 16-bit mono at kSampleRate, scaled so that the loudest sample peaks
// at `peak` of full scale: a recipe can never clip.
std::vector<int16_t> synthesise(const SoundRecipe& recipe, double peak);

// Writes a 16-bit mono PCM WAV file; false when any write fails.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples);
