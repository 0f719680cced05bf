// A test of calls that show message boxes: the box watcher of the test support sees each box and
// answers it with the keys the test gives (answerBoxesWith), starting from none seen.
#pragma once

#include "boxwatch.h"

#include <gtest/gtest.h>

class BoxTest : public testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) FAIL() << "message boxes need a display";
        answerBoxesWith({});
        clearBoxes();
    }
};
