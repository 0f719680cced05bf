// The generated models read back from the files: their lists, their size once the loader has
// scaled them, and the character they make at rest when the joint table assembles them.
#include "warrior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "drawobj.h"
#include "readback.h"
#include "runfolder.h"

namespace {

std::string modelPath(const std::string& folder, int model) {
    return folder + "/objects/warrior_" + modelStem(model) + ".3ds";
}

struct Box {
    Vec3 low{1e30, 1e30, 1e30}, high{-1e30, -1e30, -1e30};
    void add(Vec3 p) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    bool contains(Vec3 p, double margin) const {
        return p.x >= low.x - margin && p.x <= high.x + margin && p.y >= low.y - margin && p.y <= high.y + margin &&
               p.z >= low.z - margin && p.z <= high.z + margin;
    }
};

// A drawn part as the editor shows it at rest: the corners of its triangles, read from its file,
// sized by the loader and placed by the joint table.
struct PlacedPart {
    std::vector<Vec3> corners;  // three per triangle
    Box box;
    Vec3 centroid{0, 0, 0};
};

// The demo content is written once for the whole suite, as the build writes it.
class WarriorFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<ScratchFolder>();
        std::string error;
        ASSERT_TRUE(writeDemoContent(folder->path, &error)) << error;
        for (int m = 0; m < kModelCount; ++m) records[m] = readModelFile(modelPath(folder->path, m));
        std::array<Mat4, kDrawnPartCount> frames = partFrames(Pose{});
        for (int part = 0; part < kDrawnPartCount; ++part)
            placed[part] = place(*records[joint(part).model], frames[part]);
    }
    static void TearDownTestSuite() {
        for (ObjRecord& r : records) r.reset();
        folder.reset();
    }

    static PlacedPart place(const obj_type& obj, const Mat4& frame) {
        PlacedPart p;
        double size = drawscale(&obj, 150);
        for (int i = 0; i < obj.npolygons; ++i) {
            for (int corner : {obj.polygon[i].a, obj.polygon[i].b, obj.polygon[i].c}) {
                const vertex_type& v = obj.vertex[corner];
                Vec3 w = transformPoint(frame, Vec3{v.x, v.y, v.z} * size);
                p.corners.push_back(w);
                p.box.add(w);
                p.centroid = p.centroid + w;
            }
        }
        if (!p.corners.empty()) p.centroid = p.centroid * (1.0 / p.corners.size());
        return p;
    }

    static inline std::unique_ptr<ScratchFolder> folder;
    static inline ObjRecord records[kModelCount];
    static inline PlacedPart placed[kDrawnPartCount];
};

}  // namespace

TEST_F(WarriorFiles, EachPartFileHoldsItsModel) {
    for (int m = 0; m < kModelCount; ++m) {
        SCOPED_TRACE(modelStem(m));
        Model model = partModel(m);
        const obj_type& obj = *records[m];
        EXPECT_EQ(static_cast<int>(vertexCount(model)), obj.nvertices);
        EXPECT_EQ(static_cast<int>(triangleCount(model)), obj.npolygons);
        EXPECT_EQ(obj.nvertices, obj.ntextures) << "one mapping coordinate per vertex";
        std::vector<std::string> names;
        for (const Mesh& mesh : model) names.push_back(mesh.name);
        EXPECT_EQ(names, objectNames(obj));
        EXPECT_GT(obj.npolygons, 20);
    }
}

TEST_F(WarriorFiles, Lib3dsReadsEveryPart) {
    for (int m = 0; m < kModelCount; ++m) {
        SCOPED_TRACE(modelStem(m));
        Model model = partModel(m);
        std::vector<ReferenceMesh> meshes;
        ASSERT_TRUE(readWithLib3ds(modelPath(folder->path, m), &meshes));
        ASSERT_EQ(model.size(), meshes.size());
        // lib3ds lists the meshes in its own order: match them by name.
        for (const Mesh& mesh : model) {
            auto same =
                std::find_if(meshes.begin(), meshes.end(), [&](const ReferenceMesh& r) { return r.name == mesh.name; });
            ASSERT_NE(same, meshes.end()) << mesh.name;
            EXPECT_EQ(mesh.vertices.size(), same->points) << mesh.name;
            EXPECT_EQ(mesh.vertices.size(), same->texels) << mesh.name;
            EXPECT_EQ(mesh.triangles.size(), same->faces) << mesh.name;
        }
    }
}

