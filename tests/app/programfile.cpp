// The Windows program files as the loader and Explorer see them: gestura.exe a GUI program with
// its icon (the picture of gui_ravik.ico), version information and manifest; meshload.dll and
// jpeg.dll plain DLLs with their version information; the test programs console programs.
#include "programfolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    unsigned char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

struct PeHeaders {
    bool read = false;
    WORD characteristics = 0;
    WORD subsystem = 0;
};

// The file and optional headers of a 64-bit PE file, each length checked against the bytes.
PeHeaders peHeaders(const std::vector<unsigned char>& bytes) {
    PeHeaders pe;
    IMAGE_DOS_HEADER dos;
    if (bytes.size() < sizeof dos) return pe;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    IMAGE_NT_HEADERS64 nt;
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0 || size_t(dos.e_lfanew) > bytes.size() - sizeof nt)
        return pe;
    std::memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return pe;
    return {true, nt.FileHeader.Characteristics, nt.OptionalHeader.Subsystem};
}

TEST(ProgramFile, GuiProgramPlainDllsAndConsoleTests) {
    const struct {
        std::string path;
        bool dll;
        WORD subsystem;  // for a program
    } files[] = {
        {programFolder() + "\\gestura.exe", false, IMAGE_SUBSYSTEM_WINDOWS_GUI},
        {programFolder() + "\\meshload.dll", true, 0},
        {programFolder() + "\\jpeg.dll", true, 0},
        {testProgramFolder() + "\\app_tests.exe", false, IMAGE_SUBSYSTEM_WINDOWS_CUI},
    };
    for (const auto& f : files) {
        PeHeaders pe = peHeaders(fileBytes(f.path));
        ASSERT_TRUE(pe.read) << f.path << ": no 64-bit PE headers";
        EXPECT_EQ((pe.characteristics & IMAGE_FILE_DLL) != 0, f.dll) << f.path;
        EXPECT_TRUE(pe.characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) << f.path;
        if (!f.dll) {
            EXPECT_EQ(pe.subsystem, f.subsystem) << f.path << " (2 a GUI program, 3 a console program)";
        }
    }
}

// A text of the version information's U.S. English, Unicode block; "" when absent.
std::string versionText(const std::vector<char>& info, const std::string& name) {
    char* text = nullptr;
    UINT length = 0;
    std::string key = "\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text) return "";
    return std::string(text, strnlen(text, length));
}

TEST(ProgramFile, VersionInformationOfEachFile) {
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(GESTURA_VERSION, "%u.%u.%u", &major, &minor, &patch), 3) << GESTURA_VERSION;
    const struct {
        const char* name;
        DWORD type;
    } files[] = {{"gestura.exe", VFT_APP}, {"meshload.dll", VFT_DLL}, {"jpeg.dll", VFT_DLL}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        std::string path = programFolder() + "\\" + f.name;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
        ASSERT_GT(size, 0u) << "no version information";
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_GE(length, sizeof *fixed);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor) << "the project's version";
        EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
        EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
        EXPECT_EQ(fixed->dwFileType, f.type);
        EXPECT_EQ(versionText(info, "ProductName"), "gestura");
        EXPECT_EQ(versionText(info, "FileVersion"), GESTURA_VERSION);
        EXPECT_EQ(versionText(info, "OriginalFilename"), f.name);
        EXPECT_NE(versionText(info, "FileDescription"), "");
    }
}

// An icon drawn over a background, 32 x 32 pixels, rows top first.
std::vector<uint32_t> iconPixels(HICON icon, COLORREF background) {
    const int side = 32;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = side;
    bmi.bmiHeader.biHeight = -side;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, side, side};
    FillRect(dc, &all, brush);
    DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + side * side);
    SelectObject(dc, previous);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

HICON firstIcon(const std::string& path) {
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), path.c_str(), 0);
    return reinterpret_cast<uintptr_t>(icon) <= 1 ? nullptr : icon;
}

TEST(ProgramFile, IconGroupWithThePictureOfTheIconFile) {
    std::string program = programFolder() + "\\gestura.exe";
    HMODULE image = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(image, nullptr) << program;
    EXPECT_NE(FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(14)), nullptr)
        << "an icon group (RT_GROUP_ICON)";
    FreeLibrary(image);
    HICON fromProgram = firstIcon(program);
    ASSERT_NE(fromProgram, nullptr) << "ExtractIcon finds no icon in " << program;

    std::string iconFile = programFolder() + "\\gui_ravik.ico";
    HICON fromFile = firstIcon(iconFile);
    if (!fromFile) {
        DestroyIcon(fromProgram);
        GTEST_SKIP() << "no gui_ravik.ico beside the program to compare with (the packaged folder has one)";
    }
    for (COLORREF background : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
        std::vector<uint32_t> a = iconPixels(fromProgram, background), b = iconPixels(fromFile, background);
        size_t differ = 0;
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0u) << "pixels of the program's icon unlike gui_ravik.ico's, over " << std::hex << background;
    }
    DestroyIcon(fromProgram);
    DestroyIcon(fromFile);
}

// The manifest is the one the loader reads at process start; that it takes it is seen each time a
// test starts the program.
TEST(ProgramFile, ManifestOfTheProgram) {
    std::string program = programFolder() + "\\gestura.exe";
    HMODULE image = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(image, nullptr) << program;
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr) << "no manifest (RT_MANIFEST 1)";
    const char* text = static_cast<const char*>(LockResource(LoadResource(image, found)));
    std::string manifest(text, SizeofResource(image, found));
    FreeLibrary(image);
    EXPECT_EQ(manifest.rfind("<?xml", 0), 0u) << manifest;
    EXPECT_NE(manifest.find("name=\"gestura\" version=\"" GESTURA_VERSION ".0\""), std::string::npos)
        << "the program's identity and version: " << manifest;
    EXPECT_NE(manifest.find("<dpiAwareness"), std::string::npos) << "the DPI awareness is declared: " << manifest;
    EXPECT_NE(manifest.find("</assembly>"), std::string::npos) << manifest;
}

}  // namespace
