// The glTF export read back by assimp, a reader of its own: the root that stands the character up
// in metres, the joint hierarchy, the animations and their lengths, the joints' frames at any time
// compared with where drawCharacter draws them, and the shared corners of the meshes (read with
// tinygltf) against meshload's triangles. The models are the demo content; the frames are a table
// of poses that reach past the drawing clamps.
#include "scenefeedback.h"
#include "boxwatch.h"

#include "animation/animation.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "export/exportdialog.h"
#include "export/gltfanimation.h"
#include "export/gltfexport.h"
#include "window/keys.h"
#include "meshload.h"
#include "character/modelfiles.h"
#include "core/editorstate.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

using namespace edt;

namespace {

const double kTolerance = 0.01;
const double kPi = 3.14159265358979323846;

// A folder with the demo content, made the current and start directory.
std::string enterDemoFolder() {
    std::string run = scratchFolder() + "/gltf-run";
    std::filesystem::create_directories(run);
    std::string command = std::string(GESTURA_DEMOGEN) + " " + run + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    SetCurrentDirectoryA(run.c_str());
    editorState.startDirectory = run;
    return run;
}

// The demo content in a folder of its own, made the current directory as at start-up.
class GltfExportTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(run = enterDemoFolder());
        fillFrames();
    }

    // Every angle of every frame in [-250, 250], so that the clamps of the arms take effect.
    static void fillFrames() {
        unsigned seed = 12345;
        for (int slot = 1; slot <= kFrameCount; ++slot)
            for (float& angle : frameTable.frame[slot].angle) {
                seed = seed * 1103515245u + 12345u;
                angle = float(int(seed >> 16) % 501 - 250);
            }
    }

    const aiScene* exported(const std::string& name, const GltfExportOptions& options = {}) {
        std::string summary, error;
        EXPECT_TRUE(exportGltf(editedCharacter(), run + "/" + name, options, &summary, &error)) << error;
        const aiScene* read = importer.ReadFile(run + "/" + name, 0);
        EXPECT_NE(read, nullptr) << importer.GetErrorString();
        return read;
    }

    std::string run;
    Assimp::Importer importer;
};

const aiAnimation* animationNamed(const aiScene* scene, const std::string& name) {
    for (unsigned i = 0; i < scene->mNumAnimations; ++i)
        if (name == scene->mAnimations[i]->mName.C_Str()) return scene->mAnimations[i];
    return nullptr;
}

aiVector3D between(const aiVector3D& a, const aiVector3D& b, double f) { return a + (b - a) * ai_real(f); }

aiQuaternion between(const aiQuaternion& a, const aiQuaternion& b, double f) {
    aiQuaternion q;
    aiQuaternion::Interpolate(q, a, b, ai_real(f));
    return q;
}

// The value of a channel at ticks as a glTF client interpolates its keys: linearly, rotations
// along the short arc; the first or last key outside them; value where there are none.
template <typename Key, typename Value>
Value interpolated(const Key* keys, unsigned count, double ticks, Value value) {
    for (unsigned k = 0; k < count; ++k) {
        if (keys[k].mTime > ticks) {
            if (k == 0) return keys[0].mValue;
            double f = (ticks - keys[k - 1].mTime) / (keys[k].mTime - keys[k - 1].mTime);
            return between(keys[k - 1].mValue, keys[k].mValue, f);
        }
        value = keys[k].mValue;
    }
    return value;
}

// A node's transform at seconds into the animation (none: the rest pose): its own parts where no
// channel moves them.
aiMatrix4x4 localAt(const aiNode* node, const aiAnimation* animation, double seconds) {
    aiVector3D scaling, position;
    aiQuaternion rotation;
    node->mTransformation.Decompose(scaling, rotation, position);
    for (unsigned c = 0; animation && c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        if (channel->mNodeName != node->mName) continue;
        double ticks = seconds * (animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : 1);
        position = interpolated(channel->mPositionKeys, channel->mNumPositionKeys, ticks, position);
        rotation = interpolated(channel->mRotationKeys, channel->mNumRotationKeys, ticks, rotation);
        scaling = interpolated(channel->mScalingKeys, channel->mNumScalingKeys, ticks, scaling);
    }
    // Composed by hand: assimp's composing constructor scales the rows, which differs from
    // translation x rotation x scale for the mirrored limbs.
    aiMatrix4x4 translation, scale;
    aiMatrix4x4::Translation(position, translation);
    aiMatrix4x4::Scaling(scaling, scale);
    return translation * aiMatrix4x4(rotation.GetMatrix()) * scale;
}

