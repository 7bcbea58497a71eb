# AddressSanitizer and UBSan over everything built here (make test-asan, build-asan).
# With QUELMORIA_FUZZ the same objects also carry libFuzzer's coverage hooks, so one
# instrumented build serves the tests and the fuzz targets.
option(QUELMORIA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUELMORIA_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)
if(QUELMORIA_SANITIZE OR QUELMORIA_FUZZ)
  set(QUELMORIA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  add_compile_options(${QUELMORIA_SANITIZER_FLAGS})
  add_link_options(${QUELMORIA_SANITIZER_FLAGS})
endif()
if(QUELMORIA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUELMORIA_FUZZ needs clang (for example CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
