// Reading a character from glTF with tinygltf: the joints found by name and checked against the
// warrior's hierarchy, the frame above body1 turned into the editor's, every accessor checked
// against its buffer before a value is read, images kept as the bytes they were stored as.
#include "character/gltfcharacter.h"

#include "character/gltflibrary.h"
#include "character/jointframes.h"
#include "character/jointrotation.h"
#include "character/warrior.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// ---------------------------------------------------------------------------------------------
// Matrices of the file's nodes, in double precision, column-major: unlike the drawing's float
// Matrix4, a product of the file's matrices is taken apart again into offsets and turns, which an
// export must read back exactly.

struct Frame {
    double m[16];
};

Frame identityFrame() {
    Frame f{};
    for (int i = 0; i < 16; i += 5) f.m[i] = 1;
    return f;
}

Frame operator*(const Frame& a, const Frame& b) {
    Frame p{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) p.m[4 * column + row] += a.m[4 * k + row] * b.m[4 * column + k];
    return p;
}

// A node's translation, rotation (x, y, z, w) and scale, from its TRS or its matrix.
struct Placement {
    double translation[3] = {0, 0, 0};
    double rotation[4] = {0, 0, 0, 1};
    double scale[3] = {1, 1, 1};
};

void rotationToQuaternion(const double r[9], double q[4]) {  // r row-major
    double trace = r[0] + r[4] + r[8];
    if (trace > 0) {
        double s = std::sqrt(trace + 1) * 2;
        q[3] = s / 4, q[0] = (r[7] - r[5]) / s, q[1] = (r[2] - r[6]) / s, q[2] = (r[3] - r[1]) / s;
    } else if (r[0] > r[4] && r[0] > r[8]) {
        double s = std::sqrt(1 + r[0] - r[4] - r[8]) * 2;
        q[3] = (r[7] - r[5]) / s, q[0] = s / 4, q[1] = (r[1] + r[3]) / s, q[2] = (r[2] + r[6]) / s;
    } else if (r[4] > r[8]) {
        double s = std::sqrt(1 + r[4] - r[0] - r[8]) * 2;
        q[3] = (r[2] - r[6]) / s, q[0] = (r[1] + r[3]) / s, q[1] = s / 4, q[2] = (r[5] + r[7]) / s;
    } else {
        double s = std::sqrt(1 + r[8] - r[0] - r[4]) * 2;
        q[3] = (r[3] - r[1]) / s, q[0] = (r[2] + r[6]) / s, q[1] = (r[5] + r[7]) / s, q[2] = s / 4;
    }
}

// The translation, turn and scale of a matrix without shear; false when it has none (a zero scale).
bool decompose(const Frame& f, Placement* p) {
    for (int k = 0; k < 3; ++k) {
        p->translation[k] = f.m[12 + k];
        p->scale[k] =
            std::sqrt(f.m[4 * k] * f.m[4 * k] + f.m[4 * k + 1] * f.m[4 * k + 1] + f.m[4 * k + 2] * f.m[4 * k + 2]);
        if (!(p->scale[k] > 0) || !std::isfinite(p->scale[k])) return false;
    }
    double determinant = f.m[0] * (f.m[5] * f.m[10] - f.m[9] * f.m[6]) - f.m[4] * (f.m[1] * f.m[10] - f.m[9] * f.m[2]) +
                         f.m[8] * (f.m[1] * f.m[6] - f.m[5] * f.m[2]);
    if (determinant < 0) p->scale[0] = -p->scale[0];
    double r[9];
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) r[3 * row + column] = f.m[4 * column + row] / p->scale[column];
    rotationToQuaternion(r, p->rotation);
    return true;
}