// A node's frame in glTF space, through every node above it.
aiMatrix4x4 worldAt(const aiNode* node, const aiAnimation* animation, double seconds) {
    aiMatrix4x4 world = localAt(node, animation, seconds);
    for (const aiNode* parent = node->mParent; parent; parent = parent->mParent)
        world = localAt(parent, animation, seconds) * world;
    return world;
}

// A joint's frame in the editor's space: through the joints above it, not the root node that
// turns and scales the character.
aiMatrix4x4 jointFrameAt(const aiNode* node, const aiAnimation* animation, double seconds) {
    aiMatrix4x4 frame = localAt(node, animation, seconds);
    for (const aiNode* parent = node->mParent; parent && parent->mName != aiString("warrior"); parent = parent->mParent)
        frame = localAt(parent, animation, seconds) * frame;
    return frame;
}

Vec vecOf(const aiVector3D& v) { return {v.x, v.y, v.z}; }

// The exported joints at seconds into the animation against the frames drawCharacter draws for
// pose: origins and marked axes within kTolerance.
void expectJointsAsDrawn(const aiScene* scene, const aiAnimation* animation, double seconds,
                         const std::vector<Drawn>& drawn, const std::string& what) {
    ASSERT_EQ(drawn.size(), std::size(kDrawOrder));
    for (size_t k = 0; k < drawn.size(); ++k) {
        const aiNode* node = scene->mRootNode->FindNode(kDrawOrder[k].joint);
        ASSERT_NE(node, nullptr) << kDrawOrder[k].joint;
        aiMatrix4x4 frame = jointFrameAt(node, animation, seconds);
        std::string joint = what + ", " + kDrawOrder[k].joint;
        expectNear(vecOf(frame * aiVector3D(0, 0, 0)), drawn[k].origin, kTolerance, joint + " origin");
        expectNear(vecOf(frame * aiVector3D(kUnit, 0, 0)), drawn[k].axis[0], kTolerance, joint + " x axis");
        expectNear(vecOf(frame * aiVector3D(0, kUnit, 0)), drawn[k].axis[1], kTolerance, joint + " y axis");
        expectNear(vecOf(frame * aiVector3D(0, 0, kUnit)), drawn[k].axis[2], kTolerance, joint + " z axis");
    }
}

double degreesBetween(const Vec& a, const Vec& b) {
    double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    double lengths = std::sqrt((a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * (b[0] * b[0] + b[1] * b[1] + b[2] * b[2]));
    return std::acos(std::clamp(dot / lengths, -1.0, 1.0)) * 180 / kPi;
}

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The largest angle, over the joints and their three axes, between the exported frames at seconds
// and the drawn ones.
double worstAxisDegrees(const aiScene* scene, const aiAnimation* animation, double seconds,
                        const std::vector<Drawn>& drawn, std::string* where) {
    double worst = 0;
    for (size_t k = 0; k < drawn.size() && k < std::size(kDrawOrder); ++k) {
        aiMatrix4x4 frame = jointFrameAt(scene->mRootNode->FindNode(kDrawOrder[k].joint), animation, seconds);
        Vec origin = vecOf(frame * aiVector3D(0, 0, 0));
        for (int a = 0; a < 3; ++a) {
            aiVector3D unit(a == 0 ? kUnit : 0, a == 1 ? kUnit : 0, a == 2 ? kUnit : 0);
            double degrees =
                degreesBetween(minus(vecOf(frame * unit), origin), minus(drawn[k].axis[a], drawn[k].origin));
            if (degrees > worst) {
                worst = degrees;
                *where = std::string(kDrawOrder[k].joint) + " axis " + char('x' + a);
            }
        }
    }
    return worst;
}

void collectParents(const aiNode* node, std::map<std::string, std::string>& parents) {
    parents[node->mName.C_Str()] = node->mParent ? node->mParent->mName.C_Str() : "";
    for (unsigned i = 0; i < node->mNumChildren; ++i) collectParents(node->mChildren[i], parents);
}

// Every vertex of the meshes in glTF space in the rest pose, through the root node.
std::vector<aiVector3D> restVertices(const aiScene* scene, const aiNode* node) {
    std::vector<aiVector3D> vertices;
    aiMatrix4x4 world = worldAt(node, nullptr, 0);
    for (unsigned m = 0; m < node->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[node->mMeshes[m]];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) vertices.push_back(world * mesh->mVertices[v]);
    }
    for (unsigned i = 0; i < node->mNumChildren; ++i) {
        std::vector<aiVector3D> more = restVertices(scene, node->mChildren[i]);
        vertices.insert(vertices.end(), more.begin(), more.end());
    }
    return vertices;
}

