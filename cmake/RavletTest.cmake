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
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS "${labels}")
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
# windows. It runs as one ctest test under a virtual display (xvfb-run -a) with the label gui.
function(ravlet_add_gui_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/wxGuiTestMain.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ravlet_wx_gui GTest::gtest)
  target_compile_definitions(${T_NAME} PRIVATE
    RAVLET_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  add_test(NAME ${T_NAME} COMMAND xvfb-run -a $<TARGET_FILE:${T_NAME}>)
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS gui)
endfunction()
