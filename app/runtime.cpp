#include "app/runtime.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/services.h"
#include "engine/core/world_internal.h"
#include "engine/device/device.h"
#include "engine/fx/effects_random.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/service/ads.h"
#include "engine/service/analytics.h"
#include "engine/service/http.h"
#include "engine/service/links.h"
#include "engine/service/reachability.h"
#include "engine/service/share.h"
#include "engine/service/store.h"
#include "engine/ui/ui_system.h"
#include "platform/analytics_log.h"
#include "platform/device_reachability.h"
#include "platform/link_opener.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_http.h"
#else
#include "platform/curl_http.h"
#endif
#include "platform/simulated_ads.h"
#include "platform/simulated_store.h"

namespace app {

// Saves the store at the end of any frame that changed it. After a failure it waits a second of
// frames before trying again, so a full disk does not cost a write and a sync every frame.
class Runtime::PrefsSaver : public engine::EngineSystem {
  public:
    explicit PrefsSaver(engine::PrefStore& store) : store_(store) {}
    void frame_end() override {
        if (!store_.dirty()) return;
        if (wait_ > 0) {
            --wait_;
            return;
        }
        if (!store_.save()) wait_ = kRetryFrames;
    }

  private:
    static constexpr int kRetryFrames = 60;
    engine::PrefStore& store_;
    int wait_ = 0;
};

// An exclusive lock on "<data dir>/lock", held for the runtime's life, so two games never write
// one saved game. The kernel drops it when the process ends, however it ends. A read-only
// directory without a lock file needs no lock: nobody can save there, and the game runs to say
// so.
class Runtime::DataDirLock {
  public:
    explicit DataDirLock(const std::filesystem::path& dir) {
        const std::filesystem::path file = dir / "lock";
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd_ < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
            fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (fd_ < 0 && errno == ENOENT) {
                engine::log_warning("the data directory " + dir.string() + " is read-only");
                return;
            }
        }
        if (fd_ < 0) {
            error_ = "cannot lock the data directory " + dir.string() + " (" +
                     std::strerror(errno) + ")";
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno == EWOULDBLOCK
                         ? "another game is already running on the data directory " + dir.string()
                         : "cannot lock the data directory " + dir.string() + " (" +
                               std::strerror(errno) + ")";
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~DataDirLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

Runtime::Runtime(const Options& options) : options_(options) {
    std::filesystem::path dir = options.data_dir.empty() ? engine::default_data_dir()
                                                         : std::filesystem::path(options.data_dir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    lock_ = std::make_unique<DataDirLock>(dir);
    error_ = lock_->error();
    // Without the lock nothing may touch the files: keep this run's values in memory.
    store_ = error_.empty() ? std::make_unique<engine::PrefStore>(dir / "prefs.json")
                            : std::make_unique<engine::PrefStore>();
    engine::set_prefs(store_.get());
    saver_ = std::make_unique<PrefsSaver>(*store_);

    auto& d = engine::device();
    d.platform = options.platform == "android" ? engine::Platform::Android
                 : options.platform == "ios"   ? engine::Platform::Ios
                                               : engine::Platform::Desktop;
    d.online = !options.offline;
    d.today = options.date;
    d.debug_build = options.debug_build;
    d.headless = options.headless;
    d.keyboard = !options.no_keyboard;
    engine::random().seed(options.seed);
    engine::fx::seed_effects(options.seed);

    // The outside services this build has: stand-ins that behave like the real ones.
    engine::Services& services = world_.services();
    services.provide<engine::service::Store>(std::make_unique<platform::SimulatedStore>(
        error_.empty() ? dir / "purchase_settings.json" : std::filesystem::path()));
    services.provide<engine::service::Reachability>(
        std::make_unique<platform::DeviceReachability>());
#ifdef __EMSCRIPTEN__
    services.provide<engine::service::Http>(std::make_unique<platform::WebHttp>());
#else
    services.provide<engine::service::Http>(std::make_unique<platform::CurlHttp>(world_));
#endif
    // Analytics and shares are written to the data directory, unless another game holds it.
    const auto in_data = [&](const char* name) {
        return error_.empty() ? dir / name : std::filesystem::path();
    };
    services.provide<engine::service::Analytics>(
        std::make_unique<platform::AnalyticsLog>(in_data("analytics_events.jsonl")));
    // A headless run records the links it would open and starts no program.
    services.provide<engine::service::Links>(
        std::make_unique<platform::DesktopLinks>(!options.headless));
    services.provide<engine::service::Share>(
        std::make_unique<platform::ShareLog>(in_data("shares.jsonl")));
    services.provide<engine::service::Ads>(std::make_unique<platform::SimulatedAds>(
        error_.empty() ? dir / platform::SimulatedAds::kSettingsFile : std::filesystem::path()));

    // Input first, then the widgets that consume its touches, then physics.
    auto systems = engine::internals(world_);
    systems.add_system(&engine::input());
    systems.add_system(&engine::ui_system());
    systems.add_system(&engine::physics_system());
    systems.add_system(saver_.get());
    engine::audio::audio().open(options.headless);
}

Runtime::~Runtime() {
    save();
    engine::internals(world_).remove_system(saver_.get());
}

bool Runtime::start() {
    if (!error_.empty()) return false;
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

void Runtime::step(double real_dt) {
    world_.step_frame(real_dt);
}

std::string Runtime::save() {
    if (!store_ || !store_->dirty() || store_->save()) return {};
    return store_->save_error();
}

int Runtime::save_for_exit() {
    const std::string failure = save();
    if (failure.empty()) return 0;
    engine::log_error("progress could not be saved: " + failure);
    return 1;
}

}  // namespace app
