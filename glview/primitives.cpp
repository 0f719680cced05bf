// Drawing helpers: each draws at once into the current context or the list being compiled and
// sets no colour, material, binding or enable of its own.
#include "primitives.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// Picks which GLU call drawQuadric makes, and so how it reads the four numbers in QuadricArgs.
enum class Shape { Sphere, Cylinder, Disk, PartialDisk };

// The meaning of a to d depends on the shape. Sphere uses a as radius. Cylinder uses a, b and c as
// base radius, top radius and height. Disk uses a and b as inner and outer radius, and PartialDisk
// adds c and d as start and sweep angles; loops serves as stacks for spheres and cylinders.
struct QuadricArgs {
    double a, b, c, d;
    int slices, loops;
};

// A GLU quadric made for one drawing and deleted afterwards.
void drawQuadric(Shape shape, const QuadricArgs& q, bool textured) {
    GLUquadric* quadric = gluNewQuadric();
    // If GLU cannot make a quadric, the call draws nothing and reports nothing.
    if (!quadric) return;
    // Texture coordinates are generated only for the textured variants; otherwise none are sent.
    if (textured) gluQuadricTexture(quadric, GL_TRUE);
    switch (shape) {
    case Shape::Sphere: gluSphere(quadric, q.a, q.slices, q.loops); break;
    case Shape::Cylinder: gluCylinder(quadric, q.a, q.b, q.c, q.slices, q.loops); break;
    case Shape::Disk:
        // Sets the current normal to +z before the flat disk is drawn.
        glNormal3d(0, 0, 1);
        gluDisk(quadric, q.a, q.b, q.slices, q.loops);
        break;
    case Shape::PartialDisk:
        glNormal3d(0, 0, 1);
        gluPartialDisk(quadric, q.a, q.b, q.slices, q.loops, q.c, q.d);
        break;
    }
    // The quadric is deleted after every draw, so no GLU settings carry from one call to the next.
    gluDeleteQuadric(quadric);
}

// One quad corner: s and t are texture coordinates, x, y and z the position.
struct Corner {
    float s, t;
    float x, y, z;
};

// Sends the four corners in the order given; s and t are sent only when textured, so untextured
// callers can leave them zero.
void quad(const Corner (&c)[4], bool textured) {
    glBegin(GL_QUADS);
    for (const Corner& k : c) {
        if (textured) glTexCoord2f(k.s, k.t);
        glVertex3f(k.x, k.y, k.z);
    }
    glEnd();
}

float half(float size) { return 0.5f * size; }

// Fixed buffers returned by guivector4 and guivector4b. Each call overwrites its own buffer, so
// two vectors needed at once must come one from each function.
float vector4a[4];
float vector4b[4];

}  // namespace

void guisphere(double radius, int slices, int stacks) {
    drawQuadric(Shape::Sphere, {radius, 0, 0, 0, slices, stacks}, false);
}

void guitexsphere(double radius, int slices, int stacks) {
    drawQuadric(Shape::Sphere, {radius, 0, 0, 0, slices, stacks}, true);
}

void guicylinder(double base, double top, double height, int slices, int stacks) {
    drawQuadric(Shape::Cylinder, {base, top, height, 0, slices, stacks}, false);
}

void guitexcylinder(double base, double top, double height, int slices, int stacks) {
    drawQuadric(Shape::Cylinder, {base, top, height, 0, slices, stacks}, true);
}

void guidisk(double inner, double outer, int slices, int loops) {
    drawQuadric(Shape::Disk, {inner, outer, 0, 0, slices, loops}, false);
}

void guitexdisk(double inner, double outer, int slices, int loops) {
    drawQuadric(Shape::Disk, {inner, outer, 0, 0, slices, loops}, true);
}

void guipartialdisk(double inner, double outer, double start, double sweep, int slices, int loops) {
    drawQuadric(Shape::PartialDisk, {inner, outer, start, sweep, slices, loops}, false);
}

void guitexpartialdisk(double inner, double outer, double start, double sweep, int slices, int loops) {
    drawQuadric(Shape::PartialDisk, {inner, outer, start, sweep, slices, loops}, true);
}

// s is half the side here: s = 1 gives a 2 by 2 square centred on the origin in the z = 0 plane.
void guisquarexy(float s) { quad({{0, 0, -s, -s, 0}, {0, 0, s, -s, 0}, {0, 0, s, s, 0}, {0, 0, -s, s, 0}}, false); }

