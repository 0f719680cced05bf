// The "edit" control class: single-line and multiline text fields.
//
// Styles: ES_MULTILINE (Enter and Ctrl+Enter insert "\r\n"; outside a dialog a multiline edit takes
// Enter with or without ES_WANTRETURN), ES_AUTOHSCROLL (scroll sideways; a multiline edit without it
// wraps words at its width, a single-line one without it refuses text wider than itself),
// ES_AUTOVSCROLL (scroll down; a multiline edit without it refuses lines beyond its height),
// ES_READONLY, ES_PASSWORD (single-line), ES_UPPERCASE, ES_LOWERCASE, ES_NOHIDESEL; WS_BORDER is
// drawn by the layer, WS_EX_CLIENTEDGE here as a sunken edge.
// Messages: WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH, WM_SETFONT, WM_GETFONT, WM_GETDLGCODE,
// EM_GETSEL, EM_SETSEL, EM_REPLACESEL, EM_LIMITTEXT, EM_GETLINECOUNT, EM_SETREADONLY, EM_POSFROMCHAR.
// Notifications to the parent: EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE, EN_MAXTEXT.
// Keys: characters, Backspace, Delete, arrows (Ctrl: by words), Home, End (Ctrl: whole text),
// Shift to select, Ctrl+A; the mouse places the caret, Shift+click and dragging select, a double
// click selects a word.
// The text is bytes kept as the window text; the caret steps over whole UTF-8 characters and over
// whole "\r\n" line breaks. Positions given by messages are taken as they are. Tab and Escape
// type nothing. The caret is a steady bar while the control has the focus (no timers).
#include "control.h"
#include "window.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

const char editClass[] = "edit";
const int fontMargin = 2;  // space left and right of the text once a font was set with WM_SETFONT
const int marginTop = 1;   // space above the first line
const size_t defaultLimit = 32767;

// One line as shown: a paragraph of the text, or a piece of it where a long paragraph wraps.
struct Line {
    size_t start;  // first byte
    size_t end;    // end of the shown bytes, before any line break
    size_t next;   // start of the next line: after "\r\n" or "\n", or `end` where the paragraph wraps
};

struct Edit {
    size_t anchor = 0;            // fixed end of the selection
    size_t caret = 0;             // active end of the selection, where the caret is
    size_t limit = defaultLimit;  // most bytes the user may bring the text to
    bool focused = false;
    bool dragging = false;         // left button held since a click in the control
    bool caretBeforeWrap = false;  // a caret on a wrap point shows at the end of the upper line
    int goalX = -1;                // x that Up and Down keep across short lines; -1 when unset
    int scrollX = 0;               // pixels the text is scrolled to the left
    size_t firstLine = 0;          // top visible line
    std::string pending;           // first bytes of a UTF-8 character still being typed
    HFONT font = nullptr;          // from WM_SETFONT
    std::vector<Line> lines;       // layout, valid while the text, font and width stay
    bool layoutValid = false;
    HGDIOBJ layoutFont = nullptr;
    int layoutWidth = 0;
};

// How the text is laid out and what bounds the user's typing.
struct Shape {
    bool multiline;
    bool wrap;      // multiline without ES_AUTOHSCROLL
    bool password;  // single-line with ES_PASSWORD: every character shows as '*'
    int width;      // width of the formatting rectangle
};

std::map<HWND, Edit> edits;

Edit& editOf(HWND h) { return edits[h]; }

plat::WindowRec* recOf(HWND h) { return plat::findWindow(h); }

DWORD styleOf(HWND h) {
    plat::WindowRec* w = recOf(h);
    return w ? w->style : 0;
}

std::string& textOf(HWND h) {
    static std::string none;
    plat::WindowRec* w = recOf(h);
    return w ? w->text : none;
}

unsigned char byteAt(const std::string& t, size_t p) { return static_cast<unsigned char>(t[p]); }

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

