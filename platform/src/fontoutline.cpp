// wglUseFontOutlinesA: one display list per glyph of the font selected into a DC, built from the
// face's FreeType outlines. Curves are flattened to the deviation, faces tessellated with GLU,
// extruded along -z with side walls; the em square is 1.0 and every list ends by moving on by
// the glyph's advance.
#include "font.h"
#include "fontconfiguration.h"
#include "gdiobj.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

struct Point {
    double x, y;
};
using Contour = std::vector<Point>;

// The file and face index fontconfig picks for a logical font.
bool matchFontFile(const std::string& family, bool bold, bool italic, std::string* file, int* index) {
    plat::awaitFontConfiguration();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (ok) *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    FcPatternDestroy(match);
    return ok;
}

// The face of the last logical font asked for, kept open: a text asks for each run of
// consecutive codes in a call of its own, all in the same font.
struct OpenFace {
    std::string family;
    bool bold = false, italic = false;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~OpenFace();
};

void closeFace(OpenFace& f) {
    if (f.face) FT_Done_Face(f.face);
    if (f.library) FT_Done_FreeType(f.library);
    f.face = nullptr;
    f.library = nullptr;
}

OpenFace::~OpenFace() { closeFace(*this); }

OpenFace lastFace;

FT_Face faceFor(const LOGFONTA& lf) {
    std::string family = plat::fontFamilyOf(lf);
    bool bold = lf.lfWeight >= 600, italic = lf.lfItalic != 0;
    OpenFace& f = lastFace;
    if (f.face && family == f.family && bold == f.bold && italic == f.italic) return f.face;
    closeFace(f);
    std::string file;
    int index = 0;
    if (!matchFontFile(family, bold, italic, &file, &index)) return nullptr;
    if (FT_Init_FreeType(&f.library)) {
        f.library = nullptr;
        return nullptr;
    }
    if (FT_New_Face(f.library, file.c_str(), index, &f.face)) f.face = nullptr;
    if (!f.face || !f.face->units_per_EM) {
        closeFace(f);
        return nullptr;
    }
    f.family = family, f.bold = bold, f.italic = italic;
    return f.face;
}

// Collects an outline as polylines, curves cut into segments no further than `tolerance` from
// the curve (in font units).
struct Flattener {
    std::vector<Contour> contours;
    double tolerance;
    Point last{};

    static Point at(const FT_Vector* v) { return {double(v->x), double(v->y)}; }

    void quadratic(Point p0, Point c, Point p1) {
        double d = std::hypot(p0.x - 2 * c.x + p1.x, p0.y - 2 * c.y + p1.y);
        int steps = std::max(1, std::min(64, int(std::ceil(std::sqrt(d / (4 * tolerance))))));
        for (int i = 1; i <= steps; ++i) {
            double t = double(i) / steps, u = 1 - t;
            contours.back().push_back(
                {u * u * p0.x + 2 * u * t * c.x + t * t * p1.x, u * u * p0.y + 2 * u * t * c.y + t * t * p1.y});
        }
    }

    void cubic(Point p0, Point c1, Point c2, Point p1) {
        double d = std::max(std::hypot(p0.x - 2 * c1.x + c2.x, p0.y - 2 * c1.y + c2.y),
                            std::hypot(c1.x - 2 * c2.x + p1.x, c1.y - 2 * c2.y + p1.y));
        int steps = std::max(1, std::min(64, int(std::ceil(std::sqrt(3 * d / (4 * tolerance))))));
        for (int i = 1; i <= steps; ++i) {
            double t = double(i) / steps, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
            contours.back().push_back(
                {a * p0.x + b * c1.x + c * c2.x + e * p1.x, a * p0.y + b * c1.y + c * c2.y + e * p1.y});
        }
    }

    static int moveTo(const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        f->contours.emplace_back();
        f->last = at(to);
        f->contours.back().push_back(f->last);
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        f->last = at(to);
        f->contours.back().push_back(f->last);
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        f->quadratic(f->last, at(control), at(to));
        f->last = at(to);
        return 0;
    }
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        auto* f = static_cast<Flattener*>(user);
        f->cubic(f->last, at(c1), at(c2), at(to));
        f->last = at(to);
        return 0;
    }
};

std::vector<Contour> flattenOutline(FT_Outline* outline, double tolerance) {
    Flattener f;
    f.tolerance = tolerance;
    FT_Outline_Funcs funcs{};
    funcs.move_to = Flattener::moveTo;
    funcs.line_to = Flattener::lineTo;
    funcs.conic_to = Flattener::conicTo;
    funcs.cubic_to = Flattener::cubicTo;
    FT_Outline_Decompose(outline, &funcs, &f);
    for (Contour& c : f.contours) {
        // The closing point repeats the first; the tessellator and the walls close contours anyway.
        if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
    }
    return f.contours;
}

// Vertices made by the tessellator where contours cross live until the polygon is done.
std::deque<std::vector<GLdouble>> combined;

