// Textures made from JPEG and BMP files, brightness keying, and pictures copied into pixel images.
#include "glviewtest.h"

#include <GL/glext.h>

#include <algorithm>
#include <set>

using namespace glt;

namespace {

uint32_t rgbOf(uint32_t pixel) { return pixel & 0x00FFFFFFu; }

int brightness(uint32_t pixel) { return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF); }

Rgb rgb(uint32_t pixel) { return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)}; }

std::string hex(uint32_t v) {
    char text[16];
    snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

// Eight colours in two rows, none alike, so that a picture turned or mirrored shows.
const Picture colours = makePicture(4, 2, [](int x, int y) {
    static const uint32_t table[2][4] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF},
                                         {0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF808080}};
    return table[y][x];
});

// Pixels on both sides of the keying threshold 100 (brightness 300).
const Picture keyed = makePicture(4, 2, [](int x, int y) {
    static const uint32_t table[2][4] = {
        {0xFF78645A /* 310 */, 0xFF646464 /* 300 */, 0xFF656464 /* 301 */, 0xFFFFFFFF /* 765 */},
        {0xFF000000 /* 0 */, 0xFFC80A0A /* 220 */, 0xFF222121 /* 100 */, 0xFFFFFFFE /* 764 */}};
    return table[y][x];
});

// Level 0 of the bound texture, rows bottom first, each texel 0xAARRGGBB.
std::vector<uint32_t> textureTexels(uint32_t texture, int* width, int* height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    std::vector<uint32_t> texels(size_t(*width) * *height);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

class TextureTest : public ViewTest {
protected:
    std::string folder;
    void SetUp() override {
        ViewTest::SetUp();
        folder = scratchFolder();
        ASSERT_FALSE(folder.empty());
        startView();
        ASSERT_NE(guiglcontext(), nullptr);
    }
    std::string bmpOf(const Picture& p, const std::string& name) {
        std::string path = folder + "/" + name;
        EXPECT_TRUE(writeBmp(path, p)) << path;
        return path;
    }
};

}  // namespace