// The loader scales by 150 over (nearly) the largest coordinate: the parts reach 150 exactly, so
// they are drawn in the joint table's units.
TEST_F(WarriorFiles, PartsAreDrawnInJointUnits) {
    for (int m = 0; m < kModelCount; ++m) {
        SCOPED_TRACE(modelStem(m));
        const obj_type& obj = *records[m];
        EXPECT_NEAR(1.0, drawscale(&obj, 150), 1e-5);
        EXPECT_NEAR(1.0, loaderScale(partModel(m)), 1e-5) << "the generator's own sizing rule";
        float largest = 0;
        for (int i = 0; i < obj.nvertices; ++i) {
            largest =
                std::max({largest, std::fabs(obj.vertex[i].x), std::fabs(obj.vertex[i].y), std::fabs(obj.vertex[i].z)});
        }
        EXPECT_EQ(150.0f, largest);
    }
}

TEST_F(WarriorFiles, TrianglesHaveAreaAndCoordinatesStayOnTheTexture) {
    for (int m = 0; m < kModelCount; ++m) {
        SCOPED_TRACE(modelStem(m));
        const obj_type& obj = *records[m];
        int flat = 0, outside = 0;
        for (int i = 0; i < obj.npolygons; ++i) {
            const vertex_type &a = obj.vertex[obj.polygon[i].a], &b = obj.vertex[obj.polygon[i].b],
                              &c = obj.vertex[obj.polygon[i].c];
            Vec3 n = cross(Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
            if (length(n) < 1e-6) ++flat;
        }
        for (int i = 0; i < obj.ntextures; ++i) {
            const mapcoord_type& t = obj.mapcoord[i];
            if (t.u < 0 || t.u > 1 || t.v < 0 || t.v > 1) ++outside;
        }
        EXPECT_EQ(0, flat) << "triangles without area get no normal";
        EXPECT_EQ(0, outside) << "mapping coordinates outside the texture";
    }
}

TEST_F(WarriorFiles, StandsOnTheGroundWithTheHeadOnTop) {
    for (int part : {kLeg2, kLeg2L}) EXPECT_NEAR(0.0, placed[part].box.low.z, 0.5) << joint(part).name << " sole";
    double top = 0;
    for (int part = 0; part < kDrawnPartCount; ++part) {
        EXPECT_GE(placed[part].box.low.z, -0.5) << joint(part).name << " below the ground";
        top = std::max(top, placed[part].box.high.z);
    }
    EXPECT_EQ(top, placed[kHead].box.high.z) << "the head is the highest part";
    EXPECT_GT(placed[kHead].box.low.z, transformPoint(partFrames(Pose{})[kArm1], {0, 0, 0}).z)
        << "the head is above the shoulders";
    EXPECT_GT(top, 550.0);
}

TEST_F(WarriorFiles, WeaponSideOnMinusXShieldSideOnPlusX) {
    for (int part : {kArm1, kArm2, kWeapon, kLeg1, kLeg2}) EXPECT_LT(placed[part].centroid.x, -20) << joint(part).name;
    for (int part : {kArm1L, kArm2L, kShield, kLeg1L, kLeg2L})
        EXPECT_GT(placed[part].centroid.x, 20) << joint(part).name;
    EXPECT_GT(placed[kShield].centroid.x, transformPoint(partFrames(Pose{})[kArm2L], {-22, 0, -117}).x)
        << "the shield hangs outside the left forearm";
}

TEST_F(WarriorFiles, LeftLimbsMirrorTheRightOnes) {
    for (auto [right, left] :
         {std::pair{kArm1, kArm1L}, std::pair{kArm2, kArm2L}, std::pair{kLeg1, kLeg1L}, std::pair{kLeg2, kLeg2L}}) {
        const std::vector<Vec3>& r = placed[right].corners;
        const std::vector<Vec3>& l = placed[left].corners;
        ASSERT_EQ(r.size(), l.size()) << joint(left).name;
        double worst = 0;
        for (size_t i = 0; i < r.size(); ++i) worst = std::max(worst, length(Vec3{-r[i].x, r[i].y, r[i].z} - l[i]));
        EXPECT_LT(worst, 1e-3) << joint(left).name << " is not the mirror image of " << joint(right).name;
    }
}

// Each part begins at its parent's joint: the joint lies within both parts' shapes.
TEST_F(WarriorFiles, ChildrenStartAtTheirParentsJoint) {
    std::array<Mat4, kDrawnPartCount> frames = partFrames(Pose{});
    for (int part = 1; part < kDrawnPartCount; ++part) {
        Vec3 at = transformPoint(frames[part], {0, 0, 0});
        int parent = joint(part).parent;
        EXPECT_TRUE(placed[parent].box.contains(at, 2)) << joint(part).name << " joint outside " << joint(parent).name;
        EXPECT_TRUE(placed[part].box.contains(at, 2)) << joint(part).name << " joint outside its own shape";
    }
}

TEST_F(WarriorFiles, FacesForward) {
    std::array<Mat4, kDrawnPartCount> frames = partFrames(Pose{});
    Vec3 neck = transformPoint(frames[kHead], {0, 0, 0});
    const obj_type& head = *records[kModelHead];
    std::vector<std::string> names = objectNames(head);
    auto face = std::find(names.begin(), names.end(), "face");
    ASSERT_NE(face, names.end());
    int k = static_cast<int>(face - names.begin());
    Vec3 sum{0, 0, 0};
    int n = 0;
    for (int i = head.objfirst[k]; i < head.objfirst[k + 1]; ++i, ++n) {
        const vertex_type& v = head.vertex[head.polygon[i].a];
        sum = sum + transformPoint(frames[kHead], {v.x, v.y, v.z});
    }
    ASSERT_GT(n, 0);
    EXPECT_LT(sum.y / n, neck.y - 10) << "the face looks towards -y";
    Vec3 grip = transformPoint(frames[kWeapon], {0, 0, 0});
    EXPECT_LT(placed[kWeapon].box.low.y, grip.y - 150) << "the sword points forward at rest";
}

TEST_F(WarriorFiles, WholeModelIsTheCharacterAtRest) {
    ObjRecord whole = readModelFile(folder->path + "/objects/warrior.3ds");
    Box expected;
    int triangles = 0;
    size_t objects = 0;
    for (int part = 0; part < kDrawnPartCount; ++part) {
        for (Vec3 p : placed[part].corners) expected.add(p);
        triangles += records[joint(part).model]->npolygons;
        objects += objectNames(*records[joint(part).model]).size();
    }
    EXPECT_EQ(triangles, whole->npolygons);
    EXPECT_EQ(whole->nvertices, whole->ntextures);
    std::vector<std::string> names = objectNames(*whole);
    EXPECT_EQ(objects, names.size());
    EXPECT_EQ("body1_skirt", names.front());
    EXPECT_EQ("shield_handle", names.back());
    Box got;
    for (int i = 0; i < whole->nvertices; ++i) got.add({whole->vertex[i].x, whole->vertex[i].y, whole->vertex[i].z});
    for (auto [e, g] : {std::pair{expected.low, got.low}, std::pair{expected.high, got.high}}) {
        EXPECT_NEAR(e.x, g.x, 0.01);
        EXPECT_NEAR(e.y, g.y, 0.01);
        EXPECT_NEAR(e.z, g.z, 0.01);
    }
    // Loaded at size 150, the whole character stands about 150 high.
    double height = got.high.z * drawscale(whole.get(), 150);
    EXPECT_GE(height, 150.0);
    EXPECT_LT(height, 160.0);
}
