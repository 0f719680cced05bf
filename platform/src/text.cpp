// Fonts and text through Xft and fontconfig: TextOutA, DrawTextA, text extents and metrics.
// Texts are bytes in UTF-8; bytes that are not valid UTF-8 are shown as Latin-1.
#include "display.h"
#include "font.h"
#include "fontconfiguration.h"
#include "gdiobj.h"
#include "pixels.h"
#include "window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace plat {

namespace {

struct FaceAlias {
    const char* windowsName;
    const char* family;
};

// Windows' own face names mapped to what fontconfig knows; others go to fontconfig as given.
// Windows' interface faces are narrow sans faces; the metric-compatible Arial (Liberation Sans)
// keeps labels the width their layouts were made for.
const FaceAlias faceAliases[] = {
    {"System", "Arial"},      {"MS Shell Dlg", "Arial"}, {"MS Shell Dlg 2", "Arial"}, {"MS Sans Serif", "Arial"},
    {"Tahoma", "Arial"},      {"Segoe UI", "Arial"},     {"Terminal", "monospace"},   {"Fixedsys", "monospace"},
    {"Courier", "monospace"}, {"Consolas", "monospace"},
};

}  // namespace

std::string fontFamilyOf(const LOGFONTA& lf) {
    if (!lf.lfFaceName[0]) return (lf.lfPitchAndFamily & 3) == FIXED_PITCH ? "monospace" : "sans-serif";
    for (const FaceAlias& a : faceAliases)
        if (strcasecmp(a.windowsName, lf.lfFaceName) == 0) return a.family;
    return lf.lfFaceName;
}

