#include "engine/core/services.h"

#include "engine/audio/audio_device.h"
#include "engine/core/random.h"
#include "engine/core/world_internal.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/pref_store.h"
#include "engine/service/ads.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
template <class T, class... A>
T& made(std::unique_ptr<T>& slot, A&&... args) {
    if (!slot) slot = std::make_unique<T>(std::forward<A>(args)...);
    return *slot;
}
}  // namespace

Services::Services(World& world) : world_(world) {}

// Physics goes first: its destructor detaches the components it still knows.
Services::~Services() {
    physics_.reset();
}

Input& Services::input() {
    return made(input_);
}
UiSystem& Services::ui() {
    return made(ui_);
}
PhysicsSystem& Services::physics() {
    return made(physics_, world_);
}
audio::AudioDevice& Services::audio() {
    return made(audio_);
}
Device& Services::device() {
    return made(device_);
}
Random& Services::random() {
    return made(random_);
}
Random& Services::effects_random() {
    return made(effects_random_, 1u ^ kEffectsSeedOffset);  // as if seeded with the default 1
}

PrefStore& Services::prefs() {
    return prefs_ ? *prefs_ : made(memory_prefs_);
}

AdService& Services::ads() {
    return ads_ ? *ads_ : null_ad_service();
}

void Services::discard_physics() {
    if (!physics_) return;
    internals(world_).remove_system(physics_.get());
    physics_.reset();
}

}  // namespace engine