// The editor plays the plan up to seconds, each sequence started at its time by frame name, and
// blends the drawn pose.
void blendAt(const AnimationPlan& plan, double seconds) {
    const double base = 500;
    resetAnimation();
    for (const SequenceStart& start : plan.starts) {
        if (start.at > seconds) continue;
        testNow = base + start.at;
        newanim(start.keys[0].frame, start.keys[0].duration);
        for (size_t k = 1; k < start.keys.size(); ++k) addanim(start.keys[k].frame, start.keys[k].duration);
    }
    testNow = base + seconds;
    blendPose();
}

// The key times of an animation in seconds (its channels share them).
std::vector<double> keyTimes(const aiAnimation* animation) {
    std::vector<double> times;
    const aiNodeAnim* channel = animation->mChannels[0];
    double perSecond = animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : 1;
    for (unsigned k = 0; k < channel->mNumRotationKeys; ++k)
        times.push_back(channel->mRotationKeys[k].mTime / perSecond);
    return times;
}

}  // namespace

TEST_F(GltfExportTest, NodesNestAndAreNamedAsTheJointTable) {
    for (const char* name : {"character.gltf", "character.glb"}) {
        const aiScene* scene = exported(name);
        ASSERT_NE(scene, nullptr);
        std::map<std::string, std::string> parents;
        collectParents(scene->mRootNode, parents);
        const std::map<std::string, std::string> expected = {
            {"warrior", ""},   {"body1", "warrior"}, {"body2", "body1"}, {"head", "body2"},  {"arm1", "body2"},
            {"arm2", "arm1"},  {"weapon", "arm2"},   {"arm1L", "body2"}, {"arm2L", "arm1L"}, {"shield", "arm2L"},
            {"leg1", "body1"}, {"leg2", "leg1"},     {"leg1L", "body1"}, {"leg2L", "leg1L"}};
        EXPECT_EQ(parents, expected) << name;
        for (const auto& [joint, parent] : expected) {
            const aiNode* node = scene->mRootNode->FindNode(joint.c_str());
            ASSERT_NE(node, nullptr) << joint;
            EXPECT_EQ(node->mNumMeshes, joint == "warrior" ? 0u : 1u) << name << ": meshes of " << joint;
        }
        // assimp adds a default material of its own to the file's two.
        EXPECT_GE(scene->mNumMaterials, 2u) << name;
    }
}