void guisquareyz(float s) { quad({{0, 0, 0, -s, -s}, {0, 0, 0, s, -s}, {0, 0, 0, s, s}, {0, 0, 0, -s, s}}, false); }

// t is the number of texture repeats along each side; t = 2 tiles the square 2 by 2.
void guitexsquarexy(float s, float t) {
    quad({{0, 0, -s, -s, 0}, {t, 0, s, -s, 0}, {t, t, s, s, 0}, {0, t, -s, s, 0}}, true);
}

// A wall in the x = 0 plane, w wide and centred on y, rising from z = 0 to z.
void guitexwall(float w, float z, float t) {
    float h = half(w);
    quad({{0, 0, 0, -h, 0}, {t, 0, 0, h, 0}, {t, t, 0, h, z}, {0, t, 0, -h, z}}, true);
}

// With angle 0, cos is 1 and hx is 0, which gives the same wall as guitexwall. With angle 90, hy
// is nearly 0 and the wall runs along x.
void guitexwallangle(float w, float z, float angle, float t) {
    double radians = angle * 3.1416 / 180;
    float c = float(std::cos(radians)), s = float(std::sin(radians));
    float hx = s * w * 0.5f, hy = c * w * 0.5f;
    quad({{0, 0, -hx, -hy, 0}, {t, 0, hx, hy, 0}, {t, t, hx, hy, z}, {0, t, -hx, -hy, z}}, true);
}

// A rectangle in the x = 0 plane, a along y and b along z, centred on the origin.
void guitexrectyz(float a, float b, float t) {
    float ha = half(a), hb = half(b);
    quad({{0, 0, 0, -ha, -hb}, {t, 0, 0, ha, -hb}, {t, t, 0, ha, hb}, {0, t, 0, -ha, hb}}, true);
}

// The texture stops at 0.995 of its repeats along t, slightly short of the top edge.
void guitexrectxy(float a, float b, float t) {
    float ha = half(a), hb = half(b), top = 0.995f * t;
    quad({{0, 0, -ha, -hb, 0}, {t, 0, ha, -hb, 0}, {t, top, ha, hb, 0}, {0, top, -ha, hb, 0}}, true);
}

// The texture coordinates sit one corner further round than in guitexrectxy, turning the texture a
// quarter turn.
void guitexrectxyturned(float a, float b, float t) {
    float ha = half(a), hb = half(b);
    quad({{t, 0, -ha, -hb, 0}, {t, t, ha, -hb, 0}, {0, t, ha, hb, 0}, {0, 0, -ha, hb, 0}}, true);
}

// ts repeats run from p1 to p2 and tt repeats from p2 to p3, so the points must go round the quad
// in order.
void guitexquad(const float p1[3], const float p2[3], const float p3[3], const float p4[3], float ts, float tt) {
    quad({{0, 0, p1[0], p1[1], p1[2]},
          {ts, 0, p2[0], p2[1], p2[2]},
          {ts, tt, p3[0], p3[1], p3[2]},
          {0, tt, p4[0], p4[1], p4[2]}},
         true);
}

void guitriangle(const float p1[3], const float p2[3], const float p3[3]) {
    glBegin(GL_TRIANGLES);
    glVertex3fv(p1);
    glVertex3fv(p2);
    glVertex3fv(p3);
    glEnd();
}

// The texture coordinates are fixed whatever the triangle's size, so larger triangles stretch the
// texture.
void guitextriangle(const float p1[3], const float p2[3], const float p3[3]) {
    glBegin(GL_TRIANGLES);
    glTexCoord2f(0, 0);
    glVertex3fv(p1);
    glTexCoord2f(2, 4);
    glVertex3fv(p2);
    glTexCoord2f(4, 0);
    glVertex3fv(p3);
    glEnd();
}

void guiline(const float p1[3], const float p2[3]) {
    glBegin(GL_LINES);
    glVertex3fv(p1);
    glVertex3fv(p2);
    glEnd();
}

float* guivector4(float a, float b, float c, float d) {
    vector4a[0] = a, vector4a[1] = b, vector4a[2] = c, vector4a[3] = d;
    return vector4a;
}

float* guivector4b(float a, float b, float c, float d) {
    vector4b[0] = a, vector4b[1] = b, vector4b[2] = c, vector4b[3] = d;
    return vector4b;
}
