#pragma once
// What every front end shares: the world, the saved game, the systems, the start scene.
#include <memory>

#include "app/options.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace app {

class Runtime {
public:
    explicit Runtime(const Options& options);
    ~Runtime();
    bool start();                 // loads the build list and the start scene
    void step(double real_dt);    // one frame
    void save();
    engine::World& world() { return world_; }

private:
    class PrefsSaver;
    Options options_;
    std::unique_ptr<engine::PrefStore> store_;
    engine::World world_;
    std::unique_ptr<PrefsSaver> saver_;
};

}  // namespace app