// In glTF y is up, the front is +z and the character's right -x. Standing in the rest pose, the
// character is as tall as asked, its head above its feet, its weapon hand (arm1) on its right and
// its toes pointing to the front; the editor's axes keep z up and the front at -y.
TEST_F(GltfExportTest, TheRootStandsTheCharacterUpAtTheHeightAsked) {
    const struct {
        GltfExportOptions options;
        double height;  // metres; 0 for the editor's units
        int up, front;  // axis index, the front along +front (1) or -front (-1)
        int facing;
    } cases[] = {
        {{}, 1.8, 1, 2, 1},
        {{2.5, false}, 2.5, 1, 2, 1},
        {{1.8, true}, 0, 2, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.editorAxes ? "editor axes" : "standing " + std::to_string(c.height) + " m");
        const aiScene* scene = exported("standing.glb", c.options);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->mRootNode->FindNode("warrior") != nullptr, !c.options.editorAxes);
        std::vector<aiVector3D> vertices = restVertices(scene, scene->mRootNode);
        ASSERT_FALSE(vertices.empty());
        double low = INFINITY, high = -INFINITY;
        for (const aiVector3D& v : vertices) {
            low = std::min(low, double(v[unsigned(c.up)]));
            high = std::max(high, double(v[unsigned(c.up)]));
        }
        if (c.height > 0) {
            EXPECT_NEAR(high - low, c.height, c.height * 0.01) << "the standing height";
        }

        auto at = [&](const char* joint) {
            return worldAt(scene->mRootNode->FindNode(joint), nullptr, 0) * aiVector3D();
        };
        const double tall = high - low;
        for (const char* foot : {"leg2", "leg2L"})
            EXPECT_GT(at("head")[unsigned(c.up)] - at(foot)[unsigned(c.up)], tall / 2) << "the head above " << foot;
        EXPECT_LT(at("arm1").x, 0) << "arm1 on the character's right";
        EXPECT_GT(at("arm1L").x, 0) << "arm1L on the character's left";
        // The toes reach further from the knee than the heel: the foot's far end is its front.
        const aiNode* leg2 = scene->mRootNode->FindNode("leg2");
        aiVector3D knee = at("leg2"), farthest = knee;
        aiMatrix4x4 world = worldAt(leg2, nullptr, 0);
        const aiMesh* mesh = scene->mMeshes[leg2->mMeshes[0]];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
            aiVector3D p = world * mesh->mVertices[v];
            if (std::fabs(p[unsigned(c.front)] - knee[unsigned(c.front)]) >
                std::fabs(farthest[unsigned(c.front)] - knee[unsigned(c.front)]))
                farthest = p;
        }
        EXPECT_GT((farthest[unsigned(c.front)] - knee[unsigned(c.front)]) * c.facing, 0)
            << "the toes point to the front";
    }
}

// Each animation lasts from its start to the end of its last fade-out, as the editor plays it.
TEST_F(GltfExportTest, AnimationsOfTheKeySequencesAndTheFrames) {
    const aiScene* scene = exported("character.glb");
    ASSERT_NE(scene, nullptr);
    const struct {
        const char* name;
        double seconds;
    } expected[] = {{"attack", 0.49 + kFadeOutSeconds},
                    {"attack2", 0.49 + kFadeOutSeconds},
                    {"attack3", 0.49 + kFadeOutSeconds},
                    {"walk", 1.6 + kFadeOutSeconds},
                    {"run", 0.8 + kFadeOutSeconds},
                    {"defend", 0.7 + kFadeOutSeconds},
                    {"jump", 1.0 + kFadeOutSeconds},
                    {"walkForward", 1.6 + kFadeOutSeconds},
                    {"turn", 0.5 + kFadeOutSeconds},
                    {"idle", 5.0 + kFadeOutSeconds},
                    {"frames", 70}};
    EXPECT_EQ(scene->mNumAnimations, std::size(expected));
    for (const auto& e : expected) {
        const aiAnimation* animation = animationNamed(scene, e.name);
        ASSERT_NE(animation, nullptr) << "expected an animation " << e.name;
        double perSecond = animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : 1;
        EXPECT_NEAR(animation->mDuration / perSecond, e.seconds, 1e-4) << e.name;
        EXPECT_GE(animation->mNumChannels, 12u) << e.name;
    }
}

// The rest pose, frames whose angles pass the clamps, and the last frame.
TEST_F(GltfExportTest, JointsOfEachFrameAreWhereTheSceneDrawsThem) {
    const aiScene* scene = exported("character.gltf");
    ASSERT_NE(scene, nullptr);
    const aiAnimation* frames = animationNamed(scene, "frames");
    ASSERT_NE(frames, nullptr);
    for (int slot : {0, 1, 2, 17, 33, 50, 61, 69, 70}) {
        applyPose(frameTable.frame[slot]);
        expectJointsAsDrawn(scene, frames, slot, drawnInModelSpace(drawEdited), "frame " + std::to_string(slot));
    }
}

