# CI builds with QUELMORIA_WERROR=ON so that a new warning fails the run.
option(QUELMORIA_WERROR "Treat compiler warnings as errors" OFF)
if(QUELMORIA_WERROR)
  add_compile_options(-Werror)
endif()
