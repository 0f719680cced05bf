// load3DStriangles: the triangles of a model handed to the caller, with the same scaling, normals
// and texture coordinates the drawing emits, for programs that write the model elsewhere.
#include "meshload.h"

#include "drawobj.h"
#include "libstate.h"
#include "objtype.h"
#include "reader3ds.h"

namespace {

void handtriangle(const obj_type* obj, const polygon_type& t, float scale, meshtrianglesink sink, void* context) {
    const int corner[3] = {t.a, t.b, t.c};
    float position[9], uv[6];
    for (int k = 0; k < 3; ++k) {
        const vertex_type& v = obj->vertex[corner[k]];
        position[3 * k] = v.x * scale;
        position[3 * k + 1] = v.y * scale;
        position[3 * k + 2] = v.z * scale;
        uv[2 * k] = obj->mapcoord[corner[k]].u;
        uv[2 * k + 1] = obj->mapcoord[corner[k]].v;
    }
    // The face normal is taken from the unscaled corners, as the drawing takes it.
    const vertex_type& a = obj->vertex[t.a];
    const vertex_type& b = obj->vertex[t.b];
    const vertex_type& c = obj->vertex[t.c];
    float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
    float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
    const float normal[3] = {e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x};
    sink(context, position, normal, uv);
}

}  // namespace

extern "C" MESHLOAD_API int load3DStriangles(const char* path, int scaleto, meshtrianglesink sink, void* context) {
    test = 0;
    obj_type* obj = keptobj();
    if (obj == nullptr || path == nullptr) return 0;
    int read = Load3DSobj(obj, path);
    if (read == 1 && sink != nullptr) {
        float scale = drawscale(obj, scaleto);
        for (int i = 0; i < obj->npolygons; ++i) handtriangle(obj, obj->polygon[i], scale, sink, context);
    }
    clearobj(obj);
    return read == 1 ? 1 : 0;
}
