// The library's notice and confirmation boxes, answered with real keys.
#include "notice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "boxtest.h"

using NoticeBoxes = BoxTest;

// One Enter is queued: the box must take exactly that key, leave none behind, and be the only box,
// shown without an owner window.
TEST_F(NoticeBoxes, NoticeHasItsCaptionIconAndOkButton) {
    answerBoxesWith({VK_RETURN});
    notice("hello");
    std::vector<SeenBox> boxes = takeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("hello", boxes[0].text);
    EXPECT_EQ("notice", boxes[0].caption);
    EXPECT_EQ(UINT(MB_OK | MB_ICONINFORMATION), boxes[0].type);
    EXPECT_FALSE(boxes[0].owned);
    EXPECT_EQ(0u, boxAnswersLeft());
}

// Each case queues one key: Enter presses the default button, Yes, while 'Y' and 'N' choose a
// button by its letter; confirm writes yes or no into answer, and the box has plain MB_YESNO with
// no icon.
TEST_F(NoticeBoxes, ConfirmAnswersYesOrNo) {
    struct Case {
        const char* what;
        WORD key;
        const char* answer;
    } cases[] = {{"Enter on the default button", VK_RETURN, "yes"},
                 {"the Yes button's letter", 'Y', "yes"},
                 {"the No button's letter", 'N', "no"}};
    for (const Case& c : cases) {
        answerBoxesWith({c.key});
        const char* answer = nullptr;
        confirm("go on?", answer);
        ASSERT_NE(nullptr, answer) << c.what;
        EXPECT_STREQ(c.answer, answer) << c.what;
        std::vector<SeenBox> boxes = takeBoxes();
        ASSERT_EQ(1u, boxes.size()) << c.what;
        EXPECT_EQ("confirm", boxes[0].caption);
        EXPECT_EQ("go on?", boxes[0].text);
        EXPECT_EQ(UINT(MB_YESNO), boxes[0].type);
        EXPECT_EQ(0u, boxAnswersLeft()) << c.what;
    }
}