Placement placementOf(const tinygltf::Node& node) {
    Placement p;
    if (node.matrix.size() == 16) {
        Frame f;
        std::copy(node.matrix.begin(), node.matrix.end(), f.m);
        if (!decompose(f, &p)) p = Placement{};
        return p;
    }
    if (node.translation.size() == 3) std::copy(node.translation.begin(), node.translation.end(), p.translation);
    if (node.rotation.size() == 4) std::copy(node.rotation.begin(), node.rotation.end(), p.rotation);
    if (node.scale.size() == 3) std::copy(node.scale.begin(), node.scale.end(), p.scale);
    double length = std::sqrt(p.rotation[0] * p.rotation[0] + p.rotation[1] * p.rotation[1] +
                              p.rotation[2] * p.rotation[2] + p.rotation[3] * p.rotation[3]);
    if (length > 0 && std::isfinite(length))
        for (double& c : p.rotation) c /= length;
    else
        p = Placement{};
    return p;
}

Frame frameOf(const Placement& p) {
    const double x = p.rotation[0], y = p.rotation[1], z = p.rotation[2], w = p.rotation[3];
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
                         2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
                         2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y)};
    Frame f = identityFrame();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) f.m[4 * column + row] = r[3 * row + column] * p.scale[column];
    for (int k = 0; k < 3; ++k) f.m[12 + k] = p.translation[k];
    return f;
}

