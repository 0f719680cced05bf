// The window and control toolkit, everything a program uses of it.
#pragma once

#include "colors.h"
#include "controls.h"
#include "escapekey.h"
#include "filedialog.h"
#include "files.h"
#include "images.h"
#include "lifecycle.h"
#include "menus.h"
#include "notice.h"
#include "pump.h"
#include "tables.h"
#include "textbuffer.h"
#include "windowops.h"
#include "wndproc.h"