namespace {

// A negative height is the character (em) height; a positive one the cell height, which for
// common faces is about 1.15 em.
double pixelSizeOf(const LOGFONTA& lf) {
    if (lf.lfHeight < 0) return -lf.lfHeight;
    if (lf.lfHeight > 0) return std::max(1.0, lf.lfHeight / 1.15);
    return 12.0;
}

XftFont* openFont(const LOGFONTA& lf) {
    awaitFontConfiguration();
    std::string family = fontFamilyOf(lf);
    int weight = lf.lfWeight >= 600 ? XFT_WEIGHT_BOLD : XFT_WEIGHT_MEDIUM;
    int slant = lf.lfItalic ? XFT_SLANT_ITALIC : XFT_SLANT_ROMAN;
    return XftFontOpen(display(), screenNumber(), XFT_FAMILY, XftTypeString, family.c_str(), XFT_PIXEL_SIZE,
                       XftTypeDouble, pixelSizeOf(lf), XFT_WEIGHT, XftTypeInteger, weight, XFT_SLANT, XftTypeInteger,
                       slant, XFT_ANTIALIAS, XftTypeBool, True, nullptr);
}

std::vector<FcChar32> decodeText(const char* text, int length) {
    std::vector<FcChar32> out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < length) {
        FcChar32 c = 0;
        int n = FcUtf8ToUcs4(s + i, &c, length - i);
        if (n <= 0 || (n == 1 && s[i] >= 0x80)) {
            c = s[i];
            n = 1;
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

// Xft reports advances as 16-bit numbers, so long texts are measured in pieces and summed.
int textWidth(XftFont* font, const std::vector<FcChar32>& chars) {
    const size_t piece = 256;
    int width = 0;
    for (size_t i = 0; i < chars.size(); i += piece) {
        XGlyphInfo info;
        XftTextExtents32(display(), font, chars.data() + i, int(std::min(piece, chars.size() - i)), &info);
        width += info.xOff;
    }
    return width;
}

XftColor xftColorOf(COLORREF c) {
    XftColor color{};
    color.pixel = pixelOf(c);
    color.color.red = GetRValue(c) * 257;
    color.color.green = GetGValue(c) * 257;
    color.color.blue = GetBValue(c) * 257;
    color.color.alpha = 0xFFFF;
    return color;
}

// Draws on a window through Xft, clipped to the DC's area.
void drawOnWindow(DC* dc, WindowRec* w, int x, int y, const std::vector<FcChar32>& chars, XftFont* font) {
    if (!dc->xftDraw) {
        dc->xftDraw = XftDrawCreate(display(), w->xid, visualInfo()->visual, colormap());
        if (drawsOverChildren(w)) XftDrawSetSubwindowMode(dc->xftDraw, IncludeInferiors);
    }
    SIZE s = dcSurfaceSize(dc);
    RECT area{0, 0, s.cx, s.cy};
    if (dc->clipped)
        area = {std::max(area.left, dc->clipRect.left), std::max(area.top, dc->clipRect.top),
                std::min(area.right, dc->clipRect.right), std::min(area.bottom, dc->clipRect.bottom)};
    if (area.right <= area.left || area.bottom <= area.top) return;
    XRectangle clip{short(w->clientInX.left + area.left), short(w->clientInX.top + area.top),
                    static_cast<unsigned short>(area.right - area.left),
                    static_cast<unsigned short>(area.bottom - area.top)};
    XftDrawSetClipRectangles(dc->xftDraw, 0, 0, &clip, 1);
    XftColor color = xftColorOf(dc->textColor);
    XftDrawString32(dc->xftDraw, &color, font, w->clientInX.left + x, w->clientInX.top + y + font->ascent, chars.data(),
                    int(chars.size()));
}

// Draws into a memory bitmap: the text is rendered on a pixmap over a copy of the pixels.
void drawOnBitmap(DC* dc, int x, int y, int width, const std::vector<FcChar32>& chars, XftFont* font) {
    int height = font->ascent + font->descent;
    if (width <= 0 || height <= 0) return;
    std::vector<uint32_t> under;
    dcReadPixels(dc, x, y, width, height, under);
    Display* d = display();
    XVisualInfo* vi = visualInfo();
    Pixmap pm = XCreatePixmap(d, rootWindow(), unsigned(width), unsigned(height), unsigned(vi->depth));
    GC gc = XCreateGC(d, pm, 0, nullptr);
    XImage* img = XCreateImage(d, vi->visual, vi->depth, ZPixmap, 0, nullptr, unsigned(width), unsigned(height), 32, 0);
    img->data = static_cast<char*>(malloc(size_t(img->bytes_per_line) * height));
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < width; ++xx)
            XPutPixel(img, xx, yy, pixelOf(colorFromPixel(under[size_t(yy) * width + xx])));
    XPutImage(d, pm, gc, img, 0, 0, 0, 0, unsigned(width), unsigned(height));
    XDestroyImage(img);
    XftDraw* draw = XftDrawCreate(d, pm, vi->visual, colormap());
    XftColor color = xftColorOf(dc->textColor);
    XftDrawString32(draw, &color, font, 0, font->ascent, chars.data(), int(chars.size()));
    XftDrawDestroy(draw);
    XImage* back = XGetImage(d, pm, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (back) {
        for (int yy = 0; yy < height; ++yy)
            for (int xx = 0; xx < width; ++xx)
                under[size_t(yy) * width + xx] = pixelFromColor(colorOfPixel(XGetPixel(back, xx, yy)));
        XDestroyImage(back);
        dcWritePixels(dc, x, y, width, height, under.data(), false);
    }
    XFreeGC(d, gc);
    XFreePixmap(d, pm);
}

void drawText(DC* dc, int x, int y, const std::vector<FcChar32>& chars) {
    XftFont* font = dcXftFont(dc);
    if (!font) return;
    int width = textWidth(font, chars);
    if (dc->bkMode == OPAQUE) dcFill(dc, {x, y, x + width, y + font->ascent + font->descent}, dc->bkColor);
    if (chars.empty()) return;
    if (Bitmap* b = dcBitmap(dc)) {
        (void)b;
        drawOnBitmap(dc, x, y, width, chars, font);
    } else if (WindowRec* w = findWindow(dc->hwnd); w && w->xid) {
        drawOnWindow(dc, w, x, y, chars, font);
    }
}

struct TextLine {
    std::vector<FcChar32> chars;
    int underline = -1;  // index of the character a "&" prefix underlines
};

// Removes "&" prefixes: "&&" stands for one "&", "&x" underlines x.
TextLine stripPrefix(const std::vector<FcChar32>& chars, bool prefixes) {
    TextLine line;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (prefixes && chars[i] == '&' && i + 1 < chars.size()) {
            ++i;
            if (chars[i] != '&') line.underline = int(line.chars.size());
        }
        line.chars.push_back(chars[i]);
    }
    return line;
}

std::vector<std::vector<FcChar32>> splitLines(const std::vector<FcChar32>& chars) {
    std::vector<std::vector<FcChar32>> lines(1);
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == '\r' || chars[i] == '\n') {
            if (chars[i] == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(chars[i]);
        }
    }
    return lines;
}

// Breaks a line between words so that each piece fits the width.
std::vector<std::vector<FcChar32>> wrapLine(XftFont* font, const std::vector<FcChar32>& line, int width) {
    std::vector<std::vector<FcChar32>> out;
    std::vector<FcChar32> current;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = i;
        while (end < line.size() && line[end] != ' ') ++end;
        while (end < line.size() && line[end] == ' ') ++end;
        std::vector<FcChar32> candidate = current;
        candidate.insert(candidate.end(), line.begin() + long(i), line.begin() + long(end));
        std::vector<FcChar32> trimmed = candidate;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        if (!current.empty() && textWidth(font, trimmed) > width) {
            while (!current.empty() && current.back() == ' ') current.pop_back();
            out.push_back(current);
            current.assign(line.begin() + long(i), line.begin() + long(end));
        } else {
            current = candidate;
        }
        i = end;
    }
    while (!current.empty() && current.back() == ' ') current.pop_back();
    out.push_back(current);
    return out;
}

