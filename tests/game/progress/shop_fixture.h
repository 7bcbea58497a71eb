#pragma once
// A menu scene built around the real shop, store and coin-pack templates of content/, with
// an in-memory store, a main camera that counts clicks and a loading panel that records
// what it is asked to load.
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/services.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/core/world_fixture.h"

namespace test {

class ShopClickProbe : public engine::NodeScript {
    ENGINE_SCRIPT(ShopClickProbe)
  public:
    int clicks = 0;
    void Click() { ++clicks; }
};

class ShopLoadingProbe : public engine::NodeScript {
    ENGINE_SCRIPT(ShopLoadingProbe)
  public:
    std::vector<std::string> requests;
    void start_loading(const std::string& scene) { requests.push_back(scene); }
    void start_loading_loaded() { requests.push_back("reload"); }
};

class ShopTest : public WorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The menu scene; `extra` adds nodes (JSON objects separated by commas).
    void build(const std::string& extra = "");
    engine::SceneNode* node(const std::string& path) const;
    bool shown(const std::string& path) const;
    std::string text(const std::string& path) const;
    void press(const std::string& path);
    void open(const std::string& path);
    int clicks() const;
    std::vector<std::string>& loads() const;
    bool logged(const std::string& line) const;

    engine::PrefStore& store = engine::prefs();
};

}  // namespace test
