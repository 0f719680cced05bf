// The shared toolkit test helpers of toolkittest.h.
#include "toolkittest.h"

#include "scratchfolder.h"

#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace tk {

namespace {

void put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put32(std::string& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::function<bool(const std::string&, FARPROC*)> procHook;

std::vector<std::string>& procNamesAsked() {
    static std::vector<std::string> names;
    return names;
}

void writeBmpFile(const std::string& path, int width, int height, uint32_t rgb) {
    unsigned stride = (unsigned(width) * 3 + 3) / 4 * 4, pixels = stride * unsigned(height);
    std::string bmp = "BM";
    put32(bmp, 54 + pixels), put32(bmp, 0), put32(bmp, 54);
    put32(bmp, 40), put32(bmp, unsigned(width)), put32(bmp, unsigned(height));
    put16(bmp, 1), put16(bmp, 24), put32(bmp, 0), put32(bmp, pixels);
    put32(bmp, 2835), put32(bmp, 2835), put32(bmp, 0), put32(bmp, 0);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += char(rgb & 0xFF), row += char((rgb >> 8) & 0xFF), row += char((rgb >> 16) & 0xFF);
        row.resize(stride, '\0');
        bmp += row;
    }
    writeTextFile(path, bmp);
}

std::string scratchFolder() { return ::scratchFolder("toolkit-test-"); }

void writeTextFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

void writeIconFile(const std::string& path) {
    const unsigned side = 16, pixelBytes = side * side * 4, maskBytes = side * 4;
    std::string ico;
    put16(ico, 0), put16(ico, 1), put16(ico, 1);                     // icon directory, one image
    ico += char(side), ico += char(side), ico += '\0', ico += '\0';  // size, no palette
    put16(ico, 1), put16(ico, 32);                                   // planes, bits
    put32(ico, 40 + pixelBytes + maskBytes), put32(ico, 22);         // image bytes and offset
    put32(ico, 40), put32(ico, side), put32(ico, side * 2);          // header: both halves high
    put16(ico, 1), put16(ico, 32), put32(ico, 0), put32(ico, pixelBytes + maskBytes);
    put32(ico, 0), put32(ico, 0), put32(ico, 0), put32(ico, 0);
    for (unsigned i = 0; i < side * side; ++i) put32(ico, 0xFF2080C0);
    ico += std::string(maskBytes, '\0');
    writeTextFile(path, ico);
}

POINT screenPoint(const std::string& window, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(guigethandle(window), &p);
    return p;
}

void ToolkitTest::SetUp() {
    answerBoxesWith({});
    answerBoxes(true);
    guiinit();
    pumpMessages();
    clearBoxes();
}

void ToolkitTest::TearDown() {
    guiclose("nomsg");
    pumpMessages();
    clearBoxes();
    onBoxShown(nullptr);
    procHook = nullptr;
}

}  // namespace tk

#ifndef _WIN32
// The program's GetProcAddress: recorded, then answered by the hook or the platform layer. Only
// a shared platform layer can be stood in front of: on Windows the toolkit calls the system's.
extern "C" FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
    using Proc = FARPROC (*)(HMODULE, LPCSTR);
    static Proc real = reinterpret_cast<Proc>(dlsym(RTLD_NEXT, "GetProcAddress"));
    std::string asked = reinterpret_cast<uintptr_t>(name) > 0xFFFF ? name : "#" + std::to_string(uintptr_t(name));
    tk::procNamesAsked().push_back(asked);
    FARPROC answer = nullptr;
    if (tk::procHook && tk::procHook(asked, &answer)) return answer;
    return real(module, name);
}
#endif
