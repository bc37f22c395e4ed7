# Third-party libraries, all from Debian packages (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(CLI11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(X11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)

# Bullet: the float build's collision world only.
find_path(BULLET_INCLUDE_DIR btBulletCollisionCommon.h PATH_SUFFIXES bullet REQUIRED)
find_library(BULLET_COLLISION_LIB BulletCollision REQUIRED)
find_library(BULLET_MATH_LIB LinearMath REQUIRED)

# Recast/Detour ship neither CMake config nor pkg-config here.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)

find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)

add_library(ridgeline_deps INTERFACE)
target_include_directories(ridgeline_deps SYSTEM INTERFACE
  ${BULLET_INCLUDE_DIR} ${RECAST_INCLUDE_DIR} ${STB_INCLUDE_DIR} ${TINYGLTF_INCLUDE_DIR})
target_link_libraries(ridgeline_deps INTERFACE
  glm::glm nlohmann_json::nlohmann_json SQLite::SQLite3
  ${BULLET_COLLISION_LIB} ${BULLET_MATH_LIB}
  ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
target_compile_definitions(ridgeline_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# What only the window side uses: the window, GL ES, the font, sound.
add_library(ridgeline_window_deps INTERFACE)
target_link_libraries(ridgeline_window_deps INTERFACE
  SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer X11::X11 PkgConfig::FONTCONFIG PkgConfig::GLES)
