#pragma once
// Decoded sound: 16-bit signed samples, channels interleaved. Kept free of SDL so the decoding
// and resampling rules can be tested on their own.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::audio {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// Reads a .wav (any format SDL understands) or an .ogg (Vorbis) file. On failure returns nothing
// and describes why in *error.
std::optional<Pcm> decode_audio_file(const std::filesystem::path& path, std::string* error);

// Renders src for playback at out_rate with out_channels, played pitch times faster (and higher):
// the result lasts src.seconds() / pitch. Linear interpolation; mono is copied to every output
// channel and several channels fold into mono by averaging. pitch must be above 0.
Pcm resample(const Pcm& src, int out_rate, int out_channels, double pitch);

}  // namespace engine::audio
