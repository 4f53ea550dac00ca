#pragma once
// The OpenGL the renderer calls: on the desktop through libepoxy's loader; in the browser, WebGL 2
// through emscripten's OpenGL ES 3.0 headers (the renderer keeps to what both have).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
