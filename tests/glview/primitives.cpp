// The drawing helpers, replayed in feedback mode: where their corners land, with which texture
// coordinates and facing which way; the quadrics' shapes; the two vector helpers.
#include "glviewtest.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace glt;

namespace {

struct Vec {
    double x, y, z;
};

Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec at(const FedVertex& v) { return {v.x, v.y, v.z}; }

// Twice the area vector of a polygon: its direction is the side it faces (counter-clockwise).
Vec areaVector(const std::vector<Vec>& corners) {
    Vec sum{0, 0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
        Vec c = cross(corners[i], corners[(i + 1) % corners.size()]);
        sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z};
    }
    return sum;
}

std::string text(const FedVertex& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << " | " << v.s << ", " << v.t << ")";
    return out.str();
}

bool same(const FedVertex& a, const FedVertex& b, float tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.s - b.s) <= 1e-4f && std::fabs(a.t - b.t) <= 1e-4f;
}

// The texture coordinate left current before a helper runs, seen on corners that set none.
constexpr float presetS = 0.25f, presetT = 0.75f;

std::vector<FedItem> drawn(const std::function<void()>& draw, const CaptureBox& box) {
    glTexCoord2f(presetS, presetT);
    return capture(draw, box);
}

// The polygons cover exactly the corners and face the side the corners' order gives.
void expectShape(const std::vector<FedItem>& items, const std::vector<FedVertex>& corners, float tolerance) {
    std::vector<FedItem> polygons = polygonsOf(items);
    ASSERT_FALSE(polygons.empty()) << "nothing drawn";
    EXPECT_EQ(polygons.size(), items.size()) << "lines or points drawn too";
    std::vector<Vec> wanted;
    for (const FedVertex& c : corners) wanted.push_back(at(c));
    Vec facing = areaVector(wanted);
    std::vector<bool> seen(corners.size(), false);
    for (const FedItem& p : polygons) {
        std::vector<Vec> got;
        for (const FedVertex& v : p.vertices) {
            got.push_back(at(v));
            auto match =
                std::find_if(corners.begin(), corners.end(), [&](const FedVertex& c) { return same(c, v, tolerance); });
            if (match == corners.end())
                ADD_FAILURE() << "vertex " << text(v) << " is none of the corners";
            else
                seen[size_t(match - corners.begin())] = true;
        }
        EXPECT_GT(dot(areaVector(got), facing), 0) << "a polygon faces the other way";
    }
    for (size_t i = 0; i < corners.size(); ++i) EXPECT_TRUE(seen[i]) << "corner " << text(corners[i]) << " not drawn";
}

// A box around the corners, looked at along the axis the shape faces.
CaptureBox boxAround(const std::vector<FedVertex>& corners) {
    CaptureBox box{{-1, -1, -1}, {1, 1, 1}, 2};
    for (const FedVertex& c : corners) {
        float p[3] = {c.x, c.y, c.z};
        for (int a = 0; a < 3; ++a)
            box.lo[a] = std::min(box.lo[a], p[a] - 1), box.hi[a] = std::max(box.hi[a], p[a] + 1);
    }
    std::vector<Vec> wanted;
    for (const FedVertex& c : corners) wanted.push_back(at(c));
    Vec n = areaVector(wanted);
    double m[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    box.depthAxis = int(std::max_element(m, m + 3) - m);
    return box;
}

class Primitives : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        startView();
        ASSERT_NE(guiglcontext(), nullptr);
    }
};

}  // namespace