TEST_F(TextureTest, JpegAndBmpBecomeTexturesDrawnTheRightWayUp) {
    struct Case {
        const char* file;
        int tolerance;  // JPEG at full quality still moves colours by one or two
    };
    const Case cases[] = {{"colours.bmp", 0}, {"colours.jpg", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = folder + "/" + c.file;
        bool jpeg = !std::string(c.file).ends_with(".bmp");
#ifdef _WIN32
        // The system's JPEG decoding is checked on committed pictures by jpeg_tests.
        if (jpeg) continue;
#endif
        ASSERT_TRUE(jpeg ? writeJpeg(path, colours) : writeBmp(path, colours));
        glDisable(GL_TEXTURE_2D);
        uint32_t texture = guiloadtexture(path, 255, 127);
        ASSERT_NE(texture, 0u) << noticesText();
        EXPECT_TRUE(noticesShown().empty()) << noticesText();
        EXPECT_TRUE(glIsTexture(texture));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "the call leaves texturing on";
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << "the call leaves no texture bound";

        int width = 0, height = 0;
        std::vector<uint32_t> texels = textureTexels(texture, &width, &height);
        ASSERT_EQ(width, 4);
        ASSERT_EQ(height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                uint32_t want = colours.at(x, 1 - y), got = texels[size_t(y) * 4 + x];
                EXPECT_TRUE(sameColour(rgb(got), rgb(want), c.tolerance))
                    << "texel " << x << ", " << y << " (t = 0 is the picture's bottom): expected " << rgb(want)
                    << ", got " << rgb(got);
            }

        // Drawn over the whole view and swapped: the picture's top-left texel shows top left; the
        // linear magnification blends a few levels of the neighbours in at a texel's middle.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        clearView({0, 0, 0});
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor3f(1, 1, 1);
        guitexsquarexy(1, 1);
        glBindTexture(GL_TEXTURE_2D, 0);
        guiswapbuffers();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                int sx = viewWidth / 8 + x * viewWidth / 4, sy = viewHeight / 4 + y * viewHeight / 2;
                Rgb want = rgb(colours.at(x, y)), got = shownPixel(sx, sy);
                EXPECT_TRUE(sameColour(got, want, c.tolerance + 6))
                    << "picture pixel " << x << ", " << y << " shown at " << sx << ", " << sy << ": expected " << want
                    << ", got " << got;
            }
        guideletetexture(texture);
        EXPECT_FALSE(glIsTexture(texture)) << "deleted";
    }
    guideletetexture(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// GLU rescales a picture of other sides to powers of two for level 0; the quadrants stay in place.
TEST_F(TextureTest, PictureOfOtherSidesRescaledByGlu) {
    Picture quadrants = makePicture(300, 200, [](int x, int y) {
        return x < 150 ? (y < 100 ? 0xFFFF0000u : 0xFF00FF00u) : (y < 100 ? 0xFF0000FFu : 0xFFFFFF00u);
    });
    std::string path = bmpOf(quadrants, "quadrants.bmp");
    uint32_t texture = guiloadtexture(path, 255, 127);
    ASSERT_NE(texture, 0u) << noticesText();
    int width = 0, height = 0;
    std::vector<uint32_t> texels = textureTexels(texture, &width, &height);
    EXPECT_TRUE(width > 1 && (width & (width - 1)) == 0) << "level 0 width " << width;
    EXPECT_TRUE(height > 1 && (height & (height - 1)) == 0) << "level 0 height " << height;
    ASSERT_GT(width * height, 4);
    struct Probe {
        int x, y;  // texel, rows bottom first
        uint32_t want;
    };
    const Probe probes[] = {
        {1, height - 2, 0xFF0000}, {width - 2, height - 2, 0x0000FF}, {1, 1, 0x00FF00}, {width - 2, 1, 0xFFFF00}};
    for (const Probe& p : probes) {
        uint32_t got = texels[size_t(p.y) * width + p.x];
        EXPECT_TRUE(sameColour(rgb(got), rgb(p.want), 2))
            << "texel " << p.x << ", " << p.y << ": expected " << rgb(p.want) << ", got " << rgb(got);
    }
    // Every level of the chain is there, down to 1 x 1.
    GLint level = 0, w = width, h = height;
    while (w > 1 || h > 1) {
        ++level;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        glBindTexture(GL_TEXTURE_2D, 0);
        ASSERT_GT(w * h, 0) << "level " << level << " missing";
    }
}

TEST_F(TextureTest, MissingFileGivesNoTextureAndNoNotice) {
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(guiloadtexture(folder + "/nothing.jpg", 255, 127), 0u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing turned on for a missing file";
    GuiImage* target = guinewimage(3, 2);
    EXPECT_EQ(guidrawimage(target, folder + "/nothing.bmp", 255, 0xFFFFFFFF, 0), 0);
    EXPECT_EQ(guistretchimage(target, folder + "/nothing.bmp", 255, 0xFFFFFFFF, 0), 0);
    EXPECT_EQ(target->pixels, std::vector<uint32_t>(6, 0xFF000000u)) << "the target changed";
    guifreeimage(target);
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
}

// A file that cannot be decoded: the loader's notice, then a texture of the 1 x 1 that was measured.
TEST_F(TextureTest, UndecodableFileGivesTheNoticeAndATinyTexture) {
    std::string path = folder + "/broken.jpg";
    ASSERT_TRUE(writeBytes(path, "this is no picture"));
    uint32_t texture = guiloadtexture(path, 255, 127);
    ASSERT_EQ(noticesShown().size(), 1u) << noticesText();
    EXPECT_EQ(noticesShown()[0].text, "erreur loadimage :" + path);
    EXPECT_EQ(noticesShown()[0].caption, "guiloadimage");
    ASSERT_NE(texture, 0u);
    int width = 0, height = 0;
    textureTexels(texture, &width, &height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);
}

TEST_F(TextureTest, BrightnessKeyingSetsTheAlphaOfBrightPixels) {
    std::string path = bmpOf(keyed, "keyed.bmp");
    int width = 0, height = 0;
    uint32_t plain = guiloadtexture(path, 255, 0);
    ASSERT_NE(plain, 0u) << noticesText();
    // What the copy leaves in the fourth byte, against which keyed pixels must stand out.
    std::vector<uint32_t> reference = textureTexels(plain, &width, &height);
    ASSERT_EQ(reference.size(), 8u);
    struct Case {
        uint32_t key;
        int alpha;
    };
    const Case cases[] = {{100, 127}, {100, 383}, {255, 127}, {255, 0}, {0, 200}, {254, 9}, {101, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + ", alpha " + std::to_string(c.alpha));
        uint32_t texture = guiloadtexture(path, c.key, c.alpha);
        ASSERT_NE(texture, 0u);
        std::vector<uint32_t> texels = textureTexels(texture, &width, &height);
        ASSERT_EQ(texels.size(), 8u);
        for (size_t i = 0; i < texels.size(); ++i) {
            bool bright = c.key != 255 && brightness(reference[i]) > 3 * int(c.key);
            uint32_t alpha = bright ? uint32_t(c.alpha & 0xFF) : reference[i] >> 24;
            if (bright) {
                ASSERT_NE(alpha, reference[i] >> 24) << "the case cannot show keying on texel " << i;
            }
            EXPECT_EQ(texels[i], (alpha << 24) | rgbOf(reference[i]))
                << "texel " << i << " of brightness " << brightness(reference[i]) << ": expected "
                << hex((alpha << 24) | rgbOf(reference[i])) << ", got " << hex(texels[i]);
        }
        guideletetexture(texture);
    }
}

// The picture lands top row first at the image's top-left; mode 0 replaces bright pixels, mode 1
// pixels of exactly the key's value; the rest of the image stays as it was.
TEST_F(TextureTest, DrawImageIntoPixelImages) {
    std::string path = bmpOf(keyed, "keyed.bmp");
    GuiImage* copy = guinewimage(6, 3);
    EXPECT_EQ(guidrawimage(copy, path, 255, 0xFF00FF00, 0), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            uint32_t got = copy->pixels[size_t(y) * 6 + x];
            if (x < 4 && y < 2)
                EXPECT_EQ(rgbOf(got), rgbOf(keyed.at(x, y))) << "pixel " << x << ", " << y << ": got " << hex(got);
            else
                EXPECT_EQ(got, 0xFF000000u) << "pixel " << x << ", " << y << " outside the picture";
        }
    uint32_t white = copy->pixels[3];  // the white pixel as the copy left it
    struct Case {
        const char* what;
        uint32_t key;
        int mode;
    };
    const Case cases[] = {
        {"mode 0, key 100", 100, 0},         {"mode 0, key 0", 0, 0},
        {"mode 0, key 255", 255, 0},         {"mode 1, the copied white", white, 1},
        {"mode 1, 0xFFFFFF", 0x00FFFFFF, 1}, {"mode 1, 0xFFFFFFFF", 0xFFFFFFFF, 1},
        {"mode 1, key 100", 100, 1},
    };
    const uint32_t colour = 0x8012AB34;
    for (const Case& c : cases) {
        GuiImage* target = guinewimage(6, 3);
        EXPECT_EQ(guidrawimage(target, path, c.key, colour, c.mode), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) {
                uint32_t before = copy->pixels[size_t(y) * 6 + x], got = target->pixels[size_t(y) * 6 + x];
                bool inside = x < 4 && y < 2;
                bool replaced =
                    inside && (c.mode == 0 ? c.key != 255 && brightness(before) > 3 * int(c.key) : before == c.key);
                uint32_t want = replaced ? colour : before;
                EXPECT_EQ(got, want) << c.what << ": pixel " << x << ", " << y << " expected " << hex(want) << ", got "
                                     << hex(got);
            }
        guifreeimage(target);
    }
    guifreeimage(copy);

    // A target smaller than the picture takes its top-left corner and nothing past its end.
    GuiImage* small = guinewimage(2, 1);
    EXPECT_EQ(guidrawimage(small, path, 255, 0, 0), 0);
    ASSERT_EQ(small->pixels.size(), 2u);
    EXPECT_EQ(rgbOf(small->pixels[0]), rgbOf(keyed.at(0, 0)));
    EXPECT_EQ(rgbOf(small->pixels[1]), rgbOf(keyed.at(1, 0)));
    guifreeimage(small);

    // Without a target the picture goes to the off-screen page.
    GuiImage* page = guipageimage();
    ASSERT_GE(page->w, 4);
    page->pixels[0] = page->pixels[size_t(page->w) + 3] = 0;
    EXPECT_EQ(guidrawimage(nullptr, path, 255, 0, 0), 0);
    EXPECT_EQ(rgbOf(page->pixels[0]), rgbOf(keyed.at(0, 0))) << "page pixel 0, 0: got " << hex(page->pixels[0]);
    EXPECT_EQ(rgbOf(page->pixels[size_t(page->w) + 3]), rgbOf(keyed.at(3, 1)))
        << "page pixel 3, 1: got " << hex(page->pixels[size_t(page->w) + 3]);
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
}

TEST_F(TextureTest, StretchImageFillsTheTarget) {
    std::string path = bmpOf(keyed, "keyed.bmp");
    GuiImage* doubled = guinewimage(8, 4);
    EXPECT_EQ(guistretchimage(doubled, path, 255, 0, 0), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            uint32_t got = doubled->pixels[size_t(y) * 8 + x];
            EXPECT_EQ(rgbOf(got), rgbOf(keyed.at(x / 2, y / 2)))
                << "pixel " << x << ", " << y << " of the doubled picture: got " << hex(got);
        }

    // Keying happens after the stretch, on the target's pixels.
    GuiImage* keyedDoubled = guinewimage(8, 4);
    EXPECT_EQ(guistretchimage(keyedDoubled, path, 100, 0xFF0000FF, 0), 0);
    for (int i = 0; i < 32; ++i) {
        uint32_t before = doubled->pixels[size_t(i)];
        uint32_t want = brightness(before) > 300 ? 0xFF0000FFu : before;
        EXPECT_EQ(keyedDoubled->pixels[size_t(i)], want) << "pixel " << i % 8 << ", " << i / 8;
    }

    // An uneven enlargement: every pixel comes from the picture, corners from its corners.
    GuiImage* uneven = guinewimage(7, 5);
    EXPECT_EQ(guistretchimage(uneven, path, 255, 0, 0), 0);
    std::set<uint32_t> palette;
    for (uint32_t p : keyed.pixels) palette.insert(rgbOf(p));
    for (int i = 0; i < 35; ++i)
        EXPECT_TRUE(palette.count(rgbOf(uneven->pixels[size_t(i)])))
            << "pixel " << i % 7 << ", " << i / 7 << ": " << hex(uneven->pixels[size_t(i)]) << " is not in the picture";
    EXPECT_EQ(rgbOf(uneven->pixels[0]), rgbOf(keyed.at(0, 0)));
    EXPECT_EQ(rgbOf(uneven->pixels[34]), rgbOf(keyed.at(3, 1)));

    // A shrink keeps whole pixels of the picture, none made from the ones it drops.
    GuiImage* halved = guinewimage(2, 1);
    EXPECT_EQ(guistretchimage(halved, bmpOf(colours, "colours.bmp"), 255, 0, 0), 0);
    std::set<uint32_t> primaries;
    for (uint32_t p : colours.pixels) primaries.insert(rgbOf(p));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(primaries.count(rgbOf(halved->pixels[size_t(i)])))
            << "pixel " << i << " of the halved picture: " << hex(halved->pixels[size_t(i)])
            << " is not in the picture";
    guifreeimage(doubled);
    guifreeimage(keyedDoubled);
    guifreeimage(uneven);
    guifreeimage(halved);
    EXPECT_TRUE(noticesShown().empty()) << noticesText();
}

TEST(ImageSize, MeasuredByProbingPixels) {
    struct Case {
        int w, h;
        int wantW, wantH;
    };
    const Case cases[] = {{300, 200, 300, 200}, {1, 1, 1, 1},       {0, 0, 1, 1},       {7999, 3, 7999, 3},
                          {8000, 1, 8000, 1},   {8500, 1, 8000, 1}, {2, 2500, 2, 2000}, {5, 2000, 5, 2000}};
    for (const Case& c : cases) {
        GuiImage* image = guinewimage(c.w, c.h);
        int w = -1, h = -1;
        guiimagesize(image, w, h);
        EXPECT_EQ(w, c.wantW) << c.w << " x " << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << " x " << c.h;
        guifreeimage(image);
    }
    // Opaque white reads as 0xFFFFFFFF, which must not pass for a probe outside the image.
    GuiImage* white = guinewimage(37, 21);
    std::fill(white->pixels.begin(), white->pixels.end(), 0xFFFFFFFFu);
    int w = -1, h = -1;
    guiimagesize(white, w, h);
    EXPECT_EQ(w, 37) << "all white";
    EXPECT_EQ(h, 21) << "all white";
    guifreeimage(white);
    guiimagesize(nullptr, w, h);
    EXPECT_EQ(w, 1) << "no image";
    EXPECT_EQ(h, 1) << "no image";
}
