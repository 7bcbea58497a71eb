/*
 * Shoot is the trigger: it checks rockets, ammunition and time, picks the next barrel, spawns the
 * projectiles and adds flash, shell and sound. on_update runs the rest: the decaying spin, the
 * target lock, the markers and the reload. The two sides meet in shared state: Shoot lowers Ammo
 * and reload refills it, lock_on sets the target that a launched missile receives, and
 * currentOuter tells both the barrel and the shell port in turn. Times are absolute game times
 * compared with now().
 */
#include "game/rifle/WeaponLauncher.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_file.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/components.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect.h"
#include "game/core/names.h"
#include "game/core/rocket_allowance.h"
#include "game/core/script_support.h"
#include "game/level/InGameGUI.h"
#include "game/progress/GameManager1.h"
#include "game/rifle/Damage.h"
#include "game/rifle/missile_mover.h"
#include "game/rifle/player_bullet_mover.h"

namespace game {

namespace {

constexpr float kAimReach = 1500;
constexpr float kMissReach = 150;  // a bullet aimed at empty sky flies this far
// The flash appears on shots 3, 6, 9 and the shell on shots 4, 8, 12, counting from zeroed
// counters.
constexpr int kFlashEvery = 3, kShellEvery = 4;
constexpr float kMarkerSize = 72;  // reference pixels

float now() {
    return static_cast<float>(engine::game_time().time());
}

// The rotation whose forward (+z) axis points along d.
glm::quat facing(const glm::vec3& d) {
    // d must not be zero, as normalising it would divide by zero; spawn_projectiles checks the
    // length first.
    const glm::vec3 f = glm::normalize(d);
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    // For a direction straight up or down the cross product vanishes, so the x axis stands in as
    // the right vector.
    r = glm::length(r) < 1e-6f ? glm::vec3(1, 0, 0) : glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

float cosine(const glm::vec3& a, const glm::vec3& b) {
    const float len = glm::length(a) * glm::length(b);
    // A zero length counts as dead ahead, which avoids a division by zero when a target sits
    // exactly at the launcher.
    return len < 1e-12f ? 1.0f : glm::dot(a, b) / len;
}

}  // namespace

void WeaponLauncher::on_start() {
    if (!Owner) Owner = node().root();
    audio = node().get_script<engine::AudioSource>();
    if (!audio) audio = node().add_script<engine::AudioSource>();
    if (engine::SceneNode* gui = tagged(tags::ingamegui)) {
        gui_script = gui->get_script<InGameGUI>();
        // The allowance is read only when the GUI node exists; without it rockets_remaining keeps
        // the value it already had.
        if (is_rocket_launcher) {
            rockets_remaining = game::rocket_allowance();
            if (InGameGUI* g = gui_script.get()) g->rocket_remaining = rockets_remaining;
        }
    }
    const glm::vec2 screen = engine::input().screen_size();
    screen_width_mid = screen.x / 2;
    screen_height_mid = screen.y / 2;
    if (ShowHUD && Seeker) make_markers();
    // Only a warning: Shoot still runs its timing, ammunition, flash and sound without a template.
    if (!Missile)
        engine::log_warning("WeaponLauncher on '" + node().path() +
                            "': field \"Missile\" names no template; the launcher fires nothing");
}

void WeaponLauncher::Shoot() {
    // The rocket, ammunition and time checks all come before anything is spent, so a refused press
    // costs nothing.
    if (is_rocket_launcher && rockets_remaining < 1) {
        // A held trigger clicks at the pace it would fire.
        if (now() > nextFireTime + FireRate) {
            nextFireTime = now() + FireRate;
            play(SoundEmpty);
        }
        return;
    }
    // Topping up to 1 before each shot lets the decrement below leave 0 without ever blocking the
    // next press.
    if (InfinityAmmo) {
        Ammo = 1;
    } else if (Ammo < 1) {
        return;
    }
    // FireRate counts twice, here and in the addition at the end. With 0.5, a shot at 10.0 sets
    // nextFireTime to 10.5, and the next shot has to come after 11.0.
    if (!(now() > nextFireTime + FireRate)) return;
    if (is_rocket_launcher) {
        --rockets_remaining;
        if (InGameGUI* g = gui_script.get()) g->rocket_remaining = rockets_remaining;
    }
    nextFireTime = now();
    // Restores full spin on each shot; on_update then lets it die away.
    torqueTemp = TorqueSpeedAxis;
    --Ammo;

    const engine::SceneNode* outer = nullptr;
    if (!MissileOuter.empty()) {
        outer = MissileOuter[static_cast<size_t>(currentOuter)].get();
        // Barrels take turns: with two of them the shots use 0, 1, 0. From here on currentOuter
        // names the next barrel, not the one firing now. An empty entry falls back to the
        // launcher's own node.
        currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());
    }
    const engine::Transform& spawn = (outer ? *outer : node()).transform();
    const glm::vec3 at = spawn.position();
    const glm::quat rotation = spawn.rotation();

