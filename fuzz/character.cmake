# The glTF character reader on arbitrary bytes; it needs the character room only.
gestura_fuzz_target(fuzz_character
  ${CMAKE_CURRENT_LIST_DIR}/fuzz_character.cpp
  ${CMAKE_SOURCE_DIR}/app/character/character.cpp
  ${CMAKE_SOURCE_DIR}/app/character/gltfcharacter.cpp
  ${CMAKE_SOURCE_DIR}/app/character/gltflibrary.cpp
  ${CMAKE_SOURCE_DIR}/app/character/jointframes.cpp
  ${CMAKE_SOURCE_DIR}/app/character/jointrotation.cpp
  ${CMAKE_SOURCE_DIR}/app/character/warrior.cpp)
target_include_directories(fuzz_character PRIVATE ${CMAKE_SOURCE_DIR}/app)
target_include_directories(fuzz_character SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/gltf-include)
target_compile_definitions(fuzz_character PRIVATE TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)