TEST_F(Primitives, FlatShapesCornersTextureAndFacing) {
    const float p1[3] = {1, 2, 3}, p2[3] = {4, 2, 3}, p3[3] = {4, 5, 1}, p4[3] = {1, 5, 1};
    const float ps = presetS, pt = presetT;
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::vector<FedVertex> corners;  // in the order that gives the facing
    };
    // clang-format off
    const Case cases[] = {
        {"guisquarexy 2", [] { guisquarexy(2); }, {{-2, -2, 0, ps, pt}, {2, -2, 0, ps, pt}, {2, 2, 0, ps, pt}, {-2, 2, 0, ps, pt}}},
        {"guisquareyz 2", [] { guisquareyz(2); }, {{0, -2, -2, ps, pt}, {0, 2, -2, ps, pt}, {0, 2, 2, ps, pt}, {0, -2, 2, ps, pt}}},
        {"guitexsquarexy 2, 3", [] { guitexsquarexy(2, 3); }, {{-2, -2, 0, 0, 0}, {2, -2, 0, 3, 0}, {2, 2, 0, 3, 3}, {-2, 2, 0, 0, 3}}},
        {"guitexwall 4, 3, 2", [] { guitexwall(4, 3, 2); }, {{0, -2, 0, 0, 0}, {0, 2, 0, 2, 0}, {0, 2, 3, 2, 2}, {0, -2, 3, 0, 2}}},
        {"guitexwallangle at 0", [] { guitexwallangle(4, 3, 0, 2); }, {{0, -2, 0, 0, 0}, {0, 2, 0, 2, 0}, {0, 2, 3, 2, 2}, {0, -2, 3, 0, 2}}},
        {"guitexrectyz 4, 2, 3", [] { guitexrectyz(4, 2, 3); }, {{0, -2, -1, 0, 0}, {0, 2, -1, 3, 0}, {0, 2, 1, 3, 3}, {0, -2, 1, 0, 3}}},
        {"guitexrectxy 4, 2, 3", [] { guitexrectxy(4, 2, 3); },
         {{-2, -1, 0, 0, 0}, {2, -1, 0, 3, 0}, {2, 1, 0, 3, 0.995f * 3}, {-2, 1, 0, 0, 0.995f * 3}}},
        {"guitexrectxyturned 4, 2, 3", [] { guitexrectxyturned(4, 2, 3); },
         {{-2, -1, 0, 3, 0}, {2, -1, 0, 3, 3}, {2, 1, 0, 0, 3}, {-2, 1, 0, 0, 0}}},
        {"guitexquad", [&] { guitexquad(p1, p2, p3, p4, 2, 5); }, {{1, 2, 3, 0, 0}, {4, 2, 3, 2, 0}, {4, 5, 1, 2, 5}, {1, 5, 1, 0, 5}}},
        {"guitriangle", [&] { guitriangle(p1, p2, p3); }, {{1, 2, 3, ps, pt}, {4, 2, 3, ps, pt}, {4, 5, 1, ps, pt}}},
        {"guitextriangle", [&] { guitextriangle(p1, p2, p3); }, {{1, 2, 3, 0, 0}, {4, 2, 3, 2, 4}, {4, 5, 1, 4, 0}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectShape(drawn(c.draw, boxAround(c.corners)), c.corners, 1e-3f);
    }
}

TEST_F(Primitives, LineBetweenTwoPoints) {
    const float p1[3] = {-1, 2, 0.5f}, p2[3] = {3, -2, -0.5f};
    std::vector<FedItem> items = drawn([&] { guiline(p1, p2); }, {{-4, -4, -4}, {4, 4, 4}, 2});
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, FedItem::Line);
    EXPECT_TRUE(same(items[0].vertices[0], {-1, 2, 0.5f, presetS, presetT}, 1e-3f)) << text(items[0].vertices[0]);
    EXPECT_TRUE(same(items[0].vertices[1], {3, -2, -0.5f, presetS, presetT}, 1e-3f)) << text(items[0].vertices[1]);
}

