#pragma once
// The OpenGL API the renderer uses: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2) in
// the browser. The code keeps to what both share.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
