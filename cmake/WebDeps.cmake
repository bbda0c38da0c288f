# The libraries of the browser build. Emscripten has its own system root, so the Debian headers come
# through a folder of links (HAULROAD_WEB_INCLUDE: glm, nlohmann, fmt, stb, tiny_gltf.h) and Bullet is the one
# tools/build-web.sh compiled from source (HAULROAD_WEB_BULLET: include/bullet, lib/*.a).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "HAULROAD_WEB needs emscripten's toolchain: run tools/build-web.sh")
endif()
set(HAULROAD_WEB_INCLUDE "" CACHE PATH "Folder of links to glm, nlohmann, fmt and stb")
set(HAULROAD_WEB_BULLET "" CACHE PATH "Bullet compiled for the browser")
set(HAULROAD_WEB_ZLIB_SRC "" CACHE PATH "zlib's source, unpacked from Debian's package")
set(HAULROAD_WEB_PNG_SRC "" CACHE PATH "libpng's source, unpacked from Debian's package")

# One link-time-optimised module. The game's own code and the interface are compiled for size; the
# engine and the kits (physics, drawing, the vehicle), where a frame spends its time, for speed
# (engine/ and kits/ CMakeLists), and the link optimises for speed. Measured side by side against -Oz
# throughout: a driving frame's work in the module about an eighth less, the download before the first
# frame 47 KB more (1108 KB gzip); -O3 throughout takes a third off the frame's work but adds 227 KB,
# more than the first frame's budget allows.
add_compile_options(-Oz -flto -fexceptions)
# clang 14 keeps coroutines under std::experimental (engine/util/Coroutine.h picks them) and warns.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-O3 -flto -fexceptions)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${HAULROAD_WEB_INCLUDE})
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(web_fmt INTERFACE)
target_link_libraries(web_fmt INTERFACE web_headers)
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS web_fmt)
# One thread: the game's main loop runs on the page's animation frames.
add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)

add_library(bullet_deps INTERFACE)
target_include_directories(bullet_deps SYSTEM INTERFACE ${HAULROAD_WEB_BULLET}/include/bullet)
target_link_libraries(bullet_deps INTERFACE ${HAULROAD_WEB_BULLET}/lib/libBulletDynamics.a
  ${HAULROAD_WEB_BULLET}/lib/libBulletCollision.a ${HAULROAD_WEB_BULLET}/lib/libLinearMath.a)

# stb_image, compiled here (the native build links Debian's libstb).
add_library(stb STATIC ${PROJECT_SOURCE_DIR}/app/web/StbImage.c)
target_link_libraries(stb PRIVATE web_headers)

# zlib and libpng from Debian's source packages, for the pictures from the network (kits/images). Only
# the library sources; libpng's configuration is its shipped default.
set(zlib_names adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
list(TRANSFORM zlib_names PREPEND ${HAULROAD_WEB_ZLIB_SRC}/)
list(TRANSFORM zlib_names APPEND .c)
add_library(web_zlib STATIC ${zlib_names})
target_include_directories(web_zlib SYSTEM PUBLIC ${HAULROAD_WEB_ZLIB_SRC})
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

set(png_config ${CMAKE_BINARY_DIR}/web-png)
configure_file(${HAULROAD_WEB_PNG_SRC}/scripts/pnglibconf.h.prebuilt ${png_config}/pnglibconf.h COPYONLY)
set(png_names png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio
  pngwrite pngwtran pngwutil)
list(TRANSFORM png_names PREPEND ${HAULROAD_WEB_PNG_SRC}/)
list(TRANSFORM png_names APPEND .c)
add_library(web_png STATIC ${png_names})
target_include_directories(web_png SYSTEM PUBLIC ${HAULROAD_WEB_PNG_SRC} ${png_config})
target_link_libraries(web_png PUBLIC web_zlib)
target_compile_options(web_png PRIVATE -w)
add_library(PNG::PNG ALIAS web_png)
