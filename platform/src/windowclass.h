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
// Registers a class of the layer itself (a control, the message box); a second call does nothing.
void registerBuiltinClass(const WNDCLASSEXA& wc);
// Each built-in class file adds its registration function here when the library loads; they all
// run the first time CreateWindowExA is asked for a class nobody registered.
using ClassRegistrar = void (*)();
bool addBuiltinClass(ClassRegistrar registrar);
void registerAllBuiltinClasses();

}  // namespace plat
