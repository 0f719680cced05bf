# The pose file reader on arbitrary bytes; it needs only the frame table, not the platform.
gestura_fuzz_target(fuzz_posefile
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_posefile.cpp
  ${CMAKE_SOURCE_DIR}/app/files/posefile.cpp
  ${CMAKE_SOURCE_DIR}/app/files/filebytes.cpp
  ${CMAKE_SOURCE_DIR}/app/core/frametable.cpp)
target_include_directories(fuzz_posefile PRIVATE ${CMAKE_SOURCE_DIR}/app)