    // The counter advances only when a flash template is set, and returns to 0 after each flash.
    if (Muzzle && ++muzzle_waiter >= kFlashEvery) {
        engine::SceneNode* parent = &node();
        if (!MissileOuter.empty())
            if (engine::SceneNode* next = MissileOuter[static_cast<size_t>(currentOuter)].get())
                parent = next;
        if (engine::SceneNode* flash = engine::instantiate(Muzzle, at, rotation)) {
            flash->set_parent(parent);
            engine::world().destroy(flash, MuzzleLifeTime);
        }
        muzzle_waiter = 0;
    }
    // One shot costs one round or one rocket however many projectiles it releases. Missile has to
    // be set even when player_bullet is what gets spawned, because this test comes first.
    if (Missile)
        for (int i = 0; i < NumBullet; ++i) spawn_projectiles(at, rotation);
    if (Shell && ++shell_waiter >= kShellEvery) {
        eject_shell();
        shell_waiter = 0;
    }
    // The upper bound is exclusive, so the index stays inside the list; the check for an empty
    // list keeps the range valid.
    if (!SoundGun.empty())
        play(SoundGun[static_cast<size_t>(
            engine::random().range_int_exclusive(0, static_cast<int>(SoundGun.size())))]);
    nextFireTime += FireRate;
}

void WeaponLauncher::spawn_projectiles(const glm::vec3& at, const glm::quat& rotation) {
    engine::Random& rnd = engine::random();
    const float sx = rnd.range_float(-Spread, Spread), sy = rnd.range_float(-Spread, Spread),
                sz = rnd.range_float(-Spread, Spread);
    // Spread is in hundredths of the unit forward vector: a Spread of 5 shifts each axis by up to
    // 0.05, or about 3 degrees.
    const glm::vec3 d = transform().forward() + glm::vec3(sx, sy, sz) / 100.0f;

    const engine::Camera* cam = engine::Camera::main();
    // Player bullets ignore d and its spread. They leave the muzzle but head for the point under
    // the screen centre, so they land where the crosshair is rather than where the barrel points.
    if (player_bullet && !is_rocket_launcher) {
        std::optional<glm::vec3> p;
        glm::vec3 miss{0};
        if (cam) {
            const engine::Ray ray = cam->screen_point_to_ray({screen_width_mid, screen_height_mid});
            if (auto hit = engine::raycast(ray.origin, ray.direction, kAimReach)) p = hit->point;
            miss = cam->transform().position() + cam->transform().forward() * kMissReach;
        }
        if (engine::SceneNode* b = engine::instantiate(player_bullet, at, rotation))
            if (auto* mover = b->get_script<player_bullet_mover>()) mover->target = p ? *p : miss;
        return;
    }
    engine::SceneNode* m = engine::instantiate(Missile, at, rotation);
    if (!m) return;
    if (auto* dmg = m->get_script<Damage>()) dmg->Owner = Owner;
    // The guide gets the lock as it stands at launch; with nothing locked its target is empty.
    if (auto* guide = m->get_script<missile_mover>()) {
        guide->Owner = Owner;
        guide->Target = target;
    }
    // Turns the missile along the scattered direction. If that is almost zero it keeps the
    // barrel's rotation.
    if (glm::length(d) > 1e-6f) m->transform().set_rotation(facing(d));
    if (RigidbodyProjectile)
        if (auto* rb = m->get_script<engine::Rigidbody>()) {
            // The missile starts with the owner's velocity, so a moving owner does not change how
            // fast it pulls away. This is set before the force, which adds to it.
            if (const engine::SceneNode* owner = Owner.get())
                if (const auto* orb = owner->get_script<engine::Rigidbody>())
                    rb->set_velocity(orb->velocity());
            rb->add_force(d * ForceShoot);
        }
}

void WeaponLauncher::eject_shell() {
    const engine::SceneNode* point = &node();
    // The modulo lets the port list be shorter than the barrel list: barrel index 3 with two ports
    // gives port 1. With no usable port the shell leaves from the launcher itself.
    if (!ShellOuter.empty())
        if (const engine::SceneNode* p =
                ShellOuter[static_cast<size_t>(currentOuter) % ShellOuter.size()].get())
            point = p;
    engine::SceneNode* shell =
        engine::instantiate(Shell, point->transform().position(), engine::random().rotation());
    if (!shell) return;
    engine::world().destroy(shell, ShellLifeTime);
    if (auto* rb = shell->get_script<engine::Rigidbody>())
        rb->add_force(point->transform().forward() * static_cast<float>(ShellOutForce));
}

void WeaponLauncher::play(const engine::ClipRef& clip) {
    // The launcher's sounds all pass through here, so this one test mutes them together.
    if (!clip || GameManager1::isSoundMute) return;
    if (engine::AudioSource* a = audio.get()) a->play_one_shot(clip);
}

void WeaponLauncher::Unlock() {
    // Restarting the clock makes the next lock wait the full TimeToLock again.
    timetolockcount = now();
    target = nullptr;
}

void WeaponLauncher::on_update() {
    // A missing GUI does not stop the launcher; only a GUI in another mode does.
    if (const InGameGUI* g = gui_script.get(); g && g->Mode != 0) return;
    const float dt = static_cast<float>(engine::game_time().delta_time());
    if (engine::SceneNode* spin = TorqueObject.get()) {
        spin->transform().rotate_local(torqueTemp * dt);
        // Each frame removes the share dt of the spin: at 0.02 s, 100 falls to 98.
        torqueTemp += (glm::vec3(0) - torqueTemp) * dt;
    }
    // The lock is updated first so that the markers show this frame's result.
    if (Seeker) lock_on();
    draw_markers();
    reload();
}

// The markers are widgets of the scene's first canvas; a missing picture leaves its marker out.
void WeaponLauncher::make_markers() {
    engine::Canvas* canvas = engine::world().find_script<engine::Canvas>();
    if (!canvas) return;
    auto marker = [&](const engine::PictureRef& picture, const char* name) -> engine::NodeRef {
        if (!picture) return {};
        engine::SceneNode* n = engine::world().create_node(name, &canvas->node());
        auto* rect = n->add_script<engine::Rect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->sizeDelta = {kMarkerSize, kMarkerSize};
        auto* img = n->add_script<engine::Image>();
        img->picture = picture;
        // Keeps the marker from catching touches meant for the controls beneath it.
        img->raycastTarget = false;
        n->set_active(false);
        return n->ref();
    };
    lock_on_marker_ = marker(TargetLockOnTexture, "Lock-on marker");
    locked_marker_ = marker(TargetLockedTexture, "Locked marker");
}

// The locked target carries the locked marker; a candidate in the cone, the lock-on marker.
void WeaponLauncher::draw_markers() {
    if (!lock_on_marker_ && !locked_marker_) return;
    const engine::SceneNode* locked = target.get();
    // A lock suppresses the candidate, so at most one marker is visible; place hides a marker that
    // is given no node.
    const engine::SceneNode* aimed = locked ? nullptr : aimed_.get();
    auto place = [](const engine::NodeRef& marker, const engine::SceneNode* over) {
        engine::SceneNode* m = marker.get();
        if (!m) return;
        const engine::Camera* cam = engine::Camera::main();
        glm::vec3 at{0};
        if (over && cam) at = cam->world_to_screen_point(over->transform().position());
        // The depth test hides the marker for a node behind the camera, whose projection could
        // still fall on the screen.
        const bool shown = over && cam && at.z > 0;
        if (m->active_self() != shown) m->set_active(shown);
        if (shown) m->transform().set_position({at.x, at.y, 0});
    };
    place(lock_on_marker_, aimed);
    place(locked_marker_, locked);
}

void WeaponLauncher::lock_on() {
    const glm::vec3 here = transform().position();
    const glm::vec3 forward = transform().forward();
    // Cleared on every pass, so the marker goes away once nothing is in the cone.
    aimed_ = nullptr;
    for (const std::string& tag : TargetTag)
        for (engine::SceneNode* candidate : engine::world().find_all_with_tag(tag)) {
            // AimDirection is a cosine, not an angle: 0.8 accepts candidates within about 37
            // degrees of forward.
            if (cosine(forward, candidate->transform().position() - here) < AimDirection) continue;
            aimed_ = candidate->ref();
            // The wait runs from the last Unlock, not from when the candidate entered the cone.
            // With several in the cone the last one visited wins, not the nearest.
            if (now() > timetolockcount + TimeToLock) target = candidate->ref();
        }
    if (const engine::SceneNode* t = target.get()) {
        const glm::vec3 to = t->transform().position() - here;
        // DistanceLock is applied only here, not in the search above. Losing the lock also
        // restarts the wait.
        if (glm::length(to) > DistanceLock || cosine(forward, to) <= AimDirection) Unlock();
    }
}

// A magazine that never runs out never reloads, though each shot leaves it at 0 for a moment.
void WeaponLauncher::reload() {
    if (InfinityAmmo) return;
    // The Reloading flag makes this start happen once; without it the start time would move
    // forward each frame and the reload would never finish.
    if (!Reloading && Ammo < 1) {
        Unlock();
        Reloading = true;
        reloadTimeTemp = now();
        play(SoundReloading);
    }
    if (!Reloading) return;
    // Falls from 1 to 0: with a ReloadTime of 2, half a second in gives 0.75. ReloadTime has to be
    // above 0.
    ReloadingProcess = ((ReloadTime + reloadTimeTemp) - now()) / ReloadTime;
    if (now() >= reloadTimeTemp + ReloadTime) {
        Reloading = false;
        play(SoundReloaded);
        // Ammunition returns only at the end, which is what keeps Shoot refusing during the
        // reload. Rockets are counted separately and are not refilled here.
        Ammo = AmmoMax;
    }
}

}  // namespace game

