# ravlet_add_library(name [SOURCES a.cpp ...] [EXCLUDE a.cpp ...] [HEADERS a.h ...]
#                    [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library from every .cpp of the calling folder (or from SOURCES), less EXCLUDE.
# Every library named is linked as it stands: a misspelt target fails at generation time.
# HEADERS names the headers without a source of their own that belong to this library, in a
# folder that builds several: each header has one library, whose links its includes must keep
# (scripts/check-layers).
function(ravlet_add_library name)
  cmake_parse_arguments(L "" "" "SOURCES;EXCLUDE;HEADERS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  # A file named here that is missing stops the configure step: nothing is left out silently.
  foreach(named IN LISTS L_SOURCES L_EXCLUDE L_HEADERS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${named})
      message(FATAL_ERROR "library ${name}: ${CMAKE_CURRENT_SOURCE_DIR}/${named} is missing")
    endif()
  endforeach()
  if(L_SOURCES)
    list(TRANSFORM L_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(skip IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${skip})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(L_PUBLIC_LIBS)
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS})
  endif()
  if(L_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${L_PRIVATE_LIBS})
  endif()
endfunction()

# ravlet_add_subfolders(): adds every sub-folder of the calling folder that has a CMakeLists.txt,
# in name order. The program folders are built this way: one sub-folder a library, program or
# test program, each saying itself whether it needs the wx GUI (see RavletWx.cmake).
function(ravlet_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