// At its key times a sequence holds the key's frame whole; the jump lifts body1 by the arc.
TEST_F(GltfExportTest, SequenceKeysHoldTheirFrames) {
    const aiScene* scene = exported("character.glb");
    ASSERT_NE(scene, nullptr);
    const struct {
        const char* animation;
        double seconds;
        const char* frame;
    } cases[] = {{"attack", 0.22, "attack1"},   {"attack", 0.44, "attack2"}, {"attack2", 0.44, "attack4"},
                 {"walk", 1.2, "walk3"},        {"run", 0.8, "run4"},        {"defend", 0.5, "defend1"},
                 {"walkForward", 0.4, "walk1"}, {"turn", 0.5, "walk6"},      {"idle", 2.5, "stand1"}};
    for (const auto& c : cases) {
        const aiAnimation* animation = animationNamed(scene, c.animation);
        ASSERT_NE(animation, nullptr) << c.animation;
        applyPose(frameTable.frame[findFrame(c.frame)]);
        expectJointsAsDrawn(scene, animation, c.seconds, drawnInModelSpace(drawEdited),
                            std::string(c.animation) + " at " + std::to_string(c.seconds) + " s");
    }
    const aiAnimation* jump = animationNamed(scene, "jump");
    ASSERT_NE(jump, nullptr);
    const aiNode* body1 = scene->mRootNode->FindNode("body1");
    ASSERT_NE(body1, nullptr);
    // The character is drawn at a fifth of the joint units; the arc ends at 0.7 s.
    for (double seconds : {0.0, 0.5, 1.0}) {
        aiVector3D origin = jointFrameAt(body1, jump, seconds) * aiVector3D(0, 0, 0);
        float height = seconds < 0.7 ? jumpHeight(seconds) : 0.0f;
        EXPECT_NEAR(origin.z, 307 + height / 0.2f, kTolerance) << "body1 in the jump at " << seconds << " s";
    }
}

// Between the keys a client's interpolation (linear, rotations along the short arc) follows the
// editor's blend, drawn with its clamps, within half a degree: the frames reach past the clamps,
// so angles start and stop being clamped in the middle of the sequences.
TEST_F(GltfExportTest, InBetweensFollowTheEditorsBlend) {
    const aiScene* scene = exported("character.glb");
    ASSERT_NE(scene, nullptr);
    const double step = 1.0 / 240;
    for (const AnimationPlan& plan : keySequencePlans()) {
        const aiAnimation* animation = animationNamed(scene, plan.name);
        ASSERT_NE(animation, nullptr) << plan.name;
        double seconds = animation->mDuration / (animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : 1);
        double worst = 0, worstAt = 0;
        std::string worstWhere;
        for (double t = step / 2; t < seconds; t += step) {
            blendAt(plan, t);
            std::vector<Drawn> drawn = drawnInModelSpace(drawEdited);
            std::string where;
            double degrees = worstAxisDegrees(scene, animation, t, drawn, &where);
            if (degrees > worst) {
                worst = degrees;
                worstAt = t;
                worstWhere = where;
            }
            if (plan.jumps) {
                aiVector3D body1 = jointFrameAt(scene->mRootNode->FindNode("body1"), animation, t) * aiVector3D();
                EXPECT_NEAR(body1.z, drawn[0].origin[2] + (t < 0.7 ? jumpHeight(t) / 0.2 : 0), 0.5)
                    << plan.name << ": body1's height at " << t << " s";
            }
        }
        EXPECT_LE(worst, 0.5) << plan.name << ": " << worstWhere << " off by " << worst << " degrees at " << worstAt
                              << " s";
    }
}

namespace {

// An accessor's values as doubles, whatever its component type.
std::vector<double> accessorValues(const tinygltf::Model& model, int index) {
    const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
    const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
    const unsigned char* bytes = model.buffers[size_t(view.buffer)].data.data() + view.byteOffset + accessor.byteOffset;
    size_t count = accessor.count * size_t(tinygltf::GetNumComponentsInType(uint32_t(accessor.type)));
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
            values.push_back(reinterpret_cast<const float*>(bytes)[i]);
        else if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
            values.push_back(reinterpret_cast<const uint16_t*>(bytes)[i]);
        else
            values.push_back(reinterpret_cast<const uint32_t*>(bytes)[i]);
    }
    return values;
}

// The triangles of a part model as meshload hands them to the drawing.
struct Triangle {
    float corners[9], normal[3], uv[6];
};

