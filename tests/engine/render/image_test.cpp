/*
 * Saves a small image as a PNG in the test temp directory and reads it back to compare size and
 * bytes, then checks that unusable input makes writing, decoding and reading return false.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace test {
namespace {

namespace fs = std::filesystem;

TEST(PngImage, PngRoundTripKeepsEveryPixel) {
    const int w = 7, h = 5;
    std::vector<uint8_t> rgba(w * h * 4);
    // The cast wraps at 256 (i = 7 gives 270, stored as 14); 37 is odd, so all 140 bytes differ
    // and swapped channels or rows show up.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37 + 11);
    fs::path path = fs::path(::testing::TempDir()) / "quelmoria_round_trip.png";
    ASSERT_TRUE(engine::render::write_png(path, w, h, rgba));

    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // The array has no terminating zero, so the length is passed explicitly.
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    engine::render::Image back;
    ASSERT_TRUE(engine::render::read_png(path, back));
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgba, rgba);
    fs::remove(path);
}

TEST(PngImage, BadInputsFailWithoutThrowing) {
    engine::set_log_echo(false);
    std::vector<uint8_t> short_buffer(10);
    fs::path dir = fs::path(::testing::TempDir());
    // 4x4 RGBA needs 64 bytes, not 10.
    EXPECT_FALSE(engine::render::write_png(dir / "quelmoria_short.png", 4, 4, short_buffer));
    // Four bytes do fit 1x1, leaving the absent directory as the cause of failure.
    EXPECT_FALSE(engine::render::write_png(dir / "no_such_dir" / "x.png", 1, 1, {0, 0, 0, 0}));
    engine::render::Image image;
    const uint8_t not_png[] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(engine::render::decode_png(not_png, sizeof not_png, image));
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(engine::render::read_png(dir / "quelmoria_missing.png", image));
}

}  // namespace
}  // namespace test
