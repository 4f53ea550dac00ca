# The browser build (emscripten): the libraries the desktop finds through find_package and
# pkg-config are made here under the same target names, from what scripts/build-web built into
# RUNSHOT_WEB_PREFIX (SDL2, Bullet, SQLite from Debian's source packages; the header-only
# libraries linked in from Debian's own folders).
set(RUNSHOT_WEB_PREFIX "" CACHE PATH "Libraries built for the web (scripts/build-web makes them)")
set(RUNSHOT_WEB_OUTPUT "${CMAKE_BINARY_DIR}" CACHE PATH "Where index.html, .js, .wasm and .data go")
if(NOT EXISTS "${RUNSHOT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "RUNSHOT_WEB_PREFIX has no libraries for the web: build with scripts/build-web")
endif()
set(_web_include "${RUNSHOT_WEB_PREFIX}/include")
set(_web_lib "${RUNSHOT_WEB_PREFIX}/lib")

# An imported interface target; its include folders count as system headers (no warnings).
function(runshot_web_target name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBRARIES;DEFINITIONS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBRARIES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINITIONS}"
    INTERFACE_LINK_OPTIONS "${arg_LINK_OPTIONS}")
endfunction()

runshot_web_target(glm::glm INCLUDES ${_web_include})
runshot_web_target(nlohmann_json::nlohmann_json INCLUDES ${_web_include})
runshot_web_target(fmt::fmt INCLUDES ${_web_include} DEFINITIONS FMT_HEADER_ONLY=1)
runshot_web_target(CLI11::CLI11 INCLUDES ${_web_include})
runshot_web_target(SQLite::SQLite3 INCLUDES ${_web_include} LIBRARIES ${_web_lib}/libsqlite3.a)
runshot_web_target(PkgConfig::SDL2 INCLUDES "${_web_include};${_web_include}/SDL2"
                   LIBRARIES ${_web_lib}/libSDL2.a)
runshot_web_target(PkgConfig::BULLET INCLUDES ${_web_include}/bullet
                   LIBRARIES "${_web_lib}/libBulletDynamics.a;${_web_lib}/libBulletCollision.a;${_web_lib}/libLinearMath.a")
runshot_web_target(PkgConfig::STB INCLUDES "${_web_include};${_web_include}/stb")
# In place of libepoxy: emscripten's GLES 3 headers and WebGL 2 only.
runshot_web_target(PkgConfig::EPOXY LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# Emscripten 3.1.6's libc++ has C++20 coroutines only as <experimental/coroutine>, which clang
# marks deprecated (platform/core/coroutine.h picks it).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine that awaits another hands over to it by a tail call (await_suspend returns the handle
# to resume), which WebAssembly has only with its tail-call feature (Chrome 112, Firefox 121,
# Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# C++ exceptions are caught (bad JSON, the command line). Emscripten's JavaScript form, not wasm
# exceptions: the browser's main loop leaves main() by a JavaScript exception, which must not
# run main's destructors on its way out.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Speed for a phone's CPU: the game's code at -O3 (scripts/build-web builds Release), optimised
# across libraries at link time, so that the small glm and engine helpers inline into the loops
# that call them, with WebAssembly SIMD for the vector maths the compiler finds (every browser with
# tail calls has SIMD).
add_compile_options(-flto -msimd128)
add_link_options(-flto -msimd128 -sENVIRONMENT=web)
