// The icon file: loaded by the platform layer as the window's icon, its two images and masks.
#include "icowriter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "appicon.h"
#include "icofile.h"
#include "readback.h"

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

uint8_t alphaAt(const Image& image, int x, int y) {
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
}

}  // namespace

TEST(IcoWriter, PlatformExtractsTheIcon) {
    ScratchFolder folder;
    std::string path = folder.path + "/gui_ravik.ico";
    ASSERT_TRUE(writeIcoFile(path, {paintIcon(32), paintIcon(16)}));
    HICON icon = ExtractIconA(nullptr, path.c_str(), 0);
    EXPECT_NE(reinterpret_cast<uintptr_t>(icon), 0u) << "no icon in the file";
    EXPECT_NE(reinterpret_cast<uintptr_t>(icon), 1u) << "not an icon file";
    if (reinterpret_cast<uintptr_t>(icon) > 1) {
        EXPECT_TRUE(DestroyIcon(icon));
    }
}

TEST(IcoWriter, ImagesReadBackWithTheirTransparency) {
    std::vector<Image> images = {paintIcon(32), paintIcon(16)};
    std::vector<uint8_t> bytes = encodeIco(images);
    std::vector<plat::IcoEntry> entries;
    const char* reason = "";
    ASSERT_TRUE(plat::readIcoDirectory(bytes.data(), bytes.size(), &entries, &reason)) << reason;
    ASSERT_EQ(2u, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Image& painted = images[i];
        int side = painted.width;
        SCOPED_TRACE(side);
        EXPECT_EQ(side, entries[i].width);
        EXPECT_EQ(side, entries[i].height);
        EXPECT_EQ(32, entries[i].bitCount);
        plat::Raster raster;
        ASSERT_TRUE(plat::readIcoImage(bytes.data(), bytes.size(), entries[i], &raster, &reason)) << reason;
        ASSERT_EQ(side, raster.width);
        ASSERT_EQ(side, raster.height);
        EXPECT_EQ(0u, raster.pixels[0] >> 24) << "the corner is transparent";
        uint32_t middle = raster.pixels[static_cast<size_t>(side / 2) * side + side / 2];
        EXPECT_EQ(0xFFu, middle >> 24) << "the shield's boss is opaque";
        EXPECT_GT((middle >> 16 & 0xFF), (middle & 0xFF) + 60) << "and gold, got " << std::hex << middle;
        // The AND mask agrees with the alpha: set where the picture is transparent.
        size_t mask = entries[i].offset + 40 + static_cast<size_t>(side) * side * 4;
        size_t stride = (side + 31) / 32 * 4;
        int disagree = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                bool set = bytes[mask + (side - 1 - y) * stride + x / 8] & (0x80 >> (x % 8));
                if (set != (alphaAt(painted, x, y) < 128)) ++disagree;
            }
        }
        EXPECT_EQ(0, disagree) << "mask bits that disagree with the alpha";
    }
    EXPECT_EQ(bytes.size(), entries[1].offset + le32(bytes, 6 + 16 + 8)) << "the second image ends the file";
}

TEST(IcoWriter, RefusesImagesAnIconCannotHold) {
    EXPECT_TRUE(encodeIco({blankImage(32, 16)}).empty()) << "not square";
    EXPECT_TRUE(encodeIco({blankImage(300, 300)}).empty()) << "larger than 256";
    EXPECT_TRUE(encodeIco({paintIcon(32), blankImage(0, 0)}).empty()) << "empty";
    EXPECT_FALSE(encodeIco({blankImage(256, 256)}).empty()) << "256 is the largest side";
}
