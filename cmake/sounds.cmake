# Sound: the backend decodes Ogg Vorbis itself (libvorbisfile comes with libsdl2-mixer-dev), and
# every sound the game plays is generated at build time from tools/sounds/ into the build tree.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(engine PUBLIC PkgConfig::VORBISFILE)

set(QUELMORIA_SOUNDS_DIR ${CMAKE_BINARY_DIR}/content/sounds)
set(QUELMORIA_SOUNDS_STAMP ${QUELMORIA_SOUNDS_DIR}/.generated)
add_custom_command(
  OUTPUT ${QUELMORIA_SOUNDS_STAMP}
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/sounds/make_sounds.sh ${QUELMORIA_SOUNDS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${QUELMORIA_SOUNDS_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/sounds/make_sounds.sh ${CMAKE_SOURCE_DIR}/tools/sounds/voice_lines.txt
  COMMENT "Generating sounds into ${QUELMORIA_SOUNDS_DIR}"
  VERBATIM)
add_custom_target(sounds DEPENDS ${QUELMORIA_SOUNDS_STAMP})
add_dependencies(engine sounds)
target_compile_definitions(engine_core PUBLIC QUELMORIA_GENERATED_DIR="${CMAKE_BINARY_DIR}/content")
