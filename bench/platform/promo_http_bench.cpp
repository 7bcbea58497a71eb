// What the promotion catalogue costs a frame: one frame of the HTTP client with requests
// outstanding to a loopback server that never answers (the client must not wait on it), and
// decoding one catalogue picture into a texture's pixels (done once per picture).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "platform/curl_http.h"
#include "tools/promo_server/server.h"

namespace {

void BM_FrameWithPendingRequests(benchmark::State& state) {
    engine::set_log_echo(false);
    promo_server::Options o;
    o.root = ".";
    o.mode = promo_server::Mode::Timeout;
    o.max_seconds = 120;
    promo_server::Server server(o);
    if (!server.start()) {
        state.SkipWithError("cannot start the loopback server");
        return;
    }
    engine::World world;
    engine::service::HttpLimits limits;
    limits.timeout_seconds = 60;
    platform::CurlHttp http(world, limits);
    for (int i = 0; i < state.range(0); ++i)
        http.get(server.base_url() + "local/inst/" + std::to_string(i) + ".jpg",
                 [](const engine::service::HttpAnswer&) {});
    for (auto _ : state) world.step_frame(1.0 / 60);
    state.counters["pending"] = static_cast<double>(http.running());
}
BENCHMARK(BM_FrameWithPendingRequests)->Arg(0)->Arg(6)->Arg(64);

void BM_DecodeCataloguePicture(benchmark::State& state) {
    const auto path = engine::content_dir() / "promo/local/inst/1.jpg";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) {
        state.SkipWithError("no catalogue picture");
        return;
    }
    engine::render::Image image;
    for (auto _ : state) {
        engine::render::decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       2048, image);
        benchmark::DoNotOptimize(image.rgba.data());
    }
    state.counters["pixels"] = image.width * image.height;
}
BENCHMARK(BM_DecodeCataloguePicture)->Unit(benchmark::kMillisecond);

}  // namespace
