# Shared compile settings and the helpers every area uses to declare its targets.

# Float results must follow the written order of operations (no fused multiply-add).
# Source file names in messages are relative to the tree's top, also when
# ccache (with a base folder) hands the compiler paths relative to the build folder.
file(RELATIVE_PATH OVANA_SOURCE_FROM_BUILD "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
string(REGEX REPLACE "/$" "" OVANA_SOURCE_FROM_BUILD "${OVANA_SOURCE_FROM_BUILD}")
set(OVANA_COMMON_FLAGS -Wall -Wextra -ffp-contract=off
    "-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=")
if(OVANA_SOURCE_FROM_BUILD)
  list(APPEND OVANA_COMMON_FLAGS "-fmacro-prefix-map=${OVANA_SOURCE_FROM_BUILD}/=")
endif()

string(TOLOWER "${OVANA_SANITIZE}" OVANA_SANITIZE_KIND)
if(OVANA_SANITIZE_KIND STREQUAL "thread")
  list(APPEND OVANA_COMMON_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(OVANA_SANITIZE_KIND MATCHES "^(on|address|yes|true|1)$")
  list(APPEND OVANA_COMMON_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(NOT OVANA_SANITIZE_KIND MATCHES "^(off|no|false|0|)$")
  message(FATAL_ERROR "OVANA_SANITIZE must be OFF, ON, address or thread, not '${OVANA_SANITIZE}'")
endif()

add_library(ovana_settings INTERFACE)
target_compile_options(ovana_settings INTERFACE ${OVANA_COMMON_FLAGS})
target_include_directories(ovana_settings INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(ovana_settings INTERFACE Threads::Threads)

# ovana_library(<name> SOURCES <files...> [DEPS <targets...>])
# One static library per engine area or layer. Areas are added in the order of
# OVANA_RUNTIME_AREAS, so a library of ours that is not declared yet belongs
# to a later area (or to none): depending on it would point up the list.
function(ovana_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^ovana_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${area}: ${name} depends on ${dep}, which no earlier area declares; "
                          "an area may depend only on the areas before it in OVANA_RUNTIME_AREAS")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ovana_settings ${ARG_DEPS})
endfunction()

# ovana_test(<name> SOURCES <files...> [DEPS <targets...>])
# One GoogleTest executable per test area, registered with CTest.
function(ovana_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ovana_settings ovana_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "MONO_DEBUG=no-gdb-backtrace" TIMEOUT 300)
endfunction()

# ovana_benchmark(<name> SOURCES <files...> [DEPS <targets...>])
function(ovana_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ovana_settings ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Engine areas, in dependency order: an area may use only the areas before
# it, which ovana_library checks. A nested area (Graphics/Transform) is an
# area of its own. Runtime/, Tests/Runtime/ and Benchmarks/Runtime/ add each
# area that has a CMakeLists.txt, so areas can land one at a time. An area
# under External/ is a library kept beside Runtime/ (its tests and benchmarks
# beside Tests/Runtime/ and Benchmarks/Runtime/).
if(NOT DEFINED OVANA_RUNTIME_AREAS)
  set(OVANA_RUNTIME_AREAS
    Utilities Allocator Threads Math Filters/Mesh Geometry Shaders/Properties Shaders/VertexBuffers External/prismoda/Library
    GfxDevice Graphics BaseClasses Serialize
    Graphics/Transform Input GameCode Misc Graphics/Texture GfxDevice/Module Shaders External/prismoda/Library/Runtime Graphics/Texture/Builtin GfxDevice/opengles20 GfxDevice/opengles Filters Filters/Misc GfxDevice/BatchRenderer Camera IMGUI
    Mono Scripting Shaders/Asset vektrum Animation ExportGenerated/iPhonePlayer-armv7)
endif()

# The platform layer's folder: it implements what the core declares for the
# host (the clock) and the player's shell (folders, options, frames).
set(OVANA_PLATFORM_FOLDER PlatformDependent/Linux)

function(ovana_add_existing_subdirectories)
  get_filename_component(parent_source ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  get_filename_component(parent_binary ${CMAKE_CURRENT_BINARY_DIR} DIRECTORY)
  foreach(folder ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    elseif(folder MATCHES "^External/" AND EXISTS ${parent_source}/${folder}/CMakeLists.txt)
      add_subdirectory(${parent_source}/${folder} ${parent_binary}/${folder})
    endif()
  endforeach()
endfunction()
