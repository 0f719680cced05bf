// The process and file helpers of the utility set.
#include "sysutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "boxtest.h"
#include "textutil.h"
#include "write3ds.h"

TEST(SysUtil, WaitSleepsTheGivenTimeClampedTo0To20000Milliseconds) {
    const struct {
        int asked, slept;
    } cases[] = {{-500, 0}, {-1, 0}, {0, 0}, {30, 30}, {20000, 20000}, {20001, 20000}, {1 << 30, 20000}};
    for (const auto& c : cases) EXPECT_EQ(waitlength(c.asked), c.slept) << "wait(" << c.asked << ")";
    // A negative time passed on unclamped would sleep for weeks rather than return.
    wait(-500);
    auto start = std::chrono::steady_clock::now();
    wait(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(SysUtil, RandomNumbersStayWithinTheirRange) {
    std::srand(7);
    int seenlow = 0, seenhigh = 0;
    for (int i = 0; i < 2000; ++i) {
        int r = rnd(10);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 10);
        seenlow += r <= 2;
        seenhigh += r >= 8;
        double x = rnd(2.5);
        ASSERT_GE(x, 0.0);
        ASSERT_LE(x, 2.5);
    }
    EXPECT_GT(seenlow, 0);
    EXPECT_GT(seenhigh, 0);
    EXPECT_EQ(0, rnd(0));
}

TEST(SysUtil, ProcessorClockAdvancesWithWork) {
    double before = time();
    volatile double sink = 0;
    while (time() - before < 1000) sink = sink + 1;
    EXPECT_GE(time() - before, 1000.0);
}

TEST(SysUtil, PrintWritesTheTextsAsTheyStand) {
    testing::internal::CaptureStdout();
    print("a", " b");
    println("c", "d", "e", "f");
    println();
    EXPECT_EQ("a bcdef\n\n", testing::internal::GetCapturedStdout());
}

TEST(SysUtil, LinesOfATextFile) {
    std::string path = write3ds::temppath("lines.txt");
    write3ds::writefile(path, "first line\nsecond\n" + std::string(500, 'x') + "\nlast");
    FILE* file = open(path.c_str());
    ASSERT_NE(nullptr, file);
    EXPECT_STREQ("first line\n", input$(file));
    EXPECT_STREQ("sec", input$(file, 4)) << "at most size - 1 characters";
    EXPECT_STREQ("ond\n", input$(file));
    EXPECT_EQ(399, len(input$(file, 1000))) << "size at most 400";
    EXPECT_FALSE(eof(file));
    EXPECT_EQ(std::string(101, 'x') + "\n", input$(file));
    EXPECT_STREQ("last", input$(file));
    EXPECT_STREQ("", input$(file));
    EXPECT_TRUE(eof(file));
    EXPECT_FALSE(error(file));
    close(file);
}

using SysUtilBoxes = BoxTest;

TEST_F(SysUtilBoxes, OpenFailureShowsANoticeWithThePath) {
    std::string path = write3ds::temppath("nowhere/none.txt");
    answerBoxesWith({VK_RETURN});
    EXPECT_EQ(nullptr, open(path.c_str()));
    std::vector<SeenBox> boxes = takeBoxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("notice", boxes[0].caption);
    EXPECT_EQ("error open file \r" + path, boxes[0].text);
    EXPECT_EQ(0u, boxAnswersLeft());
}
