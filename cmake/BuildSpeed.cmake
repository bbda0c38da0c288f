# Build speed of the native GCC builds (debug, asan, tsan, release), which CI compiles from scratch on
# small machines: the standard library, glm and GoogleTest headers are parsed once per target instead
# of once per file, and the links go through mold where it is installed.
#
# The clang builds (fuzzers, emscripten) use neither, so a file that leans on the precompiled headers
# instead of including what it uses still fails there.
option(HAULROAD_PCH "Precompile the common library headers (GCC builds)" ON)

set(HAULROAD_PCH_ENABLED OFF)
if(HAULROAD_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT HAULROAD_WEB)
  set(HAULROAD_PCH_ENABLED ON)
endif()

set(HAULROAD_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string>
  <string_view> <thread> <unordered_map> <utility> <variant> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp>)

# haulroad_precompile(TARGET [EXTRA_HEADER...]): TARGET's files start from the precompiled headers.
function(haulroad_precompile target)
  if(HAULROAD_PCH_ENABLED)
    target_precompile_headers(${target} PRIVATE ${HAULROAD_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# haulroad_precompile_like(TARGET FROM): TARGET reuses FROM's precompiled headers (same flags).
function(haulroad_precompile_like target from)
  if(HAULROAD_PCH_ENABLED)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT HAULROAD_WEB)
  find_program(HAULROAD_MOLD mold)
  if(HAULROAD_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
