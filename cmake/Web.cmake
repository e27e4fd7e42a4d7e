# The web build (included by CMakeLists.txt under the emscripten toolchain): the game over the
# web backends (src/platform/Web*.cpp) with src/app/web_main.cpp as its entry point, linked into
# plumvale.js and plumvale.wasm, the assets packed into plumvale.data, and the page, its scripts
# and the game's font copied beside them. The folder ${CMAKE_BINARY_DIR}/site is the whole game:
# serve it as static files (tools/web/serve.sh).
#
# Left out: what the browser has no use for or cannot build (SDL2 and its libraries, libcurl,
# the desktop's link opener, the command line's window, sim, shot, bot, replay and check-levels
# runs, tests, benchmarks).

find_path(PLUMVALE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Only the JSON headers, not all of /usr/include (whose C headers are not emscripten's).
set(PLUMVALE_WEB_JSON ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${PLUMVALE_WEB_JSON})
file(CREATE_LINK ${PLUMVALE_JSON_INCLUDE}/nlohmann ${PLUMVALE_WEB_JSON}/nlohmann SYMBOLIC)

file(GLOB_RECURSE PLUMVALE_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER PLUMVALE_SOURCES EXCLUDE REGEX "src/platform/(Sdl[A-Za-z]*|CurlHttp)\\.cpp$")
list(FILTER PLUMVALE_SOURCES EXCLUDE REGEX "src/services/DesktopLinkOpener\\.cpp$")
list(FILTER PLUMVALE_SOURCES EXCLUDE REGEX "src/app/(main|CommandLine|web_main)\\.cpp$")
# The command line's tools: the bot's worker processes, recordings, the validator and the report.
list(FILTER PLUMVALE_SOURCES EXCLUDE REGEX "src/app/(Bot|Replay|LevelCheck|DifficultyReport)\\.cpp$")

add_executable(plumvale ${PLUMVALE_SOURCES} src/app/web_main.cpp)
target_include_directories(plumvale PRIVATE src)
# Before the system's: the web's <coroutine> and the JSON headers.
target_include_directories(plumvale BEFORE PRIVATE web/include ${PLUMVALE_WEB_JSON})
target_compile_definitions(plumvale PRIVATE PLUMVALE_ASSETS_DIR="/assets" PLUMVALE_VERSION="${PROJECT_VERSION}")
# Routines hand over to each other by tail calls (symmetric transfer): WebAssembly tail calls.
target_compile_options(plumvale PRIVATE -mtail-call -Wno-deprecated-experimental-coroutine)
target_link_options(plumvale PRIVATE -mtail-call)

set(PLUMVALE_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB PLUMVALE_WEB_LIBRARIES CONFIGURE_DEPENDS web/lib/*.js)
set(link_libraries "")
foreach(lib ${PLUMVALE_WEB_LIBRARIES})
  list(APPEND link_libraries "--js-library=${lib}")
endforeach()
set_target_properties(plumvale PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${PLUMVALE_SITE}
  SUFFIX ".js"
  LINK_DEPENDS "${PLUMVALE_WEB_LIBRARIES}")
target_link_options(plumvale PRIVATE
  ${link_libraries}
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:-s INITIAL_MEMORY=64MB"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MODULARIZE=0"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md")

# The page, its scripts and the game's font (Debian's fonts-comfortaa).
file(GLOB PLUMVALE_WEB_PAGE CONFIGURE_DEPENDS web/*.html web/*.js web/*.css)
find_file(PLUMVALE_FONT_BOLD Comfortaa-Bold.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_CMAKE_FIND_ROOT_PATH)
find_file(PLUMVALE_FONT_REGULAR Comfortaa-Regular.ttf PATHS /usr/share/fonts/truetype/comfortaa NO_CMAKE_FIND_ROOT_PATH)
if(NOT PLUMVALE_FONT_BOLD OR NOT PLUMVALE_FONT_REGULAR)
  message(FATAL_ERROR "the game's font is not installed (apt-get install fonts-comfortaa)")
endif()
add_custom_command(TARGET plumvale POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PLUMVALE_SITE}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PLUMVALE_WEB_PAGE} ${PLUMVALE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PLUMVALE_FONT_BOLD} ${PLUMVALE_FONT_REGULAR} ${PLUMVALE_SITE}/fonts
  VERBATIM)
