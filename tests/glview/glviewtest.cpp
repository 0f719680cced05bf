// The shared OpenGL view test helpers of glviewtest.h.
#include "glviewtest.h"

#include "scratchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
// After <cstdio>: libjpeg's header uses FILE without including it.
#include <jpeglib.h>
#endif

namespace glt {

namespace {

void put16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put32(std::string& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A projection that maps the box onto the clip cube, the depth axis onto window depth.
void loadBoxProjection(const CaptureBox& box) {
    int axes[3] = {0, 1, 2};
    if (box.depthAxis == 0) axes[0] = 1, axes[1] = 2, axes[2] = 0;
    if (box.depthAxis == 1) axes[0] = 0, axes[1] = 2, axes[2] = 1;
    GLdouble m[16] = {};  // column-major
    for (int row = 0; row < 3; ++row) {
        int axis = axes[row];
        double span = double(box.hi[axis]) - box.lo[axis];
        m[axis * 4 + row] = 2 / span;
        m[12 + row] = -(double(box.hi[axis]) + box.lo[axis]) / span;
    }
    m[15] = 1;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(m);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

// A feedback vertex taken back through the viewport and the box projection.
FedVertex unmap(const CaptureBox& box, const float* v) {
    int axes[3] = {0, 1, 2};
    if (box.depthAxis == 0) axes[0] = 1, axes[1] = 2, axes[2] = 0;
    if (box.depthAxis == 1) axes[0] = 0, axes[1] = 2, axes[2] = 1;
    double ndc[3] = {2.0 * v[0] / viewWidth - 1, 2.0 * v[1] / viewHeight - 1, 2.0 * v[2] - 1};
    double obj[3];
    for (int row = 0; row < 3; ++row) {
        int axis = axes[row];
        obj[axis] = box.lo[axis] + (ndc[row] + 1) / 2 * (double(box.hi[axis]) - box.lo[axis]);
    }
    // GL_3D_COLOR_TEXTURE: x, y, z, four colour values, four texture coordinates.
    return {float(obj[0]), float(obj[1]), float(obj[2]), v[7] / v[10], v[8] / v[10]};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool sameColour(const Rgb& a, const Rgb& b, int tolerance) {
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

Rgb backPixel(int x, int y) {
    glReadBuffer(GL_BACK);
    GLubyte p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

const char* viewName() { return runningUnderWine() ? "win" : "win.graph"; }

Rgb shownPixel(int x, int y) {
    HWND box = guigethandle(viewName());
    HDC dc = GetDC(box);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(box, dc);
    if (c == CLR_INVALID) return {-1, -1, -1};
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

void clearView(const Rgb& c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<FedItem> capture(const std::function<void()>& draw, const CaptureBox& box, GLenum* error) {
    static std::vector<GLfloat> buffer(1 << 20);
    while (glGetError() != GL_NO_ERROR) {}
    glViewport(0, 0, viewWidth, viewHeight);
    loadBoxProjection(box);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (error) *error = glGetError();
    if (used < 0) ADD_FAILURE() << "the feedback buffer of " << buffer.size() << " values overflowed";
    std::vector<FedItem> items;
    const size_t vertexSize = 11;
    size_t i = 0, end = size_t(std::max(used, 0));
    while (i < end) {
        GLint token = GLint(buffer[i++]);
        size_t count = 0;
        FedItem item{FedItem::Point, {}, 0};
        if (token == GL_PASS_THROUGH_TOKEN && i < end) {
            items.push_back({FedItem::PassThrough, {}, buffer[i++]});
            continue;
        }
        if (token == GL_POLYGON_TOKEN && i < end)
            item.kind = FedItem::Polygon, count = size_t(buffer[i++]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            item.kind = FedItem::Line, count = 2;
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN)
            count = 1;
        else {
            ADD_FAILURE() << "unknown feedback token " << token << " at " << i - 1;
            break;
        }
        if (count > (end - i) / vertexSize) {
            ADD_FAILURE() << "feedback item of " << count << " vertices cut short";
            break;
        }
        for (size_t k = 0; k < count; ++k, i += vertexSize) item.vertices.push_back(unmap(box, &buffer[i]));
        items.push_back(item);
    }
    return items;
}

std::vector<int> markersOf(const std::vector<FedItem>& items) {
    std::vector<int> out;
    for (const FedItem& item : items)
        if (item.kind == FedItem::PassThrough) out.push_back(int(item.marker));
    return out;
}

std::vector<FedItem> polygonsOf(const std::vector<FedItem>& items) {
    std::vector<FedItem> out;
    for (const FedItem& item : items)
        if (item.kind == FedItem::Polygon) out.push_back(item);
    return out;
}

Picture makePicture(int width, int height, const std::function<uint32_t(int x, int y)>& colour) {
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels.push_back(colour(x, y));
    return p;
}

std::string scratchFolder() { return ::scratchFolder("glview-test-"); }

bool writeBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

bool writeBmp(const std::string& path, const Picture& p) {
    unsigned rowBytes = (unsigned(p.width) * 3 + 3) & ~3u, imageBytes = rowBytes * unsigned(p.height);
    std::string bmp = "BM";
    put32(bmp, 14 + 40 + imageBytes), put32(bmp, 0), put32(bmp, 14 + 40);
    put32(bmp, 40), put32(bmp, unsigned(p.width)), put32(bmp, unsigned(p.height));
    put16(bmp, 1), put16(bmp, 24), put32(bmp, 0), put32(bmp, imageBytes);
    put32(bmp, 2835), put32(bmp, 2835), put32(bmp, 0), put32(bmp, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            row += char(c & 0xFF), row += char((c >> 8) & 0xFF), row += char((c >> 16) & 0xFF);
        }
        bmp += row + std::string(rowBytes - row.size(), '\0');
    }
    return writeBytes(path, bmp);
}

#ifdef _WIN32
// No JPEG writer on Windows: the decoder's JPEG is checked there on committed pictures (jpeg_tests).
bool writeJpeg(const std::string&, const Picture&) { return false; }
#else
bool writeJpeg(const std::string& path, const Picture& p) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The pictures are small and well formed: libjpeg's default error handler (exit) never runs.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(p.width);
    info.image_height = JDIMENSION(p.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(p.width) * 3);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.at(x, y);
            row[size_t(x) * 3] = JSAMPLE((c >> 16) & 0xFF);
            row[size_t(x) * 3 + 1] = JSAMPLE((c >> 8) & 0xFF);
            row[size_t(x) * 3 + 2] = JSAMPLE(c & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
#endif

void ViewTest::SetUp() {
    answerBoxesWith({});
    guiinit();
    pumpMessages();
    clearNotices();
}

void ViewTest::TearDown() {
    guistopopenGL();
    guiclose("nomsg");
    pumpMessages();
    clearNotices();
}

void ViewTest::openView() {
    if (std::string(viewName()) == "win") {
        // The outer size that gives the client area the view's size.
        openwindow("win", "glview test", 40, 40, viewWidth, viewHeight, guiwinstyle, 0);
        RECT outer{}, client{};
        GetWindowRect(guihwnd, &outer);
        GetClientRect(guihwnd, &client);
        MoveWindow(guihwnd, outer.left, outer.top, outer.right - outer.left + viewWidth - client.right,
                   outer.bottom - outer.top + viewHeight - client.bottom, TRUE);
    } else {
        addgraphicbox("win.graph", viewX, viewY, viewWidth, viewHeight, "opengl", 0);
        openwindow("win", "glview test", 40, 40, viewWidth + 40, viewHeight + 60, guiwinstyle, 0);
    }
    pumpMessages();
}

void ViewTest::startView() {
    openView();
    guistartopenGL(viewName());
}

}  // namespace glt
