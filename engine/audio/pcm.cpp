/*
 * Turns a sound file into interleaved 16-bit samples, and renders such samples at another rate,
 * channel count and pitch. decode_audio_file reads the whole file into memory and picks a decoder
 * by extension; both decoders work from those bytes and hand back a Pcm by value. resample is a
 * separate step on a finished Pcm, and reads its source through channel_sample, which settles
 * differing channel counts. Nothing here keeps state between calls.
 */
#include "engine/audio/pcm.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/file_reader.h"

namespace engine::audio {
namespace {

// Lets "SHOT.OGG" match ".ogg". The lambda takes unsigned char because tolower is undefined for
// negative char values.
std::string lower_extension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::optional<Pcm> decode_wav(const std::string& file, std::string* error) {
    SDL_AudioSpec wav_format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The argument 1 makes SDL close the source itself, on failure too, so no path here frees it.
    if (!source || !SDL_LoadWAV_RW(source, 1, &wav_format, &buffer, &length)) {
        *error = SDL_GetError();
        return std::nullopt;
    }
    // Bring any sample format to signed 16-bit, keeping rate and channel count.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, wav_format.format, wav_format.channels, wav_format.freq,
                                  AUDIO_S16SYS, wav_format.channels, wav_format.freq);
    if (built < 0) {
        *error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    // SDL_ConvertAudio works in place, so the buffer must hold the largest intermediate size, not
    // just the input: with a len_mult of 2, 1000 bytes of input need 2000.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(cvt.len_mult, 1));
    if (length > 0) std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    std::size_t bytes = length;
    // 1 means a conversion is needed. At 0 the data is already in the target format, and the
    // length stays as loaded.
    if (built == 1) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            *error = SDL_GetError();
            return std::nullopt;
        }
        bytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    Pcm pcm;
    pcm.rate = wav_format.freq;
    pcm.channels = wav_format.channels;
    std::size_t frame_bytes = sizeof(int16_t) * pcm.channels;
    // The division rounds down to whole frames: 7 bytes of stereo at 4 bytes a frame give 1 frame,
    // so 2 samples, and the last 3 bytes are dropped.
    pcm.samples.resize(bytes / frame_bytes * pcm.channels);
    std::memcpy(pcm.samples.data(), work.data(), pcm.samples.size() * sizeof(int16_t));
    return pcm;
}

// Vorbis reads through callbacks; these serve it the bytes already read.
struct MemorySource {
    const std::string& bytes;
    std::size_t at = 0;
};

// Follows fread: hands out whole items only and returns how many, 0 at the end. With 10 bytes
// left, a request for 4096 items of size 1 gets 10.
size_t memory_read(void* out, size_t size, size_t count, void* source) {
    auto& m = *static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (m.bytes.size() - m.at) / size);
    std::memcpy(out, m.bytes.data() + m.at, items * size);
    m.at += items * size;
    return items;
}

int memory_seek(void* source, ogg_int64_t offset, int whence) {
    auto& m = *static_cast<MemorySource*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.at)
                                                  : static_cast<ogg_int64_t>(m.bytes.size());
    const ogg_int64_t to = base + offset;
    // A refused seek leaves the position alone. Since at never passes the size, the subtraction in
    // memory_read cannot wrap; standing exactly at the end is allowed.
    if (to < 0 || to > static_cast<ogg_int64_t>(m.bytes.size())) return -1;
    m.at = static_cast<std::size_t>(to);
    return 0;
}

long memory_tell(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->at);
}

