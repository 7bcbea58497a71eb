#pragma once
// GLSL sources of the renderer. Each body is written for both "#version 330 core" and
// "#version 300 es": porting to WebGL 2 / GLES 3 swaps the header line and nothing else.
namespace engine::render::shaders {

// Prepended to every body below.
extern const char* const kHeader;

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyStretchVertex;
extern const char* const kSkyStretchFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::render::shaders
