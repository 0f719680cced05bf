// Fuzz target: the glTF character reader on arbitrary bytes (seeded with characters of boxes as
// the export writes them), with no files beside them. A character it takes has all thirteen
// joints, each hung on a joint before it, and models and textures its joints can find.
#include "character/gltfcharacter.h"
#include "character/jointframes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool noFile(const std::string&) { return false; }
bool readNoFile(const std::string&, std::string*, std::string* reason) {
    *reason = "no files";
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Character character;
    std::string error;
    if (!readCharacterBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.glb", "",
                            CharacterFiles{noFile, readNoFile}, &character, &error))
        return 0;
    if (character.joints.size() != 13) std::abort();
    for (size_t j = 0; j < character.joints.size(); ++j) {
        const Joint& joint = character.joints[j];
        if (j > 0 && (joint.parent < 0 || size_t(joint.parent) >= j)) std::abort();
        if (joint.model >= int(character.models.size())) std::abort();
    }
    for (const Model& model : character.models) {
        if (model.texture >= int(character.textures.size())) std::abort();
        for (uint32_t index : model.mesh.indices)
            if (size_t(index) * 3 + 2 >= model.mesh.positions.size()) std::abort();
    }
    for (const Attachment& attachment : character.attachments)
        if (attachment.joint < 0 || size_t(attachment.joint) >= character.joints.size() || attachment.model < 0 ||
            size_t(attachment.model) >= character.models.size())
            std::abort();
    jointFrames(character, PoseFrame{});
    return 0;
}
