// Model drawing: a filled obj_type as immediate-mode OpenGL triangles, recorded into whatever
// display list the caller has open. Only the texture binding is changed.
#pragma once

#include "objtype.h"

// Scaled triangles with a face normal each, a texture coordinate per corner, and a texture bound
// at each object boundary, looked up by prefix + object name in textlist (name/id word pairs),
// else by defaultname.
void drawobj(const obj_type* obj, const char* textlist, const char* defaultname);
// The bare variant: file units, no normals, no binding; each corner's x, y as its coordinate.
void drawobj2(const obj_type* obj);
// The factor that brings the model to size: size over a running half-way maximum of |x|, |y|, |z|
// over the vertices in order; 1 when size is 0 or below.
float drawscale(const obj_type* obj, int size);
