# Which headers a target may include: its own, and those of the targets it links.
#
# Headers are included as "folder/name.h" from the source root, but no target exports the
# source root.  Each library has a folder of its own in the build tree, include/<target>/,
# holding a link to each of its public headers under the same "folder/name.h"; that folder is
# the library's PUBLIC include directory.  So `#include "platform/dialog.h"` compiles in a file
# of db/ only if veskarin_db links veskarin_platform.  The folders are made when CMake runs;
# a header added to a folder appears at the next build (the folders are globbed with
# CONFIGURE_DEPENDS).  tests/core/include_layers.py checks the steps inside one library and
# headers that no file of their own library includes.

set(VESKARIN_HEADER_ROOT ${CMAKE_BINARY_DIR}/include)

# veskarin_public_headers(<target> [FOLDERS <folder>...] [FILES <pattern>...]
#                         [EXCEPT <pattern>...])
# Exposes the headers directly in each folder (not those of its subfolders, which are
# libraries of their own) and the files matching the patterns ("import/store*.h"), less those
# excepted.
function(veskarin_public_headers target)
  cmake_parse_arguments(P "" "" "FOLDERS;FILES;EXCEPT" ${ARGN})
  set(patterns ${P_FILES})
  foreach(folder ${P_FOLDERS})
    list(APPEND patterns ${folder}/*.h)
  endforeach()
  veskarin_glob_headers(headers ${patterns})
  if(P_EXCEPT)
    veskarin_glob_headers(excepted ${P_EXCEPT})
    list(REMOVE_ITEM headers ${excepted})
  endif()
  set(root ${VESKARIN_HEADER_ROOT}/${target})
  veskarin_link_headers(${root} ${headers})
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# veskarin_crossing_headers(<target> PUBLIC|PRIVATE <folder/name.h>...)
# veskarin_crossing_headers(<target> PRIVATE TARGET <library>)
# Headers of a higher layer that a target still includes: those named, or every header the
# library and what it links expose.  The product's are in cmake/layer_crossings.cmake.
function(veskarin_crossing_headers target scope)
  if(ARGV2 STREQUAL "TARGET")
    target_include_directories(${target} ${scope}
      $<TARGET_PROPERTY:${ARGV3},INTERFACE_INCLUDE_DIRECTORIES>)
    return()
  endif()
  set(root ${VESKARIN_HEADER_ROOT}/${target}.crossing)
  veskarin_link_headers(${root} ${ARGN})
  target_include_directories(${target} ${scope} ${root})
endfunction()

# veskarin_folder_headers(<target> <folder>): the whole folder, subfolders too, to the target
# alone; for the tests and the benchmarks, which are not layered.
function(veskarin_folder_headers target folder)
  set(root ${VESKARIN_HEADER_ROOT}/folder.${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# The headers matching the patterns, as paths from the source root.
function(veskarin_glob_headers out)
  set(headers)
  foreach(pattern ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${pattern})
    list(APPEND headers ${found})
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Makes <root>/<folder/name.h> a link to the source header, for each header, and removes the
# links of headers no longer listed.
function(veskarin_link_headers root)
  file(GLOB_RECURSE old LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  foreach(header ${old})
    if(NOT header IN_LIST ARGN)
      file(REMOVE ${root}/${header})
    endif()
  endforeach()
  foreach(header ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${header}: no such header")
    endif()
    if(NOT IS_SYMLINK ${root}/${header})
      get_filename_component(directory ${root}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${directory})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
    endif()
  endforeach()
endfunction()
