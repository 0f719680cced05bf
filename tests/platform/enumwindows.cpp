// EnumChildWindows: every descendant once, each below its parent, until the callback says stop.
// EnumThreadWindows: the thread's top-level windows, owned ones among them, and no child.
#include "testwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace testwin;

namespace {

struct Walk {
    std::vector<HWND> seen;
    size_t stopAfter = 100;
};

BOOL CALLBACK note(HWND hwnd, LPARAM lParam) {
    Walk& w = *reinterpret_cast<Walk*>(lParam);
    w.seen.push_back(hwnd);
    return w.seen.size() < w.stopAfter;
}

size_t indexOf(const std::vector<HWND>& list, HWND hwnd) {
    return size_t(std::find(list.begin(), list.end(), hwnd) - list.begin());
}

TEST(EnumChildWindowsTest, VisitsEveryDescendantOnceUntilTheCallbackStops) {
    reset();
    HWND top = createTopLevel("enum", 40, 40, 300, 200);
    HWND first = createChild(top, 1, 0, 0, 100, 100);
    HWND second = createChild(top, 2, 120, 0, 100, 100);
    HWND inner = createChild(first, 3, 10, 10, 20, 20);

    Walk all;
    EnumChildWindows(top, note, reinterpret_cast<LPARAM>(&all));
    ASSERT_EQ(all.seen.size(), 3u);
    for (HWND h : {first, second, inner}) EXPECT_EQ(std::count(all.seen.begin(), all.seen.end(), h), 1);
    EXPECT_LT(indexOf(all.seen, first), indexOf(all.seen, inner)) << "a child comes before its own children";

    Walk leaf;
    EnumChildWindows(inner, note, reinterpret_cast<LPARAM>(&leaf));
    EXPECT_TRUE(leaf.seen.empty()) << "a window without children has none to visit";

    Walk stopped;
    stopped.stopAfter = 1;
    EnumChildWindows(top, note, reinterpret_cast<LPARAM>(&stopped));
    EXPECT_EQ(stopped.seen.size(), 1u) << "FALSE from the callback ends the walk";

    DestroyWindow(top);
    reset();
}

TEST(EnumThreadWindowsTest, VisitsTheTopLevelWindowsOfTheThreadUntilTheCallbackStops) {
    reset();
    HWND top = createTopLevel("enum", 40, 40, 300, 200);
    HWND owned = CreateWindowExA(0, className(), "owned", WS_POPUP | WS_CAPTION, 60, 60, 100, 80, top, nullptr, nullptr,
                                 nullptr);
    HWND child = createChild(top, 1, 0, 0, 100, 100);

    Walk all;
    EXPECT_TRUE(EnumThreadWindows(GetCurrentThreadId(), note, reinterpret_cast<LPARAM>(&all)));
    for (HWND h : {top, owned}) EXPECT_EQ(std::count(all.seen.begin(), all.seen.end(), h), 1);
    EXPECT_EQ(std::count(all.seen.begin(), all.seen.end(), child), 0)
        << "a child window is no window of the thread's own";

    Walk stopped;
    stopped.stopAfter = 1;
    EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId(), note, reinterpret_cast<LPARAM>(&stopped)));
    EXPECT_EQ(stopped.seen.size(), 1u) << "FALSE from the callback ends the walk";

    DestroyWindow(top);
    reset();
}

}  // namespace
