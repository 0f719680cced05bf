# The 3DS reader of meshload on arbitrary bytes, twice: fuzz_parse3ds reads and checks the record
# alone (no GL, no display), fuzz_reader3ds also draws it into a display list through a GLX
# context on the X display of the run (tools/test starts a private Xvfb before the fuzz runs).
# The reader, the drawing and the text helpers they use are compiled into the targets; the
# platform library only provides MessageBoxA for the linker, as message mode stays off.
set(reader3ds_fuzz_sources
  ${CMAKE_CURRENT_LIST_DIR}/record3ds.cpp
  ${CMAKE_SOURCE_DIR}/meshload/reader3ds.cpp
  ${CMAKE_SOURCE_DIR}/meshload/objtype.cpp
  ${CMAKE_SOURCE_DIR}/meshload/textutil.cpp
  ${CMAKE_SOURCE_DIR}/meshload/notice.cpp
  ${CMAKE_SOURCE_DIR}/meshload/libstate.cpp)
gestura_fuzz_target(fuzz_parse3ds ${CMAKE_CURRENT_LIST_DIR}/fuzz_parse3ds.cpp ${reader3ds_fuzz_sources})

find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
gestura_fuzz_target(fuzz_reader3ds
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_reader3ds.cpp ${CMAKE_SOURCE_DIR}/meshload/drawobj.cpp ${reader3ds_fuzz_sources})
target_link_libraries(fuzz_reader3ds PRIVATE OpenGL::GL OpenGL::GLX X11::X11)

foreach(name fuzz_parse3ds fuzz_reader3ds)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/meshload/include ${CMAKE_SOURCE_DIR}/meshload)
  target_compile_definitions(${name} PRIVATE NOMINMAX)
  target_link_libraries(${name} PRIVATE platform)
endforeach()