using game::WeaponLauncher;
ENGINE_REGISTER(WeaponLauncher, engine::NodeScript) {
    r.field("Owner", &WeaponLauncher::Owner);
    r.field("Target", &WeaponLauncher::Target);
    r.field("TargetTag", &WeaponLauncher::TargetTag);
    r.field("RigidbodyProjectile", &WeaponLauncher::RigidbodyProjectile);
    r.field("TorqueSpeedAxis", &WeaponLauncher::TorqueSpeedAxis);
    r.field("TorqueObject", &WeaponLauncher::TorqueObject);
    r.field("MissileOuter", &WeaponLauncher::MissileOuter);
    r.field("Missile", &WeaponLauncher::Missile);
    r.field("FireRate", &WeaponLauncher::FireRate);
    r.field("Spread", &WeaponLauncher::Spread);
    r.field("ForceShoot", &WeaponLauncher::ForceShoot);
    r.field("NumBullet", &WeaponLauncher::NumBullet);
    r.field("Ammo", &WeaponLauncher::Ammo);
    r.field("AmmoMax", &WeaponLauncher::AmmoMax);
    r.field("InfinityAmmo", &WeaponLauncher::InfinityAmmo);
    r.field("ReloadTime", &WeaponLauncher::ReloadTime);
    r.field("ShowHUD", &WeaponLauncher::ShowHUD);
    r.field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture);
    r.field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture);
    r.field("DistanceLock", &WeaponLauncher::DistanceLock);
    r.field("TimeToLock", &WeaponLauncher::TimeToLock);
    r.field("AimDirection", &WeaponLauncher::AimDirection);
    r.field("Seeker", &WeaponLauncher::Seeker);
    r.field("Shell", &WeaponLauncher::Shell);
    r.field("ShellOuter", &WeaponLauncher::ShellOuter);
    r.field("ShellLifeTime", &WeaponLauncher::ShellLifeTime);
    r.field("ShellOutForce", &WeaponLauncher::ShellOutForce);
    r.field("Muzzle", &WeaponLauncher::Muzzle);
    r.field("MuzzleLifeTime", &WeaponLauncher::MuzzleLifeTime);
    r.field("SoundGun", &WeaponLauncher::SoundGun);
    r.field("SoundReloading", &WeaponLauncher::SoundReloading);
    r.field("SoundReloaded", &WeaponLauncher::SoundReloaded);
    r.field("SoundEmpty", &WeaponLauncher::SoundEmpty);
    r.field("is_rocket_launcher", &WeaponLauncher::is_rocket_launcher);
    r.field("player_bullet", &WeaponLauncher::player_bullet);
    r.field("timetolockcount", &WeaponLauncher::timetolockcount);
    r.field("nextFireTime", &WeaponLauncher::nextFireTime);
    // Separate from the field registered as "Target"; the names differ only in case, and the lock
    // works on this one.
    r.field("target", &WeaponLauncher::target);
    r.field("torqueTemp", &WeaponLauncher::torqueTemp);
    r.field("reloadTimeTemp", &WeaponLauncher::reloadTimeTemp);
    r.field("Reloading", &WeaponLauncher::Reloading);
    r.field("ReloadingProcess", &WeaponLauncher::ReloadingProcess);
    r.field("rockets_remaining", &WeaponLauncher::rockets_remaining);
    r.field("screen_width_mid", &WeaponLauncher::screen_width_mid);
    r.field("screen_height_mid", &WeaponLauncher::screen_height_mid);
    r.field("muzzle_waiter", &WeaponLauncher::muzzle_waiter);
    r.field("shell_waiter", &WeaponLauncher::shell_waiter);
    r.field("currentOuter", &WeaponLauncher::currentOuter);
    r.method<&WeaponLauncher::Shoot>("Shoot");
    r.method<&WeaponLauncher::increase_rockets>("increase_rockets");
    r.method<&WeaponLauncher::Unlock>("Unlock");
}
