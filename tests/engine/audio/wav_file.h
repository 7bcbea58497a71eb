/*
 * Writes a sine tone as an uncompressed PCM clip whose header and samples follow from one spec.
 * Sizes are worked out before anything is written, because the header precedes the data, and
 * multi-byte values go out low byte first whatever the host's byte order.
 */
#pragma once
// Test clips: a RIFF/WAVE file written byte by byte, so the tests depend on no encoder.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/temp_dir.h"

namespace test {

struct WavSpec {
    int rate = 22050;
    int channels = 1;
    int bits = 16;  // 8 (unsigned) or 16 (signed)
    int frames = 22050;
    double tone_hz = 440;
};

inline void write_wav(const std::filesystem::path& path, const WavSpec& wav) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    // Bytes per frame over all channels. The default spec gives 2, so 44100 data bytes and a RIFF
    // size of 44136.
    const uint32_t block = wav.channels * wav.bits / 8;
    const uint32_t data_bytes = block * wav.frames;
    out.write("RIFF", 4);
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(wav.channels);
    u32(wav.rate);
    u32(wav.rate * block);
    u16(block);
    u16(wav.bits);
    out.write("data", 4);
    u32(data_bytes);
    for (int f = 0; f < wav.frames; ++f) {
        double s = 0.5 * std::sin(2 * M_PI * wav.tone_hz * f / wav.rate);
        for (int c = 0; c < wav.channels; ++c) {
            if (wav.bits == 8) {
                // 8-bit silence is 128, so the half-amplitude tone stays within 64 to 192.
                out.put(static_cast<char>(static_cast<uint8_t>(128 + std::lround(s * 127))));
            } else {
                u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
            }
        }
    }
}

}  // namespace test
