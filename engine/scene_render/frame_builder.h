#pragma once
// Walks the live scene and fills the renderer's frame: one pass per enabled camera in
// depth order, the meshes on the layers it renders, the scene's fog, sky and sun, the
// world-space texts, and the widgets on top.
#include "engine/core/world.h"
#include "engine/render/render_types.h"

namespace engine {

void build_frame(World& world, int width, int height, render::Frame& frame);

}  // namespace engine