// The turn of -90 degrees about x and a uniform scale the export puts above body1: the file's
// frame there is the editor's.
bool isExportRoot(const Frame& f) {
    double s = std::sqrt(f.m[0] * f.m[0] + f.m[1] * f.m[1] + f.m[2] * f.m[2]);
    if (!(s > 0)) return false;
    const double expected[16] = {s, 0, 0, 0, 0, 0, -s, 0, 0, s, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        if (std::fabs(f.m[i] - expected[i]) > 1e-5 * std::max(1.0, s)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Accessors, each checked against its buffer view and buffer before a byte is read

struct Reading {
    const tinygltf::Model& model;
    std::string* error;
};

bool refuse(Reading& r, const std::string& why) {
    *r.error = why;
    return false;
}

size_t componentSize(int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// The first byte of each element of an accessor, after checking that every element lies inside
// its view and buffer.
bool elementBytes(Reading& r, int index, int components, std::vector<const unsigned char*>& elements,
                  int* componentType) {
    const std::string what = "accessor " + std::to_string(index);
    if (index < 0 || size_t(index) >= r.model.accessors.size()) return refuse(r, what + " does not exist");
    const tinygltf::Accessor& a = r.model.accessors[size_t(index)];
    if (a.sparse.isSparse) return refuse(r, what + " is sparse, which is not read");
    if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components)
        return refuse(r, what + " has " + std::to_string(tinygltf::GetNumComponentsInType(uint32_t(a.type))) +
                             " components where " + std::to_string(components) + " belong");
    size_t size = componentSize(a.componentType) * size_t(components);
    if (size == 0) return refuse(r, what + " has an unknown component type");
    if (a.bufferView < 0 || size_t(a.bufferView) >= r.model.bufferViews.size())
        return refuse(r, what + " has no buffer view");
    const tinygltf::BufferView& view = r.model.bufferViews[size_t(a.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= r.model.buffers.size()) return refuse(r, what + " has no buffer");
    const std::vector<unsigned char>& buffer = r.model.buffers[size_t(view.buffer)].data;
    size_t stride = view.byteStride ? view.byteStride : size;
    if (stride < size) return refuse(r, what + " has a stride shorter than its elements");
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
        return refuse(r, "buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
    size_t available = view.byteLength;
    if (a.byteOffset > available) return refuse(r, what + " starts past its buffer view");
    available -= a.byteOffset;
    if (a.count > 0 && (a.count - 1 > (available - std::min(available, size)) / stride || available < size))
        return refuse(r, what + " runs past its buffer view");
    elements.resize(a.count);
    const unsigned char* first = buffer.data() + view.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) elements[i] = first + i * stride;
    *componentType = a.componentType;
    return true;
}

double componentValue(const unsigned char* at, int type, bool normalized) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        std::memcpy(&v, at, 4);
        return std::isfinite(v) ? v : 0;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? at[0] / 255.0 : at[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return normalized ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE: return normalized ? std::max(int8_t(at[0]) / 127.0, -1.0) : int8_t(at[0]);
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, at, 2);
        return normalized ? std::max(v / 32767.0, -1.0) : v;
    }
    default: return 0;
    }
}

bool readValues(Reading& r, int index, int components, std::vector<float>& out) {
    std::vector<const unsigned char*> elements;
    int type = 0;
    if (!elementBytes(r, index, components, elements, &type)) return false;
    bool normalized = r.model.accessors[size_t(index)].normalized;
    size_t size = componentSize(type);
    out.clear();
    out.reserve(elements.size() * size_t(components));
    for (const unsigned char* element : elements)
        for (int c = 0; c < components; ++c)
            out.push_back(float(componentValue(element + size_t(c) * size, type, normalized)));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Meshes

// Unit normals of the corners, the faces around each corner added up, for a mesh that has none.
void smoothNormals(Mesh& mesh) {
    mesh.normals.assign(mesh.positions.size(), 0);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const float* p[3];
        for (int k = 0; k < 3; ++k) p[k] = &mesh.positions[3 * size_t(mesh.indices[t + size_t(k)])];
        double u[3], v[3];
        for (int k = 0; k < 3; ++k) u[k] = p[1][k] - p[0][k], v[k] = p[2][k] - p[0][k];
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                mesh.normals[3 * size_t(mesh.indices[t + size_t(k)]) + size_t(c)] += float(n[c]);
    }
    for (size_t i = 0; i + 2 < mesh.normals.size(); i += 3) {
        float* n = &mesh.normals[i];
        double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        if (length > 0)
            for (int c = 0; c < 3; ++c) n[c] = float(n[c] / length);
        else
            n[0] = 0, n[1] = 0, n[2] = 1;
    }
}

bool readPrimitive(Reading& r, const tinygltf::Primitive& primitive, Mesh& mesh) {
    auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) return refuse(r, "a mesh has triangles without positions");
    if (!readValues(r, position->second, 3, mesh.positions)) return false;
    const size_t corners = mesh.positions.size() / 3;
    auto normal = primitive.attributes.find("NORMAL");
    auto texcoord = primitive.attributes.find("TEXCOORD_0");
    if (normal != primitive.attributes.end() && !readValues(r, normal->second, 3, mesh.normals)) return false;
    if (texcoord != primitive.attributes.end() && !readValues(r, texcoord->second, 2, mesh.texcoords)) return false;
    if (mesh.normals.size() != 0 && mesh.normals.size() != 3 * corners)
        return refuse(r, "a mesh's normals do not match its positions");
    if (mesh.texcoords.size() != 2 * corners) mesh.texcoords.assign(2 * corners, 0);
    if (primitive.indices >= 0) {
        std::vector<float> indices;
        if (!readValues(r, primitive.indices, 1, indices)) return false;
        for (float i : indices) {
            if (!(i >= 0 && i < float(corners))) return refuse(r, "a mesh's index points past its corners");
            mesh.indices.push_back(uint32_t(i));
        }
    } else {
        for (size_t i = 0; i < corners; ++i) mesh.indices.push_back(uint32_t(i));
    }
    mesh.indices.resize(mesh.indices.size() / 3 * 3);
    if (mesh.normals.empty()) smoothNormals(mesh);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The character

struct Builder {
    Reading reading;
    Character& character;
    std::map<int, int> textureOfImage;             // the file's image -> the character's texture
    std::map<int, std::vector<int>> modelsOfMesh;  // the file's mesh -> the character's models
};

// The character's texture for a material's base colour, -1 for none.
int textureOf(Builder& b, int material) {
    const tinygltf::Model& model = b.reading.model;
    if (material < 0 || size_t(material) >= model.materials.size()) return -1;
    int texture = model.materials[size_t(material)].pbrMetallicRoughness.baseColorTexture.index;
    if (texture < 0 || size_t(texture) >= model.textures.size()) return -1;
    int image = model.textures[size_t(texture)].source;
    if (image < 0 || size_t(image) >= model.images.size() || model.images[size_t(image)].image.empty()) return -1;
    auto known = b.textureOfImage.find(image);
    if (known != b.textureOfImage.end()) return known->second;
    const tinygltf::Image& picture = model.images[size_t(image)];
    std::string name = !picture.name.empty() ? picture.name : model.materials[size_t(material)].name;
    if (name.empty()) name = "image" + std::to_string(image);
    b.character.textures.push_back({name, "", std::string(picture.image.begin(), picture.image.end())});
    int index = int(b.character.textures.size() - 1);
    b.textureOfImage[image] = index;
    return index;
}

// The models of a node's mesh, one per primitive of triangles; false on a bad accessor.
bool addMeshModels(Builder& b, int meshIndex, std::vector<int>& models) {
    const tinygltf::Model& model = b.reading.model;
    if (meshIndex < 0 || size_t(meshIndex) >= model.meshes.size()) return true;
    auto known = b.modelsOfMesh.find(meshIndex);
    if (known != b.modelsOfMesh.end()) {
        models = known->second;
        return true;
    }
    const tinygltf::Mesh& mesh = model.meshes[size_t(meshIndex)];
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
        Model part{mesh.name.empty() ? "mesh" + std::to_string(meshIndex) : mesh.name, "", {}, -1};
        if (!readPrimitive(b.reading, primitive, part.mesh)) return false;
        part.texture = textureOf(b, primitive.material);
        b.character.models.push_back(std::move(part));
        models.push_back(int(b.character.models.size() - 1));
    }
    b.modelsOfMesh[meshIndex] = models;
    return true;
}

