// The glTF model is built with tinygltf from the character's joints, its models' triangles and the sampled
// animations, and serialised by tinygltf into memory; our own file writer puts the bytes on disk,
// so a file is never left half written or read-only.
#include "export/gltfexport.h"

#include "core/editorstate.h"
#include "files/filebytes.h"
#include "export/gltfanimation.h"
#include "export/gltffiles.h"
#include "export/gltfmesh.h"
#include "character/jointframes.h"
#include "character/jointrotation.h"
#include "character/modelfiles.h"

#include "character/gltflibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr size_t kNameLimit = 255;  // longest file name, in bytes (Linux) or UTF-16 units (Windows)

bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(nativePath(path), error);
}

// The character's models as triangles: its 3DS files scaled as the scene scales them, and its own
// meshes as they are; false with the model that can't be read.
bool readModelMeshes(const Character& character, std::vector<Mesh>& meshes, std::string* error) {
    int size = fileExists(wholeModelPath(editorState.contentDirectory)) ? kModelSize : 0;
    meshes.clear();
    for (const Model& model : character.models) {
        meshes.push_back(model.mesh);
        if (model.file3ds.empty()) continue;
        std::string path = characterPath(character, model.file3ds), reason;
        if (!readPartMesh(path, size, meshes.back(), &reason)) {
            *error = "cannot read model " + path + ": " + reason;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The standing height

// From the lowest to the highest point of the models in the rest pose, in joint units; 0 when
// the models hold no triangles.
double restHeight(const Character& character, const std::vector<Mesh>& meshes) {
    const std::vector<Matrix4> frames = jointFrames(character, PoseFrame{});
    double low = INFINITY, high = -INFINITY;
    auto measure = [&](const Matrix4& frame, int model) {
        if (model < 0) return;
        const std::vector<float>& positions = meshes[size_t(model)].positions;
        for (size_t i = 0; i + 2 < positions.size(); i += 3) {
            float at[3];
            transformPoint(frame, &positions[i], at);
            low = std::min(low, double(at[2]));
            high = std::max(high, double(at[2]));
        }
    };
    for (size_t j = 0; j < character.joints.size(); ++j) measure(frames[j], character.joints[j].model);
    for (const Attachment& attachment : character.attachments) {
        Matrix4 placed;
        std::copy(attachment.matrix, attachment.matrix + 16, placed.m);
        measure(frames[size_t(attachment.joint)] * placed, attachment.model);
    }
    return high > low ? high - low : 0;
}

// ---------------------------------------------------------------------------------------------
// The model

struct ModelBuilder {
    tinygltf::Model model;
    std::vector<unsigned char>& bytes() { return model.buffers[0].data; }
};

// Appends data to the buffer as a new view, 4-byte aligned.
int addView(ModelBuilder& b, const void* data, size_t size, int target) {
    std::vector<unsigned char>& bytes = b.bytes();
    bytes.resize((bytes.size() + 3) & ~size_t(3));
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = size;
    view.target = target;
    const unsigned char* first = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), first, first + size);
    b.model.bufferViews.push_back(view);
    return int(b.model.bufferViews.size() - 1);
}

// A float accessor of components values per element; bounds are written when asked (positions
// and animation times need them).
int addFloats(ModelBuilder& b, const std::vector<float>& values, int components, int type, int target, bool bounds) {
    tinygltf::Accessor accessor;
    accessor.bufferView = addView(b, values.data(), values.size() * sizeof(float), target);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.type = type;
    accessor.count = values.size() / components;
    if (bounds) {
        accessor.minValues.assign(components, INFINITY);
        accessor.maxValues.assign(components, -INFINITY);
        for (size_t i = 0; i < values.size(); ++i) {
            accessor.minValues[i % components] = std::min(accessor.minValues[i % components], double(values[i]));
            accessor.maxValues[i % components] = std::max(accessor.maxValues[i % components], double(values[i]));
        }
    }
    b.model.accessors.push_back(accessor);
    return int(b.model.accessors.size() - 1);
}

// The triangles' indices, as unsigned shorts when every index fits below the largest one (which
// glTF keeps for restarting strips).
int addIndices(ModelBuilder& b, const Mesh& mesh) {
    tinygltf::Accessor accessor;
    size_t corners = mesh.positions.size() / 3;
    if (corners <= 0xFFFF) {
        std::vector<uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
        accessor.bufferView =
            addView(b, shorts.data(), shorts.size() * sizeof(uint16_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    } else {
        accessor.bufferView = addView(b, mesh.indices.data(), mesh.indices.size() * sizeof(uint32_t),
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    }
    accessor.type = TINYGLTF_TYPE_SCALAR;
    accessor.count = mesh.indices.size();
    b.model.accessors.push_back(accessor);
    return int(b.model.accessors.size() - 1);
}

// The side files are named after the target with the characters a URI would have to escape
// replaced, so their names stand in the .gltf as they are.
std::string uriSafe(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
    return name;
}

// JPEG and PNG images go into the file as they are; other images (a BMP) leave the part
// untextured.
const char* imageMimeType(const std::string& bytes) {
    if (bytes.size() > 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0) return "image/jpeg";
    if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0) return "image/png";
    return nullptr;
}

// The bytes of a regular file; empty when it is missing or is no regular file.
std::string readWholeFile(const std::string& path) {
    std::string bytes, reason;
    FILE* file = openRegularFile(nativePath(path), &reason);
    if (!file) return bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

// A file name made of stem and tail within the system's limit: the stem (ours, never the user's
// target name) loses its end when both would pass it.
std::string sideFileName(const std::string& stem, const std::string& tail) {
    return stem.substr(0, std::min(stem.size(), kNameLimit - tail.size())) + tail;
}

// A material that draws like the view: the texture's colours, unlit by metal, on both faces
// (the view culls nothing and the left limbs are mirrored). Its image, when it has one, goes into
// the buffer of a .glb or into images for a file beside the .gltf.
int addMaterial(ModelBuilder& b, const std::string& name, const std::string& bytes, const std::string& fileStem,
                bool binary, std::vector<ExportFile>& images) {
    tinygltf::Material material;
    material.name = name;
    material.doubleSided = true;
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = 1;
    if (const char* mime = imageMimeType(bytes)) {
        tinygltf::Image image;
        image.name = name;
        image.mimeType = mime;
        std::string fileName =
            sideFileName(fileStem, "_" + uriSafe(name) + (std::strcmp(mime, "image/png") == 0 ? ".png" : ".jpg"));
        if (binary) {
            image.bufferView = addView(b, bytes.data(), bytes.size(), 0);
        } else {
            image.uri = fileName;
            images.push_back({fileName, bytes});
        }
        b.model.images.push_back(image);
        tinygltf::Texture texture;
        texture.sampler = 0;
        texture.source = int(b.model.images.size() - 1);
        b.model.textures.push_back(texture);
        material.pbrMetallicRoughness.baseColorTexture.index = int(b.model.textures.size() - 1);
    }
    b.model.materials.push_back(material);
    return int(b.model.materials.size() - 1);
}

// One material per texture of the character, then an untextured one when a model has no texture;
// the material of each texture, the untextured one last.
std::vector<int> addMaterials(ModelBuilder& b, const Character& character, const std::string& fileStem, bool binary,
                              std::vector<ExportFile>& images) {
    std::string shown = shownObjectPath(editorState.selectedObjectPath, editorState.contentDirectory, fileExists);
    std::vector<int> materialOf;
    for (size_t t = 0; t < character.textures.size(); ++t) {
        std::string file = textureFilePath(character, int(t), shown, fileExists);
        std::string bytes = file.empty() ? character.textures[t].bytes : readWholeFile(file);
        materialOf.push_back(addMaterial(b, character.textures[t].name, bytes, fileStem, binary, images));
    }
    bool untextured = std::any_of(character.models.begin(), character.models.end(), [&](const Model& m) {
        return m.texture < 0 || size_t(m.texture) >= materialOf.size();
    });
    materialOf.push_back(untextured ? addMaterial(b, "plain", "", fileStem, binary, images) : -1);
    return materialOf;
}

// One mesh per model that has triangles; -1 for an empty model.
std::vector<int> addMeshes(ModelBuilder& b, const Character& character, const std::vector<Mesh>& meshes,
                           const std::vector<int>& materialOf) {
    std::vector<int> meshOf(meshes.size(), -1);
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Mesh& part = meshes[i];
        if (part.indices.empty()) continue;
        int texture = character.models[i].texture;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material =
            materialOf[texture >= 0 && size_t(texture) + 1 < materialOf.size() ? size_t(texture)
                                                                               : materialOf.size() - 1];
        primitive.attributes["POSITION"] =
            addFloats(b, part.positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        primitive.attributes["NORMAL"] =
            addFloats(b, part.normals, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        primitive.attributes["TEXCOORD_0"] =
            addFloats(b, part.texcoords, 2, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        primitive.indices = addIndices(b, part);
        tinygltf::Mesh mesh;
        mesh.name = character.models[i].name;
        mesh.primitives.push_back(primitive);
        b.model.meshes.push_back(mesh);
        meshOf[i] = int(b.model.meshes.size() - 1);
    }
    return meshOf;
}

std::vector<double> rotationOf(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Node i is joint i: offset, rest rotation (slot 0), scale, mesh and children; then the models
// the joints carry, each a node of its own under its joint. Above body1, unless the editor's axes
// are asked for, the root node named for the character: a turn of -90 degrees about x takes the
// editor's z up and -y front to glTF's y up and +z front (editor (x, y, z) is glTF (x, z, -y)), and
// a uniform scale takes joint units to metres.
void addNodes(ModelBuilder& b, const Character& character, const std::vector<int>& meshOf, bool editorAxes,
              double metresPerUnit) {
    auto meshOfModel = [&](int model) {
        return model >= 0 && size_t(model) < meshOf.size() ? meshOf[size_t(model)] : -1;
    };
    for (const Joint& joint : character.joints) {
        tinygltf::Node node;
        node.name = joint.name;
        node.translation.assign(joint.offset, joint.offset + 3);
        node.rotation = rotationOf(jointRotation(joint, PoseFrame{}));
        node.scale.assign(joint.scale, joint.scale + 3);
        node.mesh = meshOfModel(joint.model);
        b.model.nodes.push_back(node);
    }
    for (size_t j = 1; j < character.joints.size(); ++j)
        b.model.nodes[size_t(character.joints[j].parent)].children.push_back(int(j));
    for (const Attachment& attachment : character.attachments) {
        tinygltf::Node node;
        node.name = character.models[size_t(attachment.model)].name;
        node.matrix.assign(attachment.matrix, attachment.matrix + 16);
        node.mesh = meshOfModel(attachment.model);
        b.model.nodes.push_back(node);
        b.model.nodes[size_t(attachment.joint)].children.push_back(int(b.model.nodes.size() - 1));
    }
    tinygltf::Scene scene;
    scene.name = "gestura";
    if (editorAxes) {
        scene.nodes.push_back(0);
    } else {
        tinygltf::Node root;
        root.name = character.name;
        const double halfTurn = std::sqrt(0.5);
        root.rotation = {-halfTurn, 0, 0, halfTurn};
        root.scale.assign(3, metresPerUnit);
        root.children.push_back(0);
        b.model.nodes.push_back(root);
        scene.nodes.push_back(int(b.model.nodes.size() - 1));
    }
    b.model.scenes.push_back(scene);
    b.model.defaultScene = 0;
}

void addChannel(ModelBuilder& b, tinygltf::Animation& animation, int input, const std::vector<float>& output, int type,
                const std::string& interpolation, int node, const char* path) {
    tinygltf::AnimationSampler sampler;
    sampler.input = input;
    sampler.output = addFloats(b, output, type == TINYGLTF_TYPE_VEC4 ? 4 : 3, type, 0, false);
    sampler.interpolation = interpolation;
    animation.samplers.push_back(sampler);
    tinygltf::AnimationChannel channel;
    channel.sampler = int(animation.samplers.size() - 1);
    channel.target_node = node;
    channel.target_path = path;
    animation.channels.push_back(channel);
}

// Rotation keys of every posable joint, and body1's offset raised by the jump: the height is in
// scene units, and the scene draws a joint unit kCharacterScale long.
void addAnimation(ModelBuilder& b, const Character& character, const SampledAnimation& sampled) {
    tinygltf::Animation animation;
    animation.name = sampled.name;
    std::vector<float> times(sampled.times.begin(), sampled.times.end());
    int input = addFloats(b, times, 1, TINYGLTF_TYPE_SCALAR, 0, true);
    const std::string interpolation = sampled.stepped ? "STEP" : "LINEAR";
    for (size_t j = 0; j < character.joints.size(); ++j) {
        const Joint& joint = character.joints[j];
        if (joint.part < 0) continue;
        std::vector<float> rotations;
        Quaternion previous{0, 0, 0, 1};
        for (const PoseFrame& pose : sampled.poses) {
            Quaternion q = jointRotation(joint, pose);
            // Neighbouring keys on the same side of the sphere, so blending takes the short way.
            if (q.x * previous.x + q.y * previous.y + q.z * previous.z + q.w * previous.w < 0)
                q = {-q.x, -q.y, -q.z, -q.w};
            previous = q;
            rotations.insert(rotations.end(), {float(q.x), float(q.y), float(q.z), float(q.w)});
        }
        addChannel(b, animation, input, rotations, TINYGLTF_TYPE_VEC4, interpolation, int(j), "rotation");
    }
    if (!sampled.heights.empty()) {
        std::vector<float> offsets;
        const float* rest = character.joints[0].offset;
        for (float height : sampled.heights)
            offsets.insert(offsets.end(), {rest[0], rest[1], rest[2] + height / kCharacterScale});
        addChannel(b, animation, input, offsets, TINYGLTF_TYPE_VEC3, interpolation, 0, "translation");
    }
    b.model.animations.push_back(animation);
}

// ---------------------------------------------------------------------------------------------
// Every number written is finite

bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// What holds the first number of the model that is not finite, "" when every one is: glTF has
// no way to write an infinity or NaN, so such a file would be broken.
std::string nonFiniteNumber(const tinygltf::Model& model) {
    for (const tinygltf::Node& node : model.nodes)
        if (!allFinite(node.translation) || !allFinite(node.rotation) || !allFinite(node.scale))
            return "node " + node.name;
    for (size_t a = 0; a < model.accessors.size(); ++a) {
        const tinygltf::Accessor& accessor = model.accessors[a];
        std::string what = "accessor " + std::to_string(a);
        if (!allFinite(accessor.minValues) || !allFinite(accessor.maxValues)) return what;
        if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) continue;
        const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
        const unsigned char* bytes = model.buffers[size_t(view.buffer)].data.data() + view.byteOffset;
        for (size_t i = 0; i < view.byteLength / sizeof(float); ++i) {
            float value;
            std::memcpy(&value, bytes + i * sizeof(float), sizeof value);
            if (!std::isfinite(value)) return what;
        }
    }
    return "";
}

// ---------------------------------------------------------------------------------------------
// Files

bool endsWith(std::string text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The .gltf's JSON as tinygltf writes it to a stream, with the buffer named as the file beside it
// instead of embedded.
bool gltfText(tinygltf::Model& model, const std::string& bufferName, std::string* text) {
    std::vector<unsigned char> data;
    std::swap(data, model.buffers[0].data);
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    bool ok = writer.WriteGltfSceneToStream(&model, stream, true, false);
    std::swap(data, model.buffers[0].data);
    if (!ok) return false;
    nlohmann::json json = nlohmann::json::parse(stream.str(), nullptr, false);
    if (json.is_discarded() || !json.contains("buffers")) return false;
    json["buffers"][0] = {{"byteLength", model.buffers[0].data.size()}, {"uri", bufferName}};
    *text = json.dump(2);
    return true;
}

bool writeBinary(tinygltf::Model& model, const std::string& path, std::string* error) {
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    std::string reason = "the model cannot be serialised";
    if (writer.WriteGltfSceneToStream(&model, stream, false, true) &&
        replaceFile(nativePath(path), stream.str(), &reason))
        return true;
    *error = "cannot write " + path + ": " + reason;
    return false;
}

// The .gltf last: until it has its place no earlier export's .gltf refers to a new side file.
bool writeSeparate(tinygltf::Model& model, const std::string& bufferName, std::vector<ExportFile> files,
                   const std::string& path, std::string* error) {
    std::string text;
    if (!gltfText(model, bufferName, &text)) {
        *error = "cannot write " + path + ": the model cannot be serialised";
        return false;
    }
    const std::vector<unsigned char>& data = model.buffers[0].data;
    files.insert(files.begin(), {bufferName, std::string(data.begin(), data.end())});
    const size_t nameStart = path.find_last_of("/\\") + 1;  // 0 without a folder
    files.push_back({path.substr(nameStart), text});
    return writeFileSet(path.substr(0, nameStart), files, error);
}

// What the export holds, for the line that reports it.
std::string describe(const tinygltf::Model& model, const GltfExportOptions& options) {
    std::ostringstream text;
    text << model.nodes.size() << " nodes, " << model.animations.size() << " animations, ";
    if (options.editorAxes)
        text << "editor axes and units";
    else
        text << options.standingHeight << " m tall";
    return text.str();
}

}  // namespace

bool exportGltf(const Character& character, const std::string& path, const GltfExportOptions& options,
                std::string* summary, std::string* error) {
    const bool binary = endsWith(path, ".glb");
    if (!binary && !endsWith(path, ".gltf")) {
        *error = "not a .gltf or .glb file name: " + path;
        return false;
    }
    std::vector<Mesh> meshes;
    if (!readModelMeshes(character, meshes, error)) return false;
    double metresPerUnit = 1;
    if (!options.editorAxes) {
        double height = restHeight(character, meshes);
        metresPerUnit = height > 0 ? options.standingHeight / height : 0;
        if (!(metresPerUnit >= FLT_MIN && metresPerUnit <= FLT_MAX)) {
            std::ostringstream text;
            if (height > 0)
                text << "a standing height of " << options.standingHeight
                     << " m gives a scale beyond what the file can hold";
            else
                text << "the character's height cannot be measured: its models are empty";
            *error = text.str();
            return false;
        }
    }

    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    const std::string stem = uriSafe(name.substr(0, name.size() - (binary ? 4 : 5)));
    ModelBuilder b;
    b.model.asset.version = "2.0";
    b.model.asset.generator = "gestura";
    b.model.buffers.resize(1);
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    b.model.samplers.push_back(sampler);

    std::vector<ExportFile> images;
    std::vector<int> materialOf = addMaterials(b, character, stem, binary, images);
    addNodes(b, character, addMeshes(b, character, meshes, materialOf), options.editorAxes, metresPerUnit);
    for (const SampledAnimation& animation : keySequenceAnimations(character)) addAnimation(b, character, animation);
    addAnimation(b, character, framesAnimation());
    if (b.model.samplers.size() == 1 && b.model.textures.empty()) b.model.samplers.clear();

    std::string broken = nonFiniteNumber(b.model);
    if (!broken.empty()) {
        *error = "cannot write " + path + ": " + broken + " holds a number that is not finite";
        return false;
    }
    const std::string bufferName = sideFileName(stem, ".bin");
    bool written = binary ? writeBinary(b.model, path, error) : writeSeparate(b.model, bufferName, images, path, error);
    if (!written) return false;
    *summary = "wrote " + path + " (" + describe(b.model, options) + ")";
    if (!binary) {
        *summary += " with " + bufferName;
        for (const ExportFile& image : images) *summary += ", " + image.name;
    }
    return true;
}
