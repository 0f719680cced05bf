// Control colours and fonts. A font reaches a control twice: with WM_SETFONT, which the controls
// of Windows measure in (a list box its rows), and selected into the device context of its
// WM_CTLCOLOR message.
#include "colors.h"

#include "tables.h"
#include "windowops.h"

COLORREF windowcolor = 0;
COLORREF editbackcolor = 0xFFFFFF;
COLORREF listbackcolor = 0xFFFFFF;
COLORREF edittextcolor = 0;
COLORREF listtextcolor = 0;
COLORREF statictextcolor = 0;
HBRUSH windowbrush = nullptr;
HBRUSH editbrush = nullptr;
HBRUSH listbrush = nullptr;
HFONT editfont = nullptr;
HFONT staticfont = nullptr;
HFONT listfont = nullptr;
HFONT buttonfont = nullptr;

static COLORREF colorOf(int red, int green, int blue) { return COLORREF(red + green * 256 + blue * 65536); }

static void remakeBrush(HBRUSH& brush, COLORREF color) {
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(color);
}

void setwindowcolor(int red, int green, int blue) { windowcolor = colorOf(red, green, blue); }

void seteditbackcolor(int red, int green, int blue) {
    editbackcolor = colorOf(red, green, blue);
    remakeBrush(editbrush, editbackcolor);
    refreshall();
}

void setlistbackcolor(int red, int green, int blue) {
    listbackcolor = colorOf(red, green, blue);
    remakeBrush(listbrush, listbackcolor);
    refreshall();
}

void setedittextcolor(int red, int green, int blue) {
    edittextcolor = colorOf(red, green, blue);
    refreshall();
}

void setlisttextcolor(int red, int green, int blue) {
    listtextcolor = colorOf(red, green, blue);
    refreshall();
}

void setstatictextcolor(int red, int green, int blue) {
    statictextcolor = colorOf(red, green, blue);
    refreshall();
}

static bool isAcceptedStockFont(int stockfont) {
    switch (stockfont) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return true;
    default: return false;  // 15 is the default palette, not a font
    }
}

HFONT guifont(int stockfont, int height, int italic) {
    HFONT font = nullptr;
    HGDIOBJ stock = isAcceptedStockFont(stockfont) ? GetStockObject(stockfont) : nullptr;
    LOGFONTA lf = {};
    if (stock && GetObjectA(stock, sizeof lf, &lf)) {
        if (height != 0) lf.lfHeight = -height;
        lf.lfItalic = BYTE(italic);
        font = CreateFontIndirectA(&lf);
    }
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT guiclassfont(const std::string& windowClass) {
    if (windowClass == "edit") return editfont;
    if (windowClass == "listbox") return listfont;
    if (windowClass == "static") return staticfont;
    if (windowClass == "button") return buttonfont;
    return nullptr;
}

// Gives the controls of the class their new font, then releases the font it replaces: nothing
// else holds that one.
static void replaceFont(HFONT& font, HFONT next, const char* windowClass) {
    HFONT previous = font;
    font = next;
    for (int i = 1; i <= ngui; ++i) {
        const ControlRow& c = guicontrols[i];
        if (c.kind == windowClass && c.hwnd && IsWindow(c.hwnd))
            SendMessageA(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(next), FALSE);
    }
    if (previous && previous != next) DeleteObject(previous);
}

void seteditfont(int stockfont, int height, int italic) {
    replaceFont(editfont, guifont(stockfont, height, italic), "edit");
    refreshall();
}

void setstaticfont(int stockfont, int height, int italic) {
    replaceFont(staticfont, guifont(stockfont, height, italic), "static");
    refreshall();
}

void setlistfont(int stockfont, int height, int italic) {
    replaceFont(listfont, guifont(stockfont, height, italic), "listbox");
    refreshall();
}

void setbuttonfont(int stockfont, int height, int italic) {
    replaceFont(buttonfont, guifont(stockfont, height, italic), "button");
    refreshall();
}

// The registered control named name, or 0.
static int controlRowNamed(const std::string& name) {
    for (int i = 1; i <= ngui; ++i)
        if (guicontrols[i].name == name) return i;
    return 0;
}

static void setOwnColors(const std::string& name, bool own, COLORREF text, COLORREF back) {
    int row = controlRowNamed(name);
    if (row == 0) return;
    ControlRow& c = guicontrols[row];
    if (c.ownbrush) DeleteObject(c.ownbrush);
    c.owncolors = own;
    c.owntext = text;
    c.ownback = back;
    c.ownbrush = own ? CreateSolidBrush(back) : nullptr;
    if (c.hwnd && IsWindow(c.hwnd)) InvalidateRect(c.hwnd, nullptr, TRUE);
}

void setcontrolcolors(const std::string& name, COLORREF text, COLORREF back) { setOwnColors(name, true, text, back); }

void clearcontrolcolors(const std::string& name) { setOwnColors(name, false, 0, 0); }

// The row of the control asking for colours when it has colours of its own, else 0.
static int ownColorsRow(LPARAM control) {
    HWND hwnd = reinterpret_cast<HWND>(control);
    for (int i = 1; hwnd && i <= ngui; ++i)
        if (guicontrols[i].hwnd == hwnd) return guicontrols[i].owncolors ? i : 0;
    return 0;
}

static LRESULT brushOr(HBRUSH brush, int stock) {
    return reinterpret_cast<LRESULT>(brush ? brush : static_cast<HBRUSH>(GetStockObject(stock)));
}

// The font of the kind of control that sends the message.
static HFONT fontOfMessage(UINT message) {
    switch (message) {
    case WM_CTLCOLORBTN: return buttonfont;
    case WM_CTLCOLOREDIT: return editfont;
    case WM_CTLCOLORLISTBOX: return listfont;
    default: return staticfont;
    }
}

LRESULT ctlcolor(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (int row = ownColorsRow(lParam)) {
        const ControlRow& c = guicontrols[row];
        if (HFONT font = fontOfMessage(message)) SelectObject(dc, font);
        SetTextColor(dc, c.owntext);
        SetBkColor(dc, c.ownback);
        return reinterpret_cast<LRESULT>(c.ownbrush);
    }
    switch (message) {
    case WM_CTLCOLORBTN:
        if (buttonfont) SelectObject(dc, buttonfont);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
        if (editfont) SelectObject(dc, editfont);
        SetTextColor(dc, edittextcolor);
        SetBkColor(dc, editbackcolor);
        return brushOr(editbrush, WHITE_BRUSH);
    case WM_CTLCOLORLISTBOX:
        if (listfont) SelectObject(dc, listfont);
        SetTextColor(dc, listtextcolor);
        SetBkMode(dc, TRANSPARENT);
        return brushOr(listbrush, WHITE_BRUSH);
    case WM_CTLCOLORSTATIC:
        if (staticfont) SelectObject(dc, staticfont);
        SetTextColor(dc, statictextcolor);
        if (windowcolor != 0) SetBkColor(dc, windowcolor);
        return brushOr(nullptr, NULL_BRUSH);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void guiremakebrushes() {
    remakeBrush(editbrush, editbackcolor);
    remakeBrush(listbrush, listbackcolor);
}

static void releaseObject(HGDIOBJ object) {
    if (object) DeleteObject(object);
}

void guireleasebrushesandfonts() {
    releaseObject(windowbrush);
    releaseObject(editbrush);
    releaseObject(listbrush);
    releaseObject(editfont);
    releaseObject(staticfont);
    releaseObject(listfont);
    releaseObject(buttonfont);
    windowbrush = editbrush = listbrush = nullptr;
    editfont = staticfont = listfont = buttonfont = nullptr;
}
