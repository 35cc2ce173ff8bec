# The folder-window closer's X11 backend: what desktop/folder_windows.h asks
# of the window system.
if(MANOVO2_WITH_QT)
  add_library(manovo2_folder_closer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x11_error_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_window_system.cpp)
  target_link_libraries(manovo2_folder_closer
    PUBLIC manovo2_folder_logic
    PRIVATE PkgConfig::XCB)
endif()
