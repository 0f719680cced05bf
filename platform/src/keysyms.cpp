// The keyboard's translation: X keysyms to virtual keys, and keys to the characters they type.
#include "keysyms.h"

#include <X11/keysym.h>

#include <algorithm>

namespace plat {

namespace {

struct KeysymVk {
    KeySym keysym;
    BYTE vk;
    bool extended;
};

// clang-format off
const KeysymVk keysymTable[] = {
    {XK_Return, VK_RETURN, false},    {XK_KP_Enter, VK_RETURN, true},  {XK_Escape, VK_ESCAPE, false},
    {XK_BackSpace, VK_BACK, false},   {XK_Tab, VK_TAB, false},         {XK_ISO_Left_Tab, VK_TAB, false},
    {XK_space, VK_SPACE, false},      {XK_Left, VK_LEFT, true},        {XK_Right, VK_RIGHT, true},
    {XK_Up, VK_UP, true},             {XK_Down, VK_DOWN, true},        {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},         {XK_Home, VK_HOME, true},        {XK_End, VK_END, true},
    {XK_Insert, VK_INSERT, true},     {XK_Delete, VK_DELETE, true},    {XK_Shift_L, VK_SHIFT, false},
    {XK_Shift_R, VK_SHIFT, false},    {XK_Control_L, VK_CONTROL, false}, {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},       {XK_Alt_R, VK_MENU, true},       {XK_Meta_L, VK_MENU, false},
    {XK_Caps_Lock, VK_CAPITAL, false}, {XK_Pause, VK_PAUSE, false},    {XK_minus, VK_OEM_MINUS, false},
    {XK_equal, VK_OEM_PLUS, false},   {XK_comma, VK_OEM_COMMA, false}, {XK_period, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},      {XK_semicolon, VK_OEM_1, false}, {XK_apostrophe, VK_OEM_7, false},
    {XK_bracketleft, VK_OEM_4, false}, {XK_bracketright, VK_OEM_6, false}, {XK_backslash, VK_OEM_5, false},
    {XK_grave, VK_OEM_3, false},      {XK_KP_Add, VK_ADD, false},      {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Divide, VK_DIVIDE, true}, {XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Left, VK_LEFT, false},     {XK_KP_Right, VK_RIGHT, false},  {XK_KP_Up, VK_UP, false},
    {XK_KP_Down, VK_DOWN, false},     {XK_KP_Home, VK_HOME, false},    {XK_KP_End, VK_END, false},
    {XK_KP_Prior, VK_PRIOR, false},   {XK_KP_Next, VK_NEXT, false},    {XK_KP_Delete, VK_DELETE, false},
};
// clang-format on

}  // namespace

BYTE vkOfKeysym(KeySym ks, bool* extended) {
    *extended = false;
    if (ks >= XK_a && ks <= XK_z) return BYTE('A' + (ks - XK_a));
    if (ks >= XK_A && ks <= XK_Z) return BYTE('A' + (ks - XK_A));
    if (ks >= XK_0 && ks <= XK_9) return BYTE('0' + (ks - XK_0));
    if (ks >= XK_F1 && ks <= XK_F12) return BYTE(VK_F1 + (ks - XK_F1));
    if (ks >= XK_KP_0 && ks <= XK_KP_9) return BYTE(VK_NUMPAD0 + (ks - XK_KP_0));
    for (const KeysymVk& k : keysymTable)
        if (k.keysym == ks) {
            *extended = k.extended;
            return k.vk;
        }
    return 0;
}

bool isExtendedVk(BYTE vk) {
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE;
}

// A character as the UTF-8 bytes the layer's texts are made of; nothing for a surrogate or a
// value past Unicode.
std::string utf8Of(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return "";
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// What a key typed, in UTF-8. XLookupString gives Latin-1 bytes; ASCII (control characters
// included) is kept as it gave it, anything else is taken from the keysym: Latin-1 keysyms are
// their own code points, Unicode keysyms carry theirs.
std::string typedText(KeySym typed, const char* bytes, int n) {
    bool ascii = std::all_of(bytes, bytes + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (n > 0 && ascii) return std::string(bytes, size_t(n));
    if (typed >= 0xA0 && typed <= 0xFF) return utf8Of(uint32_t(typed));
    if ((typed & 0xFF000000) == 0x01000000) return utf8Of(uint32_t(typed & 0x00FFFFFF));
    std::string out;
    for (int i = 0; i < n; ++i) out += utf8Of(static_cast<unsigned char>(bytes[i]));
    return out;
}

// The characters a key types on a US layout, for keys that do not come from the X server.
std::string charsOfVk(BYTE vk, bool shift, bool control) {
    if (control) {
        if (vk >= 'A' && vk <= 'Z') return std::string(1, char(vk - 'A' + 1));
        return vk == VK_RETURN ? "\n" : "";
    }
    if (vk >= 'A' && vk <= 'Z') return std::string(1, char(shift ? vk : vk + 32));
    static const char shiftedDigits[] = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9') return std::string(1, shift ? shiftedDigits[vk - '0'] : char(vk));
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return std::string(1, char('0' + vk - VK_NUMPAD0));
    struct {
        BYTE vk;
        char plain, shifted;
    } const punctuation[] = {
        {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},   {VK_TAB, '\t', '\t'},
        {VK_ESCAPE, 27, 27},       {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
        {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},     {VK_OEM_1, ';', ':'},    {VK_OEM_7, '\'', '"'},
        {VK_OEM_4, '[', '{'},      {VK_OEM_6, ']', '}'},     {VK_OEM_5, '\\', '|'},   {VK_OEM_3, '`', '~'},
        {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},  {VK_MULTIPLY, '*', '*'}, {VK_DIVIDE, '/', '/'},
        {VK_DECIMAL, '.', '.'},
    };
    for (const auto& p : punctuation)
        if (p.vk == vk) return std::string(1, shift ? p.shifted : p.plain);
    return "";
}

}  // namespace plat