// At 90 degrees with pi as 3.1416 the cosine is about -3.7e-6, so the wall's ends sit that far
// (times half the width) off the x axis, on opposite sides.
TEST_F(Primitives, WallTurnedNinetyDegreesWithPiAs3_1416) {
    const float w = 2, height = 1, t = 1;
    double radians = 90 * 3.1416 / 180;
    float c = float(std::cos(radians)), s = float(std::sin(radians));
    float hx = s * w * 0.5f, hy = c * w * 0.5f;
    ASSERT_LT(hy, -3e-6f);
    std::vector<FedVertex> corners = {
        {-hx, -hy, 0, 0, 0}, {hx, hy, 0, t, 0}, {hx, hy, height, t, t}, {-hx, -hy, height, 0, t}};
    // The y range is narrow enough to tell -3.7e-6 from 0.
    CaptureBox box{{-2, -1e-4f, -1}, {2, 1e-4f, 2}, 1};
    std::vector<FedItem> items = drawn([&] { guitexwallangle(w, height, 90, t); }, box);
    expectShape(items, corners, 1e-7f);
    for (const FedItem& p : polygonsOf(items))
        for (const FedVertex& v : p.vertices)
            EXPECT_GT(std::fabs(v.y), 3e-6f) << "corner " << text(v) << " lies on the x axis: pi taken in full";
}

TEST_F(Primitives, GroundDiskFacesUpInPlaneZ0) {
    glNormal3f(1, 0, 0);
    const double radius = 5000;
    std::vector<FedItem> items = drawn([&] { guidisk(0, radius, 20, 20); }, {{-6000, -6000, -1}, {6000, 6000, 1}, 2});
    std::vector<FedItem> polygons = polygonsOf(items);
    ASSERT_FALSE(polygons.empty());
    double area = 0, farthest = 0;
    for (const FedItem& p : polygons) {
        std::vector<Vec> corners;
        for (const FedVertex& v : p.vertices) {
            corners.push_back(at(v));
            EXPECT_NEAR(v.z, 0, 1e-3) << "vertex " << text(v) << " off the plane z = 0";
            farthest = std::max(farthest, std::hypot(double(v.x), double(v.y)));
        }
        Vec a = areaVector(corners);
        EXPECT_GE(a.z, 0) << "a polygon faces down";
        area += a.z / 2;
    }
    const double pi = std::acos(-1.0);
    double polygonArea = 0.5 * 20 * radius * radius * std::sin(2 * pi / 20);
    EXPECT_NEAR(farthest, radius, 1);
    EXPECT_NEAR(area, polygonArea, polygonArea * 1e-3) << "area of the filled disk";
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[2], 1.0f) << "current normal (" << normal[0] << ", " << normal[1] << ", " << normal[2] << ")";
}

