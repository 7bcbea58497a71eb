#pragma once
// Building a shader program from the renderer's GLSL bodies.
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

// Compiles the header line, `defines` ("#define NAME" lines that pick a variant) and each body,
// then links them; 0 (and an error line naming `what`) when either step fails.
GLuint link_program(const char* vertex, const char* fragment, const std::string& defines,
                    const char* what);

}  // namespace engine::render
