// The warrior's part models, in the units of each part's joint frame. The loader sizes a model so
// that its largest coordinate becomes 150; every part model carries scale anchors at 150, so the
// loader leaves the numbers below as they are. Up is +z, the character faces -y, and the parts
// drawn on the -x side (arm1, leg1) are the ones modelled; the +x side draws them mirrored.
#include "warrior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "shapes.h"

namespace {

constexpr int kRound = 16;      // segments of limbs and torso
constexpr double kSoftBox = 3;  // squareness of torso and boot sections

Mesh named(const char* name) { return Mesh{name, {}, {}}; }

// A limb segment from a to b whose radius passes through the given (fraction, radius) stations.
std::vector<Ring> limbRings(Vec3 a, Vec3 b, std::initializer_list<std::pair<double, double>> radii, Vec3 hint) {
    std::vector<Ring> rings;
    for (auto [k, r] : radii) rings.push_back(ringAcross(a, b, k, r, r, hint));
    return rings;
}

std::vector<Ring> levelRings(double y, std::initializer_list<std::array<double, 3>> zrr) {
    std::vector<Ring> rings;
    for (const auto& [z, rx, ry] : zrr) rings.push_back(levelRing({0, y, z}, rx, ry));
    return rings;
}

// body1: hips to waist. The legs hang at (-32, 0, -10) and (32, 0, -10), body2 sits at (0, -5, 90).
Model body1Model() {
    Mesh skirt = named("skirt");
    addTube(skirt, levelRings(0, {{-44, 58, 37}, {-20, 54, 34}, {0, 51, 32}, {30, 48, 30}, {58, 46, 29}}), kRound,
            kSoftBox, kTunic, true, true);
    Mesh belt = named("belt");
    addTube(belt, levelRings(0, {{52, 50, 32}, {82, 50, 32}}), kRound, kSoftBox, kLeather, true, true);
    Mesh buckle = named("buckle");
    addBox(buckle, {0, -33, 67}, {11, 3, 10}, kGold);
    Mesh pouch = named("pouch");
    addBox(pouch, {38, 14, 56}, {8, 12, 13}, kLeather);
    Mesh waist = named("waist");
    addTube(waist, levelRings(0, {{80, 46, 29}, {104, 44, 28}}), kRound, kSoftBox, kTunic, true, true);
    return {skirt, belt, buckle, pouch, waist};
}

// body2: waist to neck. The arms hang at (-82, 20, 85) and (82, 20, 85), the head at (0, -4, 120).
Model body2Model() {
    Mesh torso = named("torso");
    addTube(torso,
            levelRings(2, {{-10, 55, 35}, {30, 62, 38}, {65, 72, 40}, {95, 78, 38}, {110, 62, 33}, {122, 36, 26}}),
            kRound, kSoftBox, kTunic, true, true);
    Mesh cuirass = named("cuirass");
    addTube(cuirass, levelRings(1, {{36, 66, 43}, {66, 76, 45}, {96, 83, 43}, {112, 66, 37}}), kRound, kSoftBox, kSteel,
            true, true);
    Mesh gorget = named("gorget");
    addTube(gorget, levelRings(-3, {{104, 32, 29}, {130, 26, 24}}), kRound, 2, kDarkSteel, true, true);
    return {torso, cuirass, gorget};
}

// The crest of the helmet: a flattened tube over the top of the head, front to back.
void addCrest(Mesh& mesh, Vec3 center) {
    std::vector<Ring> rings;
    const double radius = 56;  // the crest's top stays within the part's extent, 150
    for (int i = 0; i <= 8; ++i) {
        double a = (-55 + 140.0 * i / 8) * std::numbers::pi / 180;
        Vec3 along{0, std::cos(a), -std::sin(a)};  // direction of travel, front to back
        Vec3 p = center + Vec3{0, radius * std::sin(a), radius * std::cos(a)};
        double height = i == 0 || i == 8 ? 2 : 12;
        // u inwards, v sideways, u x v = along: the outer edge is the middle of the patch.
        Vec3 outwards = normalized(cross(along, {-1, 0, 0}));
        rings.push_back({p, outwards * -1.0, {-1, 0, 0}, height, 6});
    }
    addTube(mesh, rings, 8, 2, kPlume, true, true);
}

// head: neck and helmeted head, the neck joint at the origin.
Model headModel() {
    Mesh neck = named("neck");
    addTube(neck, levelRings(-2, {{-20, 20, 20}, {40, 19, 19}}), kRound, 2, kSkin, true, false);
    const Vec3 skull{0, -2, 66};
    Mesh face = named("face");
    addEllipsoid(face, skull, {44, 48, 56}, -90, 90, 180, 360, 12, 12, kFace);
    mapPlanar(face, 0, skull + Vec3{-44, 0, -56}, {1, 0, 0}, 88, {0, 0, 1}, 112);
    Mesh nape = named("nape");
    addEllipsoid(nape, skull, {44, 48, 56}, -90, 90, 0, 90, 12, 6, kSkin);
    addEllipsoid(nape, skull, {44, 48, 56}, -90, 90, 90, 180, 12, 6, kSkin);
    Mesh helmet = named("helmet");
    addEllipsoid(helmet, skull + Vec3{0, 0, 6}, {50, 54, 62}, 8, 90, 90, 450, 8, 24, kSteel);
    addEllipsoid(helmet, skull + Vec3{0, 0, 6}, {51, 55, 63}, -40, 8, 20, 90, 6, 5, kSteel);
    addEllipsoid(helmet, skull + Vec3{0, 0, 6}, {51, 55, 63}, -40, 8, 90, 160, 6, 5, kSteel);
    addEllipsoid(helmet, skull + Vec3{0, 0, 6}, {51, 55, 63}, -35, 8, 165, 230, 6, 5, kSteel);
    addEllipsoid(helmet, skull + Vec3{0, 0, 6}, {51, 55, 63}, -35, 8, 310, 375, 6, 5, kSteel);
    Mesh nasal = named("nasal");
    addBox(nasal, {0, -55, 68}, {5, 3, 17}, kDarkSteel);
    Mesh crest = named("crest");
    addCrest(crest, skull + Vec3{0, 0, 12});
    return {neck, face, nape, helmet, nasal, crest};
}

// arm1: the upper arm from the shoulder; the forearm's joint is at (-62, 0, -120).
Model arm1Model() {
    const Vec3 elbow{-62, 0, -120};
    Mesh pauldron = named("pauldron");
    addEllipsoid(pauldron, {-8, 0, 2}, {38, 34, 30}, -45, 90, 90, 450, 8, 16, kSteel);
    Mesh sleeve = named("sleeve");
    addTube(sleeve, limbRings({-4, 0, 6}, elbow, {{0, 21}, {0.5, 20}, {1, 17}}, {0, 1, 0}), kRound, 2, kMail, true,
            true);
    Mesh cop = named("elbow");
    addEllipsoid(cop, elbow, {18, 19, 18}, -90, 90, 90, 450, 8, 12, kSteel);
    return {pauldron, sleeve, cop};
}

// arm2: the forearm from the elbow; the weapon's joint, the middle of the fist, is at (-22, 0, -117).
Model arm2Model() {
    const Vec3 wrist{-19, 0, -98};
    Mesh forearm = named("forearm");
    addTube(forearm, limbRings({0, 0, 0}, wrist, {{0, 15}, {0.45, 16}}, {0, 1, 0}), kRound, 2, kMail, true, true);
    Mesh bracer = named("bracer");
    addTube(bracer, limbRings({0, 0, 0}, wrist, {{0.4, 17.5}, {0.7, 16}, {1, 14}}, {0, 1, 0}), kRound, 2, kLeather,
            true, true);
    Mesh gauntlet = named("gauntlet");
    addTube(gauntlet, limbRings(wrist, {-21, 0, -108}, {{0, 15.5}, {1, 17}}, {0, 1, 0}), kRound, 2, kDarkSteel, true,
            true);
    addEllipsoid(gauntlet, {-22, 0, -119}, {15, 19, 18}, -90, 90, 90, 450, 8, 12, kDarkSteel);
    return {forearm, bracer, gauntlet};
}

// weapon: a sword whose grip is the joint; the blade points along +z, its edges along x.
Model weaponModel() {
    Mesh grip = named("grip");
    addTube(grip, levelRings(0, {{-13, 3.4, 3.4}, {13, 3.4, 3.4}}), 8, 2, kGrip, true, true);
    Mesh pommel = named("pommel");
    addEllipsoid(pommel, {0, 0, -16}, {5.5, 5.5, 5}, -90, 90, 90, 450, 6, 8, kGold);
    Mesh guard = named("guard");
    addBox(guard, {0, 0, 15}, {21, 3.5, 2.5}, kGold);
    Mesh blade = named("blade");
    addTube(blade, levelRings(0, {{17, 6.5, 1.6}, {100, 5.6, 1.5}, {116, 4, 1.3}, {126, 0, 0}}), 4, 2, kBlade, true,
            false);
    return {grip, pommel, guard, blade};
}

// shield: a round shield around its joint, its face towards -y, the disk in the x-z plane.
Model shieldModel() {
    const double rim = kModelExtent, dome = 24, thick = 8;
    Mesh front = named("shield");
    std::vector<Ring> rings;
    for (int i = 0; i <= 6; ++i) {
        double k = i / 6.0;
        // u x v = +y: the rings run from the middle of the face outwards and back.
        rings.push_back({{0, -dome * (1 - k * k), 0}, {0, 0, 1}, {1, 0, 0}, rim * k, rim * k});
    }
    size_t first = front.vertices.size();
    addTube(front, rings, 32, 2, kShieldFront, false, false);
    // The face takes the painted disk by a straight projection, rim to rim.
    mapPlanar(front, first, {rim, 0, rim}, {0, 0, -1}, 2 * rim, {-1, 0, 0}, 2 * rim);
    Mesh boss = named("boss");
    addEllipsoid(boss, {0, -dome + 4, 0}, {27, 18, 27}, -90, 90, 180, 360, 8, 8, kShieldFront);
    mapPlanar(boss, 0, {rim, 0, rim}, {0, 0, -1}, 2 * rim, {-1, 0, 0}, 2 * rim);
    for (MeshVertex& v : boss.vertices) v.material = kGold;
    Mesh edge = named("rim");
    addTube(edge, {{{0, -1, 0}, {0, 0, 1}, {1, 0, 0}, rim, rim}, {{0, thick, 0}, {0, 0, 1}, {1, 0, 0}, rim, rim}}, 32,
            2, kDarkSteel, false, false);
    Mesh back = named("back");
    addTube(back, {{{0, thick, 0}, {0, 0, 1}, {1, 0, 0}, rim, rim}, {{0, thick, 0}, {0, 0, 1}, {1, 0, 0}, 0, 0}}, 32, 2,
            kShieldWood, false, false);
    mapPlanar(back, 0, {-rim, 0, -rim}, {1, 0, 0}, 2 * rim, {0, 0, 1}, 2 * rim);
    Mesh handle = named("handle");
    addBox(handle, {0, thick + 10, 0}, {30, 4, 6}, kLeather);
    return {front, boss, edge, back, handle};
}

// leg1: the thigh from the hip; the knee joint is at (-8, 10, -123).
Model leg1Model() {
    const Vec3 knee{-8, 10, -123};
    Mesh thigh = named("thigh");
    addTube(thigh, limbRings({0, 0, 12}, knee, {{0, 29}, {0.2, 28}, {0.65, 23}, {1, 18.5}}, {0, 1, 0}), kRound, 2,
            kTrousers, true, true);
    Mesh cop = named("knee");
    addEllipsoid(cop, knee + Vec3{0, -5, 2}, {19, 18, 20}, -90, 90, 90, 450, 8, 12, kSteel);
    return {thigh, cop};
}

// leg2: the shin and boot from the knee; the sole lies on the ground, 142.18 below the knee at rest.
Model leg2Model() {
    const double sole = -142.18;
    Mesh shin = named("shin");
    addTube(shin, limbRings({0, 0, 4}, {0, 2, -80}, {{0, 18}, {0.5, 17}, {1, 14.5}}, {0, 1, 0}), kRound, 2, kTrousers,
            true, true);
    Mesh boot = named("boot");
    addTube(boot, levelRings(3, {{sole + 14, 16, 17}, {-100, 16, 16}, {-70, 18, 18}, {-62, 19.5, 19.5}}), kRound, 2,
            kBoot, true, true);
    Mesh foot = named("foot");
    // Rings from heel to toe (towards -y): u down, v along x, u x v = -y; the top is the middle.
    auto footRing = [&](double y, double halfWidth, double height) {
        return Ring{{0, y, sole + height / 2}, {0, 0, -1}, {1, 0, 0}, height / 2, halfWidth};
    };
    addTube(
        foot,
        {footRing(20, 14, 24), footRing(0, 16, 26), footRing(-24, 16, 20), footRing(-44, 13, 13), footRing(-50, 9, 9)},
        12, 4, kBoot, true, true);
    return {shin, boot, foot};
}

// The part's visible shapes, without the scale anchors.
Model partShapes(int model) {
    switch (model) {
    case kModelBody1: return body1Model();
    case kModelBody2: return body2Model();
    case kModelHead: return headModel();
    case kModelLeg1: return leg1Model();
    case kModelLeg2: return leg2Model();
    case kModelArm1: return arm1Model();
    case kModelArm2: return arm2Model();
    case kModelWeapon: return weaponModel();
    case kModelShield: return shieldModel();
    }
    return {};
}

}  // namespace

Model partModel(int model) {
    Model shapes = partShapes(model);
    if (!shapes.empty()) addScaleAnchors(shapes.front());
    return shapes;
}

float loaderScale(const Model& model) {
    float r = 0.001f;
    for (const Mesh& mesh : model) {
        for (const MeshVertex& v : mesh.vertices) {
            for (double c : {v.position.x, v.position.y, v.position.z}) {
                float half = 0.5f * r + 0.5f * std::fabs(static_cast<float>(c));
                r = std::max(r, half);
            }
        }
    }
    return 150.0f / r;
}

Model assembledWarrior(const Pose& pose) {
    std::array<Mat4, kDrawnPartCount> frames = partFrames(pose);
    Model whole;
    for (int part = 0; part < kDrawnPartCount; ++part) {
        int m = joint(part).model;
        float size = loaderScale(partModel(m));
        Mat4 place = frames[part] * scaling({size, size, size});
        for (const Mesh& mesh : partShapes(m)) {
            Mesh placed = transformedMesh(mesh, place);
            placed.name = std::string(joint(part).name) + "_" + mesh.name;
            whole.push_back(std::move(placed));
        }
    }
    return whole;
}
