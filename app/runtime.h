#pragma once
// What every front end shares: the world, the saved game, the systems, the start scene.
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace app {

class Runtime {
  public:
    explicit Runtime(const Options& options);
    ~Runtime();
    // Why this game cannot run (another game holds the data directory, or it cannot be locked);
    // empty when it can. A runtime with an error keeps its saved game in memory only.
    const std::string& error() const { return error_; }
    bool start();               // loads the build list and the start scene
    void step(double real_dt);  // one frame
    // Writes unsaved progress; returns why that failed, or "" when everything is saved.
    std::string save();
    // The final save before the process ends: 0 when saved, else logs the failure and gives the
    // exit code that reports it.
    int save_for_exit();
    engine::World& world() { return world_; }

  private:
    class PrefsSaver;
    class DataDirLock;
    Options options_;
    std::string error_;
    // Declared before the store so it is released only after the last save.
    std::unique_ptr<DataDirLock> lock_;
    std::unique_ptr<engine::PrefStore> store_;
    engine::World world_;
    std::unique_ptr<PrefsSaver> saver_;
};

}  // namespace app
