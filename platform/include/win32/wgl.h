// Pixel formats and OpenGL rendering contexts (WGL), backed by GLX.
#pragma once

#include "base.h"

#ifdef __cplusplus
extern "C" {
#endif

// Bit flags that are ORed together into the dwFlags field of PIXELFORMATDESCRIPTOR.
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
// Values for iPixelType, not bit flags; RGBA is 0, so a zero-filled descriptor asks for RGBA.
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
// The value for iLayerType; a zero-filled descriptor already names the main plane.
#define PFD_MAIN_PLANE 0

#define ERROR_INVALID_PIXEL_FORMAT 2000

// Fields keep the order and widths of the Win32 structure, so a caller's sizeof and field-by-field
// initialisers carry over unchanged.
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

// Values for the format argument of wglUseFontOutlinesA.
#define WGL_FONT_LINES 0
#define WGL_FONT_POLYGONS 1

typedef struct _POINTFLOAT {
    FLOAT x;
    FLOAT y;
} POINTFLOAT;

// Per-glyph metrics, one entry for each character in the range given to wglUseFontOutlinesA.
typedef struct _GLYPHMETRICSFLOAT {
    FLOAT gmfBlackBoxX;
    FLOAT gmfBlackBoxY;
    POINTFLOAT gmfptGlyphOrigin;
    FLOAT gmfCellIncX;
    FLOAT gmfCellIncY;
} GLYPHMETRICSFLOAT, *LPGLYPHMETRICSFLOAT;

// These follow the Win32 order of use: ChoosePixelFormat picks a format number, SetPixelFormat
// fixes it on the DC, and then wglCreateContext and wglMakeCurrent bind a context to that DC.
int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* pfd);
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* pfd);
int WINAPI GetPixelFormat(HDC hdc);
int WINAPI DescribePixelFormat(HDC hdc, int format, UINT size, LPPIXELFORMATDESCRIPTOR pfd);
BOOL WINAPI SwapBuffers(HDC hdc);
HGLRC WINAPI wglCreateContext(HDC hdc);
BOOL WINAPI wglDeleteContext(HGLRC context);
BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC context);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);
// Only the ANSI form is declared; first and count pick the characters, and listBase is the first
// display list they fill.
BOOL WINAPI wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation, FLOAT extrusion,
                                int format, LPGLYPHMETRICSFLOAT metrics);

#ifdef __cplusplus
}
#endif
