// obj_type: the fixed-capacity model record one exported call reads a 3DS file into and draws.
#pragma once

#include "textutil.h"

constexpr int maxvertices = 64000;
constexpr int maxpolygons = 64000;
constexpr int maxmapcoords = 64000;
constexpr int maxobjects = 200;
constexpr int objnamelen = 200;
// objfirst after the last object read.
constexpr int objfirstend = 9999999;

struct vertex_type {
    float x, y, z;
};

struct polygon_type {
    int a, b, c;  // corners as indices into vertex, already offset into the flat array
    int flags;    // the face flags word of the file, zero-extended
};

struct mapcoord_type {
    float u, v;
};

struct obj_type {
    char objname[maxobjects][objnamelen];  // object names; the reader fills at most 199 slots
    int objfirst[maxobjects];              // index in polygon of each object's first triangle
    char$ prefix;                          // texture-name prefix derived from the file name
    int nvertices;                         // entries of vertex in use
    int npolygons;                         // entries of polygon in use
    int ntextures;                         // mapping coordinates read
    vertex_type vertex[maxvertices];       // positions in file units
    polygon_type polygon[maxpolygons];     // triangles
    mapcoord_type mapcoord[maxmapcoords];  // texture coordinates, by vertex index
};

// A zeroed record (about 2.3 MB, so never on the stack); nullptr when out of memory.
obj_type* newobj();
void freeobj(obj_type* obj);
// The entry points' one record, made on first use: all zero whenever no call is using it.
obj_type* keptobj();
// Zeroes what a read into obj can have written, from the counts and the end marker it left: the
// names and object starts up to the marker (all of them when there is none), the vertices and
// triangles in use, the mapping coordinates up to nvertices + ntextures (a list goes to its own
// mesh's vertices, which come at most nvertices in), the prefix and the counts.
void clearobj(obj_type* obj);