void CALLBACK tessBegin(GLenum type) { glBegin(type); }
void CALLBACK tessEnd() { glEnd(); }
void CALLBACK tessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
// With an edge-flag callback GLU emits independent triangles only, with their outline edges
// marked, so the glyph also draws right in line polygon mode.
void CALLBACK tessEdgeFlag(GLboolean flag) { glEdgeFlag(flag); }
void CALLBACK tessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out) {
    combined.push_back({coords[0], coords[1], coords[2]});
    *out = combined.back().data();
}

// One filled face of the glyph at height z, facing +z or -z.
void drawFace(GLUtesselator* tess, const std::vector<Contour>& contours, double scale, double z, bool front) {
    std::vector<std::vector<GLdouble>> vertices;
    for (const Contour& c : contours)
        for (const Point& p : c) vertices.push_back({p.x * scale, p.y * scale, z});
    glNormal3d(0, 0, front ? 1 : -1);
    gluTessNormal(tess, 0, 0, front ? 1 : -1);
    gluTessBeginPolygon(tess, nullptr);
    size_t k = 0;
    for (const Contour& c : contours) {
        gluTessBeginContour(tess);
        for (size_t i = 0; i < c.size(); ++i, ++k) gluTessVertex(tess, vertices[k].data(), vertices[k].data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    combined.clear();
}

// Side walls between the front face and the back face at -extrusion, with outward normals.
void drawWalls(const std::vector<Contour>& contours, double scale, double extrusion, bool fillOnRight) {
    glBegin(GL_QUADS);
    for (const Contour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            Point a = c[i], b = c[(i + 1) % c.size()];
            double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            if (len == 0) continue;
            double nx = -dy / len, ny = dx / len;
            if (!fillOnRight) nx = -nx, ny = -ny;
            glNormal3d(nx, ny, 0);
            glVertex3d(a.x * scale, a.y * scale, 0);
            glVertex3d(a.x * scale, a.y * scale, -extrusion);
            glVertex3d(b.x * scale, b.y * scale, -extrusion);
            glVertex3d(b.x * scale, b.y * scale, 0);
        }
    }
    glEnd();
}

void drawLines(const std::vector<Contour>& contours, double scale) {
    for (const Contour& c : contours) {
        glBegin(GL_LINE_LOOP);
        for (const Point& p : c) glVertex3d(p.x * scale, p.y * scale, 0);
        glEnd();
    }
}

void fillMetrics(FT_GlyphSlot slot, double scale, GLYPHMETRICSFLOAT* m) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    m->gmfBlackBoxX = float((box.xMax - box.xMin) * scale);
    m->gmfBlackBoxY = float((box.yMax - box.yMin) * scale);
    m->gmfptGlyphOrigin = {float(box.xMin * scale), float(box.yMax * scale)};
    m->gmfCellIncX = float(slot->advance.x * scale);
    m->gmfCellIncY = 0;
}

}  // namespace

extern "C" {

BOOL WINAPI wglUseFontOutlinesA(HDC hdc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation, FLOAT extrusion,
                                int format, LPGLYPHMETRICSFLOAT metrics) {
    plat::DC* dc = plat::dcOf(hdc);
    plat::GdiObject* font = dc ? plat::gdiObjectOfKind(dc->font, plat::GdiKind::Font) : nullptr;
    if (!font) font = plat::gdiObjectOfKind(GetStockObject(SYSTEM_FONT), plat::GdiKind::Font);
    FT_Face face = font ? faceFor(font->font.lf) : nullptr;
    if (!face) return FALSE;
    double scale = 1.0 / face->units_per_EM;
    // A deviation of 0 asks for the finest flattening; a hundredth of the em is below what shows.
    double tolerance = std::max(double(deviation), 0.002) * face->units_per_EM;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<void(CALLBACK*)()>(tessBegin));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<void(CALLBACK*)()>(tessEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<void(CALLBACK*)()>(tessVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<void(CALLBACK*)()>(tessCombine));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<void(CALLBACK*)()>(tessEdgeFlag));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    for (DWORD i = 0; i < count; ++i) {
        // Glyph codes are bytes of the ANSI code page, taken as Latin-1.
        FT_UInt glyph = FT_Get_Char_Index(face, (first + i) & 0xFF);
        bool loaded = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
                      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
        std::vector<Contour> contours;
        if (loaded) contours = flattenOutline(&face->glyph->outline, tolerance);
        bool fillOnRight = loaded && FT_Outline_Get_Orientation(&face->glyph->outline) == FT_ORIENTATION_TRUETYPE;
        glNewList(listBase + i, GL_COMPILE);
        if (format == WGL_FONT_LINES) {
            drawLines(contours, scale);
        } else if (!contours.empty()) {
            drawFace(tess, contours, scale, 0, true);
            if (extrusion != 0) {
                drawFace(tess, contours, scale, -extrusion, false);
                drawWalls(contours, scale, extrusion, fillOnRight);
            }
        }
        glTranslated(loaded ? face->glyph->advance.x * scale : 0, 0, 0);
        glEndList();
        if (metrics) {
            metrics[i] = GLYPHMETRICSFLOAT{};
            if (loaded) fillMetrics(face->glyph, scale, &metrics[i]);
        }
    }
    gluDeleteTess(tess);
    return TRUE;
}

}  // extern "C"
