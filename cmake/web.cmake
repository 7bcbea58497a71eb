# The browser build (WebAssembly + WebGL 2), configured with emscripten's toolchain (see
# tools/web/build.sh, which `make web` runs):
#   emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=MinSizeRel
#     -DQUELMORIA_WEB_LIBS=<prefix made by tools/web/build_libs.sh>
# It builds the game only (tests and benchmarks stay native: float results drift slightly
# between native and wasm) and lays out build/web/: the page, the JavaScript, the wasm and the
# data file holding content, generated sounds and the font.
set(QUELMORIA_WEB_LIBS "" CACHE PATH "Prefix holding the web libraries (tools/web/build_libs.sh)")
if(NOT IS_DIRECTORY "${QUELMORIA_WEB_LIBS}/lib")
  message(FATAL_ERROR "QUELMORIA_WEB_LIBS must name the prefix tools/web/build_libs.sh made")
endif()
set(QUELMORIA_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is laid out")
# First in the search: emscripten's own sysroot holds an SDL2 config of its download ports.
list(PREPEND CMAKE_FIND_ROOT_PATH "${QUELMORIA_WEB_LIBS}")
list(PREPEND CMAKE_PREFIX_PATH "${QUELMORIA_WEB_LIBS}")
set(ENV{PKG_CONFIG_LIBDIR} "${QUELMORIA_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Exceptions on: the loaders catch what they throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Nothing asks a type for its name at run time; without RTTI the wasm sheds the type names of
# every registered script's std::function lambdas. Thrown types keep theirs for catch.
add_compile_options(-fno-rtti)
# libc++ 13 has coroutines only as <experimental/coroutine>, which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(PNG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
find_package(pugixml REQUIRED)

# The header-only libraries are the host's own copies, taken alone so that no other host
# header is reachable from the wasm compile.
set(WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host_headers)
file(COPY /usr/include/glm /usr/include/nlohmann DESTINATION ${WEB_HOST_HEADERS})

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
add_library(engine OBJECT ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${WEB_HOST_HEADERS})
target_compile_definitions(engine PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  PRIVATE QUELMORIA_CONTENT_DIR="/content")
target_link_libraries(engine PUBLIC SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static
  SDL2_mixer::SDL2_mixer-static PNG::PNG PkgConfig::BULLET PkgConfig::FRIBIDI)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game OBJECT ${PLATFORM_SOURCES} ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine pugixml::pugixml)

# The generated sounds are made on the host, as for the native build; in the page they live
# at /generated.
include(cmake/sounds.cmake)
# A static link needs what the Vorbis file reader itself links, after it.
pkg_check_modules(WEB_VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)
target_link_libraries(engine PUBLIC PkgConfig::WEB_VORBIS)
foreach(prop COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
  get_target_property(defs engine ${prop})
  list(FILTER defs EXCLUDE REGEX "^QUELMORIA_GENERATED_DIR=")
  set_target_properties(engine PROPERTIES ${prop} "${defs}")
endforeach()
target_compile_definitions(engine PUBLIC QUELMORIA_GENERATED_DIR="/generated")

file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/app/front_end.cpp)
add_executable(quelmoria ${APP_SOURCES})
target_link_libraries(quelmoria PRIVATE engine game)

set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# The page carries the font cut down to the scripts the game can show (Latin, Greek, Cyrillic,
# Arabic with its presentation forms, symbols) and without hinting, which the rasteriser does
# not need at these sizes: a third of the download. It keeps the font's path inside the page.
set(WEB_FONT_SUBSET ${CMAKE_BINARY_DIR}/page-font/DejaVuSans.ttf)
set(WEB_FONT_RANGES "U+0000-024F,U+0300-036F,U+0370-03FF,U+0400-04FF,U+0600-06FF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF,U+FB50-FDFF,U+FE70-FEFF,U+FFFD")
add_custom_command(OUTPUT ${WEB_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/page-font
  COMMAND /usr/bin/python3 -m fontTools.subset ${WEB_FONT} --unicodes=${WEB_FONT_RANGES}
    --no-hinting --layout-features=* --output-file=${WEB_FONT_SUBSET}
  DEPENDS ${WEB_FONT}
  VERBATIM)
add_custom_target(web_font DEPENDS ${WEB_FONT_SUBSET})
set(WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js)
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS content/*)
target_link_options(quelmoria PRIVATE
  # The whole-module pass for size: 12% less wasm than -Os at no measurable frame rate.
  -Oz
  # Every JavaScript library by name: left to itself emscripten fills SDL symbols from an old
  # JavaScript SDL that does not match the SDL2 headers.
  # SDL2 reaches WebGL through EGL; async.js only answers SDL_Delay's reference to sleeping.
  -sAUTO_JS_LIBRARIES=0 -sUSE_SDL=0 -legl.js -lwebgl.js -lhtml5_webgl.js -lidbfs.js -lasync.js -sFETCH=1
  # JavaScript helpers SDL2's own inline JavaScript calls (a file: the names begin with "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_js_functions.json
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=ccall -sENVIRONMENT=web
  # SHELL: keeps each flag with its value (CMake merges repeated options otherwise).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${QUELMORIA_SOUNDS_DIR}@/generated/sounds"
  "SHELL:--preload-file ${WEB_FONT_SUBSET}@${WEB_FONT}"
  "SHELL:--exclude-file .generated")
set_target_properties(quelmoria PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUELMORIA_WEB_OUT}
  LINK_DEPENDS "${WEB_FONT_SUBSET};${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/sdl_js_functions.json;${WEB_CONTENT};${QUELMORIA_SOUNDS_STAMP}")
set(WEB_PAGE_COPIES ${QUELMORIA_WEB_OUT}/index.html ${QUELMORIA_WEB_OUT}/page.js)
add_custom_command(OUTPUT ${WEB_PAGE_COPIES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUELMORIA_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_PAGE_FILES} ${QUELMORIA_WEB_OUT}
  DEPENDS ${WEB_PAGE_FILES}
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${WEB_PAGE_COPIES})
add_dependencies(quelmoria web_font)
