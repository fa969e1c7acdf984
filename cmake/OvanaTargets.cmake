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
# Sanitizer builds are for finding faults, not for speed: light optimisation
# and line tables only (enough for a symbolized report) compile far faster.
# These come after the build type's flags, so they win.
if(NOT OVANA_SANITIZE_KIND MATCHES "^(off|no|false|0|)$")
  list(APPEND OVANA_COMMON_FLAGS -O1 -g1)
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
  set_property(GLOBAL APPEND PROPERTY OVANA_LIBRARIES ${name})
endfunction()

# ovana_separate_units(<library> <files...>)
# Files of <library> (given relative to the calling folder) that compile as
# units of their own: their file-local names clash with another file's.
function(ovana_separate_units library)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${library}
    PROPERTIES OVANA_SEPARATE_UNIT ON)
endfunction()

# With OVANA_JUMBO_BUILD, each library's C++ files compile eight to one unit
# (a generated file that includes them), in their listed order: the same
# headers are compiled far less often. Files made by the build, and those
# marked with ovana_separate_units, stay units of their own. Runs once every
# area has added its files (deferred to the end of the top folder).
set(OVANA_JUMBO_BATCH 8)
# Each test executable's files likewise, OVANA_TEST_JUMBO_BATCH to a unit:
# most of a test file's compile time is the code made for the test
# framework's templates and the headers it shares with its neighbours, which
# one unit pays for once. The test files of one executable keep their
# file-local names apart for this. Sixteen: a cold build of the tests took
# about a sixth less time on three cores than with eight.
set(OVANA_TEST_JUMBO_BATCH 16 CACHE STRING "Test files per compiled unit (0: each file alone)")
function(ovana_make_jumbo_units)
  if(OVANA_JUMBO_BUILD)
    get_property(libraries GLOBAL PROPERTY OVANA_LIBRARIES)
    foreach(library ${libraries})
      ovana_make_jumbo_units_of(${library} ${OVANA_JUMBO_BATCH})
    endforeach()
  endif()
  if(OVANA_TEST_JUMBO_BATCH GREATER 0)
    get_property(tests GLOBAL PROPERTY OVANA_TESTS)
    foreach(test ${tests})
      ovana_make_jumbo_units_of(${test} ${OVANA_TEST_JUMBO_BATCH})
    endforeach()
  endif()
endfunction()

# Puts the target's C++ files into units of <batch_size> files each.
function(ovana_make_jumbo_units_of target batch_size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(binary_folder ${target} BINARY_DIR)
  set(kept)
  set(batch)
  set(batches 0)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
    get_source_file_property(separate ${path} TARGET_DIRECTORY ${target} OVANA_SEPARATE_UNIT)
    get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
    if(path MATCHES "\\.cpp$" AND NOT separate AND NOT generated)
      list(APPEND batch ${path})
    else()
      list(APPEND kept ${source})
    endif()
    list(LENGTH batch size)
    if(size EQUAL batch_size)
      ovana_write_jumbo_unit(unit ${binary_folder}/${target}_jumbo_${batches}.cpp ${batch})
      list(APPEND kept ${unit})
      math(EXPR batches "${batches} + 1")
      set(batch)
    endif()
  endforeach()
  if(batch)
    ovana_write_jumbo_unit(unit ${binary_folder}/${target}_jumbo_${batches}.cpp ${batch})
    list(APPEND kept ${unit})
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

# Writes (when changed) one unit that includes the given files.
function(ovana_write_jumbo_unit out_var unit)
  set(text "// Made by the build: one unit of several files of a target.\n")
  foreach(file ${ARGN})
    string(APPEND text "#include \"${file}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
  set(${out_var} ${unit} PARENT_SCOPE)
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ovana_make_jumbo_units)

# ovana_test(<name> SOURCES <files...> [DEPS <targets...>])
# One GoogleTest executable per test area, registered with CTest.
function(ovana_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(OVANA_TEST_JUMBO_BATCH GREATER 0)
    set_property(GLOBAL APPEND PROPERTY OVANA_TESTS ${name})
    # GCC takes the test files a unit includes for headers and warns of every
    # test whose fixture lives in an anonymous namespace, as is right in a
    # test file.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  target_link_libraries(${name} PRIVATE ovana_settings ovana_test_support ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM ovana_test_support)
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
    Graphics/Transform Input GameCode Misc Input/Module Network Graphics/Texture GfxDevice/Module Shaders External/prismoda/Library/Runtime Graphics/Texture/Builtin GfxDevice/opengles20 GfxDevice/opengles Filters Filters/Misc GfxDevice/BatchRenderer Camera IMGUI
    Mono Scripting Shaders/Asset vektrum Animation Dynamics/Kit Dynamics Audio/Kit Audio Graphics/ParticleSystem ExportGenerated/iPhonePlayer-armv7)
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

# The declared library graph, written for the symbol check
# (Tests/CMake/check-library-symbols.py) when the top folder is done: one line
# per library of the build, tab-separated: name, type, the targets it
# declares (';'-separated) and its archive or objects.
function(ovana_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    ovana_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ovana_write_library_links)
  ovana_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(content "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    # What it links itself, and what it hands on to whoever links it.
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    if(type STREQUAL "STATIC_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
      list(APPEND links ${interface_links})
      set(files "$<TARGET_FILE:${target}>")
    elseif(type STREQUAL "OBJECT_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
      list(APPEND links ${interface_links})
      set(files "$<TARGET_OBJECTS:${target}>")
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      set(links ${interface_links})
      set(files "")
    else()
      continue()
    endif()
    # Only target names are kept: a link through $<LINK_ONLY:x> or
    # $<TARGET_OBJECTS:x> declares x; other expressions declare no target.
    set(declared "")
    foreach(link ${links})
      string(REGEX REPLACE "::@.*$" "" link "${link}")
      if(link MATCHES "^\\$<(LINK_ONLY|TARGET_OBJECTS):([^$<>]+)>$")
        list(APPEND declared ${CMAKE_MATCH_2})
      elseif(NOT link MATCHES "\\$<" AND NOT link MATCHES "-NOTFOUND$")
        list(APPEND declared ${link})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES declared)
    string(APPEND content "${target}\t${type}\t${declared}\t${files}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/library-links.txt CONTENT "${content}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ovana_write_library_links)
