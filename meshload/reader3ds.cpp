// The 3DS reader. The file is read in one go and walked from memory: a chunk is a 6-byte header
// (16-bit id, 32-bit length including the header) and its content. The walk is flat: containers
// are entered by going on at their first child, lists are read by their own counts, and any
// other chunk is skipped by its length. Every read is checked against the bytes left: list
// values past the end of the file read as 0, and a skip that would go backwards or past the end
// ends the walk.
#include "reader3ds.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "libstate.h"
#include "notice.h"
#include "textutil.h"

namespace {

constexpr unsigned chunkmain = 0x4D4D;
constexpr unsigned chunkeditor = 0x3D3D;
constexpr unsigned chunkobject = 0x4000;
constexpr unsigned chunktrimesh = 0x4100;
constexpr unsigned chunkvertices = 0x4110;
constexpr unsigned chunkfaces = 0x4120;
constexpr unsigned chunkmapcoords = 0x4140;
constexpr size_t headerlen = 6;
constexpr bool littlehost = std::endian::native == std::endian::little;
// A model within the record's capacity takes a few megabytes of a file; nothing past this is read.
constexpr size_t maxfilebytes = size_t(256) << 20;

static_assert(sizeof(vertex_type) == 12 && sizeof(mapcoord_type) == 8,
              "vertex and mapping-coordinate entries are copied as the file stores them");

// The bytes being walked and the walk's counts; these go into the record at the end.
struct Walk {
    const unsigned char* data;  // the whole file
    size_t n;                   // its length
    size_t pos = 0;             // the next chunk header, or the list being read
    int objindex = -1;          // slot of the latest object
    int nvertices = 0;
    int npolygons = 0;
    int ntextures = 0;
    int meshbase = 0;   // vertices held before the latest vertex list: the base of face corners
    int meshstart = 0;  // vertices held when the latest triangle mesh began: the base of its coordinates
};

// Little-endian unsigned value of width bytes at offset; bytes past the end read as 0.
uint32_t readle(const Walk& w, size_t at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        if (at + i < w.n) v |= static_cast<uint32_t>(w.data[at + i]) << (8 * i);
    }
    return v;
}

float readfloat(const Walk& w, size_t at) { return std::bit_cast<float>(readle(w, at, 4)); }

// Reads a list's count and moves on to its first entry.
unsigned readcount(Walk& w) {
    unsigned count = readle(w, w.pos, 2);
    w.pos += 2;
    return count;
}

bool listfits(const Walk& w, size_t bytes, int first, unsigned count, int capacity) {
    return w.pos + bytes <= w.n && first + static_cast<int>(count) <= capacity;
}

// A NaN or infinite coordinate reads as 0: the drawing scales every vertex by the model's extent,
// which one such value would turn into NaN for the whole model.
float finitecoordinate(float f) { return std::isfinite(f) ? f : 0.0f; }

void readvertices(obj_type* obj, Walk& w) {
    unsigned count = readcount(w);
    size_t bytes = static_cast<size_t>(count) * 12;
    if (littlehost && listfits(w, bytes, w.nvertices, count, maxvertices)) {
        std::memcpy(&obj->vertex[w.nvertices], w.data + w.pos, bytes);
        for (unsigned i = 0; i < count; ++i) {
            vertex_type& v = obj->vertex[w.nvertices + static_cast<int>(i)];
            v = {finitecoordinate(v.x), finitecoordinate(v.y), finitecoordinate(v.z)};
        }
    } else {
        // Past capacity every entry lands in the last slot, each overwriting the one before.
        for (unsigned i = 0; i < count; ++i) {
            vertex_type& v = obj->vertex[min(maxvertices - 1, w.nvertices + static_cast<int>(i))];
            size_t at = w.pos + 12 * static_cast<size_t>(i);
            v = {finitecoordinate(readfloat(w, at)), finitecoordinate(readfloat(w, at + 4)),
                 finitecoordinate(readfloat(w, at + 8))};
        }
    }
    w.pos += bytes;
    w.meshbase = w.nvertices;
    w.nvertices = min(maxvertices, w.nvertices + static_cast<int>(count));
}