size_t sequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// The position after the character at p: a whole UTF-8 sequence, or a whole "\r\n".
size_t nextChar(const std::string& t, size_t p) {
    if (p >= t.size()) return t.size();
    if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n') return p + 2;
    size_t n = sequenceLength(byteAt(t, p));
    size_t q = p + 1;
    while (q < t.size() && q < p + n && isContinuation(byteAt(t, q))) ++q;
    return q;
}

// The start of the character that ends at p.
size_t prevChar(const std::string& t, size_t p) {
    p = std::min(p, t.size());
    if (p == 0) return 0;
    if (p >= 2 && t[p - 1] == '\n' && t[p - 2] == '\r') return p - 2;
    for (size_t back = 1; back <= 4 && back <= p; ++back)
        if (!isContinuation(byteAt(t, p - back))) return nextChar(t, p - back) == p ? p - back : p - 1;
    return p - 1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

size_t wordRight(const std::string& t, size_t p) {
    while (p < t.size() && !isSpace(t[p])) p = nextChar(t, p);
    while (p < t.size() && isSpace(t[p])) p = nextChar(t, p);
    return p;
}

size_t wordLeft(const std::string& t, size_t p) {
    while (p > 0 && isSpace(t[prevChar(t, p)])) p = prevChar(t, p);
    while (p > 0 && !isSpace(t[prevChar(t, p)])) p = prevChar(t, p);
    return p;
}

// End positions of the characters in [from, to).
std::vector<size_t> charEnds(const std::string& t, size_t from, size_t to) {
    std::vector<size_t> ends;
    for (size_t p = from; p < to;) {
        p = std::min(nextChar(t, p), to);
        ends.push_back(p);
    }
    return ends;
}

std::pair<size_t, size_t> selectionOf(const Edit& e) {
    return {std::min(e.anchor, e.caret), std::max(e.anchor, e.caret)};
}

Shape shapeOf(HWND h, const RECT& format) {
    DWORD style = styleOf(h);
    bool multiline = (style & ES_MULTILINE) != 0;
    return {multiline, multiline && !(style & ES_AUTOHSCROLL), !multiline && (style & ES_PASSWORD),
            int(format.right - format.left)};
}

// Where the text goes inside the client area. As on Windows the side margins come from the font
// set with WM_SETFONT and are 0 while the control has none.
RECT formatRect(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    plat::WindowRec* w = recOf(h);
    if (w && (w->exStyle & WS_EX_CLIENTEDGE)) InflateRect(&r, -2, -2);
    int margin = editOf(h).font ? fontMargin : 0;
    r.left += margin;
    r.right -= margin;
    r.top += marginTop;
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

int spanWidth(HDC dc, const std::string& t, size_t from, size_t to, bool password) {
    if (to <= from) return 0;
    SIZE size{};
    if (password) {
        std::string stars(charEnds(t, from, to).size(), '*');
        GetTextExtentPoint32A(dc, stars.data(), int(stars.size()), &size);
    } else {
        GetTextExtentPoint32A(dc, t.data() + from, int(to - from), &size);
    }
    return size.cx;
}

int lineHeight(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return std::max(1, int(tm.tmHeight));
}

size_t visibleRows(const RECT& format, int height) {
    return size_t(std::max(1, int(format.bottom - format.top) / height));
}

// Splits the paragraph [s, e) into lines no wider than `width`, breaking after a space where there
// is one (spaces at a break stay at the end of the upper line) and else inside the word; each line
// holds at least one character. Widths are found by doubling, then halving, the characters tried.
void wrapParagraph(HDC dc, const std::string& t, size_t s, size_t e, size_t next, int width, std::vector<Line>& out) {
    std::vector<size_t> ends = charEnds(t, s, e);
    size_t first = 0;  // index in `ends` of the first character of the current line
    while (first < ends.size()) {
        size_t left = ends.size() - first;
        auto fits = [&](size_t chars) { return spanWidth(dc, t, s, ends[first + chars - 1], false) <= width; };
        size_t good = 0, bad = 0;
        for (size_t k = 1; !bad; k *= 2) {
            size_t chars = std::min(k, left);
            if (fits(chars))
                good = chars;
            else
                bad = chars;
            if (chars == left) break;
        }
        if (!bad) break;
        while (bad - good > 1) {
            size_t mid = (good + bad) / 2;
            (fits(mid) ? good : bad) = mid;
        }
        size_t p = ends[first + std::max<size_t>(good, 1) - 1];
        size_t lineEnd = p;
        if (p < e && t[p] == ' ') {
            while (lineEnd < e && t[lineEnd] == ' ') ++lineEnd;
        } else {
            for (size_t q = p; q > s; --q)
                if (t[q - 1] == ' ') {
                    lineEnd = q;
                    break;
                }
        }
        if (lineEnd >= e) break;
        out.push_back({s, lineEnd, lineEnd});
        s = lineEnd;
        first = size_t(std::lower_bound(ends.begin(), ends.end(), lineEnd) - ends.begin()) + 1;
    }
    out.push_back({s, e, next});
}

std::vector<Line> layoutText(HDC dc, const std::string& t, const Shape& shape) {
    std::vector<Line> lines;
    if (!shape.multiline) {
        lines.push_back({0, t.size(), t.size()});
        return lines;
    }
    for (size_t p = 0;;) {
        size_t nl = t.find('\n', p);
        bool last = nl == std::string::npos;
        size_t end = last ? t.size() : (nl > p && t[nl - 1] == '\r' ? nl - 1 : nl);
        size_t next = last ? t.size() : nl + 1;
        if (shape.wrap)
            wrapParagraph(dc, t, p, end, next, shape.width, lines);
        else
            lines.push_back({p, end, next});
        if (last) break;
        p = next;
    }
    return lines;
}

// The layout of the text for the font selected in dc, made again when text, font or width changed.
const std::vector<Line>& layoutOf(HWND h, Edit& e, HDC dc) {
    RECT format = formatRect(h);
    Shape shape = shapeOf(h, format);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    if (!e.layoutValid || font != e.layoutFont || shape.width != e.layoutWidth) {
        e.lines = layoutText(dc, textOf(h), shape);
        e.layoutValid = true;
        e.layoutFont = font;
        e.layoutWidth = shape.width;
    }
    return e.lines;
}

size_t lineOf(const std::vector<Line>& lines, size_t p) {
    auto it = std::upper_bound(lines.begin(), lines.end(), p, [](size_t v, const Line& l) { return v < l.start; });
    return it == lines.begin() ? 0 : size_t(it - lines.begin()) - 1;
}

bool wrapsAfter(const std::vector<Line>& lines, size_t i) {
    return i + 1 < lines.size() && lines[i].next == lines[i].end;
}

size_t caretLine(const Edit& e, const std::vector<Line>& lines) {
    size_t i = lineOf(lines, e.caret);
    if (e.caretBeforeWrap && i > 0 && lines[i].start == e.caret && wrapsAfter(lines, i - 1)) return i - 1;
    return i;
}

// The character boundary of a line nearest to x (pixels from the line's start).
size_t positionAtX(HDC dc, const std::string& t, const Line& line, int x, bool password) {
    if (x <= 0) return line.start;
    std::vector<size_t> cuts{line.start};
    for (size_t p : charEnds(t, line.start, line.end)) cuts.push_back(p);
    size_t lo = 0, hi = cuts.size();  // cut lo starts at or before x; cuts from hi on are past it
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        (spanWidth(dc, t, line.start, cuts[mid], password) <= x ? lo : hi) = mid;
    }
    if (lo + 1 < cuts.size()) {
        int before = spanWidth(dc, t, line.start, cuts[lo], password);
        int after = spanWidth(dc, t, line.start, cuts[lo + 1], password);
        if (after - x < x - before) ++lo;
    }
    return cuts[lo];
}

// A DC of the control prepared as for painting: the parent chooses font and colours.
HBRUSH prepareDC(HWND h, const Edit& e, HDC dc) {
    DWORD style = styleOf(h);
    // Read-only and disabled edits ask with WM_CTLCOLORSTATIC, as on Windows.
    UINT msg = (style & (ES_READONLY | WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH brush = plat::askControlColors(h, GetParent(h), dc, e.font, msg);
    if (style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return brush;
}

struct ControlDC {
    HWND hwnd;
    HDC dc;
    ControlDC(HWND h, const Edit& e) : hwnd(h), dc(GetDC(h)) { prepareDC(h, e, dc); }
    ~ControlDC() { ReleaseDC(hwnd, dc); }
    ControlDC(const ControlDC&) = delete;
    ControlDC& operator=(const ControlDC&) = delete;
};

// Scrolls so that the caret's line and the caret are inside the formatting rectangle.
void scrollToCaret(HWND h, Edit& e, HDC dc) {
    const std::string& t = textOf(h);
    const std::vector<Line>& lines = layoutOf(h, e, dc);
    RECT format = formatRect(h);
    Shape shape = shapeOf(h, format);
    size_t rows = visibleRows(format, lineHeight(dc));
    size_t li = caretLine(e, lines);
    if (e.firstLine + rows > lines.size()) e.firstLine = lines.size() > rows ? lines.size() - rows : 0;
    if (li < e.firstLine)
        e.firstLine = li;
    else if (li >= e.firstLine + rows)
        e.firstLine = li - rows + 1;
    if (shape.wrap) {
        e.scrollX = 0;
        return;
    }
    const Line& line = lines[li];
    int avail = shape.width;
    int x = spanWidth(dc, t, line.start, std::min(e.caret, line.end), shape.password);
    if (x < e.scrollX)
        e.scrollX = std::max(0, x - avail / 3);
    else if (x > e.scrollX + avail)
        e.scrollX = x - avail + avail / 3;
    if (!shape.multiline && e.scrollX > 0) {
        // After a deletion show as much of the text as fits.
        int full = spanWidth(dc, t, line.start, line.end, shape.password);
        if (full - e.scrollX < avail) e.scrollX = std::max(0, full - avail);
    }
}

void moveCaret(HWND h, Edit& e, size_t pos, bool extend, bool beforeWrap = false) {
    e.caret = pos;
    if (!extend) e.anchor = pos;
    e.caretBeforeWrap = beforeWrap;
    e.goalX = -1;
    ControlDC cdc(h, e);
    scrollToCaret(h, e, cdc.dc);
    InvalidateRect(h, nullptr, FALSE);
}

// Whether a text still fits a control that does not scroll: the width of a single-line edit
// without ES_AUTOHSCROLL, the height of a multiline one without ES_AUTOVSCROLL.
bool boxHolds(HWND h, Edit& e, HDC dc, const std::string& candidate) {
    DWORD style = styleOf(h);
    RECT format = formatRect(h);
    Shape shape = shapeOf(h, format);
    if (!shape.multiline)
        return (style & ES_AUTOHSCROLL) || spanWidth(dc, candidate, 0, candidate.size(), shape.password) <= shape.width;
    if (style & ES_AUTOVSCROLL) return true;
    size_t rows = std::max(visibleRows(format, lineHeight(dc)), layoutOf(h, e, dc).size());
    return layoutText(dc, candidate, shape).size() <= rows;
}

// How many bytes of `ins` the control takes in place of the selection: all of it, or the longest
// run of whole characters within the text limit and the box.
size_t acceptedLength(HWND h, Edit& e, HDC dc, const std::string& ins) {
    const std::string& t = textOf(h);
    // Plain variables: lambdas cannot capture structured bindings before C++20 compilers agree.
    auto selection = selectionOf(e);
    size_t a = selection.first, b = selection.second;
    size_t kept = t.size() - (b - a);
    size_t room = e.limit > kept ? e.limit - kept : 0;
    std::vector<size_t> cuts{0};
    for (size_t p : charEnds(ins, 0, ins.size())) cuts.push_back(p);
    auto fits = [&](size_t bytes) {
        if (bytes > room) return false;
        std::string candidate = t.substr(0, a);
        candidate.append(ins, 0, bytes);
        candidate.append(t, b, std::string::npos);
        return boxHolds(h, e, dc, candidate);
    };
    if (fits(ins.size())) return ins.size();
    size_t lo = 0, hi = cuts.size() - 1;  // cut hi does not fit; cut lo fits, or lo is 0
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        (fits(cuts[mid]) ? lo : hi) = mid;
    }
    return cuts[lo];
}

// Replaces the selection with `ins` (as much of it as the control takes) and tells the parent.
// Returns false when nothing changed.
bool replaceSelection(HWND h, Edit& e, const std::string& ins) {
    auto [a, b] = selectionOf(e);
    size_t take;
    {
        ControlDC cdc(h, e);
        take = acceptedLength(h, e, cdc.dc, ins);
    }
    bool truncated = take < ins.size();
    if (take == 0 && (!ins.empty() || a == b)) {
        if (truncated) plat::notifyParent(h, EN_MAXTEXT);
        return false;
    }
    std::string& t = textOf(h);
    t.replace(std::min(a, t.size()), b - a, ins, 0, take);
    e.layoutValid = false;
    moveCaret(h, e, a + take, false);
    if (truncated) plat::notifyParent(h, EN_MAXTEXT);
    plat::notifyParent(h, EN_UPDATE);
    plat::notifyParent(h, EN_CHANGE);
    return true;
}

bool readOnly(HWND h) { return (styleOf(h) & ES_READONLY) != 0; }

void deleteAt(HWND h, Edit& e, bool forward) {
    if (readOnly(h)) return;
    const std::string& t = textOf(h);
    if (e.anchor == e.caret) {
        size_t other = forward ? nextChar(t, e.caret) : prevChar(t, e.caret);
        if (other == e.caret) return;
        e.anchor = other;
    }
    replaceSelection(h, e, "");
}

void typeText(HWND h, Edit& e, std::string s) {
    if (readOnly(h)) return;
    DWORD style = styleOf(h);
    for (char& c : s) {
        if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = char(c - 32);
        if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = char(c + 32);
    }
    replaceSelection(h, e, s);
}

// A typed byte: control characters act, UTF-8 lead bytes wait for the rest of their character.
void onChar(HWND h, Edit& e, unsigned char c) {
    if (!e.pending.empty()) {
        if (isContinuation(c)) {
            e.pending.push_back(char(c));
            if (e.pending.size() == sequenceLength(byteAt(e.pending, 0))) typeText(h, e, std::exchange(e.pending, {}));
            return;
        }
        typeText(h, e, std::exchange(e.pending, {}));
    }
    bool multiline = (styleOf(h) & ES_MULTILINE) != 0;
    if (c == 1) {  // Ctrl+A
        e.anchor = 0;
        moveCaret(h, e, textOf(h).size(), true);
    } else if (c == '\b') {
        deleteAt(h, e, false);
    } else if (c == '\r' || c == '\n') {
        if (multiline) typeText(h, e, "\r\n");
    } else if (c >= 0xC2 && c <= 0xF4) {
        e.pending.assign(1, char(c));
    } else if (c >= 0x20 && c != 0x7F) {
        typeText(h, e, std::string(1, char(c)));
    }
}

// Up and Down in a multiline edit: the nearest position on the line above or below.
void moveVertically(HWND h, Edit& e, int direction, bool extend) {
    ControlDC cdc(h, e);
    const std::string& t = textOf(h);
    const std::vector<Line>& lines = layoutOf(h, e, cdc.dc);
    bool password = shapeOf(h, formatRect(h)).password;
    size_t li = caretLine(e, lines);
    if ((direction < 0 && li == 0) || (direction > 0 && li + 1 >= lines.size())) return;
    int goal =
        e.goalX >= 0 ? e.goalX : spanWidth(cdc.dc, t, lines[li].start, std::min(e.caret, lines[li].end), password);
    size_t target = direction < 0 ? li - 1 : li + 1;
    size_t pos = positionAtX(cdc.dc, t, lines[target], goal, password);
    moveCaret(h, e, pos, extend, pos == lines[target].end && wrapsAfter(lines, target));
    e.goalX = goal;
}

// Home and End: the start or the end of the caret's line.
void moveToLineEdge(HWND h, Edit& e, bool toEnd, bool extend) {
    size_t pos;
    bool beforeWrap;
    {
        ControlDC cdc(h, e);
        const std::vector<Line>& lines = layoutOf(h, e, cdc.dc);
        size_t li = caretLine(e, lines);
        pos = toEnd ? lines[li].end : lines[li].start;
        beforeWrap = toEnd && wrapsAfter(lines, li);
    }
    moveCaret(h, e, pos, extend, beforeWrap);
}

void onKeyDown(HWND h, Edit& e, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    const std::string& t = textOf(h);
    bool multiline = (styleOf(h) & ES_MULTILINE) != 0;
    auto [a, b] = selectionOf(e);
    // Without Shift an arrow first drops the selection at its edge.
    bool collapse = !shift && a != b && !control;
    if (!multiline && vk == VK_UP) vk = VK_LEFT;
    if (!multiline && vk == VK_DOWN) vk = VK_RIGHT;
    switch (vk) {
    case VK_LEFT: moveCaret(h, e, collapse ? a : control ? wordLeft(t, e.caret) : prevChar(t, e.caret), shift); break;
    case VK_RIGHT: moveCaret(h, e, collapse ? b : control ? wordRight(t, e.caret) : nextChar(t, e.caret), shift); break;
    case VK_UP:
    case VK_DOWN: moveVertically(h, e, vk == VK_UP ? -1 : 1, shift); break;
    case VK_HOME:
        if (control)
            moveCaret(h, e, 0, shift);
        else
            moveToLineEdge(h, e, false, shift);
        break;
    case VK_END:
        if (control)
            moveCaret(h, e, t.size(), shift);
        else
            moveToLineEdge(h, e, true, shift);
        break;
    case VK_DELETE: deleteAt(h, e, true); break;
    }
}

// The text position under a point of the client area.
size_t positionAtPoint(HWND h, Edit& e, POINT p, bool* beforeWrap) {
    ControlDC cdc(h, e);
    const std::vector<Line>& lines = layoutOf(h, e, cdc.dc);
    RECT format = formatRect(h);
    int height = lineHeight(cdc.dc);
    long dy = p.y - format.top;
    long row = dy >= 0 ? dy / height : -((-dy + height - 1) / height);
    long li = std::clamp(long(e.firstLine) + row, 0L, long(lines.size()) - 1);
    const Line& line = lines[size_t(li)];
    bool password = shapeOf(h, format).password;
    size_t pos = positionAtX(cdc.dc, textOf(h), line, p.x - format.left + e.scrollX, password);
    *beforeWrap = pos == line.end && wrapsAfter(lines, size_t(li));
    return pos;
}

void onButtonDown(HWND h, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != h) SetFocus(h);
    if (!recOf(h)) return;
    Edit& e = editOf(h);
    bool beforeWrap;
    size_t pos = positionAtPoint(h, e, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &beforeWrap);
    moveCaret(h, e, pos, (keys & MK_SHIFT) != 0, beforeWrap);
    e.dragging = true;
    SetCapture(h);
}

void onMouseMove(HWND h, Edit& e, WPARAM keys, LPARAM lParam) {
    if (!e.dragging || !(keys & MK_LBUTTON)) return;
    bool beforeWrap;
    size_t pos = positionAtPoint(h, e, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &beforeWrap);
    if (pos != e.caret) moveCaret(h, e, pos, true, beforeWrap);
}

void selectWordAt(HWND h, Edit& e, LPARAM lParam) {
    const std::string& t = textOf(h);
    bool beforeWrap;
    size_t pos = positionAtPoint(h, e, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &beforeWrap);
    size_t from = pos, to = pos;
    while (from > 0 && !isSpace(t[prevChar(t, from)])) from = prevChar(t, from);
    while (to < t.size() && !isSpace(t[to])) to = nextChar(t, to);
    e.anchor = from;
    moveCaret(h, e, to, true);
}

// Draws one line, the selected part in the highlight colours.
void drawLine(HDC dc, const std::string& t, const Line& line, int x0, int y, size_t selA, size_t selB, bool password) {
    size_t cuts[4] = {line.start, std::clamp(selA, line.start, line.end), std::clamp(selB, line.start, line.end),
                      line.end};
    for (int part = 0; part < 3; ++part) {
        size_t from = cuts[part], to = std::max(cuts[part], cuts[part + 1]);
        if (from == to) continue;
        int x = x0 + spanWidth(dc, t, line.start, from, password);
        COLORREF text = GetTextColor(dc), back = GetBkColor(dc);
        int mode = GetBkMode(dc);
        if (part == 1) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetBkMode(dc, OPAQUE);
        }
        if (password) {
            std::string stars(charEnds(t, from, to).size(), '*');
            TextOutA(dc, x, y, stars.data(), int(stars.size()));
        } else {
            TextOutA(dc, x, y, t.data() + from, int(to - from));
        }
        SetTextColor(dc, text);
        SetBkColor(dc, back);
        SetBkMode(dc, mode);
    }
}

void paint(HWND h, Edit& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH brush = prepareDC(h, e, dc);
    RECT client;
    GetClientRect(h, &client);
    if (brush != GetStockObject(NULL_BRUSH)) FillRect(dc, &client, brush);
    plat::WindowRec* w = recOf(h);
    if (w && (w->exStyle & WS_EX_CLIENTEDGE)) DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    const std::string& t = textOf(h);
    const std::vector<Line>& lines = layoutOf(h, e, dc);
    RECT format = formatRect(h);
    Shape shape = shapeOf(h, format);
    int height = lineHeight(dc);
    e.firstLine = std::min(e.firstLine, lines.size() - 1);
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    auto [selA, selB] = selectionOf(e);
    if (!e.focused && !(styleOf(h) & ES_NOHIDESEL)) selA = selB = 0;
    int x0 = format.left - e.scrollX;
    size_t caretAt = caretLine(e, lines);
    // Whole lines only, and at least the first.
    size_t shownEnd = std::min(lines.size(), e.firstLine + visibleRows(format, height));
    int y = format.top;
    for (size_t i = e.firstLine; i < shownEnd; ++i, y += height) {
        drawLine(dc, t, lines[i], x0, y, selA, selB, shape.password);
        if (e.focused && i == caretAt) {
            int x = x0 + spanWidth(dc, t, lines[i].start, std::min(e.caret, lines[i].end), shape.password);
            x = std::min(x, int(format.right) - 1);
            RECT bar{x, y, x + 1, y + height};
            HBRUSH caretBrush = CreateSolidBrush(GetTextColor(dc));
            FillRect(dc, &bar, caretBrush);
            DeleteObject(caretBrush);
        }
    }
    EndPaint(h, &ps);
}

LRESULT onSetText(HWND h, LPARAM lParam) {
    DefWindowProcA(h, WM_SETTEXT, 0, lParam);
    Edit& e = editOf(h);
    e.anchor = e.caret = 0;
    e.scrollX = 0;
    e.firstLine = 0;
    e.goalX = -1;
    e.caretBeforeWrap = false;
    e.pending.clear();
    e.layoutValid = false;
    InvalidateRect(h, nullptr, FALSE);
    // Windows sends no EN_CHANGE when the text of a multiline edit is set with WM_SETTEXT.
    if (!(styleOf(h) & ES_MULTILINE)) {
        plat::notifyParent(h, EN_UPDATE);
        plat::notifyParent(h, EN_CHANGE);
    }
    return TRUE;
}

// EM_SETSEL: -1 as start drops the selection; an end (or start) out of the text means its end.
void onSetSel(HWND h, Edit& e, WPARAM wParam, LPARAM lParam) {
    size_t size = textOf(h).size();
    auto clampPos = [size](long v) { return v < 0 || size_t(v) > size ? size : size_t(v); };
    long start = long(int(wParam)), end = long(int(lParam));
    if (start == -1) {
        e.anchor = e.caret;
    } else {
        e.anchor = clampPos(start);
        e.caret = clampPos(end);
    }
    moveCaret(h, e, e.caret, true);
}

LRESULT onGetSel(const Edit& e, WPARAM wParam, LPARAM lParam) {
    auto [a, b] = selectionOf(e);
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(a);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(b);
    if (a > 0xFFFF || b > 0xFFFF) return -1;
    return LRESULT(MAKELONG(a, b));
}

// EM_POSFROMCHAR: the client position of a character's top-left corner; -1 past the last one.
LRESULT posFromChar(HWND h, Edit& e, WPARAM index) {
    const std::string& t = textOf(h);
    if (index >= t.size()) return -1;
    ControlDC cdc(h, e);
    const std::vector<Line>& lines = layoutOf(h, e, cdc.dc);
    RECT format = formatRect(h);
    size_t li = lineOf(lines, index);
    int x = format.left - e.scrollX +
            spanWidth(cdc.dc, t, lines[li].start, std::min(size_t(index), lines[li].end), shapeOf(h, format).password);
    int y = format.top + (int(li) - int(e.firstLine)) * lineHeight(cdc.dc);
    return LRESULT(MAKELONG(WORD(short(x)), WORD(short(y))));
}

LRESULT lineCount(HWND h, Edit& e) {
    if (!(styleOf(h) & ES_MULTILINE)) return 1;
    ControlDC cdc(h, e);
    return LRESULT(layoutOf(h, e, cdc.dc).size());
}

void setFocused(HWND h, Edit& e, bool focused) {
    e.focused = focused;
    if (!focused) {
        e.dragging = false;
        e.pending.clear();
    }
    InvalidateRect(h, nullptr, FALSE);
    plat::notifyParent(h, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT CALLBACK editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCDESTROY: edits.erase(h); return DefWindowProcA(h, msg, wParam, lParam);
    case WM_CREATE: editOf(h); return 0;
    case WM_GETDLGCODE:
        // DLGC_HASSETSEL: the control takes EM_SETSEL, with which a dialog selects its text.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | ((styleOf(h) & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    case WM_SETTEXT: return onSetText(h, lParam);
    case WM_SETFONT:
        editOf(h).font = reinterpret_cast<HFONT>(wParam);
        editOf(h).layoutValid = false;
        if (lParam) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(editOf(h).font);
    case WM_SIZE:
    case WM_ENABLE:
        editOf(h).layoutValid = false;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, editOf(h)); return 0;
    case WM_SETFOCUS: setFocused(h, editOf(h), true); return 0;
    case WM_KILLFOCUS: setFocused(h, editOf(h), false); return 0;
    case WM_CHAR: onChar(h, editOf(h), static_cast<unsigned char>(wParam)); return 0;
    case WM_KEYDOWN: onKeyDown(h, editOf(h), wParam); return 0;
    case WM_LBUTTONDOWN: onButtonDown(h, wParam, lParam); return 0;
    case WM_LBUTTONDBLCLK: selectWordAt(h, editOf(h), lParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(h, editOf(h), wParam, lParam); return 0;
    case WM_LBUTTONUP:
        if (editOf(h).dragging) ReleaseCapture();
        editOf(h).dragging = false;
        return 0;
    case WM_CAPTURECHANGED: editOf(h).dragging = false; return 0;
    case EM_GETSEL: return onGetSel(editOf(h), wParam, lParam);
    case EM_SETSEL: onSetSel(h, editOf(h), wParam, lParam); return 0;
    case EM_REPLACESEL: replaceSelection(h, editOf(h), lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_LIMITTEXT:
        editOf(h).limit = wParam ? size_t(wParam) : (styleOf(h) & ES_MULTILINE) ? SIZE_MAX : size_t(0x7FFFFFFE);
        return 0;
    case EM_GETLINECOUNT: return lineCount(h, editOf(h));
    case EM_SETREADONLY:
        if (plat::WindowRec* w = recOf(h))
            w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~DWORD(ES_READONLY));
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case EM_POSFROMCHAR: return posFromChar(h, editOf(h), wParam);
    }
    return DefWindowProcA(h, msg, wParam, lParam);
}

const bool registered = plat::addBuiltinClass(
    {.name = editClass, .proc = editProc, .style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, .cursor = IDC_IBEAM});

}  // namespace