// What a node that is no joint carries under joint: its meshes at its place in the joint's frame,
// and the same of its own children.
bool addAttachments(Builder& b, int joint, int node, const Frame& inJoint, std::vector<bool>& visited) {
    const tinygltf::Model& model = b.reading.model;
    if (visited[size_t(node)]) return true;
    visited[size_t(node)] = true;
    std::vector<int> models;
    if (!addMeshModels(b, model.nodes[size_t(node)].mesh, models)) return false;
    for (int m : models) {
        Attachment attachment{joint, {}, m};
        for (int i = 0; i < 16; ++i) attachment.matrix[i] = float(inJoint.m[i]);
        b.character.attachments.push_back(attachment);
    }
    for (int child : model.nodes[size_t(node)].children)
        if (child >= 0 && size_t(child) < model.nodes.size()) {
            Frame childFrame = inJoint * frameOf(placementOf(model.nodes[size_t(child)]));
            if (!addAttachments(b, joint, child, childFrame, visited)) return false;
        }
    return true;
}

// The rest orientation before the joint table's turns: the node's rotation at angles 0, relative
// to the warrior's (whose fixed turns, the weapon's and the shield's, the table adds itself).
void setRest(Joint& joint, const double nodeRotation[4]) {
    Quaternion table = jointRotation(joint, PoseFrame{});
    Quaternion node{nodeRotation[0], nodeRotation[1], nodeRotation[2], nodeRotation[3]};
    Quaternion rest = node * Quaternion{-table.x, -table.y, -table.z, table.w};
    joint.rest[0] = float(rest.x), joint.rest[1] = float(rest.y), joint.rest[2] = float(rest.z),
    joint.rest[3] = float(rest.w);
    if (std::fabs(rest.x) < 1e-7 && std::fabs(rest.y) < 1e-7 && std::fabs(rest.z) < 1e-7) {
        joint.rest[0] = joint.rest[1] = joint.rest[2] = 0;
        joint.rest[3] = 1;
    }
}

std::vector<int> parentsOf(const tinygltf::Model& model) {
    std::vector<int> parent(model.nodes.size(), -1);
    for (size_t n = 0; n < model.nodes.size(); ++n)
        for (int child : model.nodes[n].children)
            if (child >= 0 && size_t(child) < model.nodes.size() && parent[size_t(child)] < 0)
                parent[size_t(child)] = int(n);
    return parent;
}

