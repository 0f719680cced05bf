// The glTF export read back by assimp, a reader of its own: the joint hierarchy, the animations
// and their lengths, and the joints' frames at a frame's time compared with where drawCharacter
// draws them. The models are the demo content; the frames are a table of poses that reach past
// the drawing clamps.
#include "scenefeedback.h"
#include "boxwatch.h"

#include "animation.h"
#include "editorstate.h"
#include "frametable.h"
#include "exportdialog.h"
#include "gltfanimation.h"
#include "gltfexport.h"
#include "keys.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace edt;

namespace {

const double kTolerance = 0.01;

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

    const aiScene* exported(const std::string& name) {
        std::string summary, error;
        EXPECT_TRUE(exportGltf(run + "/" + name, &summary, &error)) << error;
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

// The key in force at ticks: the last one not after it (keys are read at their own times).
template <typename Key>
const Key* keyAt(const Key* keys, unsigned count, double ticks) {
    const Key* found = nullptr;
    for (unsigned k = 0; k < count; ++k)
        if (keys[k].mTime <= ticks + 1e-6) found = &keys[k];
    return found;
}

// A node's transform at seconds into the animation: its own parts where no channel moves them.
aiMatrix4x4 localAt(const aiNode* node, const aiAnimation* animation, double seconds) {
    aiVector3D scaling, position;
    aiQuaternion rotation;
    node->mTransformation.Decompose(scaling, rotation, position);
    double ticks = seconds * (animation->mTicksPerSecond > 0 ? animation->mTicksPerSecond : 1);
    for (unsigned c = 0; c < animation->mNumChannels; ++c) {
        const aiNodeAnim* channel = animation->mChannels[c];
        if (channel->mNodeName != node->mName) continue;
        if (auto key = keyAt(channel->mPositionKeys, channel->mNumPositionKeys, ticks)) position = key->mValue;
        if (auto key = keyAt(channel->mRotationKeys, channel->mNumRotationKeys, ticks)) rotation = key->mValue;
        if (auto key = keyAt(channel->mScalingKeys, channel->mNumScalingKeys, ticks)) scaling = key->mValue;
    }
    // Composed by hand: assimp's composing constructor scales the rows, which differs from
    // translation x rotation x scale for the mirrored limbs.
    aiMatrix4x4 translation, scale;
    aiMatrix4x4::Translation(position, translation);
    aiMatrix4x4::Scaling(scaling, scale);
    return translation * aiMatrix4x4(rotation.GetMatrix()) * scale;
}

aiMatrix4x4 worldAt(const aiNode* node, const aiAnimation* animation, double seconds) {
    aiMatrix4x4 world = localAt(node, animation, seconds);
    for (const aiNode* parent = node->mParent; parent; parent = parent->mParent)
        world = localAt(parent, animation, seconds) * world;
    return world;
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
        aiMatrix4x4 world = worldAt(node, animation, seconds);
        std::string joint = what + ", " + kDrawOrder[k].joint;
        expectNear(vecOf(world * aiVector3D(0, 0, 0)), drawn[k].origin, kTolerance, joint + " origin");
        expectNear(vecOf(world * aiVector3D(kUnit, 0, 0)), drawn[k].axis[0], kTolerance, joint + " x axis");
        expectNear(vecOf(world * aiVector3D(0, kUnit, 0)), drawn[k].axis[1], kTolerance, joint + " y axis");
        expectNear(vecOf(world * aiVector3D(0, 0, kUnit)), drawn[k].axis[2], kTolerance, joint + " z axis");
    }
}

void collectParents(const aiNode* node, std::map<std::string, std::string>& parents) {
    parents[node->mName.C_Str()] = node->mParent ? node->mParent->mName.C_Str() : "";
    for (unsigned i = 0; i < node->mNumChildren; ++i) collectParents(node->mChildren[i], parents);
}

}  // namespace

