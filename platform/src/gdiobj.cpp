// The GDI object table: stock objects, brushes, pens, fonts, bitmaps, and memory DCs.
#include "gdiobj.h"

#include "display.h"

#include <cstring>
#include <map>

namespace plat {

namespace {

// Handles are plain numbers that are never reused, so a stale handle is recognised as such.
uintptr_t nextHandle = 0x10000;
// Every live GDI object, keyed by its handle value. Pointers handed out by gdiObject point into
// this map. They stay valid while other entries are added, and become invalid once DeleteObject
// erases their own entry.
std::map<uintptr_t, GdiObject> objects;
// DCs take their handle values from the same counter as objects, so a DC handle never equals an
// object handle, and gdiObject answers null for one.
std::map<uintptr_t, DC> dcs;
// Caches each stock index's handle, so repeated GetStockObject calls for an index return the same
// handle.
std::map<int, HGDIOBJ> stockObjects;
// One brush per system color index, each made on the first GetSysColorBrush call for that index
// and null until then.
HGDIOBJ sysColorBrushes[25];

// Indexed 0 to 24 by GetSysColor and GetSysColorBrush; both answer 0 or null for any index outside
// that range.
const COLORREF sysColors[25] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
};

GdiObject makeBrush(bool null, COLORREF color) {
    GdiObject o{};
    o.kind = GdiKind::Brush;
    o.brush = {null, color};
    return o;
}

// The object is zero-initialised and strncpy writes at most LF_FACESIZE - 1 characters, so the
// face name always ends in a 0 byte; every other LOGFONT field stays 0.
GdiObject makeFont(LONG height, LONG weight, const char* face) {
    GdiObject o{};
    o.kind = GdiKind::Font;
    o.font.lf.lfHeight = height;
    o.font.lf.lfWeight = weight;
    strncpy(o.font.lf.lfFaceName, face, LF_FACESIZE - 1);
    return o;
}

// The stock objects of the system, made on first request.
GdiObject makeStock(int index) {
    // Brush and font indexes return from the switch. Any other index reaching here has passed
    // isStockIndex in the brush-and-pen range, so it is a pen.
    switch (index) {
    case WHITE_BRUSH: return makeBrush(false, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return makeBrush(false, RGB(192, 192, 192));
    case GRAY_BRUSH: return makeBrush(false, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return makeBrush(false, RGB(64, 64, 64));
    case BLACK_BRUSH: return makeBrush(false, RGB(0, 0, 0));
    case NULL_BRUSH: return makeBrush(true, 0);
    case OEM_FIXED_FONT: return makeFont(12, FW_NORMAL, "Terminal");
    case ANSI_FIXED_FONT: return makeFont(12, FW_NORMAL, "Courier");
    case ANSI_VAR_FONT: return makeFont(12, FW_NORMAL, "MS Sans Serif");
    // A negative height asks for a character height and a positive one for a cell height.
    // SYSTEM_FONT and DEVICE_DEFAULT_FONT are built alike but cached under separate handles.
    case SYSTEM_FONT: return makeFont(-13, FW_BOLD, "System");
    case DEVICE_DEFAULT_FONT: return makeFont(-13, FW_BOLD, "System");
    case SYSTEM_FIXED_FONT: return makeFont(16, FW_NORMAL, "Fixedsys");
    case DEFAULT_GUI_FONT: return makeFont(-11, FW_NORMAL, "MS Shell Dlg");
    }
    GdiObject o{};
    o.kind = GdiKind::Pen;
    // NULL_PEN gets PS_NULL and WHITE_PEN gets white; any other pen index becomes a solid black
    // pen one pixel wide.
    o.pen = {index == NULL_PEN ? PS_NULL : PS_SOLID, 1, index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0)};
    return o;
}

// The 1x1 bitmap every new memory DC starts with.
HGDIOBJ defaultBitmap() {
    // Made once and shared by all memory DCs, so its selections count how many of them still hold
    // it. It is marked stock, so DeleteObject never erases it.
    static HGDIOBJ bitmap = nullptr;
    if (!bitmap) {
        GdiObject o{};
        o.kind = GdiKind::Bitmap;
        o.stock = true;
        o.bitmap.width = o.bitmap.height = 1;
        o.bitmap.topDown = true;
        o.bitmap.pixels.assign(1, 0);
        bitmap = newGdiObject(o);
    }
    return bitmap;
}

// Accepts the brush-and-pen range and the font range, minus DEFAULT_PALETTE, which falls inside
// the font range but has no case in makeStock.
bool isStockIndex(int index) {
    return (index >= WHITE_BRUSH && index <= NULL_PEN) ||
           (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT && index != DEFAULT_PALETTE);
}

}  // namespace

// Post-increment: the first handle is the starting value, and each later call returns one more.
uintptr_t newHandleValue() { return nextHandle++; }

// Null for an unknown handle, a deleted object, or a DC handle.
GdiObject* gdiObject(HGDIOBJ handle) {
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects.end() ? nullptr : &it->second;
}

// Null when the handle is unknown, and also when it names an object of another kind.
GdiObject* gdiObjectOfKind(HGDIOBJ handle, GdiKind kind) {
    GdiObject* o = gdiObject(handle);
    return o && o->kind == kind ? o : nullptr;
}

// The object is stored with the selection count the caller gave it. Every caller in this file
// passes a zero-initialised count.
HGDIOBJ newGdiObject(const GdiObject& object) {
    uintptr_t h = newHandleValue();
    objects.emplace(h, object);
    return reinterpret_cast<HGDIOBJ>(h);
}

DC* dcOf(HDC hdc) {
    auto it = dcs.find(reinterpret_cast<uintptr_t>(hdc));
    return it == dcs.end() ? nullptr : &it->second;
}

// The member pointer picks which int field of the DC is swapped. For example, swapDCMode(h,
// &DC::bkMode, TRANSPARENT) on a fresh DC returns OPAQUE. An unknown DC also returns 0, which
// cannot be told apart from an old mode of 0.
int swapDCMode(HDC hdc, int DC::*mode, int value) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    int old = dc->*mode;
    dc->*mode = value;
    return old;
}

