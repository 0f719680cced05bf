// Window classes: what RegisterClassExA keeps, and the classes of the layer's own controls.
#pragma once

#include <windows.h>

#include <string>

namespace plat {

struct WindowClass {
    std::string name;    // class name, compared without case as Windows does
    UINT style;          // CS_ bits
    WNDPROC proc;        // default window procedure of the class
    HINSTANCE instance;  // module that registered it
    HICON icon, iconSmall;
    HCURSOR cursor;
    HBRUSH background;  // brush, or a COLOR_ index + 1, or 0
    int windowExtra;
    bool builtin;  // registered by the layer itself (controls, message box)
};

// Class names compare without case, as on Windows.
bool sameClassName(const std::string& a, const char* b);
WindowClass* findClass(const char* name);
// A class of the layer itself (a control, the message box, the file dialog, the menu pop-up):
// what it sets of its registration, every other field 0.
struct BuiltinClass {
    const char* name;
    WNDPROC proc;
    UINT style = 0;           // CS_ bits
    LPCSTR cursor = nullptr;  // a system cursor (IDC_), or none
    int background = -1;      // the system colour (COLOR_) the class brush paints, or none
};
// Each built-in class file adds its class here when the library loads; they are all registered
// the first time CreateWindowExA is asked for a class nobody registered.
bool addBuiltinClass(const BuiltinClass& c);
void registerAllBuiltinClasses();

}  // namespace plat