TEST_F(Primitives, QuadricsShapeAndTextureCoordinates) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        bool textured;
        std::function<bool(const FedVertex&)> onShape;
    };
    auto radius = [](const FedVertex& v) { return std::hypot(double(v.x), double(v.y)); };
    const double eps = 1e-3;
    const Case cases[] = {
        {"guisphere 2", [] { guisphere(2, 12, 8); }, false,
         [](const FedVertex& v) { return std::fabs(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) - 2) < 1e-3; }},
        {"guitexsphere 2", [] { guitexsphere(2, 12, 8); }, true,
         [](const FedVertex& v) { return std::fabs(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) - 2) < 1e-3; }},
        {"guicylinder 1 to 0.5, 3 high", [] { guicylinder(1, 0.5, 3, 12, 3); }, false,
         [&](const FedVertex& v) { return std::fabs(radius(v) - (1 - v.z / 6)) < eps && v.z > -eps && v.z < 3 + eps; }},
        {"guitexcylinder 1 to 0.5, 3 high", [] { guitexcylinder(1, 0.5, 3, 12, 3); }, true,
         [&](const FedVertex& v) { return std::fabs(radius(v) - (1 - v.z / 6)) < eps && v.z > -eps && v.z < 3 + eps; }},
        {"guidisk 1 to 2", [] { guidisk(1, 2, 12, 2); }, false,
         [&](const FedVertex& v) { return radius(v) > 1 - eps && radius(v) < 2 + eps && std::fabs(v.z) < eps; }},
        {"guitexdisk 1 to 2", [] { guitexdisk(1, 2, 12, 2); }, true,
         [&](const FedVertex& v) { return radius(v) > 1 - eps && radius(v) < 2 + eps && std::fabs(v.z) < eps; }},
        // GLU measures angles clockwise from +y: from 0 over 90 degrees is the quarter x, y >= 0.
        {"guipartialdisk 1 to 2, 0 over 90", [] { guipartialdisk(1, 2, 0, 90, 6, 2); }, false,
         [&](const FedVertex& v) { return radius(v) > 1 - eps && radius(v) < 2 + eps && v.x > -eps && v.y > -eps; }},
        {"guitexpartialdisk 1 to 2, 90 over 90", [] { guitexpartialdisk(1, 2, 90, 90, 6, 2); }, true,
         [&](const FedVertex& v) { return radius(v) > 1 - eps && radius(v) < 2 + eps && v.x > -eps && v.y < eps; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FedItem> items = drawn(c.draw, {{-3, -3, -3}, {3, 3, 4}, 2});
        std::vector<FedItem> polygons = polygonsOf(items);
        ASSERT_FALSE(polygons.empty()) << "nothing drawn";
        float minS = 1e9f, maxS = -1e9f, minT = 1e9f, maxT = -1e9f;
        int off = 0;
        for (const FedItem& p : polygons)
            for (const FedVertex& v : p.vertices) {
                if (!c.onShape(v) && off++ < 3) ADD_FAILURE() << "vertex " << text(v) << " off the shape";
                minS = std::min(minS, v.s), maxS = std::max(maxS, v.s);
                minT = std::min(minT, v.t), maxT = std::max(maxT, v.t);
            }
        if (c.textured) {
            EXPECT_GT(maxS - minS, 0.2f) << "texture coordinates s from " << minS << " to " << maxS;
            EXPECT_GE(minS, -1e-4f);
            EXPECT_LE(maxS, 1 + 1e-4f);
        } else {
            EXPECT_TRUE(minS == presetS && maxS == presetS && minT == presetT && maxT == presetT)
                << "a plain quadric set texture coordinates: s " << minS << " to " << maxS << ", t " << minT << " to "
                << maxT;
        }
    }
    // A partial disk of a quarter covers a quarter of the ring, not the whole ring.
    const double pi = std::acos(-1.0);
    double area = 0;
    for (const FedItem& p :
         polygonsOf(drawn([] { guipartialdisk(1, 2, 0, 90, 30, 2); }, {{-3, -3, -3}, {3, 3, 3}, 2}))) {
        std::vector<Vec> corners;
        for (const FedVertex& v : p.vertices) corners.push_back(at(v));
        area += areaVector(corners).z / 2;
    }
    EXPECT_NEAR(area, pi * (4 - 1) / 4, 0.02) << "area of the quarter ring";
}

TEST_F(Primitives, VectorsForParameterCalls) {
    float* a = guivector4(1, 2, 3, 4);
    EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{1, 2, 3, 4}));
    float* again = guivector4(5, 6, 7, 8);
    EXPECT_EQ(again, a) << "one array for every call of guivector4";
    EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{5, 6, 7, 8}))
        << "the first result now holds the second";
    float* b = guivector4b(9, 10, 11, 12);
    EXPECT_NE(b, a) << "guivector4b has its own array";
    EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{9, 10, 11, 12}));

    glLightfv(GL_LIGHT0, GL_AMBIENT, guivector4(0.25f, 0.5f, 0.75f, 1));
    glLightfv(GL_LIGHT0, GL_DIFFUSE, guivector4b(0.125f, 0.375f, 0.625f, 0.5f));
    GLfloat ambient[4], diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_EQ(std::vector<float>(ambient, ambient + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(std::vector<float>(diffuse, diffuse + 4), (std::vector<float>{0.125f, 0.375f, 0.625f, 0.5f}));
}
