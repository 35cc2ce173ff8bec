# Single-instance start: the entry's decision (plain C++, no Qt) and its
# Linux backend (Qt Core + Network).

add_library(manovo2_instance_entry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/instance_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instance_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instance_protocol.cpp
)

if(MANOVO2_WITH_QT)
  add_library(manovo2_instance STATIC
    ${CMAKE_CURRENT_LIST_DIR}/single_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/single_instance_platform.cpp
  )
  target_link_libraries(manovo2_instance
    PUBLIC manovo2_instance_entry Qt6::Core Qt6::Network)
endif()
