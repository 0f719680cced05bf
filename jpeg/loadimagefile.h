// The one export of the decoder module ("jpeg.dll" beside the program, jpeg.so on Linux), which
// the toolkit finds by name at run time.
#pragma once

#include <windows.h>

#if defined(_WIN32)
#if defined(LOADIMAGEFILE_BUILD)
#define LOADIMAGEFILE_API __declspec(dllexport)
#else
#define LOADIMAGEFILE_API __declspec(dllimport)
#endif
#else
#define LOADIMAGEFILE_API __attribute__((visibility("default")))
#endif

// The export's type, as the toolkit calls it.
typedef HBITMAP(WINAPI* LoadImageFileProc)(int unused, const char* path);

extern "C" {
// Decodes the JPEG, PNG or BMP file at path (told by its content, not its name; "\" or "/" as
// separators) into a new bitmap the caller owns and can select into a memory DC; 0 on any failure.
// The first argument is not used.
LOADIMAGEFILE_API HBITMAP WINAPI LoadImageFile(int unused, const char* path);
}