polygon_type face(int a, int b, int c, int flags, int base) {
    return {min(maxvertices - 1, a + base), min(maxvertices - 2, b + base), min(maxvertices - 3, c + base), flags};
}

void readfaces(obj_type* obj, Walk& w) {
    unsigned count = readcount(w);
    size_t bytes = static_cast<size_t>(count) * 8;
    if (listfits(w, bytes, w.npolygons, count, maxpolygons)) {
        const unsigned char* p = w.data + w.pos;
        polygon_type* out = &obj->polygon[w.npolygons];
        for (unsigned i = 0; i < count; ++i, p += 8) {
            out[i] = face(p[0] | p[1] << 8, p[2] | p[3] << 8, p[4] | p[5] << 8, p[6] | p[7] << 8, w.meshbase);
        }
    } else {
        for (unsigned i = 0; i < count; ++i) {
            size_t at = w.pos + 8 * static_cast<size_t>(i);
            obj->polygon[min(maxpolygons - 1, w.npolygons + static_cast<int>(i))] =
                face(readle(w, at, 2), readle(w, at + 2, 2), readle(w, at + 4, 2), readle(w, at + 6, 2), w.meshbase);
        }
    }
    w.pos += bytes;
    w.npolygons = min(maxpolygons, w.npolygons + static_cast<int>(count));
}

// Coordinates go to the slots of their own mesh's vertices, so a mesh without a list keeps (0, 0)
// and does not shift the coordinates of the meshes after it.
void readmapcoords(obj_type* obj, Walk& w) {
    unsigned count = readcount(w);
    size_t bytes = static_cast<size_t>(count) * 8;
    if (littlehost && listfits(w, bytes, w.meshstart, count, maxmapcoords)) {
        std::memcpy(&obj->mapcoord[w.meshstart], w.data + w.pos, bytes);
    } else {
        for (unsigned i = 0; i < count; ++i) {
            size_t at = w.pos + 8 * static_cast<size_t>(i);
            obj->mapcoord[min(maxmapcoords - 1, w.meshstart + static_cast<int>(i))] = {readfloat(w, at),
                                                                                       readfloat(w, at + 4)};
        }
    }
    w.pos += bytes;
    w.ntextures = min(maxmapcoords, w.ntextures + static_cast<int>(count));
}

// A new object: the 200th and later ones reuse the last slot. A name keeps at most 199
// characters; the walk goes on after its zero byte.
void readobject(obj_type* obj, Walk& w) {
    if (w.objindex < maxobjects - 2) ++w.objindex;
    char* name = obj->objname[w.objindex];
    size_t left = w.n - w.pos;
    const void* zero = std::memchr(w.data + w.pos, 0, left);
    size_t namelen = zero != nullptr ? static_cast<const unsigned char*>(zero) - (w.data + w.pos) : left;
    size_t keep = namelen < objnamelen - 1 ? namelen : objnamelen - 1;
    std::memcpy(name, w.data + w.pos, keep);
    name[keep] = 0;
    w.pos += zero != nullptr ? namelen + 1 : left;
    obj->objfirst[w.objindex] = w.npolygons;
    if (test1 == 1) {
        const char* answer = "yes";
        confirm(strc$("objet$=", name), answer);
        if (std::strcmp(answer, "no") == 0) test1 = 0;
    }
}

// Skips a chunk by its length; false when that would not move forward or would leave the file.
bool skipchunk(Walk& w, int32_t length) {
    if (length < static_cast<int32_t>(headerlen)) return false;
    size_t content = static_cast<size_t>(length) - headerlen;
    if (content > w.n - w.pos) return false;
    w.pos += content;
    return true;
}

// The file's bytes, kept from one read to the next: a read of a file no larger than an earlier
// one allocates nothing and touches no fresh page. A buffer past keptbytes is given back.
constexpr size_t keptbytes = size_t(16) << 20;
std::unique_ptr<unsigned char[]> filebuffer;
size_t filecapacity = 0;

