// Windows and classes: creation order, children, geometry, texts, window data, destruction.
#include "testscreen.h"
#include "testwindow.h"
#include "wine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace testwin;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        for (HWND h : made)
            if (IsWindow(h)) DestroyWindow(h);
        reset();
    }
    HWND top(const char* title = "window test", DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND h = createTopLevel(title, 100, 80, 400, 300, style);
        made.push_back(h);
        return h;
    }
    std::vector<HWND> made;
};

TEST_F(WindowTest, ChildrenMadeDuringCreateExistAndAreCreatedAfterTheirParent) {
    HWND childMadeInCreate = nullptr;
    hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_CREATE && !GetParent(hwnd)) {
            childMadeInCreate = createChild(hwnd, 42, 10, 10, 50, 20);
            EXPECT_TRUE(IsWindow(childMadeInCreate));
            EXPECT_EQ(GetParent(childMadeInCreate), hwnd);
        }
        return false;
    };
    HWND parent = top();
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(childMadeInCreate, nullptr);
    EXPECT_EQ(GetDlgCtrlID(childMadeInCreate), 42);
    EXPECT_EQ(GetDlgItem(parent, 42), childMadeInCreate);

    std::vector<HWND> creates;
    for (const Received& r : messages(WM_CREATE)) creates.push_back(r.hwnd);
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_EQ(creates[0], parent) << "expected the parent's WM_CREATE first";
    EXPECT_EQ(creates[1], childMadeInCreate);
    EXPECT_NE(messages(WM_CREATE, parent)[0].lParam, 0) << "WM_CREATE carries the creation data";
}

TEST_F(WindowTest, CreateAnswerOfMinusOneFailsTheCreation) {
    hook = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* result) {
        *result = FALSE;
        return msg == WM_NCCREATE;
    };
    HWND h = CreateWindowExA(0, className(), "refused", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
    EXPECT_EQ(h, nullptr) << "WM_NCCREATE answering FALSE must fail CreateWindowExA";
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, DestroyingAParentDestroysItsChildrenParentFirst) {
    HWND parent = top();
    HWND child = createChild(parent, 1, 0, 0, 20, 20);
    HWND grandchild = createChild(child, 2, 0, 0, 10, 10);
    log().clear();
    EXPECT_TRUE(DestroyWindow(parent));
    auto destroys = messages(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 3u);
    EXPECT_EQ(destroys[0].hwnd, parent);
    EXPECT_EQ(destroys[1].hwnd, child);
    EXPECT_EQ(destroys[2].hwnd, grandchild);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_FALSE(DestroyWindow(parent)) << "a second destroy of the same handle must fail";
}

TEST_F(WindowTest, DestroyingTheActiveWindowActivatesTheOneBelow) {
    HWND below = top("below");
    HWND above = top("above");
    pump();
    SetActiveWindow(above);
    ASSERT_EQ(GetActiveWindow(), above);
    EXPECT_TRUE(DestroyWindow(above));
    EXPECT_EQ(GetActiveWindow(), below);
    EXPECT_TRUE(DestroyWindow(below));
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// An owned window is always above its owner in the stacking order, however the owner is brought
// to the front: activated by code, by a click, or raised.
TEST_F(WindowTest, AnOwnedWindowStaysAboveItsOwner) {
    if (runningUnderWine())
        GTEST_SKIP() << "Wine leaves an owned window below others when its owner is activated; Owned Windows: "
                        "\"An owned window is always above its owner in the z-order.\"";
    HWND owner = top("owner");
    HWND owned = CreateWindowExA(0, className(), "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 150, 150, 100, owner,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    made.push_back(owned);
    HWND other = createTopLevel("other", 150, 120, 400, 300);
    made.push_back(other);
    pump();
    EXPECT_FALSE(IsChild(owner, owned)) << "an owned window is a top-level window";
    EXPECT_EQ(GetParent(owned), owner) << "GetParent of a pop-up window is its owner";
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrA(owned, GWLP_HWNDPARENT)), owner);
    POINT overlap = screenPoint(owned, 70, 50);
    POINT ownerOnly = screenPoint(owner, 20, 20);
    ASSERT_EQ(WindowFromPoint(overlap), other) << "the window made last is on top";

    struct Step {
        const char* how;
        std::function<void()> bringOwnerForward;
    } steps[] = {
        {"SetActiveWindow", [&] { SetActiveWindow(owner); }},
        {"a click", [&] { clickAt(ownerOnly); }},
        {"BringWindowToTop", [&] { BringWindowToTop(owner); }},
    };
    for (const Step& step : steps) {
        SetActiveWindow(other);
        pump();
        ASSERT_EQ(WindowFromPoint(overlap), other);
        step.bringOwnerForward();
        pump();
        EXPECT_EQ(WindowFromPoint(overlap), owned) << "owner brought forward by " << step.how;
        EXPECT_EQ(WindowFromPoint(ownerOnly), owner) << "owner brought forward by " << step.how;
    }
}

