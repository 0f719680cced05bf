// Model drawing.
#include "drawobj.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "libstate.h"
#include "notice.h"
#include "textutil.h"

namespace {

// The texture list and the confirm flag that the lookups of one drawobj call share.
struct Lookup {
    const char* textlist;
    int confirmflag;
};

// Searches the name/id pairs for key; on success id is the value after the name.
bool findtexture(Lookup& look, const char* key, int& id) {
    const char* p = look.textlist;
    char$ word = firstwordc$(p);
    if (look.confirmflag == 1) {
        const char* answer = "yes";
        confirm(strc$("obj$=", key, " textlist$=", look.textlist), answer);
        if (std::strcmp(answer, "no") == 0) look.confirmflag = 0;
    }
    while (word != "" && word != key) {
        p = nextwordc$(nextwordc$(p));
        word = firstwordc$(p);
    }
    if (word != key) return false;
    id = val(firstwordc$(nextwordc$(p)));
    return true;
}

// glBindTexture is not allowed inside glBegin/glEnd, so a switch closes the batch and opens another.
void switchtexture(int id) {
    glEnd();
    if (id > 0) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
    glBegin(GL_TRIANGLES);
}

// At an object boundary: the texture of prefix + name, else of the default name, else no change.
void bindobject(Lookup& look, const char* key, const char* defaultname) {
    int id = 0;
    if (findtexture(look, key, id)) {
        if (test == 1) notice(strc$("bindtext=", key, " itext=", str$(id)));
        switchtexture(id);
    } else if (findtexture(look, defaultname, id)) {
        if (look.confirmflag == 1) notice(strc$("bindtext=", defaultname, " itext=", str$(id)));
        switchtexture(id);
    }
}

void emittriangle(const obj_type* obj, const polygon_type& t, float scale) {
    const vertex_type& a = obj->vertex[t.a];
    const vertex_type& b = obj->vertex[t.b];
    const vertex_type& c = obj->vertex[t.c];
    float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
    float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
    glNormal3f(e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x);
    for (int corner : {t.a, t.b, t.c}) {
        const vertex_type& v = obj->vertex[corner];
        glTexCoord2f(obj->mapcoord[corner].u, obj->mapcoord[corner].v);
        glVertex3f(v.x * scale, v.y * scale, v.z * scale);
    }
}

}  // namespace

float drawscale(const obj_type* obj, int size) {
    if (size <= 0) return 1.0f;
    float r = 0.001f;
    for (int i = 0; i < obj->nvertices; ++i) {
        const vertex_type& v = obj->vertex[i];
        for (float coordinate : {v.x, v.y, v.z}) r = max(r, 0.5f * r + 0.5f * std::fabs(coordinate));
    }
    return static_cast<float>(size) / r;
}

void drawobj(const obj_type* obj, const char* textlist, const char* defaultname) {
    Lookup look{textlist, test};
    int k = 0;
    int boundary = obj->objfirst[0];
    if (look.confirmflag == 1) notice(strc$("obj$=", obj->objname[0], " textlist$=", textlist));
    float scale = drawscale(obj, size);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < obj->npolygons; ++i) {
        if (i >= boundary) {
            // Objects without triangles are passed over; the end marker stops the advance.
            while (boundary <= i && k < maxobjects - 1) boundary = obj->objfirst[++k];
            char$ key = obj->prefix + obj->objname[k - 1];
            bindobject(look, key, defaultname);
        }
        emittriangle(obj, obj->polygon[i], scale);
    }
    glEnd();
}

void drawobj2(const obj_type* obj) {
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < obj->npolygons; ++i) {
        const polygon_type& t = obj->polygon[i];
        for (int corner : {t.a, t.b, t.c}) {
            const vertex_type& v = obj->vertex[corner];
            glTexCoord2f(v.x, v.y);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}
