# Single-instance start: the instance's place and its sockets (plain C++, no
# Qt), and the Linux backend (Qt Core, for the running copy's event loop)
# that answers the decisions of desktop/second_start.h.

add_library(manovo2_instance_sockets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/instance_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_socket.cpp
)

if(MANOVO2_WITH_QT)
  add_library(manovo2_instance STATIC
    ${CMAKE_CURRENT_LIST_DIR}/single_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/single_instance_platform.cpp
  )
  target_link_libraries(manovo2_instance
    PUBLIC manovo2_second_start manovo2_instance_sockets Qt6::Core
    PRIVATE manovo2_x11_startup_notification)
endif()