void keepTriangle(void* context, const float corners[9], const float normal[3], const float uv[6]) {
    Triangle t;
    std::copy(corners, corners + 9, t.corners);
    std::copy(normal, normal + 3, t.normal);
    std::copy(uv, uv + 6, t.uv);
    static_cast<std::vector<Triangle>*>(context)->push_back(t);
}

double degreesBetweenNormals(const double* a, const float* b) {
    Vec u = {a[0], a[1], a[2]}, v = {b[0], b[1], b[2]};
    return degreesBetween(u, v);
}

}  // namespace

// Each mesh holds every triangle of its model, in order, through an index buffer of unsigned
// shorts; its corners are the model's own (position and texture coordinate exact, normal within a
// tenth of a degree of the face's), and no two of them could stand for one another.
TEST_F(GltfExportTest, MeshesShareTheirCornersThroughIndices) {
    std::string summary, error;
    ASSERT_TRUE(exportGltf(editedCharacter(), run + "/corners.glb", {}, &summary, &error)) << error;
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                             int, void*) { return true; },
                          nullptr);
    tinygltf::Model model;
    std::string warning;
    ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, run + "/corners.glb")) << error;
    size_t corners = 0, triangleCorners = 0;
    for (const Model& model_ : editedCharacter().models) {
        std::string file = model_.name + ".3ds";
        SCOPED_TRACE(file);
        std::vector<Triangle> triangles;
        ASSERT_TRUE(load3DStriangles((run + "/" + model_.file3ds).c_str(), kModelSize, keepTriangle, &triangles));
        auto mesh = std::find_if(model.meshes.begin(), model.meshes.end(),
                                 [&](const tinygltf::Mesh& m) { return m.name + ".3ds" == file; });
        ASSERT_NE(mesh, model.meshes.end());
        const tinygltf::Primitive& primitive = mesh->primitives.at(0);
        ASSERT_GE(primitive.indices, 0) << "no index buffer";
        EXPECT_EQ(model.accessors[size_t(primitive.indices)].componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        std::vector<double> indices = accessorValues(model, primitive.indices);
        std::vector<double> positions = accessorValues(model, primitive.attributes.at("POSITION"));
        std::vector<double> normals = accessorValues(model, primitive.attributes.at("NORMAL"));
        std::vector<double> uvs = accessorValues(model, primitive.attributes.at("TEXCOORD_0"));
        ASSERT_EQ(indices.size(), 3 * triangles.size());
        for (size_t t = 0; t < triangles.size(); ++t)
            for (size_t c = 0; c < 3; ++c) {
                size_t corner = size_t(indices[3 * t + c]);
                ASSERT_LT(3 * corner, positions.size());
                for (size_t k = 0; k < 3; ++k)
                    ASSERT_EQ(positions[3 * corner + k], triangles[t].corners[3 * c + k]) << "triangle " << t;
                ASSERT_EQ(uvs[2 * corner], triangles[t].uv[2 * c]) << "triangle " << t;
                ASSERT_EQ(uvs[2 * corner + 1], 1.0f - triangles[t].uv[2 * c + 1]) << "triangle " << t;
                ASSERT_LE(degreesBetweenNormals(&normals[3 * corner], triangles[t].normal), 0.1) << "triangle " << t;
            }
        // Corners at one place with one texture coordinate differ in their normals by more.
        std::map<std::vector<double>, std::vector<size_t>> byPlace;
        for (size_t corner = 0; 3 * corner < positions.size(); ++corner) {
            std::vector<double> place = {positions[3 * corner], positions[3 * corner + 1], positions[3 * corner + 2],
                                         uvs[2 * corner], uvs[2 * corner + 1]};
            for (size_t other : byPlace[place]) {
                float n[3] = {float(normals[3 * other]), float(normals[3 * other + 1]), float(normals[3 * other + 2])};
                EXPECT_GT(degreesBetweenNormals(&normals[3 * corner], n), 0.1)
                    << "corners " << other << " and " << corner;
            }
            byPlace[place].push_back(corner);
        }
        corners += positions.size() / 3;
        triangleCorners += indices.size();
    }
    EXPECT_LT(corners, triangleCorners * 3 / 4) << "expected most corners shared";
}

namespace {

class GltfKeyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        run = enterDemoFolder();
    }
    std::string run;
};

}  // namespace