// A pop-up or overlapped window created with another as its parent is owned by it: GetWindow
// answers the owner, and destroying the owner destroys the windows it owns first.
TEST_F(WindowTest, OwnedWindowsKnowTheirOwnerAndGoBeforeIt) {
    HWND owner = top("owner");
    HWND popup = CreateWindowExA(0, className(), "owned pop-up", WS_POPUP | WS_CAPTION, 200, 150, 150, 100, owner,
                                 nullptr, nullptr, nullptr);
    HWND overlapped = CreateWindowExA(0, className(), "owned overlapped", WS_OVERLAPPEDWINDOW, 220, 170, 150, 100,
                                      owner, nullptr, nullptr, nullptr);
    HWND child = createChild(owner, 3, 0, 0, 20, 20);
    HWND alone = top("alone");
    const struct {
        const char* name;
        HWND hwnd, owner;
    } cases[] = {{"pop-up", popup, owner},
                 {"overlapped", overlapped, owner},
                 {"child", child, nullptr},
                 {"unowned", alone, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(GetWindow(c.hwnd, GW_OWNER), c.owner) << c.name;

    log().clear();
    EXPECT_TRUE(DestroyWindow(owner));
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(overlapped));
    EXPECT_TRUE(IsWindow(alone));
    auto destroys = messages(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 4u);
    EXPECT_EQ(destroys[2].hwnd, owner) << "the owned windows are destroyed before their owner";
}

TEST_F(WindowTest, AChildsDestroyHandlerMayDestroyItsParent) {
    HWND parent = top();
    HWND child = createChild(parent, 1, 0, 0, 20, 20);
    hook = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_DESTROY && hwnd == child && IsWindow(parent)) DestroyWindow(parent);
        return false;
    };
    EXPECT_TRUE(DestroyWindow(child));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(parent));
}

TEST_F(WindowTest, GeometryOfTopLevelAndChildWindows) {
    HWND parent = top();
    RECT outer, client;
    GetWindowRect(parent, &outer);
    GetClientRect(parent, &client);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 80);
    EXPECT_EQ(outer.right - outer.left, 400);
    EXPECT_EQ(outer.bottom - outer.top, 300);
    EXPECT_EQ(client.left, 0);
    EXPECT_LT(client.right, 400) << "the frame takes part of the width";
    EXPECT_LT(client.bottom, 300 - GetSystemMetrics(SM_CYCAPTION) + 1) << "the caption takes part of the height";

    HWND child = createChild(parent, 7, 30, 40, 120, 60, WS_BORDER);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    RECT cr;
    GetWindowRect(child, &cr);
    EXPECT_EQ(cr.left, origin.x + 30);
    EXPECT_EQ(cr.top, origin.y + 40);
    EXPECT_EQ(cr.right - cr.left, 120);
    RECT inner;
    GetClientRect(child, &inner);
    EXPECT_EQ(inner.right, 118) << "a bordered child loses one pixel on each side";
    EXPECT_EQ(inner.bottom, 58);

    log().clear();
    MoveWindow(child, 5, 6, 200, 100, TRUE);
    auto sizes = messages(WM_SIZE, child);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 198);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 98);
    GetWindowRect(child, &cr);
    EXPECT_EQ(cr.left, origin.x + 5);
}

