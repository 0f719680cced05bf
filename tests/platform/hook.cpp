// The CBT hook of the program's thread: told before a window is activated, able to refuse it,
// chained newest first.
#include "testwindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testwin;

namespace {

struct Activation {
    HWND activated;
    HWND before;
};

std::vector<Activation> seenByFirst, seenBySecond;
HHOOK firstHook = nullptr, secondHook = nullptr;
HWND refused = nullptr;

LRESULT CALLBACK first(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE)
        seenByFirst.push_back(
            {reinterpret_cast<HWND>(wParam), reinterpret_cast<CBTACTIVATESTRUCT*>(lParam)->hWndActive});
    return CallNextHookEx(firstHook, code, wParam, lParam);
}

LRESULT CALLBACK second(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        seenBySecond.push_back(
            {reinterpret_cast<HWND>(wParam), reinterpret_cast<CBTACTIVATESTRUCT*>(lParam)->hWndActive});
        if (reinterpret_cast<HWND>(wParam) == refused) return 1;
    }
    return CallNextHookEx(secondHook, code, wParam, lParam);
}

class CbtHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        seenByFirst.clear();
        seenBySecond.clear();
        refused = nullptr;
        a = createTopLevel("hook a", 40, 40, 200, 120, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        b = createTopLevel("hook b", 260, 40, 200, 120, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetActiveWindow(a);
        pump();
    }
    void TearDown() override {
        if (secondHook) UnhookWindowsHookEx(secondHook);
        if (firstHook) UnhookWindowsHookEx(firstHook);
        firstHook = secondHook = nullptr;
        DestroyWindow(b);
        DestroyWindow(a);
        reset();
    }
    HWND a = nullptr, b = nullptr;
};

TEST_F(CbtHookTest, HooksHearOfAnActivationNewestFirstAndCanRefuseIt) {
    firstHook = SetWindowsHookExA(WH_CBT, first, nullptr, GetCurrentThreadId());
    secondHook = SetWindowsHookExA(WH_CBT, second, nullptr, GetCurrentThreadId());
    ASSERT_NE(firstHook, nullptr);
    ASSERT_NE(secondHook, nullptr);

    SetActiveWindow(b);
    pump();
    EXPECT_EQ(GetActiveWindow(), b);
    ASSERT_EQ(seenBySecond.size(), 1u) << "the newest hook is told";
    EXPECT_EQ(seenBySecond[0].activated, b);
    EXPECT_EQ(seenBySecond[0].before, a);
    ASSERT_EQ(seenByFirst.size(), 1u) << "and passes on to the older one";
    EXPECT_EQ(seenByFirst[0].activated, b);

    refused = a;
    SetActiveWindow(a);
    pump();
    EXPECT_EQ(GetActiveWindow(), b) << "an activation the hook refuses does not happen";
    EXPECT_EQ(seenByFirst.size(), 1u) << "a refusing hook passes nothing on";

    ASSERT_TRUE(UnhookWindowsHookEx(secondHook));
    secondHook = nullptr;
    SetActiveWindow(a);
    pump();
    EXPECT_EQ(GetActiveWindow(), a) << "with the refusing hook gone";
    EXPECT_EQ(seenBySecond.size(), 2u) << "a removed hook is told nothing more";
    EXPECT_EQ(seenByFirst.size(), 2u);
}

TEST_F(CbtHookTest, HookOnEveryThreadNeedsItsModule) {
    SetLastError(0);
    EXPECT_EQ(SetWindowsHookExA(WH_CBT, first, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), 1428u) << "ERROR_HOOK_NEEDS_HMOD";
    SetLastError(0);
    EXPECT_EQ(SetWindowsHookExA(99, first, nullptr, GetCurrentThreadId()), nullptr) << "a hook type of no meaning";
    EXPECT_NE(GetLastError(), 0u) << "the failure is told through GetLastError";
    EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(uintptr_t(12345))));
}

}  // namespace
