# The decoders of the decoder module on arbitrary bytes. Their sources are compiled into the
# target (no X, no GDI) so that libFuzzer sees their coverage; libjpeg and libpng are the system's.
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
gestura_fuzz_target(fuzz_jpeg
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_jpeg.cpp
  ${CMAKE_SOURCE_DIR}/jpeg/imagedecode.cpp
  ${CMAKE_SOURCE_DIR}/jpeg/jpegdecode.cpp
  ${CMAKE_SOURCE_DIR}/jpeg/pngdecode.cpp)
target_include_directories(fuzz_jpeg PRIVATE ${CMAKE_SOURCE_DIR}/jpeg)
target_link_libraries(fuzz_jpeg PRIVATE JPEG::JPEG PNG::PNG)
