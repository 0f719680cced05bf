// The Win32 subset gestura uses, implemented on X11 and GLX by libplatform.
// Only what is declared here is implemented.
#pragma once

#include "win32/base.h"
#include "win32/user.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/wgl.h"
#include "win32/controls.h"
#include "win32/menu.h"
