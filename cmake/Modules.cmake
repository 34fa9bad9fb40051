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
  set_property(GLOBAL APPEND PROPERTY CS_MODULES ${name})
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
