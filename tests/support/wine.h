// Whether the test runs under Wine, which exports wine_get_version from its ntdll. Tests skip by
// name where Wine departs from documented Windows, quoting the documented behaviour.
#pragma once

bool runningUnderWine();

// Why the tests that call a wglUseFontOutlines glyph list in feedback mode skip under Wine.
inline constexpr const char* kFeedbackGlyphsUnderWine =
    "Under Wine a glyph list made by wglUseFontOutlines and called in feedback mode faults in the GL driver, "
    "which returns with XMM6-XMM15 changed and the context stuck; glRenderMode: \"GL_FEEDBACK ... the "
    "coordinates and attributes of vertices that would have been drawn if the render mode had been GL_RENDER "
    "are returned in a feedback buffer\", and the x64 calling convention: \"XMM6-XMM15 are considered "
    "nonvolatile and must be saved and restored by a function that uses them\".";

// Why the tests of the brush a list box's parent answers skip that check under Wine.
inline constexpr const char* kListBrushUnderWine =
    "Wine fills a list box with the text background colour, whatever the background mode; "
    "WM_CTLCOLORLISTBOX: \"If an application processes this message, it must return a handle to a brush. The "
    "system uses the brush to paint the background of the list box.\"";
