# The folder-window closer: the decisions (no window system) and the X11
# backend that answers them.
add_library(manovo2_folder_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/folder_windows.cpp)

if(MANOVO2_WITH_QT)
  add_library(manovo2_folder_closer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x11_error_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_window_system.cpp)
  target_link_libraries(manovo2_folder_closer
    PUBLIC manovo2_folder_logic
    PRIVATE PkgConfig::XCB)
endif()
