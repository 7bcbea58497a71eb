#pragma once
// The engine services of one World: input, widgets, physics, sound, preferences, device
// facts and the random source. The World owns them, so each World (the game's, or a test's)
// starts from fresh ones and takes them along when it goes. Scripts reach them through the
// short forms (engine::input(), engine::prefs(), ...), which answer for the current World.
#include <memory>

namespace engine {

class World;
class Input;
class UiSystem;
class PhysicsSystem;
class PrefStore;
class Random;
class AdService;
struct Device;
namespace audio {
class AudioDevice;
}

class Services {
  public:
    explicit Services(World& world);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Each is made on first use.
    Input& input();
    UiSystem& ui();
    PhysicsSystem& physics();
    audio::AudioDevice& audio();
    Device& device();
    Random& random();
    // The visual effects' own stream (engine/fx/effects_random.h), kept apart from random()
    // so effects never shift the game's draws.
    Random& effects_random();
    // The advertising networks set with use_ads, else the null form.
    AdService& ads();
    void use_ads(AdService* service) { ads_ = service; }
    // The store set with use_prefs, else an in-memory one of this World.
    PrefStore& prefs();

    // Saves go to `store` from now on (it must outlive its use); nullptr returns to the
    // in-memory store.
    void use_prefs(PrefStore* store) { prefs_ = store; }
    // The physics system if one was made.
    PhysicsSystem* physics_if_made() const { return physics_.get(); }
    // Drops the physics system and its bodies; its components are detached.
    void discard_physics();

  private:
    World& world_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<audio::AudioDevice> audio_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> effects_random_;
    std::unique_ptr<PrefStore> memory_prefs_;
    PrefStore* prefs_ = nullptr;
    AdService* ads_ = nullptr;
};

}  // namespace engine