void expandTabs(std::vector<FcChar32>& chars) {
    std::vector<FcChar32> out;
    for (FcChar32 c : chars) {
        if (c == '\t')
            out.insert(out.end(), 8, ' ');
        else
            out.push_back(c);
    }
    chars = out;
}

}  // namespace

XftFont* dcXftFont(DC* dc) {
    GdiObject* o = gdiObjectOfKind(dc->font, GdiKind::Font);
    if (!o) o = gdiObjectOfKind(GetStockObject(SYSTEM_FONT), GdiKind::Font);
    if (!o) return nullptr;
    if (!o->font.xft) o->font.xft = openFont(o->font.lf);
    return o->font.xft;
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    DC* dc = dcOf(hdc);
    if (!dc || !text || length < 0) return FALSE;
    drawText(dc, x, y, decodeText(text, length));
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    DC* dc = dcOf(hdc);
    XftFont* font = dc ? dcXftFont(dc) : nullptr;
    if (!font || !size || (length > 0 && !text) || length < 0) return FALSE;
    size->cx = textWidth(font, decodeText(text, length));
    size->cy = font->ascent + font->descent;
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    DC* dc = dcOf(hdc);
    XftFont* font = dc ? dcXftFont(dc) : nullptr;
    if (!font || !tm) return FALSE;
    GdiObject* o = gdiObjectOfKind(dc->font, GdiKind::Font);
    LOGFONTA lf = o ? o->font.lf : LOGFONTA{};
    *tm = TEXTMETRICA{};
    tm->tmAscent = font->ascent;
    tm->tmDescent = font->descent;
    tm->tmHeight = font->ascent + font->descent;
    tm->tmInternalLeading = std::max(0L, long(tm->tmHeight - std::lround(pixelSizeOf(lf))));
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    tm->tmAveCharWidth = (textWidth(font, decodeText(letters, 26)) + 13) / 26;
    tm->tmMaxCharWidth = font->max_advance_width;
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmItalic = lf.lfItalic;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    return TRUE;
}

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
    DC* dc = dcOf(hdc);
    XftFont* font = dc ? dcXftFont(dc) : nullptr;
    if (!font || !text || !rect) return 0;
    if (length < 0) length = int(strlen(text));
    std::vector<FcChar32> chars = decodeText(text, length);
    if (format & DT_EXPANDTABS) expandTabs(chars);
    int lineHeight = font->ascent + font->descent;
    int boxWidth = rect->right - rect->left;
    std::vector<std::vector<FcChar32>> lines;
    if (format & DT_SINGLELINE) {
        for (FcChar32& c : chars)
            if (c == '\r' || c == '\n') c = ' ';
        lines.push_back(chars);
    } else {
        for (auto& l : splitLines(chars)) {
            if (format & DT_WORDBREAK) {
                for (auto& piece : wrapLine(font, l, boxWidth)) lines.push_back(piece);
            } else {
                lines.push_back(l);
            }
        }
    }
    std::vector<TextLine> shown;
    int widest = 0;
    for (auto& l : lines) {
        shown.push_back(stripPrefix(l, !(format & DT_NOPREFIX)));
        widest = std::max(widest, textWidth(font, shown.back().chars));
    }
    int total = lineHeight * int(shown.size());
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    DC saved = *dc;
    if (!(format & DT_NOCLIP)) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    for (const TextLine& l : shown) {
        int w = textWidth(font, l.chars);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (boxWidth - w) / 2;
        if (format & DT_RIGHT) x = rect->right - w;
        drawText(dc, x, y, l.chars);
        if (l.underline >= 0) {
            std::vector<FcChar32> before(l.chars.begin(), l.chars.begin() + l.underline);
            int ux = x + textWidth(font, before);
            int uw = textWidth(font, {l.chars[size_t(l.underline)]});
            dcFill(dc, {ux, y + font->ascent + 1, ux + uw, y + font->ascent + 2}, dc->textColor);
        }
        y += lineHeight;
    }
    dc->clipped = saved.clipped;
    dc->clipRect = saved.clipRect;
    return total;
}

}  // extern "C"