// The caller's colors, modes and selected objects are overwritten, so only fields such as hwnd,
// paintDC, clipping and the X resources come from the argument. A memory DC (hwnd 0) gets the
// shared 1x1 bitmap.
HDC newDC(const DC& dc) {
    uintptr_t h = newHandleValue();
    DC d = dc;
    d.textColor = RGB(0, 0, 0);
    d.bkColor = RGB(255, 255, 255);
    d.bkMode = OPAQUE;
    d.stretchMode = BLACKONWHITE;
    d.brush = GetStockObject(WHITE_BRUSH);
    d.pen = GetStockObject(BLACK_PEN);
    d.font = GetStockObject(SYSTEM_FONT);
    if (!d.hwnd) d.bitmap = defaultBitmap();
    // Counting each selected object here stops DeleteObject from freeing it while this DC holds
    // it. A null or unknown handle, such as a window DC's bitmap, is skipped.
    for (HGDIOBJ o : {d.brush, d.pen, d.font, d.bitmap})
        if (GdiObject* obj = gdiObject(o)) ++obj->selections;
    dcs.emplace(h, d);
    return reinterpret_cast<HDC>(h);
}

void freeDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return;
    // Undoes the counts for whatever is selected now, which may differ from what newDC selected.
    for (HGDIOBJ o : {dc->brush, dc->pen, dc->font, dc->bitmap})
        if (GdiObject* obj = gdiObject(o)) --obj->selections;
    if (dc->xftDraw) XftDrawDestroy(dc->xftDraw);
    if (dc->gc) XFreeGC(display(), dc->gc);
    // The erase comes last because dc points into the map entry it removes.
    dcs.erase(reinterpret_cast<uintptr_t>(hdc));
}

Bitmap* dcBitmap(DC* dc) {
    // Window DCs have no bitmap. A memory DC whose bitmap handle no longer names a bitmap also
    // gives null.
    if (!dc || dc->hwnd) return nullptr;
    GdiObject* o = gdiObjectOfKind(dc->bitmap, GdiKind::Bitmap);
    return o ? &o->bitmap : nullptr;
}

}  // namespace plat

using namespace plat;