TEST_F(WindowTest, TextsAreStoredAndCutToTheBuffer) {
    HWND h = top("first title");
    char buffer[64];
    EXPECT_EQ(GetWindowTextA(h, buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "first title");
    SetWindowTextA(h, "a longer second title");
    EXPECT_EQ(GetWindowTextLengthA(h), 21);
    char small[6];
    EXPECT_EQ(GetWindowTextA(h, small, sizeof small), 5);
    EXPECT_STREQ(small, "a lon");
    EXPECT_EQ(FindWindowA(nullptr, "a longer second title"), h);
    EXPECT_EQ(FindWindowA(className(), "first title"), nullptr);
}

TEST_F(WindowTest, WindowDataStyleAndState) {
    HWND h = top();
    HWND child = createChild(h, 9, 0, 0, 10, 10);
    EXPECT_EQ(SetWindowLongPtrA(h, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 9);
    EXPECT_TRUE(GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(child));
    ShowWindow(h, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child)) << "a child of a hidden window is not visible";
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(IsWindowEnabled(child));
    EXPECT_FALSE(EnableWindow(child, FALSE)) << "EnableWindow answers whether it was disabled before";
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsChild(h, child));
    EXPECT_FALSE(IsChild(child, h));
}

TEST_F(WindowTest, ClassesRegisterOnceAndUnregisterWhenUnused) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "OnceOnly";
    EXPECT_NE(RegisterClassExA(&wc), 0);
    EXPECT_EQ(RegisterClassExA(&wc), 0) << "a second registration of a name must fail";
    HWND h = CreateWindowExA(0, "onceonly", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(h, nullptr) << "class names compare without case";
    EXPECT_FALSE(UnregisterClassA("OnceOnly", nullptr)) << "a class with a live window stays";
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("OnceOnly", nullptr));
    EXPECT_NE(RegisterClassExA(&wc), 0);
    EXPECT_TRUE(UnregisterClassA("OnceOnly", nullptr));
}

// WM_GETICON answers the icons given with WM_SETICON, 0 for one never given; WM_SETICON answers
// the icon it replaced.
TEST_F(WindowTest, IconsGivenWithSetIconAreAnswered) {
    HWND h = top();
    HICON app = LoadIconA(nullptr, IDI_APPLICATION), info = LoadIconA(nullptr, IDI_INFORMATION);
    auto L = [](HICON icon) { return reinterpret_cast<LRESULT>(icon); };
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), 0) << "no small icon given yet";
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0) << "no big icon given yet";
    EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_SMALL, L(app)), 0);
    EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_BIG, L(info)), 0);
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), L(app));
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_BIG, 0), L(info));
    EXPECT_EQ(SendMessageA(h, WM_SETICON, ICON_SMALL, L(info)), L(app)) << "the small icon replaced";
    EXPECT_EQ(SendMessageA(h, WM_GETICON, ICON_SMALL, 0), L(info));
}

TEST_F(WindowTest, ScreenSizeAndDesktop) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    int screenWidth = 0, screenHeight = 0;
    if (testScreenSize(&screenWidth, &screenHeight)) {
        EXPECT_EQ(width, screenWidth) << "the test server's screen is " << screenWidth << " x " << screenHeight;
        EXPECT_EQ(height, screenHeight) << "the test server's screen is " << screenWidth << " x " << screenHeight;
    } else {
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
    }
    RECT r;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, width) << "the desktop window covers the screen";
    EXPECT_EQ(r.bottom, height) << "the desktop window covers the screen";
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

}  // namespace
