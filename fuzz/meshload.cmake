# The 3DS reader and the model drawing of meshload on arbitrary bytes. The reader, the drawing and
# the text helpers they use are compiled into the target; the drawing goes to real GL through a
# GLX context on the X display of the run (tools/test starts a private Xvfb before the fuzz runs).
# The platform library only provides MessageBoxA for the linker, as message mode stays off.
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(X11 REQUIRED)
gestura_fuzz_target(fuzz_reader3ds
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_reader3ds.cpp
  ${CMAKE_SOURCE_DIR}/meshload/reader3ds.cpp
  ${CMAKE_SOURCE_DIR}/meshload/drawobj.cpp
  ${CMAKE_SOURCE_DIR}/meshload/textutil.cpp
  ${CMAKE_SOURCE_DIR}/meshload/notice.cpp
  ${CMAKE_SOURCE_DIR}/meshload/libstate.cpp)
target_include_directories(fuzz_reader3ds PRIVATE ${CMAKE_SOURCE_DIR}/meshload/include ${CMAKE_SOURCE_DIR}/meshload)
target_compile_definitions(fuzz_reader3ds PRIVATE NOMINMAX)
target_link_libraries(fuzz_reader3ds PRIVATE platform OpenGL::GL OpenGL::GLX X11::X11)
