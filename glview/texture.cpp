// Image files to OpenGL textures and to pixel images: decode with the toolkit's loader, copy into
// a 32-bit bottom-up DIB section, key by brightness, hand to GLU or copy pixel by pixel.
#include "texture.h"

#include "files.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>

#include <vector>

namespace {

// A decoded picture copied into a 32-bit DIB section, with the DCs it was made with.
struct Picture {
    HDC pictureDC = nullptr, dibDC = nullptr;
    HBITMAP picture = nullptr, dib = nullptr;
    int width = 1, height = 1;
    uint32_t* bits = nullptr;  // rows bottom-up

    ~Picture() {
        if (pictureDC) DeleteDC(pictureDC);
        if (dibDC) DeleteDC(dibDC);
        if (picture) DeleteObject(picture);
        if (dib) DeleteObject(dib);
    }
};

// Decodes and measures the picture (a failed decode measures 1 x 1), then copies it into a DIB
// section of the picture's own size, or stretches it to the given size.
void loadPicture(const std::string& path, Picture& p, int stretchWidth = 0, int stretchHeight = 0) {
    p.picture = guiloadimage(path);
    p.pictureDC = CreateCompatibleDC(nullptr);
    if (p.picture) SelectObject(p.pictureDC, p.picture);
    guibitmapsize(p.pictureDC, p.width, p.height);
    int w = stretchWidth ? stretchWidth : p.width, h = stretchHeight ? stretchHeight : p.height;
    p.dib = guicreatedib(w, h);
    p.bits = static_cast<uint32_t*>(guibitmapbits(p.dib));
    p.dibDC = CreateCompatibleDC(nullptr);
    SelectObject(p.dibDC, p.dib);
    int dw = 0, dh = 0;
    guibitmapsize(p.dibDC, dw, dh);
    if (stretchWidth) {
        // The default mode ANDs the pixels a shrink drops, darkening a shrunk picture.
        SetStretchBltMode(p.dibDC, COLORONCOLOR);
        StretchBlt(p.dibDC, 0, 0, dw, dh, p.pictureDC, 0, 0, p.width, p.height, SRCCOPY);
    } else {
        BitBlt(p.dibDC, 0, 0, p.width, p.height, p.pictureDC, 0, 0, SRCCOPY);
    }
    p.width = dw;
    p.height = dh;
}

// The pixels top row first; the keying and copying below count elements from 0.
std::vector<uint32_t> workingCopy(const Picture& p) {
    std::vector<uint32_t> out(size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out[size_t(y) * p.width + x] = p.bits[size_t(p.height - 1 - y) * p.width + x];
    return out;
}

void writeBack(Picture& p, const std::vector<uint32_t>& pixels) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.bits[size_t(p.height - 1 - y) * p.width + x] = pixels[size_t(y) * p.width + x];
}

bool brighterThan(uint32_t pixel, uint32_t key) {
    uint32_t brightness = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return brightness > 3 * uint64_t(key);
}

void keyPicture(std::vector<uint32_t>& pixels, uint32_t key, uint32_t colour, int mode) {
    for (uint32_t& px : pixels) {
        if (mode == 0 && key != 255 && brighterThan(px, key)) px = colour;
        if (mode == 1 && px == key) px = colour;
    }
}

// A pixel of a pixel image, -1 outside it.
int64_t imagePixel(GuiImage* image, int x, int y) {
    if (!image || x < 0 || y < 0 || x >= image->w || y >= image->h) return -1;
    return image->pixels[size_t(y) * image->w + x];
}

void setImagePixel(GuiImage* image, int x, int y, uint32_t pixel) {
    if (image && x >= 0 && y >= 0 && x < image->w && y < image->h) image->pixels[size_t(y) * image->w + x] = pixel;
}

int drawInto(GuiImage* target, const std::string& path, uint32_t key, uint32_t colour, int mode, bool stretch) {
    if (!guifileexists(path)) return 0;
    if (!target) target = guipageimage();
    int tw = 1, th = 1;
    if (stretch) guiimagesize(target, tw, th);
    Picture p;
    loadPicture(path, p, stretch ? tw : 0, stretch ? th : 0);
    std::vector<uint32_t> pixels = workingCopy(p);
    keyPicture(pixels, key, colour, mode);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) setImagePixel(target, x, y, pixels[size_t(y) * p.width + x]);
    return 0;
}

int bisect(GuiImage* image, int high, bool alongRow) {
    int low = 0;
    while (high - low >= 2) {
        int mid = (low + high) / 2;
        if (imagePixel(image, alongRow ? mid : 0, alongRow ? 0 : mid) == -1)
            high = mid;
        else
            low = mid;
    }
    return high;
}

}  // namespace

HBITMAP guicreatedib(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

uint32_t guiloadtexture(const std::string& path, uint32_t key, int alpha) {
    if (!guifileexists(path)) return 0;
    Picture p;
    loadPicture(path, p);
    if (key != 255) {
        std::vector<uint32_t> pixels = workingCopy(p);
        for (uint32_t& px : pixels)
            if (brighterThan(px, key)) px = (px & 0x00FFFFFFu) | (uint32_t(alpha & 0xFF) << 24);
        writeBack(p, pixels);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, p.width, p.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, p.bits);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void guideletetexture(uint32_t texture) {
    if (texture) {
        GLuint name = texture;
        glDeleteTextures(1, &name);
    }
}

int guidrawimage(GuiImage* target, const std::string& path, uint32_t key, uint32_t colour, int mode) {
    return drawInto(target, path, key, colour, mode, false);
}

int guistretchimage(GuiImage* target, const std::string& path, uint32_t key, uint32_t colour, int mode) {
    return drawInto(target, path, key, colour, mode, true);
}

void guiimagesize(GuiImage* image, int& width, int& height) {
    width = std::max(1, bisect(image, 8000, true));
    height = std::max(1, bisect(image, 2000, false));
}