TEST_F(GltfExportTest, NodesNestAndAreNamedAsTheJointTable) {
    for (const char* name : {"character.gltf", "character.glb"}) {
        const aiScene* scene = exported(name);
        ASSERT_NE(scene, nullptr);
        std::map<std::string, std::string> parents;
        collectParents(scene->mRootNode, parents);
        const std::map<std::string, std::string> expected = {
            {"body1", ""},      {"body2", "body1"}, {"head", "body2"},  {"arm1", "body2"},   {"arm2", "arm1"},
            {"weapon", "arm2"}, {"arm1L", "body2"}, {"arm2L", "arm1L"}, {"shield", "arm2L"}, {"leg1", "body1"},
            {"leg2", "leg1"},   {"leg1L", "body1"}, {"leg2L", "leg1L"}};
        EXPECT_EQ(parents, expected) << name;
        for (const auto& [joint, parent] : expected) {
            const aiNode* node = scene->mRootNode->FindNode(joint.c_str());
            ASSERT_NE(node, nullptr) << joint;
            EXPECT_EQ(node->mNumMeshes, 1u) << name << ": expected a mesh on " << joint;
        }
        // assimp adds a default material of its own to the file's two.
        EXPECT_GE(scene->mNumMaterials, 2u) << name;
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
        expectJointsAsDrawn(scene, frames, slot, drawnInModelSpace(drawCharacter), "frame " + std::to_string(slot));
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
        expectJointsAsDrawn(scene, animation, c.seconds, drawnInModelSpace(drawCharacter),
                            std::string(c.animation) + " at " + std::to_string(c.seconds) + " s");
    }
    const aiAnimation* jump = animationNamed(scene, "jump");
    ASSERT_NE(jump, nullptr);
    const aiNode* body1 = scene->mRootNode->FindNode("body1");
    ASSERT_NE(body1, nullptr);
    // The character is drawn at a fifth of the joint units; the arc ends at 0.7 s.
    for (double seconds : {0.0, 0.5, 1.0}) {
        aiVector3D origin = worldAt(body1, jump, seconds) * aiVector3D(0, 0, 0);
        float height = seconds < 0.7 ? jumpHeight(seconds) : 0.0f;
        EXPECT_NEAR(origin.z, 307 + height / 0.2f, kTolerance) << "body1 in the jump at " << seconds << " s";
    }
}

TEST(GltfPathForSave, AddsTheExtensionOnlyToANameWithoutADot) {
    const struct {
        const char* answer;
        const char* written;  // "" when nothing is written
    } cases[] = {
        {"walk", "walk.gltf"},
        {"walk.GLTF", "walk.GLTF"},
        {"walk.glb", "walk.glb"},
        {"walk.obj", ""},
        {"", ""},
        {"/home/ann/poses.v2/walk", "/home/ann/poses.v2/walk.gltf"},
        {"C:\\poses.old\\run", "C:\\poses.old\\run.gltf"},
        {"/home/ann/poses.v2/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gltfPathForSave(c.answer), c.written) << "dialog answer \"" << c.answer << "\"";
}

// Ctrl+E opens the Save dialog titled "save glTF" and exports to the answer; E alone does not.
namespace {

class GltfKeyTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        run = enterDemoFolder();
    }
    std::string run;
    Assimp::Importer importer;
};

}  // namespace

TEST_F(GltfKeyTest, CtrlEExportsThroughTheSaveDialog) {
    pressKey('E');
    queueWindowCheck("save glTF");
    answerNextDialog("");
    handleKeys();
    EXPECT_FALSE(lastWindowSighting().checked) << "E without Ctrl opened a dialog";
    dropWindowActions();
    releaseKey('E');
    handleKeys();

    pressKey(VK_CONTROL);
    pressKey('E');
    queueWindowCheck("save glTF");
    answerNextDialog(run + "/fromkeys");
    handleKeys();
    EXPECT_TRUE(lastWindowSighting().checked && lastWindowSighting().found) << "no dialog titled save glTF";
    for (const char* file : {"fromkeys.gltf", "fromkeys.bin", "fromkeys_warrior.jpg", "fromkeys_shield.jpg"})
        EXPECT_TRUE(fileExists(run + "/" + file)) << file;
    const aiScene* scene = importer.ReadFile(run + "/fromkeys.gltf", 0);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    EXPECT_NE(animationNamed(scene, "frames"), nullptr);
    releaseKey('E');
    releaseKey(VK_CONTROL);
}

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