std::optional<Pcm> decode_ogg(const std::string& bytes, std::string* error) {
    OggVorbis_File file;
    MemorySource source{bytes};
    // No close callback: the source is a local and the bytes belong to the caller, so ov_clear has
    // nothing to release there.
    const ov_callbacks callbacks{memory_read, memory_seek, nullptr, memory_tell};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        *error = "not a readable Ogg Vorbis file";
        return std::nullopt;
    }
    vorbis_info* info = ov_info(&file, -1);
    Pcm pcm;
    pcm.rate = static_cast<int>(info->rate);
    pcm.channels = info->channels;
    const int big_endian = std::endian::native == std::endian::big ? 1 : 0;
    char chunk[16384];
    int section = 0;
    for (;;) {
        // Asks for signed 2-byte samples in the machine's own byte order, so they can be copied
        // straight into int16_t. The result is a byte count, often less than the chunk.
        long got = ov_read(&file, chunk, sizeof chunk, big_endian, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            // A damaged page: keep what decoded so far rather than losing the clip.
            if (got == OV_HOLE) continue;
            break;
        }
        std::size_t old = pcm.samples.size();
        pcm.samples.resize(old + static_cast<std::size_t>(got) / sizeof(int16_t));
        std::memcpy(pcm.samples.data() + old, chunk, static_cast<std::size_t>(got));
    }
    ov_clear(&file);
    pcm.samples.resize(pcm.frames() * pcm.channels);
    return pcm;
}

// The order of the cases matters: equal counts map straight across, mono feeds every output, and a
// mono output gets the average (100 and 201 give 150). Otherwise channels map by index and surplus
// outputs repeat the last source channel, so stereo to 4 channels gives 0, 1, 1, 1. The frame must
// be below src.frames().
int16_t channel_sample(const Pcm& src, std::size_t frame, int out_channel, int out_channels) {
    const int c = src.channels;
    const int16_t* f = src.samples.data() + frame * c;
    if (c == out_channels) return f[out_channel];
    if (c == 1) return f[0];
    if (out_channels == 1) {
        int sum = 0;
        for (int i = 0; i < c; ++i) sum += f[i];
        return static_cast<int16_t>(sum / c);
    }
    return f[std::min(out_channel, c - 1)];
}

}  // namespace

std::optional<Pcm> decode_audio_file(const std::filesystem::path& path, std::string* error) {
    const FileText file = read_file(path, file_cap::sound);
    if (!file.ok()) {
        *error = file.reason;
        return std::nullopt;
    }
    std::optional<Pcm> pcm;
    // Every extension other than .ogg goes to the WAV decoder, which reports an error if the
    // content does not fit.
    if (lower_extension(path) == ".ogg") {
        pcm = decode_ogg(file.text, error);
    } else {
        pcm = decode_wav(file.text, error);
    }
    if (pcm && (pcm->rate <= 0 || pcm->channels <= 0)) {
        *error = "no audio stream";
        return std::nullopt;
    }
    return pcm;
}

Pcm resample(const Pcm& src, int out_rate, int out_channels, double pitch) {
    Pcm out;
    out.rate = out_rate;
    out.channels = out_channels;
    const std::size_t n = src.frames();
    if (n == 0 || pitch <= 0 || out_rate <= 0 || out_channels <= 0) return out;
    // Source frames consumed per output frame.
    const double step = static_cast<double>(src.rate) * pitch / out_rate;
    // One second at 44100 Hz, pitch 2, to 48000 Hz: step is 1.8375, so 44100 frames become 24000,
    // half a second. A clip shorter than half a step rounds to no frames.
    const auto m = static_cast<std::size_t>(std::llround(static_cast<double>(n) / step));
    out.samples.resize(m * out_channels);
    for (std::size_t i = 0; i < m; ++i) {
        // Computed from i rather than summed up, so rounding errors do not build up over a long
        // clip.
        double pos = static_cast<double>(i) * step;
        auto i0 = std::min(static_cast<std::size_t>(pos), n - 1);
        // Past the last source frame there is no neighbour, so that frame is held: with n = 2 and
        // step 0.5, output 3 sits at 1.5 and blends frame 1 with itself.
        std::size_t i1 = std::min(i0 + 1, n - 1);
        double frac = pos - static_cast<double>(i0);
        for (int c = 0; c < out_channels; ++c) {
            double a = channel_sample(src, i0, c, out_channels);
            double b = channel_sample(src, i1, c, out_channels);
            out.samples[i * out_channels + c] =
                static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return out;
}

}  // namespace engine::audio
