# The 3DS reader of meshload on arbitrary bytes. The reader and the text helpers it uses are
# compiled into the target (no GL, no X); the platform library only provides MessageBoxA for the
# linker, as message mode stays off.
gestura_fuzz_target(fuzz_reader3ds
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_reader3ds.cpp
  ${CMAKE_SOURCE_DIR}/meshload/reader3ds.cpp
  ${CMAKE_SOURCE_DIR}/meshload/textutil.cpp
  ${CMAKE_SOURCE_DIR}/meshload/notice.cpp
  ${CMAKE_SOURCE_DIR}/meshload/libstate.cpp)
target_include_directories(fuzz_reader3ds PRIVATE ${CMAKE_SOURCE_DIR}/meshload)
target_link_libraries(fuzz_reader3ds PRIVATE platform)
set_target_properties(fuzz_reader3ds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