// Makes the buffer hold at least wanted bytes, keeping its first n; false when out of memory.
bool growbuffer(size_t wanted, size_t n) {
    if (wanted <= filecapacity) return true;
    std::unique_ptr<unsigned char[]> bigger(new (std::nothrow) unsigned char[wanted]);
    if (bigger == nullptr) return false;
    if (n > 0) std::memcpy(bigger.get(), filebuffer.get(), n);
    filebuffer = std::move(bigger);
    filecapacity = wanted;
    return true;
}

void trimbuffer() {
    if (filecapacity <= keptbytes) return;
    filebuffer.reset();
    filecapacity = 0;
}

// Reads the whole file, or its first maxfilebytes, in one go into the kept buffer; nullptr when
// that can't be held in memory. The cap also ends reads of endless sources (a device, a file
// still growing).
const unsigned char* readfile(FILE* file, size_t& n) {
    n = 0;
    // Unbuffered: the reads go straight into the buffer.
    std::setvbuf(file, nullptr, _IONBF, 0);
    size_t capacity = size_t(1) << 16;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long length = std::ftell(file);
        // One byte more than the length, so that a single read also sees the end of the file.
        if (length >= 0) capacity = std::clamp(static_cast<size_t>(length) + 1, capacity, maxfilebytes);
        std::fseek(file, 0, SEEK_SET);
    }
    if (!growbuffer(capacity, 0)) return nullptr;
    capacity = filecapacity < maxfilebytes ? filecapacity : maxfilebytes;
    for (;;) {
        n += std::fread(filebuffer.get() + n, 1, capacity - n, file);
        if (n < capacity || capacity == maxfilebytes) break;
        capacity = capacity * 2 < maxfilebytes ? capacity * 2 : maxfilebytes;
        if (!growbuffer(capacity, n)) return nullptr;
    }
    return filebuffer.get();
}

}  // namespace

void setprefix(obj_type* obj, const char* path) {
    const char* name = instrrev$(path, '\\');
    const char* stem = leftc$(name, len(name) - 4);
    obj->prefix = firstwordc$(stem);
    if (test == 1) notice(strc$("prefix$=", stem));
}

void read3ds(obj_type* obj, const unsigned char* data, size_t n) {
    Walk w{data, n};
    while (w.pos < w.n && w.n - w.pos >= headerlen) {
        unsigned id = readle(w, w.pos, 2);
        auto length = static_cast<int32_t>(readle(w, w.pos + 2, 4));
        w.pos += headerlen;
        switch (id) {
        case chunkmain:
        case chunkeditor: break;
        case chunktrimesh: w.meshstart = w.nvertices; break;
        case chunkobject: readobject(obj, w); break;
        case chunkvertices: readvertices(obj, w); break;
        case chunkfaces: readfaces(obj, w); break;
        case chunkmapcoords: readmapcoords(obj, w); break;
        default:
            if (!skipchunk(w, length)) w.pos = w.n;
            break;
        }
    }
    obj->objfirst[w.objindex + 1] = objfirstend;
    obj->nvertices = w.nvertices;
    obj->npolygons = w.npolygons;
    obj->ntextures = w.ntextures;
}

int Load3DSobj(obj_type* obj, const char* path) {
    test1 = test;
    setprefix(obj, path);
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    size_t n = 0;
    const unsigned char* data = readfile(file, n);
    std::fclose(file);
    if (data != nullptr) read3ds(obj, data, n);
    trimbuffer();
    return data != nullptr ? 1 : 0;
}

void msgcounts(int nvertices, int npolygons, int ntextures) {
    MessageBoxA(nullptr, str$(nvertices), "nbre vertices", MB_OK);
    MessageBoxA(nullptr, str$(npolygons), "nbre polygons", MB_OK);
    MessageBoxA(nullptr, str$(ntextures), "nbre textures", MB_OK);
}

void msgobjet(const obj_type* obj) { msgcounts(obj->nvertices, obj->npolygons, obj->ntextures); }
