#include "testfont.h"

#include <cstring>

namespace testwin {

HFONT createSansFont(int height) {
    LOGFONTA lf{};
    lf.lfHeight = -height;
    std::strcpy(lf.lfFaceName, "Sans");
    return CreateFontIndirectA(&lf);
}

int lineHeight(HFONT font) {
    HDC probe = GetDC(nullptr);
    HGDIOBJ old = SelectObject(probe, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(probe, &tm);
    SelectObject(probe, old);
    ReleaseDC(nullptr, probe);
    return int(tm.tmHeight);
}

}  // namespace testwin