// Where body1's parent frame lies in the file's world, through its ancestors; false on a circle.
bool ancestorsFrame(const tinygltf::Model& model, const std::vector<int>& parent, int node, Frame* frame) {
    *frame = identityFrame();
    size_t steps = 0;
    for (int n = parent[size_t(node)]; n >= 0; n = parent[size_t(n)]) {
        if (++steps > model.nodes.size()) return false;
        *frame = frameOf(placementOf(model.nodes[size_t(n)])) * *frame;
    }
    return true;
}

// The joints of the file in the warrior's order; the names missing, or the first misplaced one.
bool findJointNodes(const tinygltf::Model& model, const Character& warrior, const std::vector<int>& parent,
                    const std::string& name, std::vector<int>& nodeOf, std::string* error) {
    std::string missing;
    nodeOf.assign(warrior.joints.size(), -1);
    for (size_t j = 0; j < warrior.joints.size(); ++j) {
        for (size_t n = 0; n < model.nodes.size() && nodeOf[j] < 0; ++n)
            if (model.nodes[n].name == warrior.joints[j].name) nodeOf[j] = int(n);
        if (nodeOf[j] < 0) missing += (missing.empty() ? "" : ", ") + warrior.joints[j].name;
    }
    if (!missing.empty()) {
        *error = name + " lacks the joints " + missing + ": no node is named so";
        return false;
    }
    for (size_t j = 1; j < warrior.joints.size(); ++j) {
        const std::string& expected = warrior.joints[size_t(warrior.joints[j].parent)].name;
        int actual = parent[size_t(nodeOf[j])];
        if (actual != nodeOf[size_t(warrior.joints[j].parent)]) {
            std::string found = actual < 0 ? "nothing" : model.nodes[size_t(actual)].name;
            *error = "in " + name + ", " + warrior.joints[j].name + " hangs on " +
                     (found.empty() ? "a node without a name" : found) + " where it must hang on " + expected;
            return false;
        }
    }
    return true;
}

// body1's place in the editor's frame: the export's root is the editor's frame; otherwise the
// file's y up and metres become the editor's z up and joint units.
bool body1Placement(const tinygltf::Model& model, const std::vector<int>& parent, int body1, const std::string& name,
                    Placement* placement, std::string* error) {
    Frame above;
    if (!ancestorsFrame(model, parent, body1, &above)) {
        *error = "the nodes of " + name + " hang in a circle";
        return false;
    }
    Frame toEditor = identityFrame();
    if (!isExportRoot(above)) {
        const double k = kJointUnitsPerMetre;
        const Frame upright = {
            {k, 0, 0, 0, 0, 0, k, 0, 0, -k, 0, 0, 0, 0, 0, 1}};  // glTF (x, y, z) -> editor (x, -z, y)
        toEditor = upright * above;
    }
    Placement own = placementOf(model.nodes[size_t(body1)]);
    Frame placed = toEditor * frameOf(own);
    if (!decompose(placed, placement)) {
        *error = "body1 of " + name + " is scaled to nothing";
        return false;
    }
    // Without shear the frame is unchanged by taking it apart; a stretch of the ancestors is not.
    Frame again = frameOf(*placement);
    for (int i = 0; i < 16; ++i)
        if (std::fabs(again.m[i] - placed.m[i]) > 1e-4 * (1 + std::fabs(placed.m[i]))) {
            *error = "body1 of " + name + " stands under nodes that stretch it unevenly";
            return false;
        }
    return true;
}

