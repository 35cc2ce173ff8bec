# The folder-window closer: the decisions (no window system) and the X11
# backend that answers them.
add_library(manovo2_folder_logic STATIC
  ${CMAKE_CURRENT_LIST_DIR}/folder_windows.cpp)
target_include_directories(manovo2_folder_logic PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR})

if(MANOVO2_WITH_QT)
  find_package(PkgConfig REQUIRED)
  # GLOBAL: the tests and the window program link the same target.
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-ewmh)
  add_library(manovo2_folder_closer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x11_error_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11_window_system.cpp)
  target_link_libraries(manovo2_folder_closer
    PUBLIC manovo2_folder_logic
    PRIVATE PkgConfig::XCB)
endif()
