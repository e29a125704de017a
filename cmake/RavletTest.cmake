# ravlet_test_area(var): the part of the code the calling folder's tests belong to, a ctest label
# beside gui or headless: desktop, handheld or common for tests/app/<program>/..., base for the
# store's tests, else journey or bench and the like (the folder under tests/).
function(ravlet_test_area var)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" parts "${rel}")
  list(GET parts 0 area)
  if(area STREQUAL "app")
    list(GET parts 1 area)
  endif()
  set(${var} ${area} PARENT_SCOPE)
endfunction()

# ravlet_label_cases(target labels): gives every case that gtest_discover_tests found in the
# target the labels. The discovery itself keeps only the first element of a list-valued property,
# so the labels are set by a file ctest reads after the discovered cases.
function(ravlet_label_cases target labels)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
  file(WRITE ${file}
    "if(DEFINED ${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# ravlet_add_test(NAME name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# Builds one GoogleTest program and registers each of its tests with ctest.
function(ravlet_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    RAVLET_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set(labels headless)
  if(T_LABELS)
    set(labels ${T_LABELS})
  endif()
  ravlet_test_area(area)
  list(APPEND labels ${area})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  ravlet_label_cases(${T_NAME} "${labels}")
endfunction()

# ravlet_add_folder_tests(name LIBS ...): one test program from every *_test.cpp of the folder.
function(ravlet_add_folder_tests name)
  cmake_parse_arguments(F "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    ravlet_add_test(NAME ${name} SOURCES ${sources} LIBS ${F_LIBS} LABELS ${F_LABELS})
  endif()
endfunction()

# ravlet_add_gui_test(NAME name SOURCES a.cpp ... LIBS ... [TIMEOUT seconds])
# One GoogleTest program that starts wx once (tests/support/wxGuiTestMain.cpp) and builds real
# windows. Each of its test cases is a ctest test of its own (`ctest -R Suite.Case` runs one),
# run under a virtual display of its own (tests/support/xvfb-gtest.sh), with the labels gui and
# the program's area (ravlet_test_area) and the timeout given.
function(ravlet_add_gui_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/wxGuiTestMain.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ravlet_wx_gui GTest::gtest)
  target_compile_definitions(${T_NAME} PRIVATE
    RAVLET_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  # The discovery lists the cases without a display; every case then runs through the script.
  set_target_properties(${T_NAME} PROPERTIES
    CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/xvfb-gtest.sh)
  ravlet_test_area(area)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${T_TIMEOUT})
  ravlet_label_cases(${T_NAME} "gui;${area}")
endfunction()
