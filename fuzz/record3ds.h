// What both 3DS fuzz targets ask of the reader: whatever the bytes, the record keeps its
// invariants and the prefix derived from them stays within its field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objtype.h"

// Ends the run (a crash libFuzzer records) when ok is false.
void check(bool ok);
// Reads data into obj, a record as newobj makes it or as the previous call left it, which is
// cleared first as the library clears its kept record; then checks the record: counts within capacity, every
// triangle corner inside the record, object starts non-decreasing up to the end marker, names
// zero-terminated. The first bytes, taken as a path, also go through the prefix derivation.
void readandcheck(obj_type* obj, const uint8_t* data, size_t size);
