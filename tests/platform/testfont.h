// Fonts the control tests hand to controls through their parents: a large face to tell from the
// stock font, and the height of its lines as a control measures them.
#pragma once

#include <windows.h>

namespace testwin {

// A "Sans" font whose characters are `height` pixels high (internal leading left out).
HFONT createSansFont(int height);
// tmHeight of a font, measured on a screen DC.
int lineHeight(HFONT font);

}  // namespace testwin
