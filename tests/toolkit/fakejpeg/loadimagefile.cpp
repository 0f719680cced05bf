// A stand-in for the decoder module: LoadImageFile answers a 3 x 2 bitmap for any path and keeps
// the path it was given, so that tests can see what the toolkit passes.
#include <windows.h>

#include <cstring>

#ifdef _WIN32
#define FAKE_EXPORT __declspec(dllexport)
#else
#define FAKE_EXPORT __attribute__((visibility("default")))
#endif

static char lastPath[1024];

extern "C" FAKE_EXPORT HBITMAP WINAPI LoadImageFile(int, const char* path) {
    std::strncpy(lastPath, path ? path : "", sizeof lastPath - 1);
    // CreateCompatibleBitmap takes the device context to match: the screen's.
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// The path of the last LoadImageFile call.
extern "C" FAKE_EXPORT const char* fakeLastPath() { return lastPath; }
