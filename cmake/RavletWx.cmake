# ravlet_wx_gui: one interface target with wxWidgets' GUI libraries (GTK3), the web view and
# their include paths, for the windows of both programs. Not loaded for RAVLET_HEADLESS_ONLY.
if(NOT TARGET ravlet_wx_gui)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview aui propgrid html core base)
  add_library(ravlet_wx_gui INTERFACE)
  target_include_directories(ravlet_wx_gui SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(ravlet_wx_gui INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(ravlet_wx_gui INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(ravlet_wx_gui INTERFACE ${wxWidgets_LIBRARIES} ${CMAKE_DL_LIBS})
endif()
