// Boxes written with tinygltf.
#include "boxcharacter.h"

#include "character/gltflibrary.h"

#include <cmath>
#include <sstream>

namespace {

bool noFiles(const std::string&) { return false; }
bool readNoFile(const std::string&, std::string*, std::string* reason) {
    *reason = "no files in this test";
    return false;
}

}  // namespace

const CharacterFiles kNoCharacterFiles{noFiles, readNoFile};

// clang-format off
const std::vector<BoxJoint> kBoxJoints = {
    {"body1", "", {0, 0, 300}, {0, 0, 0}, {40, 40, 40}, false},
    {"leg1", "body1", {-60, 0, -40}, {0, 0, 0}, {20, 20, 20}, false},
    {"leg2", "leg1", {0, 0, -130}, {0, 0, 0}, {20, 20, 20}, false},
    {"leg1L", "body1", {60, 0, -40}, {0, 0, 0}, {20, 20, 20}, false},
    {"leg2L", "leg1L", {0, 0, -130}, {0, 0, 0}, {20, 20, 20}, false},
    {"body2", "body1", {0, 0, 110}, {0, 0, 0}, {35, 35, 35}, false},
    {"head", "body2", {0, 0, 130}, {0, 0, 0}, {25, 25, 25}, false},
    {"arm1", "body2", {-120, 0, 60}, {0, 0, 0}, {15, 15, 15}, false},
    {"arm2", "arm1", {-100, 0, 0}, {0, 0, 0}, {15, 15, 15}, false},
    {"weapon", "arm2", {-80, 0, 0}, {0, 0, 0}, {10, 10, 10}, false},
    {"arm1L", "body2", {120, 0, 60}, {0, 0, 0}, {15, 15, 15}, false},
    {"arm2L", "arm1L", {100, 0, 0}, {0, 0, 0}, {15, 15, 15}, false},
    {"shield", "arm2L", {80, 0, 0}, {0, 0, 0}, {10, 10, 10}, false},
};

const std::vector<BoxJoint> kHangingBoxJoints = {
    {"body1", "", {0, 0, 300}, {0, 0, 25}, {55, 35, 40}, false},
    {"leg1", "body1", {-32, 0, -10}, {0, 0, -65}, {22, 24, 68}, false},
    {"leg2", "leg1", {0, 0, -135}, {0, -10, -65}, {20, 30, 68}, false},
    {"leg1L", "body1", {32, 0, -10}, {0, 0, -65}, {22, 24, 68}, true},
    {"leg2L", "leg1L", {0, 0, -135}, {0, -10, -65}, {20, 30, 68}, false},
    {"body2", "body1", {0, 0, 70}, {0, 0, 75}, {70, 40, 80}, false},
    {"head", "body2", {0, 0, 160}, {0, 0, 40}, {35, 35, 40}, false},
    {"arm1", "body2", {-88, 0, 140}, {0, 0, -55}, {17, 17, 58}, false},
    {"arm2", "arm1", {0, 0, -118}, {0, 0, -50}, {15, 15, 52}, false},
    {"weapon", "arm2", {0, 0, -105}, {0, -70, 0}, {5, 80, 5}, false},
    {"arm1L", "body2", {88, 0, 140}, {0, 0, -55}, {17, 17, 58}, true},
    {"arm2L", "arm1L", {0, 0, -118}, {0, 0, -50}, {15, 15, 52}, false},
    {"shield", "arm2L", {0, 0, -60}, {-40, -20, 0}, {4, 40, 50}, false},
};
// clang-format on

namespace {

int addView(tinygltf::Model& model, const void* data, size_t size) {
    std::vector<unsigned char>& bytes = model.buffers[0].data;
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = size;
    bytes.insert(bytes.end(), static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size);
    model.bufferViews.push_back(view);
    return int(model.bufferViews.size() - 1);
}

int addAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return int(model.accessors.size() - 1);
}

// A box: 24 corners (flat faces, outward normals), 12 triangles turning counter-clockwise outside.
void addBox(tinygltf::Model& model, const BoxJoint& joint) {
    std::vector<float> positions, normals;
    std::vector<uint16_t> indices;
    for (int axis = 0; axis < 3; ++axis)
        for (int side : {-1, 1}) {
            uint16_t first = uint16_t(positions.size() / 3);
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            for (int corner = 0; corner < 4; ++corner) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = joint.centre[axis] + float(side) * joint.half[axis];
                p[a1] = joint.centre[a1] + (corner & 1 ? joint.half[a1] : -joint.half[a1]);
                p[a2] = joint.centre[a2] + (corner & 2 ? joint.half[a2] : -joint.half[a2]);
                n[axis] = float(side);
                positions.insert(positions.end(), p, p + 3);
                normals.insert(normals.end(), n, n + 3);
            }
            const int outward[6] = {0, 1, 3, 0, 3, 2}, inward[6] = {0, 3, 1, 0, 2, 3};
            for (int i : side > 0 ? outward : inward) indices.push_back(uint16_t(first + i));
        }
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes["POSITION"] =
        addAccessor(model, addView(model, positions.data(), positions.size() * 4), TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TYPE_VEC3, positions.size() / 3);
    tinygltf::Accessor& bounds = model.accessors.back();
    for (int k = 0; k < 3; ++k) {
        bounds.minValues.push_back(joint.centre[k] - joint.half[k]);
        bounds.maxValues.push_back(joint.centre[k] + joint.half[k]);
    }
    primitive.attributes["NORMAL"] = addAccessor(model, addView(model, normals.data(), normals.size() * 4),
                                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, normals.size() / 3);
    primitive.indices = addAccessor(model, addView(model, indices.data(), indices.size() * 2),
                                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, indices.size());
    tinygltf::Mesh mesh;
    mesh.name = std::string(joint.name) + "box";
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);
}

}  // namespace

std::string boxCharacter(const std::vector<BoxJoint>& joints, bool exportRoot) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.buffers.resize(1);
    for (const BoxJoint& joint : joints) {
        addBox(model, joint);
        tinygltf::Node node;
        node.name = joint.name;
        node.translation.assign(joint.offset, joint.offset + 3);
        if (joint.mirrored) node.scale = {-1, 1, 1};
        node.mesh = int(model.meshes.size() - 1);
        model.nodes.push_back(node);
    }
    for (size_t j = 1; j < joints.size(); ++j)
        for (size_t p = 0; p < joints.size(); ++p)
            if (model.nodes[p].name == joints[j].parent) model.nodes[p].children.push_back(int(j));
    tinygltf::Scene scene;
    if (exportRoot) {
        tinygltf::Node root;
        root.name = "robot";
        root.rotation = {-std::sqrt(0.5), 0, 0, std::sqrt(0.5)};
        root.scale = {0.004, 0.004, 0.004};
        root.children = {0};
        model.nodes.push_back(root);
        scene.nodes = {int(model.nodes.size() - 1)};
    } else {
        model.nodes[0].translation = {0, 1.0, 0};  // a metre up
        scene.nodes = {0};
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    writer.WriteGltfSceneToStream(&model, stream, false, true);
    return stream.str();
}
