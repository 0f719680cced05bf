// The onion skin on real GL (Mesa): drawScene with flat limb lists, the current frame at rest and
// its neighbours with an arm raised. The ghosts show where only a neighbour has a limb, translucent;
// the current pose stays untouched by them, lit or not; nothing changes when the onion skin is off
// or the view animates.
#include "editortest.h"

#include "core/editorstate.h"
#include "core/frametable.h"
#include "glview.h"
#include "view/onionskin.h"
#include "view/scene.h"
#include "toolkit.h"

#include <GL/gl.h>

#include <cstdint>
#include <algorithm>
#include <iterator>
#include <vector>

using namespace edt;

namespace {

const int kBox = 200;  // the graph box is kBox x kBox pixels
enum Part { partArm1 = 3, partArm1L = 6 };

class OnionSkinTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        openTestView("onion", "onion skin test", kBox);
        scene = SceneResources{};
        makeFlatLimbLists();
        setupView();
        editorState.heading = 0;  // the character's x runs across the view, its front to the camera
        editorState.posX = 150;
        editorState.animMode = 0;
        // Frame 10 at rest; frame 9 with arm1 and frame 11 with arm1L raised sideways.
        frameTable.frame[9].angle[3 * partArm1] = 90;
        frameTable.frame[11].angle[3 * partArm1L + 2] = 90;
        currentFrame = 10;
    }
    void TearDown() override {
        onionSkinOn = false;
        closeTestView();
        EditorTest::TearDown();
    }
    // The view drawn as the main loop draws it in edit mode, with the given frame current.
    static Picture picture(int current) {
        currentFrame = current;
        applyPose(frameTable.frame[current]);
        Picture pixels = scenePicture(kBox, kBox);
        currentFrame = 10;
        return pixels;
    }
    // The view with lists that draw nothing and no ghosts: sky, ground and label only.
    static Picture withoutCharacter() {
        std::vector<GLuint> lists(9, 0);
        std::swap(lists, scene.modelLists);
        Picture pixels = picture(10);
        std::swap(lists, scene.modelLists);
        return pixels;
    }
};

}  // namespace

// With lighting, colour material makes a ghost's tint the material's colour: it must not stay on
// for the current pose.
TEST_F(OnionSkinTest, GhostsShowTheNeighboursWhereOnlyTheyHaveALimb) {
    for (int lighting : {2, 1}) {
        SCOPED_TRACE(lighting == 1 ? "lighting" : "no lighting");
        editorState.lightingChoice = lighting;
        onionSkinOn = false;
        const Picture empty = withoutCharacter(), current = picture(10), previous = picture(9), next = picture(11);
        onionSkinOn = true;
        const Picture skinned = picture(10);

        const struct {
            const char* neighbour;
            const Picture* alone;
        } neighbours[] = {{"frame 9", &previous}, {"frame 11", &next}};
        for (const auto& n : neighbours) {
            int onlyThere = 0, ghosted = 0, opaque = 0;
            for (size_t i = 0; i < current.size(); ++i) {
                if (current[i] != empty[i] || (*n.alone)[i] == empty[i]) continue;
                ++onlyThere;
                ghosted += skinned[i] != empty[i];
                opaque += skinned[i] == (*n.alone)[i];
            }
            EXPECT_GT(onlyThere, 300) << n.neighbour << ": the raised arm left too few pixels to look at";
            EXPECT_GT(ghosted, onlyThere * 9 / 10)
                << n.neighbour << ": pixels of the ghost that show, of " << onlyThere;
            EXPECT_LT(opaque, onlyThere / 20) << n.neighbour << ": the ghost must be translucent, not the limb itself";
        }

        // Where the current pose is drawn it shows as without ghosts.
        int drawn = 0, changed = 0;
        for (size_t i = 0; i < current.size(); ++i) {
            if (current[i] == empty[i]) continue;
            ++drawn;
            changed += skinned[i] != current[i];
        }
        EXPECT_GT(drawn, 300) << "the current pose left too few pixels";
        EXPECT_EQ(changed, 0) << "pixels of the current pose changed by a ghost, of " << drawn;
    }
}

TEST_F(OnionSkinTest, NothingChangesWhenOffOrAnimating) {
    const Picture current = picture(10);
    EXPECT_FALSE(onionSkinOn) << "off by default";
    EXPECT_EQ(differingPixels(picture(10), current), 0) << "onion skin off";

    toggleOnionSkin();
    EXPECT_TRUE(onionSkinOn);
    EXPECT_GT(differingPixels(picture(10), current), 300) << "onion skin on";
    editorState.animMode = 1;
    EXPECT_EQ(differingPixels(picture(10), current), 0) << "onion skin on while the view animates";
    editorState.animMode = 0;
    toggleOnionSkin();
    EXPECT_EQ(differingPixels(picture(10), current), 0) << "onion skin toggled off again";

    // At the ends of the table only the one neighbour there is drawn.
    frameTable.frame[2].angle[3 * partArm1] = 90;
    frameTable.frame[69].angle[3 * partArm1] = 90;
    for (int end : {1, 70}) {
        SCOPED_TRACE("frame " + std::to_string(end));
        onionSkinOn = false;
        const Picture plain = picture(end);
        onionSkinOn = true;
        EXPECT_GT(differingPixels(picture(end), plain), 300) << "the ghost of the one neighbour";
    }
}
