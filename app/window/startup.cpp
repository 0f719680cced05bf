// gestura's start-up before main: the toolkit starts (and opens the display) for the editor only.
// Any command line but the editor's ("--character FILE" or none) asks for a command that needs no
// display (an export, or a usage error), so the toolkit stays down. This file is an object library of its own: the program that
// links it always gets the start-up, as no symbol of it is ever referenced.
#include "core/commandline.h"
#include "lifecycle.h"

[[maybe_unused]] static const bool startedBeforeMain = [] {
    std::string character;
    if (editorArguments(programArguments(), &character)) guistartup();
    return true;
}();
