/*
 * Holds the rifles of the rig and passes the player's commands to the chosen one. on_start fills
 * the list, gives each rifle the shared camera and picks the saved weapon; after that SwitchGun
 * keeps GunIndex and CurrentGun in step.
 */
#include "game/rifle/GunHanddle.h"

#include "engine/camera/camera.h"
#include "engine/camera/first_person_controller.h"
#include "game/progress/game_data.h"
#include "game/rifle/Gun.h"

namespace game {

namespace {

// Rifles of the rig are often kept inactive until chosen, so inactive ones count too.
void collect_guns(const engine::SceneNode& node, std::vector<engine::ScriptRef<Gun>>& out) {
    // A node's own rifles come before those of its descendants, and this order decides the index
    // that SwitchGun takes.
    for (engine::SceneNode* child : node.children()) {
        for (Gun* gun : child->get_scripts<Gun>()) out.emplace_back(gun);
        collect_guns(*child, out);
    }
}

}  // namespace

void GunHanddle::on_start() {
    // A list that is already filled is kept as it is.
    if (Guns.empty()) collect_guns(node(), Guns);
    if (engine::Camera* cam = FPScamera.get()) {
        for (auto& ref : Guns) {
            if (Gun* gun = ref.get()) {
                gun->NormalCamera = cam;
                // Must happen before SwitchGun, because SetActive writes fovTemp back to the
                // camera and would otherwise apply the default of 60.
                gun->fovTemp = cam->fieldOfView;
            }
        }
    }
    SwitchGun(game_data::Instance()->get_ist_weapon_no());
}

// Does nothing while the camera is missing or disabled.
void GunHanddle::SwitchGun(int index) {
    const engine::Camera* cam = FPScamera.get();
    if (!cam || !cam->is_active_and_enabled()) return;
    // All rifles are put away before the index is checked, so an index out of range leaves none
    // active.
    for (auto& ref : Guns)
        if (Gun* gun = ref.get()) gun->SetActive(false);
    if (index < 0 || index >= static_cast<int>(Guns.size())) return;
    GunIndex = index;
    CurrentGun = Guns[static_cast<size_t>(index)];
    if (Gun* gun = CurrentGun.get()) gun->SetActive(true);
}

void GunHanddle::SwitchGun_next() {
    if (Guns.empty()) return;
    // With three rifles, index 2 wraps round to 0.
    const int next = GunIndex + 1 < static_cast<int>(Guns.size()) ? GunIndex + 1 : 0;
    SwitchGun(next);
}

void GunHanddle::Shoot() {
    if (Gun* gun = CurrentGun.get()) gun->Shoot();
}

void GunHanddle::Zoom() {
    if (Gun* gun = CurrentGun.get()) gun->Zoom();
}

// Only asks for the reload; the rifle's own update starts it. A rifle that is cooling down or
// working its bolt ignores the request.
void GunHanddle::Reload() {
    Gun* gun = CurrentGun.get();
    if (gun && gun->gunState == GunState::Ready) gun->gunState = GunState::ReloadWanted;
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (auto* fpc = node().root()->get_script_in_children<engine::FirstPersonController>())
        fpc->breathHoldTarget = static_cast<float>(noiseMult);
}

}  // namespace game

using game::GunHanddle;
ENGINE_REGISTER(GunHanddle, engine::NodeScript) {
    r.field("FPScamera", &GunHanddle::FPScamera);
    r.field("Guns", &GunHanddle::Guns);
    r.field("GunIndex", &GunHanddle::GunIndex);
    r.field("CurrentGun", &GunHanddle::CurrentGun);
    r.method<&GunHanddle::Shoot>("Shoot");
    r.method<&GunHanddle::Zoom>("Zoom");
    r.method<&GunHanddle::SwitchGun>("SwitchGun");
    r.method<&GunHanddle::SwitchGun_next>("SwitchGun_next");
    r.method<&GunHanddle::Reload>("Reload");
    r.method<&GunHanddle::HoldBreath>("HoldBreath");
}
