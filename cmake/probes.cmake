# Sanitizer builds keep dlopen'ed modules loaded, so leak reports can name them (tools/ci/lsan.supp).
if(QUELMORIA_SANITIZE OR QUELMORIA_FUZZ)
  enable_language(C)
  target_sources(quelmoria PRIVATE ${CMAKE_SOURCE_DIR}/tools/ci/keep_loaded_modules.c)
  target_sources(quelmoria_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/ci/keep_loaded_modules.c)
endif()

# libFuzzer targets: one executable per fuzz/*_fuzz.cpp, linked with the engine and the game so
# that scene files can name every script type.
if(QUELMORIA_FUZZ)
  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS fuzz/*_fuzz.cpp)
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/tools/ci/keep_loaded_modules.c)
    target_link_libraries(${name} PRIVATE engine game)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
  # The driver lives in the executable's sources.
  target_sources(driver_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/app/driver.cpp)
endif()
