// What the toolkit tests share: a fixture that resets the toolkit around each test, every message
// box the program shows, seen and answered with Enter by the box watcher (boxwatch.h), and input
// injected the way a person types and clicks (userinput.h).
#pragma once

#include "boxwatch.h"
#include "messagepump.h"
#include "scan.h"
#include "toolkit.h"
#include "userinput.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tk {

// Every message box shown since the last clearBoxes, in order.
inline const std::vector<SeenBox>& boxesShown() { return seenBoxes(); }
using ::answerBoxes;
using ::boxesText;
using ::clearBoxes;

using ::scan;

// The screen point of client point (x, y) of a toolkit window.
POINT screenPoint(const std::string& window, int x, int y);
using userinput::clickAt;
using userinput::clickHere;
using userinput::moveMouse;
using userinput::sendKey;
using userinput::tapKey;
using userinput::typeText;

// Names the program asked GetProcAddress for, in order.
std::vector<std::string>& procNamesAsked();
// Answers GetProcAddress in the platform's stead when it returns true.
extern std::function<bool(const std::string& name, FARPROC* answer)> procHook;

// A folder of its own for a test, removed with its files at the end of the test program.
std::string scratchFolder();
// Writes a 16 x 16 icon file of one colour.
void writeIconFile(const std::string& path);
void writeTextFile(const std::string& path, const std::string& text);
// Writes a 24-bit BMP file of one colour (0xRRGGBB).
void writeBmpFile(const std::string& path, int width, int height, uint32_t rgb);

// Resets the toolkit before each test and closes everything after it, with boxes answered.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace tk
