/*
 * Compiles a vertex and a fragment shader from shared header text, variant defines and a body, and
 * links them into a program the caller then owns. Failures are logged with the driver's message
 * and come back as 0, with the GL objects made so far deleted.
 */
#include "engine/render/gl_program.h"

#include "engine/core/log.h"
#include "engine/render/shaders.h"

namespace engine::render {
namespace {

GLuint compile(GLenum type, const char* body, const std::string& defines, const char* what) {
    GLuint shader = glCreateShader(type);
    const char* sources[] = {shaders::kHeader, defines.c_str(), body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log_error(std::string("render: ") + what + " shader does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint link_program(const char* vertex, const char* fragment, const std::string& defines,
                    const char* what) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, what);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, what);
    // Both stages are compiled before this check, so one call logs the errors of both. Either may
    // be 0 here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so it lives until the program goes, and no
    // later cleanup is needed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log_error(std::string("render: ") + what + " program does not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::render
