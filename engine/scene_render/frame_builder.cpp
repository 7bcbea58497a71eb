/*
 * Turns the live World into render data, rebuilt from nothing on each call. The environment,
 * meshes, emitters and world texts are gathered once up front; each camera then filters them by
 * layer into a pass of its own. The interface items follow once for the whole frame, outside the
 * passes.
 */
#include "engine/scene_render/frame_builder.h"

#include "engine/camera/camera.h"
#include "engine/fx/particle_emitter.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The sun is the Light on the node RenderSettings names, else the first one the World finds. A
// named Light that is switched off is not replaced by another: the sun values then stay at
// Environment's defaults, as fog, ambient and sky do without RenderSettings.
render::Environment environment(World& world) {
    render::Environment env;
    RenderSettings* rs = world.find_script<RenderSettings>();
    Light* sun = nullptr;
    if (rs) {
        env.fog = rs->fog;
        env.fog_color = glm::vec3(rs->fogColor);
        env.fog_density = rs->fogDensity;
        env.ambient = glm::vec3(rs->ambientLight);
        env.sky_tint = rs->skyTint;
        env.sky_rotation_deg = rs->skyRotation;
        if (SceneNode* n = rs->sun.get()) sun = n->get_script<Light>();
    }
    if (!sun) sun = world.find_script<Light>();
    if (sun && sun->is_active_and_enabled()) {
        env.sun_direction = sun->transform().forward();
        // Intensity is folded into the colour, so red 1 at intensity 2 gives 2: values may exceed
        // 1.
        env.sun_color = glm::vec3(sun->color) * sun->intensity;
    }
    return env;
}

render::Material material_of(const MeshRenderer& m) {
    render::Material mat;
    mat.color = m.final_color();
    mat.texture = m.texture;
    // A tint can make a mesh transparent without the flag: a color alpha of 1 times a _TintColor
    // alpha of 0.5 gives 0.5, below the limit.
    mat.transparent = m.transparent || mat.color.w < 0.999f;
    mat.unlit = m.unlit;
    mat.tiling = m.tiling;
    mat.double_sided = m.doubleSided;
    return mat;
}

}  // namespace

void build_frame(World& world, int width, int height, render::Frame& frame) {
    frame.width = width;
    frame.height = height;
    // The caller may reuse one Frame: the old lists must go, since the code below appends.
    frame.passes.clear();
    frame.ui.clear();
    const render::Environment env = environment(world);
    const auto meshes = world.find_scripts<MeshRenderer>();
    const auto emitters = world.find_scripts<ParticleEmitter>();
    std::vector<ui::WorldTextItem> texts;
    ui_system().collect_world_text(texts);
    for (Camera* cam : Camera::all_cameras_in_draw_order()) {
        render::ScenePass pass;
        auto& t = cam->transform();
        pass.camera.position = t.position();
        pass.camera.rotation = t.rotation();
        pass.camera.fov_deg = cam->fieldOfView;
        pass.camera.near_plane = cam->nearClipPlane;
        pass.camera.far_plane = cam->farClipPlane;
        pass.camera.viewport = cam->viewportRect;
        // A depth-only camera keeps the colours already drawn, so it layers over earlier passes.
        pass.camera.clear_color = !cam->clearDepthOnly;
        pass.env = env;
        pass.items.reserve(meshes.size());
        for (MeshRenderer* m : meshes) {
            if (!m->is_active_and_enabled() || !cam->renders_layer(m->node().layer())) continue;
            // The cast goes by number, so MeshKind and render::MeshShape must keep the same order.
            pass.items.push_back({static_cast<render::MeshShape>(m->mesh),
                                  m->transform().world_matrix(), material_of(*m)});
        }
        for (const auto& w : texts)
            if (cam->renders_layer(w.layer))
                pass.texts.push_back({w.text, w.transform, w.size, w.color});
        for (const ParticleEmitter* e : emitters)
            if (e->is_active_and_enabled() && cam->renders_layer(e->node().layer()))
                e->append_sprites(pass.particles);
        frame.passes.push_back(std::move(pass));
    }
    std::vector<ui::DrawItem> ui;
    ui_system().collect_ui(ui, glm::vec2(width, height));
    frame.ui.reserve(ui.size());
    for (const auto& d : ui) {
        render::UiItem u;
        u.kind = d.kind == ui::DrawItem::Kind::Rect ? render::UiItem::Kind::Rect
                                                    : render::UiItem::Kind::Text;
        u.rect = d.rect;
        u.color = d.color;
        u.texture = d.texture;
        // Matched by number, like align below: the ui and render enums must agree in order.
        u.fill = static_cast<render::FillMode>(d.fill);
        u.fill_amount = d.fill_amount;
        u.text = d.text;
        u.font_px = d.font_px;
        u.align = static_cast<render::TextAlign>(d.align);
        u.rotation = d.rotation;
        u.pivot = d.pivot;
        frame.ui.push_back(std::move(u));
    }
}

}  // namespace engine
