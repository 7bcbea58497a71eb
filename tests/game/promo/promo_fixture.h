#pragma once
// A World with the promotion services of a test: the project's loopback catalogue server on
// a catalogue written to a temporary folder (or misbehaving on purpose), the desktop HTTP
// client with short time limits, and analytics, links and shares recorded in the journal.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/journal.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "engine/service/analytics.h"
#include "engine/service/http.h"
#include "engine/service/links.h"
#include "engine/service/share.h"
#include "game/promo/Get_Data_From_Server.h"
#include "game/promo/promo_settings.h"
#include "tests/engine/core/world_fixture.h"
#include "tools/promo_server/server.h"

namespace test {

class PromoTest : public WorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file of the catalogue (a path below the server's root).
    void put(const std::string& path, const std::string& body);
    // A small PNG whose width tells which picture it is.
    static std::string picture(int width);
    // The default catalogue: links "id=app<n>" and pictures 1 to 8, native entries 1 to 5.
    void write_catalogue();
    // Serves the catalogue (or misbehaves) and points the settings at it.
    void serve(promo_server::Mode mode = promo_server::Mode::Serve);
    // The services node, as the boot scene makes it.
    game::Get_Data_From_Server* make_services();
    // Runs frames until `done` holds or about `seconds` of real time have passed.
    template <class F>
    bool run_until(F done, double seconds = 5);
    std::vector<engine::json> events() const { return engine::recorded("events"); }
    std::vector<engine::json> links() const { return engine::recorded("links"); }

    std::filesystem::path root;     // what the server serves
    std::filesystem::path scratch;  // the test's own folder, removed at the end
    std::unique_ptr<promo_server::Server> server;
    engine::PrefStore& store = engine::prefs();
};

template <class F>
bool PromoTest::run_until(F done, double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test
