// Characters read from glTF: a character of boxes built here draws each box where its offsets say
// (pixels), a file without the export's root stands up in metres, the warrior's own export reads
// back as the warrior and a change made to it in the file comes back through a second export, and
// files that cannot be posed are refused with a line naming what is wrong.
#include "editortest.h"

#include "boxcharacter.h"

#include "character/gltfcharacter.h"
#include "character/gltflibrary.h"
#include "character/jointframes.h"
#include "character/warrior.h"
#include "core/editorstate.h"
#include "core/frametable.h"
#include "export/gltfexport.h"
#include "files/characterfile.h"
#include "files/filebytes.h"
#include "view/scene.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <sstream>

using namespace edt;

namespace {

const int kPicture = 200;  // the graph box is kPicture x kPicture pixels

Character readBoxes(bool exportRoot) {
    Character character;
    std::string error;
    EXPECT_TRUE(readCharacterBytes(boxCharacter(kBoxJoints, exportRoot), "boxes.glb", "", kNoCharacterFiles, &character,
                                   &error))
        << error;
    return character;
}

// Where a point of joint j's frame lies in the character's frame, in pose.
std::array<float, 3> pointOf(const Character& character, const std::string& joint, const PoseFrame& pose,
                             std::array<float, 3> local = {0, 0, 0}) {
    std::vector<Matrix4> frames = jointFrames(character, pose);
    std::array<float, 3> out;
    transformPoint(frames[size_t(findJoint(character, joint))], local.data(), out.data());
    return out;
}

class CharacterTest : public EditorTest {
protected:
    // The demo warrior of the run folder as the character being edited; false where there is none.
    static bool editTheDemoWarrior() {
        if (!std::filesystem::is_directory(std::string(GESTURA_RUN_FOLDER) + "/objects")) return false;
        editorState.startDirectory = editorState.contentDirectory = GESTURA_RUN_FOLDER;
        setEditedCharacter(warriorCharacter(GESTURA_RUN_FOLDER));
        return true;
    }
    void TearDown() override {
        setEditedCharacter(warriorCharacter(""));
        EditorTest::TearDown();
    }
};

// The character seen from the front (its x to the right, z up), drawn white on black, each box
// from its display list.
std::vector<uint32_t> frontPicture(const Character& character) {
    glViewport(0, 0, kPicture, kPicture);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-400, 400, -100, 700, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(-90, 1, 0, 0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    drawCharacter(character, partAngles);
    glFinish();
    std::vector<uint32_t> pixels(size_t(kPicture * kPicture));
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kPicture, kPicture, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

// The pixel of the front picture that shows the character's point (x, z).
uint32_t pixelAt(const std::vector<uint32_t>& pixels, float x, float z) {
    int column = int((x + 400) / 800 * kPicture), row = int((z + 100) / 800 * kPicture);
    return pixels[size_t(row * kPicture + column)];
}

}  // namespace

// Each box is drawn where the offsets of its joint and its parents put it, and nowhere else: the
// middle of every box is lit, the gaps between the boxes are not. A selector's angle turns a box.
TEST_F(CharacterTest, BoxesAreDrawnWhereTheirOffsetsSay) {
    openTestView("boxes", "character test", kPicture);
    Character character = readBoxes(true);
    EXPECT_EQ(character.name, "robot");
    loadModels(character);
    PoseFrame rest{};
    partAngles = rest;
    std::vector<uint32_t> pixels = frontPicture(character);
    for (const BoxJoint& joint : kBoxJoints) {
        std::array<float, 3> middle = pointOf(character, joint.name, rest);
        float expected[3] = {0, 0, 0};
        for (int j = int(&joint - kBoxJoints.data()); j >= 0;) {
            for (int k = 0; k < 3; ++k) expected[k] += kBoxJoints[size_t(j)].offset[k];
            std::string parent = kBoxJoints[size_t(j)].parent;
            j = -1;
            for (const BoxJoint& other : kBoxJoints)
                if (parent == other.name) j = int(&other - kBoxJoints.data());
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(middle[size_t(k)], expected[k], 1e-3) << joint.name;
        EXPECT_EQ(pixelAt(pixels, middle[0], middle[2]), 0xFFFFFFu) << joint.name << " is not drawn at its place";
    }
    EXPECT_EQ(pixelAt(pixels, -30, 200), 0u) << "between the legs";
    EXPECT_EQ(pixelAt(pixels, -90, 520), 0u) << "between the head and the arm";

    // arm1's first angle turns about -y: -90 degrees swings the arm from the side to above the
    // shoulder.
    PoseFrame raised{};
    raised.angle[3 * 3] = -90;
    partAngles = raised;
    std::array<float, 3> hand = pointOf(character, "arm2", raised);
    EXPECT_NEAR(hand[0], -120, 1e-2);
    EXPECT_GT(hand[2], 560);
    pixels = frontPicture(character);
    EXPECT_EQ(pixelAt(pixels, hand[0], hand[2]), 0xFFFFFFu) << "the turned arm";
    closeTestView();
}

// Without the export's root the file is glTF's own: y up, in metres, a metre kJointUnitsPerMetre
// joint units.
TEST_F(CharacterTest, AFileWithoutTheExportsRootStandsUpInMetres) {
    Character character = readBoxes(false);
    std::array<float, 3> body1 = pointOf(character, "body1", PoseFrame{});
    EXPECT_NEAR(body1[0], 0, 1e-3);
    EXPECT_NEAR(body1[1], 0, 1e-3);
    EXPECT_NEAR(body1[2], kJointUnitsPerMetre, 1e-2);
    // The head lies 240 along the file's z from body1: glTF's front, the editor's -y.
    std::array<float, 3> head = pointOf(character, "head", PoseFrame{});
    EXPECT_NEAR(head[1] - body1[1], -240 * kJointUnitsPerMetre, 1);
    EXPECT_NEAR(head[2] - body1[2], 0, 1);
    EXPECT_EQ(character.name, "boxes");
}

// The warrior's export read back is the warrior: the same joints in every pose, to a hundredth of
// a unit, the weapon and the shield included.
TEST_F(CharacterTest, TheWarriorsExportReadsBackAsTheWarrior) {
    std::string folder = scratchFolder() + "/roundtrip";
    std::filesystem::create_directories(folder);
    std::string summary, error;
    if (!editTheDemoWarrior()) GTEST_SKIP() << "no demo content beside the tests (it is made on Linux)";
    ASSERT_TRUE(exportGltf(editedCharacter(), folder + "/warrior.gltf", {}, &summary, &error)) << error;
    Character read;
    ASSERT_TRUE(readCharacterFile(folder + "/warrior.gltf", &read, &error)) << error;
    EXPECT_EQ(read.name, "warrior");
    const Character& warrior = editedCharacter();
    ASSERT_EQ(read.joints.size(), warrior.joints.size());
    PoseFrame pose{};
    for (int a = 0; a < kFrameAngles; ++a) pose.angle[a] = float((a * 37) % 90 - 45);
    for (const PoseFrame& p : {PoseFrame{}, pose}) {
        std::vector<Matrix4> a = jointFrames(warrior, p), b = jointFrames(read, p);
        for (size_t j = 0; j < a.size(); ++j)
            for (int i = 0; i < 16; ++i)
                ASSERT_NEAR(a[j].m[i], b[j].m[i], 1e-2) << warrior.joints[j].name << " [" << i << "]";
    }
    ASSERT_EQ(read.models.size(), 9u);
    EXPECT_FALSE(read.textures.empty()) << "the images came back";
}

// A joint moved and a part's mesh scaled in the file (as another tool would) come back in the
// character and through its own export.
TEST_F(CharacterTest, ChangesMadeInTheFileComeBackThroughTheExport) {
    std::string folder = scratchFolder() + "/changed";
    std::filesystem::create_directories(folder);
    std::string summary, error;
    if (!editTheDemoWarrior()) GTEST_SKIP() << "no demo content beside the tests (it is made on Linux)";
    ASSERT_TRUE(exportGltf(editedCharacter(), folder + "/warrior.glb", {}, &summary, &error)) << error;

    tinygltf::TinyGLTF gltf;
    gltf.SetImageLoader(
        [](tinygltf::Image* image, const int, std::string*, std::string*, int, int, const unsigned char* bytes,
           int size, void*) {
            image->image.assign(bytes, bytes + size);
            image->as_is = true;
            return true;
        },
        nullptr);
    tinygltf::Model model;
    std::string warning;
    ASSERT_TRUE(gltf.LoadBinaryFromFile(&model, &error, &warning, folder + "/warrior.glb")) << error;
    for (tinygltf::Node& node : model.nodes) {
        if (node.name != "head") continue;
        node.translation[2] += 40;  // the head moved up
        const tinygltf::Accessor& positions =
            model.accessors[size_t(model.meshes[size_t(node.mesh)].primitives[0].attributes.at("POSITION"))];
        const tinygltf::BufferView& view = model.bufferViews[size_t(positions.bufferView)];
        float* values = reinterpret_cast<float*>(model.buffers[0].data.data() + view.byteOffset + positions.byteOffset);
        for (size_t i = 0; i < positions.count * 3; ++i) values[i] *= 2;  // and twice as large
    }
    std::ostringstream stream;
    ASSERT_TRUE(gltf.WriteGltfSceneToStream(&model, stream, false, true));
    std::string reason;
    ASSERT_TRUE(replaceFile(nativePath(folder + "/changed.glb"), stream.str(), &reason)) << reason;

    Character changed;
    ASSERT_TRUE(readCharacterFile(folder + "/changed.glb", &changed, &error)) << error;
    const Joint& head = changed.joints[size_t(findJoint(changed, "head"))];
    const Joint& warriorHead = editedCharacter().joints[size_t(findJoint(editedCharacter(), "head"))];
    EXPECT_NEAR(head.offset[2], warriorHead.offset[2] + 40, 1e-3);

    setEditedCharacter(changed);
    ASSERT_TRUE(exportGltf(changed, folder + "/again.glb", {}, &summary, &error)) << error;
    tinygltf::Model again;
    ASSERT_TRUE(gltf.LoadBinaryFromFile(&again, &error, &warning, folder + "/again.glb")) << error;
    auto headOf = [](const tinygltf::Model& m) {
        for (const tinygltf::Node& node : m.nodes)
            if (node.name == "head") return node;
        return tinygltf::Node{};
    };
    tinygltf::Node exportedHead = headOf(again), editedHead = headOf(model);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(exportedHead.translation[size_t(k)], editedHead.translation[size_t(k)], 1e-3);
    auto extent = [](const tinygltf::Model& m, const tinygltf::Node& node) {
        const tinygltf::Accessor& a =
            m.accessors[size_t(m.meshes[size_t(node.mesh)].primitives[0].attributes.at("POSITION"))];
        return a.maxValues[2] - a.minValues[2];
    };
    // The file's bounds are those written before the mesh was scaled.
    EXPECT_NEAR(extent(again, exportedHead), 2 * extent(model, editedHead), 1e-2) << "the scaled head's size";
}

// What cannot be posed is refused in one line that names what is wrong.
TEST_F(CharacterTest, FilesThatCannotBePosedAreRefused) {
    std::string boxes = boxCharacter(kBoxJoints, true);
    tinygltf::TinyGLTF gltf;
    auto edited = [&](void (*change)(tinygltf::Model&)) {
        tinygltf::Model model;
        std::string error, warning;
        EXPECT_TRUE(gltf.LoadBinaryFromMemory(
            &model, &error, &warning, reinterpret_cast<const unsigned char*>(boxes.data()), unsigned(boxes.size())));
        change(model);
        std::ostringstream stream;
        gltf.WriteGltfSceneToStream(&model, stream, false, true);
        return stream.str();
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {"no glTF", "this is not a character", "boxes.glb is not read as glTF"},
        {"two joints missing", edited([](tinygltf::Model& m) {
             m.nodes[5].name = "torso";
             m.nodes[12].name = "buckler";
         }),
         "boxes.glb lacks the joints body2, shield: no node is named so"},
        {"a joint in the wrong place", edited([](tinygltf::Model& m) {
             // the weapon in arm1's hand instead of arm2's
             auto& arm2 = m.nodes[8].children;
             arm2.erase(std::remove(arm2.begin(), arm2.end(), 9), arm2.end());
             m.nodes[7].children.push_back(9);
         }),
         "in boxes.glb, weapon hangs on arm1 where it must hang on arm2"},
        {"an accessor past its buffer", edited([](tinygltf::Model& m) { m.accessors[0].count = 1000000; }),
         "accessor 0 runs past its buffer view"},
        {"an index past the corners",
         edited([](tinygltf::Model& m) { m.buffers[0].data[m.bufferViews[2].byteOffset] = 200; }),
         "a mesh's index points past its corners"},
    };
    for (const auto& c : cases) {
        Character character;
        std::string error;
        EXPECT_FALSE(readCharacterBytes(c.bytes, "boxes.glb", "", kNoCharacterFiles, &character, &error)) << c.what;
        EXPECT_NE(error.find(c.refusal), std::string::npos)
            << c.what << ": expected \"" << c.refusal << "\", got \"" << error << "\"";
    }
}
