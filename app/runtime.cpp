#include "app/runtime.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/core/world_internal.h"
#include "engine/device/device.h"
#include "engine/fx/effects_random.h"
#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/ui_system.h"

namespace app {

// Saves the store at the end of any frame that changed it.
class Runtime::PrefsSaver : public engine::EngineSystem {
public:
    explicit PrefsSaver(engine::PrefStore& store) : store_(store) {}
    void frame_end() override {
        if (store_.dirty()) store_.save();
    }

private:
    engine::PrefStore& store_;
};

Runtime::Runtime(const Options& options) : options_(options) {
    std::filesystem::path dir =
        options.data_dir.empty() ? engine::default_data_dir() : std::filesystem::path(options.data_dir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    store_ = std::make_unique<engine::PrefStore>(dir / "prefs.json");
    engine::Services& services = world_.services();
    services.use_prefs(store_.get());
    saver_ = std::make_unique<PrefsSaver>(*store_);

    auto& d = services.device();
    d.platform = options.platform == "android" ? engine::Platform::Android
                 : options.platform == "ios"   ? engine::Platform::Ios
                                               : engine::Platform::Desktop;
    d.online = !options.offline;
    d.today = options.date;
    d.debug_build = options.debug_build;
    d.headless = options.headless;
    services.random().seed(options.seed);
    engine::fx::seed_effects(options.seed);

    // Input first, then the widgets that consume its touches, then physics.
    auto systems = engine::internals(world_);
    systems.add_system(&services.input());
    systems.add_system(&services.ui());
    systems.add_system(&services.physics());
    systems.add_system(saver_.get());
    services.audio().open(options.headless);
}

Runtime::~Runtime() {
    save();
    engine::internals(world_).remove_system(saver_.get());
}

bool Runtime::start() {
    auto& scenes = world_.scenes();
    if (!scenes.load_build_list() || scenes.build_list().empty()) return false;
    if (options_.level != 0) {
        if (const auto* v = engine::find_static_value("GameManager.level_no")) {
            struct NoRefs : engine::RefResolver {
                engine::NodeRef resolve_node(const engine::json&) override { return {}; }
            } none;
            v->set(options_.level, none);
        } else {
            engine::log_warning("--level is ignored: this build has no level scripts");
        }
    }
    const std::string scene = options_.scene.empty() ? scenes.build_list().front() : options_.scene;
    return scenes.load_now(scene);
}

void Runtime::step(double real_dt) { world_.step_frame(real_dt); }

void Runtime::save() {
    if (store_ && store_->dirty()) store_->save();
}

}  // namespace app
