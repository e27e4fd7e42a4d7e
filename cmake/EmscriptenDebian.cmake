# The WebAssembly toolchain: Debian's emscripten package (emcc 3.1.6 over clang 14).
#   cmake --preset web && cmake --build --preset web      (tools/web/build.sh does both)
# Emscripten runs parts of its linker in Node.js with the acorn parser from Debian's node-acorn,
# which lives in /usr/share/nodejs; a Node.js that is not Debian's own does not look there, so
# the link is told where it is.
set(PLUMVALE_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where emscripten is installed")
if(DEFINED ENV{EMSCRIPTEN})
  set(PLUMVALE_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN}" CACHE PATH "Where emscripten is installed" FORCE)
endif()
if(NOT EXISTS "${PLUMVALE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "emscripten is not installed (apt-get install emscripten, or tools/install-deps.sh)")
endif()
include("${PLUMVALE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
