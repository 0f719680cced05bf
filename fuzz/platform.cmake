# Fuzz targets of the image readers of the platform layer. The reader sources are compiled into
# each target rather than taken from the plain-built platform_readers, so that libFuzzer sees
# their coverage and ASan checks their reads.
find_package(PNG REQUIRED)
set(platform_reader_sources
  ${PROJECT_SOURCE_DIR}/platform/src/bmpfile.cpp ${PROJECT_SOURCE_DIR}/platform/src/icofile.cpp)
foreach(name fuzz_bmp fuzz_ico)
  gestura_fuzz_target(${name} ${name}.cpp ${platform_reader_sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/platform/src ${PROJECT_SOURCE_DIR}/platform/include)
  target_link_libraries(${name} PRIVATE PNG::PNG)
endforeach()