extern "C" {

// Unknown indexes give null. The first request for an index builds the object, marks it stock so
// DeleteObject keeps it, and caches the handle.
HGDIOBJ WINAPI GetStockObject(int index) {
    if (!isStockIndex(index)) return nullptr;
    auto it = stockObjects.find(index);
    if (it != stockObjects.end()) return it->second;
    GdiObject o = makeStock(index);
    o.stock = true;
    HGDIOBJ h = newGdiObject(o);
    stockObjects[index] = h;
    return h;
}

DWORD WINAPI GetSysColor(int index) { return index >= 0 && index < 25 ? sysColors[index] : 0; }

HBRUSH WINAPI GetSysColorBrush(int index) {
    if (index < 0 || index >= 25) return nullptr;
    if (!sysColorBrushes[index]) {
        GdiObject o = makeBrush(false, sysColors[index]);
        // Marked stock, so DeleteObject answers TRUE but keeps the cached brush alive.
        o.stock = true;
        sysColorBrushes[index] = newGdiObject(o);
    }
    return static_cast<HBRUSH>(sysColorBrushes[index]);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    // The high byte of the COLORREF is cleared, so 0x02FF0000 is stored as 0x00FF0000.
    return static_cast<HBRUSH>(newGdiObject(makeBrush(false, color & 0xFFFFFF)));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* logfont) {
    if (!logfont) return nullptr;
    GdiObject o{};
    o.kind = GdiKind::Font;
    o.font.lf = *logfont;
    // A face name the caller left unterminated is cut to LF_FACESIZE - 1 characters. The Xft font
    // stays null from zero-initialisation.
    o.font.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(newGdiObject(o));
}

// Objects selected into a DC are deleted by Windows only once they are deselected; deleting a
// selected object fails, which keeps every DC pointing at a live object.
BOOL WINAPI DeleteObject(HGDIOBJ object) {
    GdiObject* o = gdiObject(object);
    if (!o) return FALSE;
    // Stock objects report success but are never erased.
    if (o->stock) return TRUE;
    if (o->selections > 0) return FALSE;
    // The Xft font is closed before the erase, because o is invalid afterwards.
    if (o->kind == GdiKind::Font && o->font.xft) XftFontClose(display(), o->font.xft);
    objects.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

// Returns the handle previously in the slot that matches the object's kind, or null when the DC or
// object is unknown or a bitmap is refused.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    DC* dc = dcOf(hdc);
    GdiObject* o = gdiObject(object);
    if (!dc || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
    case GdiKind::Brush: slot = &dc->brush; break;
    case GdiKind::Pen: slot = &dc->pen; break;
    case GdiKind::Font: slot = &dc->font; break;
    case GdiKind::Bitmap:
        // A bitmap goes into memory DCs only, and into one DC at a time.
        if (dc->hwnd || (o->selections > 0 && dc->bitmap != object)) return nullptr;
        slot = &dc->bitmap;
        break;
    }
    HGDIOBJ previous = *slot;
    // Selecting what is already selected changes no counts, so counts are never doubled.
    if (previous == object) return previous;
    // The previous handle may be null, for example a window DC's bitmap, or already deleted; then
    // no count is lowered.
    if (GdiObject* old = gdiObject(previous)) --old->selections;
    ++o->selections;
    *slot = object;
    return previous;
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    DC* dc = dcOf(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    case OBJ_BITMAP: return dc->bitmap;
    }
    // Any other object type answers null.
    return nullptr;
}

// A null buffer asks for the needed size. A buffer smaller than the object's structure gets 0 and
// is left untouched. Pens always answer 0.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject* o = gdiObject(object);
    if (!o) return 0;
    switch (o->kind) {
    case GdiKind::Font:
        if (!buffer) return sizeof(LOGFONTA);
        if (size < int(sizeof(LOGFONTA))) return 0;
        memcpy(buffer, &o->font.lf, sizeof(LOGFONTA));
        return sizeof(LOGFONTA);
    case GdiKind::Bitmap: {
        if (!buffer) return sizeof(BITMAP);
        if (size < int(sizeof(BITMAP))) return 0;
        BITMAP bm{};
        bm.bmWidth = o->bitmap.width;
        bm.bmHeight = o->bitmap.height;
        // Rows are width * 4 bytes, because every bitmap holds 32-bit pixels.
        bm.bmWidthBytes = o->bitmap.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        // Only a DIB section exposes its pixel memory to the caller.
        bm.bmBits = o->bitmap.dibSection ? o->bitmap.pixels.data() : nullptr;
        memcpy(buffer, &bm, sizeof(BITMAP));
        return sizeof(BITMAP);
    }
    case GdiKind::Brush: {
        if (!buffer) return sizeof(LOGBRUSH);
        if (size < int(sizeof(LOGBRUSH))) return 0;
        LOGBRUSH lb{UINT(o->brush.null ? BS_NULL : BS_SOLID), o->brush.color, 0};
        memcpy(buffer, &lb, sizeof(LOGBRUSH));
        return sizeof(LOGBRUSH);
    }
    case GdiKind::Pen: return 0;
    }
    return 0;
}

// The reference DC is ignored: every memory DC starts from a zeroed DC, which newDC fills in.
HDC WINAPI CreateCompatibleDC(HDC) { return newDC(DC{}); }

BOOL WINAPI DeleteDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    // Window DCs are refused here and are not freed.
    if (!dc || dc->hwnd) return FALSE;
    freeDC(hdc);
    return TRUE;
}

// The screen size comes from the X display. The other capabilities are fixed numbers, and unknown
// indexes give 0.
int WINAPI GetDeviceCaps(HDC, int index) {
    Display* d = display();
    switch (index) {
    case HORZRES: return DisplayWidth(d, screenNumber());
    case VERTRES: return DisplayHeight(d, screenNumber());
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    }
    return 0;
}

}  // extern "C"
