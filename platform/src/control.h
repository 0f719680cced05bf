// What every built-in control does alike: asking its parent for colours and telling it of events.
#pragma once

#include <windows.h>

namespace plat {

// Prepares a control's DC as Windows does before a control paints: selects the control's font
// (the system font when it has none), sets the system text and background colours, then asks
// `asked` (the parent, or for a drop-down list the combo box's parent) with the WM_CTLCOLOR
// message. Returns the brush to fill the background with: the parent's answer, or the default
// one when it answers 0. The parent may have changed the font and colours in the DC.
HBRUSH askControlColors(HWND control, HWND asked, HDC dc, HFONT font, UINT ctlColorMessage);
// WM_COMMAND to the parent: the control's id in the low word, the code in the high word, its
// handle in lParam.
void notifyParent(HWND control, WORD code);

}  // namespace plat