bool buildCharacter(Builder& b, const std::string& name) {
    const tinygltf::Model& model = b.reading.model;
    const Character warrior = warriorCharacter("");
    const std::vector<int> parent = parentsOf(model);
    std::vector<int> nodeOf;
    if (!findJointNodes(model, warrior, parent, name, nodeOf, b.reading.error)) return false;
    Character& character = b.character;
    character.joints = warrior.joints;
    std::vector<bool> visited(model.nodes.size(), false);
    for (int node : nodeOf) visited[size_t(node)] = true;
    for (size_t j = 0; j < character.joints.size(); ++j) {
        Joint& joint = character.joints[j];
        const tinygltf::Node& node = model.nodes[size_t(nodeOf[j])];
        Placement placement = placementOf(node);
        if (j == 0 && !body1Placement(model, parent, nodeOf[0], name, &placement, b.reading.error)) return false;
        for (int k = 0; k < 3; ++k) {
            joint.offset[k] = float(placement.translation[k]);
            joint.scale[k] = float(placement.scale[k]);
        }
        setRest(joint, placement.rotation);
        std::vector<int> models;
        if (!addMeshModels(b, node.mesh, models)) return false;
        joint.model = models.empty() ? -1 : models[0];
        for (size_t m = 1; m < models.size(); ++m) {
            Attachment attachment{int(j), {}, models[m]};
            std::copy(identityMatrix().m, identityMatrix().m + 16, attachment.matrix);
            character.attachments.push_back(attachment);
        }
        for (int child : node.children)
            if (child >= 0 && size_t(child) < model.nodes.size() && !visited[size_t(child)])
                if (!addAttachments(b, int(j), child, frameOf(placementOf(model.nodes[size_t(child)])), visited))
                    return false;
    }
    return true;
}

// Images are kept as the bytes they were stored as: the scene decodes them, the export writes them.
bool keepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
                    int size, void*) {
    image->image.assign(bytes, bytes + std::max(size, 0));
    image->as_is = true;
    return true;
}

// The files a .gltf names, through the caller's reader; no path is expanded (no shell words).
bool fileExists(const std::string& path, void* files) {
    return static_cast<const CharacterFiles*>(files)->exists(path);
}
std::string expandNothing(const std::string& path, void*) { return path; }
bool readWhole(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* files) {
    std::string bytes, reason;
    if (!static_cast<const CharacterFiles*>(files)->read(path, &bytes, &reason)) {
        if (error) *error += "cannot read " + path + ": " + reason + "\n";
        return false;
    }
    out->assign(bytes.begin(), bytes.end());
    return true;
}
bool writeNothing(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
    if (error) *error += "writing is not asked for\n";
    return false;
}

std::string firstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "not a glTF file" : line;
}

}  // namespace

bool readCharacterBytes(const std::string& bytes, const std::string& name, const std::string& folder,
                        const CharacterFiles& files, Character* character, std::string* error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepImageBytes, nullptr);
    loader.SetFsCallbacks({fileExists, expandNothing, readWhole, writeNothing, const_cast<CharacterFiles*>(&files)});
    tinygltf::Model model;
    std::string problem, warning;
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    if (bytes.size() > 0xFFFFFFFFu) {
        *error = name + " is too large to be read";
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    bool read =
        binary ? loader.LoadBinaryFromMemory(&model, &problem, &warning, data, unsigned(bytes.size()), folder)
               : loader.LoadASCIIFromString(&model, &problem, &warning, bytes.data(), unsigned(bytes.size()), folder);
    if (!read) {
        *error = name + " is not read as glTF: " + firstLine(problem);
        return false;
    }
    Character result;
    result.name = "warrior";
    Builder builder{{model, error}, result, {}, {}};
    if (!buildCharacter(builder, name)) return false;
    // The character is named for the node above body1 that the export writes, else for its file.
    const std::vector<int> parent = parentsOf(model);
    int body1 = -1;
    for (size_t n = 0; n < model.nodes.size() && body1 < 0; ++n)
        if (model.nodes[n].name == "body1") body1 = int(n);
    int above = parent[size_t(body1)];
    std::string stem = name.substr(name.find_last_of("/\\") + 1);
    stem = stem.substr(0, stem.find_last_of('.'));
    result.name = above >= 0 && !model.nodes[size_t(above)].name.empty() ? model.nodes[size_t(above)].name : stem;
    result.folder = folder;
    *character = std::move(result);
    return true;
}
