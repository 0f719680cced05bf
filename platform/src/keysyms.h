// The keyboard's translation: X keysyms to virtual keys, and keys to the characters they type.
#pragma once

#include <X11/Xlib.h>

#include <windows.h>

#include <cstdint>
#include <string>

namespace plat {

// The virtual key of a keysym, 0 for none; *extended tells the keys of the extended set.
BYTE vkOfKeysym(KeySym ks, bool* extended);
// Keys of the extended set: arrows, Page Up/Down, Home, End, Insert, Delete, the keypad divide.
bool isExtendedVk(BYTE vk);
// A character as the UTF-8 bytes the layer's texts are made of; nothing for a surrogate or a
// value past Unicode.
std::string utf8Of(uint32_t cp);
// What a key typed, in UTF-8, from the keysym and the bytes XLookupString gave.
std::string typedText(KeySym typed, const char* bytes, int n);
// The characters a key types on a US layout, for keys that do not come from the X server.
std::string charsOfVk(BYTE vk, bool shift, bool control);

}  // namespace plat
