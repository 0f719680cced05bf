// The 3DS reader: the geometry chunks of a 3DS file (objects, vertex, face and mapping-coordinate
// lists) into an obj_type record; every other chunk is skipped by its length.
#pragma once

#include <cstddef>

#include "objtype.h"

// Reads the file at path into a fresh record: 1 when it was read, 0 when it can't be opened
// (or can't be held in memory). The record's prefix is set either way.
int Load3DSobj(obj_type* obj, const char* path);
// The texture-name prefix: the first word of the file name after the last backslash, without
// its last four characters.
void setprefix(obj_type* obj, const char* path);
// Walks 3DS bytes held in memory into a fresh record.
void read3ds(obj_type* obj, const unsigned char* data, size_t n);
// Shows the record's three counts in three message boxes.
void msgobjet(const obj_type* obj);
void msgcounts(int nvertices, int npolygons, int ntextures);
