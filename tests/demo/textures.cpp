// The two textures: where each material lies, the JPEG files decoded by libjpeg, and the colours
// the parts pick from them.
#include "textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "atlas.h"
#include "jpegwriter.h"
#include "readback.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb pixelAt(const DecodedJpeg& image, double u, double v) {
    // v = 0 is the bottom row.
    int x = std::min(image.width - 1, static_cast<int>(u * image.width));
    int y = std::min(image.height - 1, static_cast<int>((1 - v) * image.height));
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

Rgb materialColor(const DecodedJpeg& image, TextureLayout layout, Material m, double s, double t) {
    float u, v;
    textureCoordinate(layout, m, s, t, &u, &v);
    return pixelAt(image, u, v);
}

DecodedJpeg writeAndDecode(const std::string& folder, const char* name, const Image& painted) {
    std::string path = folder + "/" + name;
    EXPECT_TRUE(writeJpegFile(path, painted, 92));
    DecodedJpeg decoded;
    std::string error;
    EXPECT_TRUE(decodeJpegFile(path, &decoded, &error)) << error;
    return decoded;
}

}  // namespace

TEST(Atlas, EveryMaterialHasItsOwnCellInsideTheTexture) {
    for (int a = 0; a < kMaterialCount; ++a) {
        PixelRect cell = atlasCell(Material(a)), patch = materialPatch(kWarriorLayout, Material(a));
        EXPECT_GE(cell.x, 0);
        EXPECT_LE(cell.x + cell.width, kTextureSide);
        EXPECT_LE(cell.y + cell.height, kTextureSide);
        EXPECT_TRUE(patch.x > cell.x && patch.y > cell.y && patch.x + patch.width < cell.x + cell.width &&
                    patch.y + patch.height < cell.y + cell.height)
            << "patch of material " << a << " reaches the edge of its cell";
        for (int b = 0; b < a; ++b) {
            PixelRect other = atlasCell(Material(b));
            EXPECT_FALSE(other.x == cell.x && other.y == cell.y) << "materials " << a << " and " << b;
        }
    }
}

TEST(Atlas, TextureCoordinatesCountRowsFromTheBottom) {
    float u, v;
    textureCoordinate(kWarriorLayout, kSteel, 0.5, 0.5, &u, &v);
    EXPECT_FLOAT_EQ(0.125f, u) << "steel is the top left cell";
    EXPECT_FLOAT_EQ(0.875f, v);
    float vLow, vHigh;
    textureCoordinate(kWarriorLayout, kBoot, 0.5, 0, &u, &vLow);
    textureCoordinate(kWarriorLayout, kBoot, 0.5, 1, &u, &vHigh);
    EXPECT_LT(vLow, vHigh) << "t = 0 is the bottom of a patch";
    textureCoordinate(kShieldLayout, kShieldFront, 0, 0, &u, &v);
    EXPECT_FLOAT_EQ(0, u);
    EXPECT_FLOAT_EQ(0, v);
    textureCoordinate(kShieldLayout, kShieldFront, 1, 1, &u, &v);
    EXPECT_FLOAT_EQ(1, u);
    EXPECT_FLOAT_EQ(1, v);
}

TEST(Textures, JpegFilesDecodeAsPainted) {
    ScratchFolder folder;
    struct Case {
        const char* name;
        Image painted;
    };
    for (const Case& c : {Case{"warrior.jpg", paintWarriorTexture()}, Case{"shield.jpg", paintShieldTexture()}}) {
        SCOPED_TRACE(c.name);
        DecodedJpeg decoded = writeAndDecode(folder.path, c.name, c.painted);
        ASSERT_EQ(256, decoded.width);
        ASSERT_EQ(256, decoded.height);
        ASSERT_EQ(3, decoded.components);
        double difference = 0;
        for (size_t i = 0, j = 0; i < c.painted.rgba.size(); i += 4, j += 3) {
            for (int k = 0; k < 3; ++k) difference += std::abs(int(c.painted.rgba[i + k]) - int(decoded.pixels[j + k]));
        }
        EXPECT_LT(difference / (256.0 * 256 * 3), 6.0) << "mean difference per channel";
    }
}

