// What the OpenGL view tests share: a toolkit window "win" whose graphic box "win.graph" carries
// the view, the notices shown (seen and answered with Enter by the box watcher), pixels read back from the view, feedback-mode capture
// of what a drawing emits, test pictures written at run time, and the process's resources.
#pragma once

// GoogleTest comes before the X headers the platform layer may bring, whose macros clash with it.
#include <gtest/gtest.h>

#include "boxwatch.h"
#include "glview.h"
#include "messagepump.h"
#include "processresources.h"
#include "toolkit.h"
#include "wine.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glt {

constexpr int viewX = 10, viewY = 10, viewWidth = 160, viewHeight = 120;

// The name of what carries the view: the graph box "win.graph" of window "win", as in the editor;
// under Wine the window "win" itself, with a client area of the box's size. Windows shows OpenGL
// drawn into a child window; Wine 8 here shows none (GetPixel answers CLR_INVALID in it), while it
// shows a top-level window's.
const char* viewName();

// Every message box shown since the last clearNotices, in order; each is answered with Enter.
inline const std::vector<SeenBox>& noticesShown() { return seenBoxes(); }
inline void clearNotices() { clearBoxes(); }
inline std::string noticesText() { return boxesText(); }

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
bool sameColour(const Rgb& a, const Rgb& b, int tolerance = 1);
// A pixel of the current context's back buffer, y counted from the bottom as GL does.
Rgb backPixel(int x, int y);
// A pixel of the graph box as the screen shows it, through a DC of its own; y from the top.
Rgb shownPixel(int x, int y);
void clearView(const Rgb& c);

// A vertex as drawn, mapped back from window coordinates to the drawing's own coordinates.
struct FedVertex {
    float x, y, z;
    float s, t;
};

// A polygon, line or point emitted in feedback mode, or a pass-through marker.
struct FedItem {
    enum Kind { Polygon, Line, Point, PassThrough } kind;
    std::vector<FedVertex> vertices;
    float marker = 0;  // value of a pass-through item
};

// The box of drawing coordinates that the capture sees, one range per axis, and which axis
// goes to the window's depth: a flat shape is looked at face on so that it is not clipped
// away or dropped as a line.
struct CaptureBox {
    float lo[3], hi[3];
    int depthAxis = 2;
};

// Runs draw in feedback mode with a projection of box onto the view (modelview identity) and
// returns what it emitted; error receives the first GL error. A full buffer fails the test.
std::vector<FedItem> capture(const std::function<void()>& draw, const CaptureBox& box, GLenum* error = nullptr);
// The markers of the pass-through items, in order.
std::vector<int> markersOf(const std::vector<FedItem>& items);
// The polygons only.
std::vector<FedItem> polygonsOf(const std::vector<FedItem>& items);

// A picture, rows top first, each pixel 0xAARRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
Picture makePicture(int width, int height, const std::function<uint32_t(int x, int y)>& colour);

// A folder of its own, removed with its files when the test program ends.
std::string scratchFolder();
// A 24-bit bottom-up BMP written by hand.
bool writeBmp(const std::string& path, const Picture& p);
// A JPEG at full quality without chroma subsampling, through libjpeg; false on Windows, which has
// no JPEG writer here.
bool writeJpeg(const std::string& path, const Picture& p);
bool writeBytes(const std::string& path, const std::string& bytes);

// Resets the toolkit, opens the view's window; closes everything after.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens window "win" with what carries the view: the graph box "win.graph", registered as the
    // editor does with mode "opengl", or the window itself under Wine (viewName).
    void openView();
    // openView, then guistartopenGL on viewName().
    void startView();
};

}  // namespace glt
