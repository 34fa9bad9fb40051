# Each engine layer and game subsystem is an object library registered here, so every program and
# test binary links all of them whole (component types register themselves at start-up).
define_property(GLOBAL PROPERTY CS_MODULES BRIEF_DOCS "engine and game modules" FULL_DOCS "object libraries")

# cs_add_module(NAME [SOURCES ...] [DEPS ...]): sources default to every .cpp beside the CMakeLists.
function(cs_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB_RECURSE M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} OBJECT ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  # A precompiled header pays for itself from about six files.
  list(LENGTH M_SOURCES count)
  if(count GREATER_EQUAL 6)
    cs_precompile_headers(${name} ENGINE)
  endif()
  if(CS_UNITY_ENGINE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CS_UNITY_BATCH_SIZE})
    # As in the test binaries (tests/CMakeLists.txt): GCC reads a batch's files as headers.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  set_property(GLOBAL APPEND PROPERTY CS_MODULES ${name})
endfunction()

# Precompiled headers: the standard library and nlohmann/json (the content fields reach it from
# most engine files) for the modules, with gtest and gmock on top for the test binaries. Only
# headers from outside the project, so a file still compiles the same without them (CS_PCH=OFF).
set(cs_pch_engine <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional>
                  <string> <string_view> <unordered_map> <utility> <vector> <nlohmann/json.hpp>)
set(cs_pch_tests ${cs_pch_engine} <gtest/gtest.h> <gmock/gmock.h>)

# cs_precompile_headers(TARGET ENGINE|TESTS [REUSE_FROM OTHER]): REUSE_FROM shares OTHER's
# precompiled header, for targets compiled with the same flags.
function(cs_precompile_headers target set)
  cmake_parse_arguments(P "" "REUSE_FROM" "" ${ARGN})
  if(NOT CS_PCH)
    return()
  endif()
  if(P_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE_FROM})
  elseif(set STREQUAL "TESTS")
    target_precompile_headers(${target} PRIVATE ${cs_pch_tests})
  else()
    target_precompile_headers(${target} PRIVATE ${cs_pch_engine})
  endif()
endfunction()

# Links every registered module (objects and usage requirements) into target.
function(cs_link_engine target)
  get_property(mods GLOBAL PROPERTY CS_MODULES)
  foreach(m IN LISTS mods)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${m}>)
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
endfunction()

# One shared library of every module, for the test binaries: each of them would otherwise carry a
# copy of the whole engine and game (hundreds of megabytes each in the sanitizer build).
function(cs_add_engine_library name)
  get_property(mods GLOBAL PROPERTY CS_MODULES)
  add_library(${name} SHARED)
  foreach(m IN LISTS mods)
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${m}>)
    target_link_libraries(${name} PUBLIC ${m})
  endforeach()
endfunction()
