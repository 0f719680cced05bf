// One-call drawing helpers for an OpenGL view: GLU quadrics, flat squares, rectangles, walls and
// quads with repeated texture coordinates, triangles, a line, and two four-float vectors.
#pragma once

// Quadrics, drawn at once with GLU's defaults (filled, smooth normals, outward); the "tex"
// variants also generate texture coordinates. Disks face +z.
void guisphere(double radius, int slices, int stacks);
void guitexsphere(double radius, int slices, int stacks);
void guicylinder(double base, double top, double height, int slices, int stacks);
void guitexcylinder(double base, double top, double height, int slices, int stacks);
void guidisk(double inner, double outer, int slices, int loops);
void guitexdisk(double inner, double outer, int slices, int loops);
void guipartialdisk(double inner, double outer, double start, double sweep, int slices, int loops);
void guitexpartialdisk(double inner, double outer, double start, double sweep, int slices, int loops);

// Flat shapes; t is how often the bound texture repeats across them.
void guisquarexy(float s);
void guisquareyz(float s);
void guitexsquarexy(float s, float t);
void guitexwall(float w, float z, float t);
// A wall turned by angle degrees about z, with pi taken as 3.1416.
void guitexwallangle(float w, float z, float angle, float t);
void guitexrectyz(float a, float b, float t);
void guitexrectxy(float a, float b, float t);
void guitexrectxyturned(float a, float b, float t);
void guitexquad(const float p1[3], const float p2[3], const float p3[3], const float p4[3], float ts, float tt);
void guitriangle(const float p1[3], const float p2[3], const float p3[3]);
void guitextriangle(const float p1[3], const float p2[3], const float p3[3]);
void guiline(const float p1[3], const float p2[3]);

// Four floats in a static array, for calls such as glLightfv; valid until the next call of the
// same helper. The two helpers own separate arrays.
float* guivector4(float a, float b, float c, float d);
float* guivector4b(float a, float b, float c, float d);
