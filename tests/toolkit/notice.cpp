// Notices and confirmations on real message boxes, seen and answered with a key by the box watcher.
#include "boxwatch.h"
#include "notice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

enum class Box { guinotice, guiconfirm, simplenotice, simpleconfirm };

struct BoxCase {
    Box box;
    const char* name;
    WORD key;
    const char* answer;  // expected answer of a confirmation
    bool taskModal;      // disables all the program's windows, not only its owner, and pauses 200 ms after closing
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class NoticeTest : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no X display";
    }
};

// Shows the case's box with the given caption and returns the confirmation's answer, or "".
std::string showBox(Box box, const std::string& text, const std::string& caption) {
    switch (box) {
    case Box::guinotice: guinotice(text, caption); return "";
    case Box::guiconfirm: return guiconfirm(text, caption);
    case Box::simplenotice: simplenotice(text, caption); return "";
    case Box::simpleconfirm: return simpleconfirm(text, caption);
    }
    return "";
}

}  // namespace

// Every box belongs to the active window, which waits for it; a task-modal one disables the
// program's other windows too.
TEST_P(NoticeTest, BoxShowsItsCaptionAndTakesTheKey) {
    const BoxCase& c = GetParam();
    const std::string caption = std::string(c.name) + " caption";
    HWND other = CreateWindowExA(0, "static", "another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 10, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    showProgramWindow();
    HWND active = GetActiveWindow();
    ASSERT_NE(active, other);
    clearBoxes();
    answerBoxesWith({c.key});
    HWND owner = nullptr;
    BOOL otherEnabled = TRUE;
    onBoxShown([&](const SeenBox& box) {
        owner = GetWindow(box.box, GW_OWNER);
        otherEnabled = IsWindowEnabled(other);
    });

    Clock::time_point start = Clock::now();
    std::string answer = showBox(c.box, "first line\rsecond line", caption);
    double elapsed = secondsSince(start);
    onBoxShown(nullptr);

    std::vector<SeenBox> seen = takeBoxes();
    ASSERT_EQ(seen.size(), 1u) << "no box was up while the call ran";
    EXPECT_EQ(seen[0].caption, caption);
    EXPECT_EQ(seen[0].text, "first line\rsecond line");
    EXPECT_EQ(owner, active) << "the box belongs to the active window";
    EXPECT_FALSE(seen[0].programEnabled) << "its owner waits for the box";
    EXPECT_EQ(bool(otherEnabled), !c.taskModal)
        << "the program's other window was " << (otherEnabled ? "enabled" : "disabled") << " while the box was up";
    EXPECT_TRUE(IsWindowEnabled(active) && IsWindowEnabled(other)) << "both are enabled again";
    EXPECT_EQ(GetActiveWindow(), active) << "the owner is active again";
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(boxAnswersLeft(), 0u) << "the box did not take the key";
    if (c.taskModal) {
        EXPECT_GE(elapsed, 0.2) << "expected the 200 ms pause after the box";
    }
    DestroyWindow(other);
}

INSTANTIATE_TEST_SUITE_P(Boxes, NoticeTest,
                         ::testing::Values(BoxCase{Box::guinotice, "guinotice", VK_RETURN, "", true},
                                           BoxCase{Box::guinotice, "guinoticeEscape", VK_ESCAPE, "", true},
                                           BoxCase{Box::guiconfirm, "guiconfirmEnter", VK_RETURN, "yes", true},
                                           BoxCase{Box::guiconfirm, "guiconfirmEscape", VK_ESCAPE, "no", true},
                                           BoxCase{Box::guiconfirm, "guiconfirmSpace", VK_SPACE, "yes", true},
                                           BoxCase{Box::simplenotice, "simplenotice", VK_RETURN, "", false},
                                           BoxCase{Box::simpleconfirm, "simpleconfirmEnter", VK_RETURN, "yes", false},
                                           BoxCase{Box::simpleconfirm, "simpleconfirmEscape", VK_ESCAPE, "no", false}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });
