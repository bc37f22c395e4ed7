# The web build (Emscripten): the libraries come from RIDGELINE_WEB_DEPS, a prefix that
# web/build-deps.sh fills from Debian's source packages; the header-only ones are the system's.
# Sources that need the desktop (fontconfig, Recast/Detour, a blocking frame loop, a plain file
# system) are swapped for the ones in the web/ folders next to them.
if(NOT RIDGELINE_WEB_DEPS)
  message(FATAL_ERROR "RIDGELINE_WEB_DEPS must name the prefix that web/build-deps.sh built")
endif()
set(web_deps ${RIDGELINE_WEB_DEPS})

# The toolchain's CMake knows no whole-archive feature for this linker.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# CLI11 and the loaders throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Header-only libraries, through links so that the rest of /usr/include stays out of sight.
set(web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
if(NOT EXISTS /usr/include/tiny_gltf.h)
  message(FATAL_ERROR "/usr/include/tiny_gltf.h is missing: run scripts/install-deps")
endif()
file(CREATE_LINK /usr/include/tiny_gltf.h ${web_headers}/tiny_gltf.h SYMBOLIC)

add_library(ridgeline_deps INTERFACE)
target_include_directories(ridgeline_deps SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/cmake/web/include
  ${web_deps}/include ${web_deps}/include/SDL2 ${web_deps}/include/bullet
  ${web_deps}/include/freetype2 ${web_headers} ${web_headers}/stb)
target_link_libraries(ridgeline_deps INTERFACE
  ${web_deps}/lib/libSDL2_ttf.a ${web_deps}/lib/libSDL2_mixer.a ${web_deps}/lib/libSDL2.a
  ${web_deps}/lib/libfreetype.a ${web_deps}/lib/libsqlite3.a
  ${web_deps}/lib/libBulletCollision.a ${web_deps}/lib/libLinearMath.a)
target_compile_definitions(ridgeline_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
# The page links its window side in with the rest.
add_library(ridgeline_window_deps INTERFACE)

# Desktop sources and their web stand-ins.
set(RIDGELINE_WEB_REPLACED
  platform/render/FontLocator.cpp
  platform/render/WindowLoop.cpp platform/render/gl/GlWindow.cpp
  platform/nav/NavMeshDetour.cpp platform/nav/NavMeshBaker.cpp platform/nav/NavCrowdDetour.cpp
  platform/store/OpenSettingsStore.cpp platform/core/KeptFiles.cpp
  platform/java/JavaVm.cpp platform/render/WindowModule.cpp)

function(ridgeline_web_sources var)
  set(sources ${${var}})
  foreach(f ${RIDGELINE_WEB_REPLACED})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${f})
  endforeach()
  file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*/web/*.cpp
    ${CMAKE_SOURCE_DIR}/platform/*/*/web/*.cpp)
  set(${var} ${sources} ${web_sources} PARENT_SCOPE)
endfunction()

# The page's program: ridgeline.js, ridgeline.wasm and ridgeline.data (the assets and the font).
function(ridgeline_web_app target font)
  set(web ${CMAKE_SOURCE_DIR}/web)
  # '$' does not survive the generator's escaping, so these names travel in a response file.
  file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.rsp
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    "@${CMAKE_BINARY_DIR}/library-funcs.rsp"
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[\"callMain\",\"ccall\",\"FS\",\"IDBFS\"]"
    "SHELL:--js-library ${web}/nav-library.js" "SHELL:--js-library ${web}/page-library.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${font}@/fonts/game.ttf"
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file *.py" "SHELL:--exclude-file *.pyc")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/nav-library.js ${web}/page-library.js ${font})
endfunction()

add_library(CLI11::CLI11 INTERFACE IMPORTED)

# No Java in a page (platform/java/web answers every call with that).
add_library(ridgeline_jni INTERFACE)
add_custom_target(ridgeline_java)
set(RIDGELINE_JAVA_CLASSES "")

# The navigation tests (meshes and crowds) on the web's navigation backend, under node:
# web/nav-tests.mjs hands them the navigation module and runs them.
function(ridgeline_web_nav_tests)
  set(gtest /usr/src/googletest/googletest)
  if(NOT EXISTS ${gtest}/src/gtest-all.cc)
    message(FATAL_ERROR "${gtest} is missing: run scripts/install-deps")
  endif()
  set(gtest_sources ${gtest}/src/gtest-all.cc ${gtest}/src/gtest_main.cc)
  set_source_files_properties(${gtest_sources} PROPERTIES COMPILE_OPTIONS "-w")
  add_executable(nav_web_tests ${ARGN} ${gtest_sources})
  target_include_directories(nav_web_tests SYSTEM PRIVATE ${gtest} ${gtest}/include)
  target_include_directories(nav_web_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(nav_web_tests PRIVATE ridgeline_platform)
  target_link_options(nav_web_tests PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createNavTests -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/nav-library.js")
  set_property(TARGET nav_web_tests APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/nav-library.js)
endfunction()