TEST(Textures, PartsPickTheirColours) {
    ScratchFolder folder;
    DecodedJpeg atlas = writeAndDecode(folder.path, "warrior.jpg", paintWarriorTexture());
    DecodedJpeg shield = writeAndDecode(folder.path, "shield.jpg", paintShieldTexture());
    ASSERT_FALSE(atlas.pixels.empty());
    ASSERT_FALSE(shield.pixels.empty());
    struct Case {
        const char* what;
        Rgb c;
        bool ok;
    };
    Rgb steel = materialColor(atlas, kWarriorLayout, kSteel, 0.5, 0.5);
    Rgb tunic = materialColor(atlas, kWarriorLayout, kTunic, 0.5, 0.5);
    Rgb leather = materialColor(atlas, kWarriorLayout, kLeather, 0.5, 0.5);
    Rgb skin = materialColor(atlas, kWarriorLayout, kSkin, 0.5, 0.5);
    Rgb boot = materialColor(atlas, kWarriorLayout, kBoot, 0.5, 0.5);
    Rgb blade = materialColor(atlas, kWarriorLayout, kBlade, 0.5, 0.5);
    Rgb eye = materialColor(atlas, kWarriorLayout, kFace, 0.33 + 0.5 * 0.075 * 0.3, 0.53);
    Rgb boss = materialColor(shield, kShieldLayout, kShieldFront, 0.5, 0.5);
    double a = 3.14159265 / 8;  // between two rays of the sun
    Rgb field = materialColor(shield, kShieldLayout, kShieldFront, 0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a));
    Rgb wood = materialColor(shield, kShieldLayout, kShieldWood, 0.3, 0.5);
    const Case cases[] = {
        {"steel is grey", steel, std::abs(steel.r - steel.b) < 30 && steel.r > 120},
        {"the tunic is red", tunic, tunic.r > tunic.g + 70 && tunic.r > tunic.b + 70},
        {"leather is brown", leather, leather.r > leather.g && leather.g > leather.b && leather.r < 170},
        {"skin is light and warm", skin, skin.r > 180 && skin.r > skin.b + 50},
        {"boots are dark", boot, boot.r + boot.g + boot.b < 240},
        {"the blade is bright", blade, blade.r + blade.g + blade.b > 450},
        {"the eyes are dark", eye, eye.r + eye.g + eye.b < 300},
        {"the shield's boss is gold", boss, boss.r > boss.b + 60 && boss.g > boss.b + 30},
        {"the shield's field is blue", field, field.b > field.r + 50},
        {"the shield's back is wood", wood, wood.r > wood.b + 30 && wood.r < 200},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.ok) << c.what << ", got " << c.c.r << " " << c.c.g << " " << c.c.b;
}

TEST(Textures, ShieldFaceIsSymmetric) {
    // The left arm draws the shield mirrored; a symmetric face looks the same either way.
    for (double y : {-0.7, -0.2, 0.3, 0.85}) {
        for (double x : {0.1, 0.4, 0.6, 0.93}) {
            Color a = shieldFaceColor(x, y), b = shieldFaceColor(-x, y);
            EXPECT_NEAR(a.r, b.r, 1e-6) << x << ", " << y;
            EXPECT_NEAR(a.b, b.b, 1e-6) << x << ", " << y;
        }
    }
}

TEST(Textures, UnwritableJpegFails) {
    ScratchFolder folder;
    EXPECT_FALSE(writeJpegFile(folder.path + "/missing/warrior.jpg", paintShieldTexture(), 90));
    EXPECT_FALSE(writeJpegFile(folder.path + "/empty.jpg", blankImage(0, 0), 90));
}
