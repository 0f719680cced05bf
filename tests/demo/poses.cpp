// The starter pose file: its exact layout, read back by the editor's own reader and written
// again by its writer, and frames that are real poses where the keys play them.
#include "poses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "core/frametable.h"
#include "files/posefile.h"

namespace {

std::vector<std::string> crlfLines(const std::string& text, int* bareLineFeeds) {
    std::vector<std::string> lines;
    *bareLineFeeds = 0;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        if (at == 0 || text[at - 1] != '\r') ++*bareLineFeeds;
        lines.push_back(text.substr(start, at - start - (at > start && text[at - 1] == '\r' ? 1 : 0)));
        start = at + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

const Pose& frame(const std::vector<NamedPose>& frames, const std::string& name) {
    for (const NamedPose& f : frames) {
        if (f.name == name) return f.pose;
    }
    static const Pose rest{};
    ADD_FAILURE() << "no frame named " << name;
    return rest;
}

// Largest difference between two poses' angles.
float poseDistance(const Pose& a, const Pose& b) {
    float d = 0;
    for (int i = 0; i < kPoseAngleCount; ++i) d = std::max(d, std::fabs(a.angle[i] - b.angle[i]));
    return d;
}

Vec3 at(const Pose& pose, int part, Vec3 p) { return transformPoint(partFrames(pose)[part], p); }

// The lowest point of a foot: the sole of leg2's boot.
double soleHeight(const Pose& pose, int leg2) {
    return std::min(at(pose, leg2, {0, 20, -142.18}).z, at(pose, leg2, {0, -50, -142.18}).z);
}

class StarterFrames : public ::testing::Test {
protected:
    std::vector<NamedPose> frames = starterFrames();
    const Pose& operator[](const std::string& name) const { return frame(frames, name); }
};

}  // namespace

TEST(PoseText, AnglesAsThePoseFileWritesThem) {
    struct Case {
        float angle;
        const char* text;
    };
    const Case cases[] = {{0.0f, " 0"},      {-0.0f, " 0"},
                          {12.5f, " 12.5"},  {-45.0f, "-45"},
                          {0.1f, " 0.1"},    {1.0f / 3, " 0.3333333"},
                          {180.0f, " 180"},  {-180.0f, "-180"},
                          {1e-5f, " 1e-05"}, {12345678.0f, " 1.234568e+07"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, poseAngleText(c.angle)) << "angle " << c.angle;
}

TEST(PoseText, LayoutOfTheFile) {
    std::vector<NamedPose> frames = starterFrames();
    ASSERT_EQ(70u, frames.size());
    int bare = 0;
    std::vector<std::string> lines = crlfLines(poseText(frames, 1), &bare);
    EXPECT_EQ(0, bare) << "every line ends with CR LF";
    ASSERT_EQ(2592u, lines.size());
    EXPECT_EQ(" 1", lines[0]);
    EXPECT_EQ("finlist", lines.back());
    for (int slot = 1; slot <= 70; ++slot) {
        const std::string& name = lines[1 + (slot - 1) * 37];
        EXPECT_EQ(fixedFrameName(slot), name) << "slot " << slot;
        EXPECT_EQ(poseAngleText(frames[slot - 1].pose.angle[7]), lines[1 + (slot - 1) * 37 + 8]) << "slot " << slot;
    }
    EXPECT_EQ("-5", crlfLines(poseText(frames, -5), &bare)[0]);
}

// The editor reads the file into its frame table and writes the very same bytes back.
TEST(PoseText, EditorReadsAndWritesTheSameFile) {
    std::vector<NamedPose> frames = starterFrames();
    std::string text = poseText(frames, 1);
    resetFrameTable();
    currentFrame = 7;
    readPoseText(text);
    EXPECT_EQ(1, currentFrame);
    for (int slot = 1; slot <= 70; ++slot) {
        EXPECT_EQ(frames[slot - 1].name, frameTable.name[slot]) << "slot " << slot;
        for (int i = 0; i < kPoseAngleCount; ++i) {
            ASSERT_EQ(frames[slot - 1].pose.angle[i], frameTable.frame[slot].angle[i])
                << "slot " << slot << " angle " << i;
        }
    }
    EXPECT_EQ(text, poseFileText());
}

TEST_F(StarterFrames, AnglesAreSelectorValuesWithinTheClamps) {
    for (const NamedPose& f : frames) {
        for (int i = 0; i < kPoseAngleCount; ++i) {
            float a = f.pose.angle[i];
            EXPECT_EQ(0.0f, std::fmod(a, 5.0f)) << f.name << " angle " << i << " is " << a;
            EXPECT_LE(std::fabs(a), 180.0f) << f.name << " angle " << i;
            const PartJoint& j = joint(i / 3);
            EXPECT_GE(a, j.low[i % 3]) << f.name << " angle " << i << " would be clamped";
            EXPECT_LE(a, j.high[i % 3]) << f.name << " angle " << i << " would be clamped";
        }
    }
}

TEST_F(StarterFrames, NamedFramesArePosesTheUnnamedRest) {
    for (int slot = 1; slot <= 70; ++slot) {
        float d = poseDistance(frames[slot - 1].pose, Pose{});
        if (slot <= 60)
            EXPECT_GE(d, 5.0f) << frames[slot - 1].name << " is the rest pose";
        else
            EXPECT_EQ(0.0f, d) << "slot " << slot;
    }
}

// Frames the keys play one after the other must differ, or the key shows no movement.
TEST_F(StarterFrames, SequencesMove) {
    const std::pair<const char*, const char*> pairs[] = {
        {"attack1", "attack2"}, {"attack3", "attack4"}, {"attack5", "attack6"}, {"walk1", "walk2"},
        {"walk2", "walk3"},     {"walk3", "walk4"},     {"walk1", "walk3"},     {"walk2", "walk4"},
        {"walk5", "walk6"},     {"run1", "run2"},       {"run1", "run3"},       {"run2", "run4"},
        {"run5", "run6"},       {"defend1", "stand1"},  {"stand1", "stand2"},   {"walk1", "run1"},
    };
    for (auto [a, b] : pairs) EXPECT_GE(poseDistance((*this)[a], (*this)[b]), 10.0f) << a << " and " << b;
}

// The idle layer is added to everything else every five seconds: it only breathes.
TEST_F(StarterFrames, IdleFramesAreSmall) {
    for (const char* name : {"stand1", "stand2"}) {
        float d = poseDistance((*this)[name], Pose{});
        EXPECT_GT(d, 0.0f) << name;
        EXPECT_LE(d, 10.0f) << name;
    }
}

TEST_F(StarterFrames, AttacksSwingTheSword) {
    Pose rest{};
    Vec3 crown = at(rest, kHead, {0, 0, 150});
    Vec3 raisedTip = at((*this)["attack1"], kWeapon, {0, 0, 120});
    Vec3 chopTip = at((*this)["attack2"], kWeapon, {0, 0, 120});
    EXPECT_GT(raisedTip.z, crown.z) << "attack1 raises the sword above the head";
    EXPECT_LT(chopTip.z, raisedTip.z - 250) << "attack2 brings it down";
    EXPECT_LT(chopTip.y, -100) << "in front";
    Vec3 drawn = at((*this)["attack3"], kWeapon, {0, 0, 0}), swept = at((*this)["attack4"], kWeapon, {0, 0, 0});
    EXPECT_LT(drawn.x, -150) << "attack3 takes the sword out to the right";
    EXPECT_GT(swept.x, drawn.x + 100) << "attack4 sweeps it across";
    Vec3 pulled = at((*this)["attack5"], kWeapon, {0, 0, 120}), thrust = at((*this)["attack6"], kWeapon, {0, 0, 120});
    EXPECT_LT(thrust.y, pulled.y - 100) << "attack6 drives the point forward";
}

TEST_F(StarterFrames, WalkAndRunStepWithAlternateLegs) {
    for (const char* stem : {"walk", "run"}) {
        std::string first = std::string(stem) + "1", third = std::string(stem) + "3";
        Vec3 right1 = at((*this)[first], kLeg2, {0, 0, -130}), left1 = at((*this)[first], kLeg2L, {0, 0, -130});
        Vec3 right3 = at((*this)[third], kLeg2, {0, 0, -130}), left3 = at((*this)[third], kLeg2L, {0, 0, -130});
        EXPECT_LT(right1.y, left1.y - 80) << first << ": the right foot ahead";
        EXPECT_LT(left3.y, right3.y - 80) << third << ": the left foot ahead";
    }
    float walkStride = poseDistance((*this)["walk1"], Pose{}), runStride = poseDistance((*this)["run1"], Pose{});
    EXPECT_GT(runStride, walkStride) << "running swings further";
    for (const char* name : {"walk1", "walk2", "walk3", "walk4"}) {
        EXPECT_LT(soleHeight((*this)[name], kLeg2), 30) << name << " right foot near the ground";
        EXPECT_LT(soleHeight((*this)[name], kLeg2L), 30) << name << " left foot near the ground";
    }
    for (const char* name : {"walk5", "walk6"}) {
        double lifted = std::max(soleHeight((*this)[name], kLeg2), soleHeight((*this)[name], kLeg2L));
        EXPECT_GT(lifted, 10) << name << " lifts a foot to turn";
    }
}

TEST_F(StarterFrames, JumpCrouchesThenTucks) {
    const Pose &crouch = (*this)["run5"], &tuck = (*this)["run6"];
    for (int leg : {kLeg2, kLeg2L}) {
        EXPECT_GT(soleHeight(crouch, leg), 15) << "run5 bends the knees";
        EXPECT_GT(soleHeight(tuck, leg), soleHeight(crouch, leg) + 30) << "run6 draws the feet up";
    }
}

TEST_F(StarterFrames, DefendRaisesTheShieldInFront) {
    std::array<Mat4, kDrawnPartCount> frames = partFrames((*this)["defend1"]);
    Vec3 facing = normalized(transformDirection(frames[kShield], {0, -1, 0}));
    Vec3 center = transformPoint(frames[kShield], {0, 0, 0});
    Vec3 chest = transformPoint(partFrames(Pose{})[kBody2], {0, 0, 60});
    EXPECT_GT(-facing.y, 0.9) << "the shield's face turns forward";
    EXPECT_LT(center.y, chest.y - 60) << "in front of the chest";
    EXPECT_NEAR(center.x, chest.x, 60) << "across the body";
    EXPECT_NEAR(center.z, chest.z, 80) << "at chest height";
}