// The sequences the export plays are the ones the key step starts: each key pressed on its own,
// the sequences started at that moment (and half a cycle later for B) against the export's.
TEST_F(GltfKeyTest, ExportedSequencesAreTheOnesTheKeysStart) {
    const struct {
        const char* animation;
        BYTE key;  // 0: no key, the idle layer on its own
    } cases[] = {{"attack", VK_SPACE}, {"attack", '1'},      {"attack2", '2'},  {"attack3", '3'},
                 {"walk", '4'},        {"run", '5'},         {"defend", '6'},   {"jump", '7'},
                 {"jump", 'J'},        {"walkForward", 'B'}, {"turn", VK_LEFT}, {"idle", 0}};
    double base = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.animation) + ", key " + std::to_string(c.key));
        const AnimationPlan* plan = nullptr;
        for (const AnimationPlan& p : keySequencePlans())
            if (c.animation == std::string(p.name)) plan = &p;
        ASSERT_NE(plan, nullptr);
        base += 10;
        testNow = base;
        resetAnimation();
        editorState.animMode = 1;
        keyState.idleStart = c.key ? base : 0;
        if (c.key) pressKey(c.key);
        for (const SequenceStart& start : plan->starts) {
            // The key step starts a later part on its first pass after the part's time.
            testNow = base + start.at + (start.at > 0 ? 0.01 : 0);
            handleKeys();
            std::vector<Sequence> started = sequencesStartedNow();
            Sequence expected;
            for (const SequenceKey& key : start.keys) {
                expected.frames += (expected.frames.empty() ? "" : " ") + std::string(key.frame);
                expected.durations.push_back(key.duration);
            }
            // The idle layer's keys last 2 + a random number in [0, 1); the export takes 2.5.
            double tolerance = c.key ? 1e-9 : 0.5;
            bool found = false;
            for (const Sequence& s : started) {
                bool same = s.frames == expected.frames && s.durations.size() == expected.durations.size();
                for (size_t k = 0; same && k < s.durations.size(); ++k)
                    same = std::fabs(s.durations[k] - expected.durations[k]) <= tolerance;
                found = found || same;
            }
            EXPECT_TRUE(found) << "expected " << describe({expected}) << " at " << start.at
                               << " s, the key step started " << describe(started);
        }
        if (c.key) releaseKey(c.key);
        handleKeys();
    }
}

// Where the blend takes a clamped angle across its bound, the drawn angle turns a corner: a key
// sits there, found here by bisecting the editor's own blend.
TEST_F(GltfExportTest, KeysWhereAClampStartsOrStopsActing) {
    const aiScene* scene = exported("character.glb");
    ASSERT_NE(scene, nullptr);
    const double step = 1.0 / 240;
    int crossings = 0;
    for (const AnimationPlan& plan : keySequencePlans()) {
        const aiAnimation* animation = animationNamed(scene, plan.name);
        ASSERT_NE(animation, nullptr) << plan.name;
        std::vector<double> keys = keyTimes(animation);
        for (const Joint& joint : editedCharacter().joints)
            for (int k = 0; k < 3; ++k) {
                const Rotation& r = joint.rotation[k];
                if (joint.part < 0 || !r.clamped) continue;
                for (float bound : {r.low, r.high}) {
                    auto beyond = [&](double t) {
                        blendAt(plan, t);
                        return partAngles.angle[3 * joint.part + k] > bound;
                    };
                    bool before = beyond(0);
                    for (double t = step; t < keys.back(); t += step) {
                        bool now = beyond(t);
                        if (now == before) continue;
                        double low = t - step, high = t;
                        for (int i = 0; i < 40; ++i)
                            (beyond((low + high) / 2) == before ? low : high) = (low + high) / 2;
                        double nearest = *std::min_element(keys.begin(), keys.end(), [&](double a, double b) {
                            return std::fabs(a - low) < std::fabs(b - low);
                        });
                        EXPECT_NEAR(nearest, low, 1e-5)
                            << plan.name << ", " << joint.name << " angle " << k + 1 << " crosses " << bound;
                        ++crossings;
                        before = now;
                    }
                }
            }
    }
    EXPECT_GT(crossings, 10) << "the frames take too few angles across a clamp";
}
