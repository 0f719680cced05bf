// Colours and notifications shared by the built-in controls.
#include "control.h"

namespace plat {

HBRUSH askControlColors(HWND control, HWND asked, HDC dc, HFONT font, UINT msg) {
    SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    bool textField = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(textField ? COLOR_WINDOW : COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    WPARAM wp = reinterpret_cast<WPARAM>(dc);
    LPARAM lp = reinterpret_cast<LPARAM>(control);
    auto brush = reinterpret_cast<HBRUSH>(asked ? SendMessageA(asked, msg, wp, lp) : 0);
    if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProcA(asked ? asked : control, msg, wp, lp));
    return brush;
}

void notifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

}  // namespace plat
