// The glTF model is built with tinygltf from the skeleton, meshload's triangles and the sampled
// animations; the files go to temporary names first and reach their names only when complete.
#include "gltfexport.h"

#include "editorstate.h"
#include "filebytes.h"
#include "gltfanimation.h"
#include "meshload.h"
#include "skeleton.h"

#include "gltflibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// Geometry

// The triangles of one part model as flat arrays, one vertex per corner (the faces are flat).
struct PartMesh {
    std::vector<float> positions, normals, texcoords;
};

// A face normal of unit length; a degenerate face gets +z, which it can't contradict.
void appendUnitNormal(std::vector<float>& normals, const float normal[3]) {
    double length =
        std::sqrt(double(normal[0]) * normal[0] + double(normal[1]) * normal[1] + double(normal[2]) * normal[2]);
    float unit[3] = {0, 0, 1};
    if (length > 0)
        for (int k = 0; k < 3; ++k) unit[k] = float(normal[k] / length);
    for (int corner = 0; corner < 3; ++corner) normals.insert(normals.end(), unit, unit + 3);
}

void collectTriangle(void* context, const float corners[9], const float normal[3], const float uv[6]) {
    PartMesh& mesh = *static_cast<PartMesh*>(context);
    mesh.positions.insert(mesh.positions.end(), corners, corners + 9);
    appendUnitNormal(mesh.normals, normal);
    // The view's textures have their bottom row at v = 0; glTF puts the top row there.
    for (int corner = 0; corner < 3; ++corner) {
        mesh.texcoords.push_back(uv[2 * corner]);
        mesh.texcoords.push_back(1.0f - uv[2 * corner + 1]);
    }
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The nine part models, scaled as the scene scales them; false with the path of a model that
// can't be read.
bool readPartMeshes(std::vector<PartMesh>& meshes, std::string* error) {
    int size = fileExists(wholeModelPath) ? kModelSize : 0;
    meshes.assign(kModelCount, PartMesh{});
    for (int i = 0; i < kModelCount; ++i) {
        std::string path = partModelPath(editorState.startDirectory, i);
        if (!load3DStriangles(path.c_str(), size, collectTriangle, &meshes[i])) {
            *error = "cannot read model " + path;
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rotations

struct Quaternion {
    double x, y, z, w;
};

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// A turn by degrees about an axis, counter-clockwise looking down the axis as glRotatef turns.
Quaternion axisTurn(const float axis[3], float degrees) {
    const double pi = 3.14159265358979323846;
    double half = double(degrees) * pi / 360.0;
    double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
    double s = std::sin(half) / length;
    return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(half)};
}

// The joint's three turns in its axis order, each angle clamped as the drawing clamps it.
Quaternion jointRotation(const Joint& joint, PoseFrame pose) {
    Quaternion q{0, 0, 0, 1};
    for (int k = 0; k < 3; ++k) q = q * axisTurn(joint.rotation[k].axis, jointAngle(joint, k, pose));
    double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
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

// JPEG and PNG images go into the file as they are; other images (a BMP) leave the part
// untextured.
const char* imageMimeType(const std::string& bytes) {
    if (bytes.size() > 3 && std::memcmp(bytes.data(), "\xFF\xD8\xFF", 3) == 0) return "image/jpeg";
    if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1A\n", 8) == 0) return "image/png";
    return nullptr;
}

std::string readWholeFile(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

// A texture image that goes beside a .gltf or into the buffer of a .glb.
struct ImageFile {
    std::string name;  // file name beside the .gltf
    std::string bytes;
};

// A material that draws like the view: the texture's colours, unlit by metal, on both faces
// (the view culls nothing and the left limbs are mirrored).
int addMaterial(ModelBuilder& b, const std::string& name, const std::string& imagePath, const std::string& fileStem,
                bool binary, std::vector<ImageFile>& images) {
    tinygltf::Material material;
    material.name = name;
    material.doubleSided = true;
    material.pbrMetallicRoughness.metallicFactor = 0;
    material.pbrMetallicRoughness.roughnessFactor = 1;
    std::string bytes = readWholeFile(imagePath);
    if (const char* mime = imageMimeType(bytes)) {
        tinygltf::Image image;
        image.name = name;
        image.mimeType = mime;
        std::string fileName = fileStem + "_" + name + (std::strcmp(mime, "image/png") == 0 ? ".png" : ".jpg");
        if (binary)
            image.bufferView = addView(b, bytes.data(), bytes.size(), 0);
        else
            image.uri = fileName;
        images.push_back({fileName, bytes});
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

// One mesh per part model that has triangles; -1 for an empty model.
std::vector<int> addMeshes(ModelBuilder& b, const std::vector<PartMesh>& parts, int warriorMaterial,
                           int shieldMaterial) {
    std::vector<int> meshOf(kModelCount, -1);
    for (int i = 0; i < kModelCount; ++i) {
        const PartMesh& part = parts[i];
        if (part.positions.empty()) continue;
        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        primitive.material = i == listShield ? shieldMaterial : warriorMaterial;
        primitive.attributes["POSITION"] =
            addFloats(b, part.positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        primitive.attributes["NORMAL"] =
            addFloats(b, part.normals, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        primitive.attributes["TEXCOORD_0"] =
            addFloats(b, part.texcoords, 2, TINYGLTF_TYPE_VEC2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        tinygltf::Mesh mesh;
        std::string file = partFiles[i];
        mesh.name = file.substr(0, file.size() - 4);
        mesh.primitives.push_back(primitive);
        b.model.meshes.push_back(mesh);
        meshOf[i] = int(b.model.meshes.size() - 1);
    }
    return meshOf;
}

std::vector<double> rotationOf(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Node i is joint i: offset, rest rotation (slot 0), scale, mesh and children.
void addNodes(ModelBuilder& b, const std::vector<int>& meshOf) {
    for (const Joint& joint : joints) {
        tinygltf::Node node;
        node.name = joint.name;
        node.translation.assign(joint.offset, joint.offset + 3);
        node.rotation = rotationOf(jointRotation(joint, PoseFrame{}));
        node.scale.assign(joint.scale, joint.scale + 3);
        node.mesh = meshOf[joint.list];
        for (int child : joint.children)
            if (child >= 0) node.children.push_back(child);
        b.model.nodes.push_back(node);
    }
    tinygltf::Scene scene;
    scene.name = "gestura";
    scene.nodes.push_back(jBody1);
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
void addAnimation(ModelBuilder& b, const SampledAnimation& sampled) {
    tinygltf::Animation animation;
    animation.name = sampled.name;
    std::vector<float> times(sampled.times.begin(), sampled.times.end());
    int input = addFloats(b, times, 1, TINYGLTF_TYPE_SCALAR, 0, true);
    const std::string interpolation = sampled.stepped ? "STEP" : "LINEAR";
    for (int j = 0; j < kJointCount; ++j) {
        if (joints[j].part < 0) continue;
        std::vector<float> rotations;
        Quaternion previous{0, 0, 0, 1};
        for (const PoseFrame& pose : sampled.poses) {
            Quaternion q = jointRotation(joints[j], pose);
            // Neighbouring keys on the same side of the sphere, so blending takes the short way.
            if (q.x * previous.x + q.y * previous.y + q.z * previous.z + q.w * previous.w < 0)
                q = {-q.x, -q.y, -q.z, -q.w};
            previous = q;
            rotations.insert(rotations.end(), {float(q.x), float(q.y), float(q.z), float(q.w)});
        }
        addChannel(b, animation, input, rotations, TINYGLTF_TYPE_VEC4, interpolation, j, "rotation");
    }
    if (!sampled.heights.empty()) {
        std::vector<float> offsets;
        const float* rest = joints[jBody1].offset;
        for (float height : sampled.heights)
            offsets.insert(offsets.end(), {rest[0], rest[1], rest[2] + height / kCharacterScale});
        addChannel(b, animation, input, offsets, TINYGLTF_TYPE_VEC3, interpolation, jBody1, "translation");
    }
    b.model.animations.push_back(animation);
}

// ---------------------------------------------------------------------------------------------
// Files

bool endsWith(std::string text, const std::string& tail) {
    if (text.size() < tail.size()) return false;
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The side files are named after the target with the characters a URI would have to escape
// replaced, so their names stand in the .gltf as they are.
std::string uriSafe(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
    return name;
}

// A .glb is written whole to a temporary name beside the target, then takes its name.
bool writeBinary(tinygltf::Model& model, const fs::path& target) {
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) return false;
    std::string reason;
    return replaceFile(target, stream.str(), &reason);
}

// Whether a written file holds exactly the expected number of bytes.
bool holds(const fs::path& path, size_t size) {
    std::error_code error;
    return fs::file_size(path, error) == size && !error;
}

// A .gltf and its side files are written into a fresh folder beside the target, checked, and
// moved next to the target with the .gltf last; a failed move takes back the files already moved.
bool writeSeparate(tinygltf::Model& model, const std::vector<ImageFile>& images, const fs::path& target) {
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path staging = folder / ("." + target.filename().string() + ".partial");
    std::error_code error;
    fs::remove_all(staging, error);
    if (!fs::create_directory(staging, error)) return false;

    std::vector<std::string> names{model.buffers[0].uri};
    bool ok = true;
    for (const ImageFile& image : images) {
        std::string reason;
        ok = ok && writeNewFile(staging / image.name, image.bytes, &reason) &&
             holds(staging / image.name, image.bytes.size());
        names.push_back(image.name);
    }
    tinygltf::TinyGLTF writer;
    ok = ok && writer.WriteGltfSceneToFile(&model, (staging / target.filename()).string(), false, false, true, false);
    ok = ok && holds(staging / names[0], model.buffers[0].data.size()) &&
         nlohmann::json::accept(readWholeFile((staging / target.filename()).string()));
    names.push_back(target.filename().string());

    std::vector<fs::path> moved;
    for (size_t i = 0; ok && i < names.size(); ++i) {
        fs::rename(staging / names[i], folder / names[i], error);
        ok = !error;
        if (ok) moved.push_back(folder / names[i]);
    }
    if (!ok)
        for (const fs::path& path : moved) fs::remove(path, error);
    fs::remove_all(staging, error);
    return ok;
}

}  // namespace

bool exportGltf(const std::string& path, std::string* summary, std::string* error) {
    const bool binary = endsWith(path, ".glb");
    if (!binary && !endsWith(path, ".gltf")) {
        *error = "not a .gltf or .glb file name: " + path;
        return false;
    }
    std::vector<PartMesh> parts;
    if (!readPartMeshes(parts, error)) return false;

    const fs::path target = path;
    const std::string stem = uriSafe(target.stem().string());
    ModelBuilder b;
    b.model.asset.version = "2.0";
    b.model.asset.generator = "gestura";
    b.model.buffers.resize(1);
    if (!binary) b.model.buffers[0].uri = stem + ".bin";
    tinygltf::Sampler sampler;
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    b.model.samplers.push_back(sampler);

    std::vector<ImageFile> images;
    std::string shown = shownObjectPath(editorState.selectedObjectPath, fileExists);
    int warrior = addMaterial(b, "warrior", characterTexturePath(shown, editorState.startDirectory, fileExists), stem,
                              binary, images);
    int shield = addMaterial(b, "shield", shieldTexturePath(editorState.startDirectory), stem, binary, images);
    addNodes(b, addMeshes(b, parts, warrior, shield));
    for (const SampledAnimation& animation : keySequenceAnimations()) addAnimation(b, animation);
    addAnimation(b, framesAnimation());
    if (b.model.samplers.size() == 1 && b.model.textures.empty()) b.model.samplers.clear();

    bool written = binary ? writeBinary(b.model, target) : writeSeparate(b.model, images, target);
    if (!written) {
        *error = "cannot write " + path;
        return false;
    }
    *summary = "wrote " + path + " (" + std::to_string(b.model.nodes.size()) + " nodes, " +
               std::to_string(b.model.animations.size()) + " animations)";
    if (!binary) {
        *summary += " with " + b.model.buffers[0].uri;
        for (const ImageFile& image : images) *summary += ", " + image.name;
    }
    return true;
}
