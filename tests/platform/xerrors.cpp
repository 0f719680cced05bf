// X errors: the layer fails the call quietly, as Windows does, and prints each error when the
// environment asks for a trace.
// GoogleTest before Xlib, whose macros (None, Bool) would rename its identifiers.
#include <gtest/gtest.h>

#include "display.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What stderr receives when the layer's connection maps a window that does not exist, with the
// trace variable set to value (unset for nullptr).
std::string printedForBadWindow(const char* value, XID* window) {
    if (value)
        setenv("GESTURA_TRACE_X_ERRORS", value, 1);
    else
        unsetenv("GESTURA_TRACE_X_ERRORS");
    Display* d = plat::display();
    *window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(d, *window);  // its identifier now names no window
    XSync(d, False);
    testing::internal::CaptureStderr();
    XMapWindow(d, *window);
    XSync(d, False);
    std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("GESTURA_TRACE_X_ERRORS");
    return printed;
}

TEST(XErrorTest, QuietUnlessTheTraceIsAsked) {
    XID window = 0;
    EXPECT_EQ(printedForBadWindow(nullptr, &window), "");
    EXPECT_EQ(printedForBadWindow("0", &window), "");

    std::string traced = printedForBadWindow("1", &window);
    char resource[32];
    std::snprintf(resource, sizeof resource, "resource 0x%lx", window);
    EXPECT_NE(traced.find("BadWindow"), std::string::npos) << traced;
    EXPECT_NE(traced.find("X_MapWindow"), std::string::npos) << traced;
    EXPECT_NE(traced.find(resource), std::string::npos) << traced;
}

}  // namespace
