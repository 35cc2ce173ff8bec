# Single-instance start: the instance's place and its sockets (plain C++, no
# Qt), and the Linux backend (Qt Core, for the running copy's event loop)
# that answers the decisions of desktop/second_start.h.

# The home folder of the running uid, never another user's (POSIX); the
# settings file is kept there too. With the path names a start takes apart.
add_library(manovo2_home_folder STATIC ${CMAKE_CURRENT_LIST_DIR}/home_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/path_names.cpp)
target_compile_features(manovo2_home_folder PUBLIC cxx_std_20)

add_library(manovo2_instance_sockets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/instance_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_socket.cpp
)
target_link_libraries(manovo2_instance_sockets PRIVATE manovo2_home_folder)

if(MANOVO2_WITH_QT)
  add_library(manovo2_instance STATIC
    ${CMAKE_CURRENT_LIST_DIR}/single_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/single_instance_platform.cpp
  )
  target_link_libraries(manovo2_instance
    PUBLIC manovo2_second_start manovo2_instance_sockets Qt6::Core
    PRIVATE manovo2_x11_startup_notification)
endif()
