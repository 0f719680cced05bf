// Reading .bmp files and DIBs. Every length is checked against the bytes left before it is read,
// and the width and height are capped before anything is allocated.
#include "bmpfile.h"
#include "filefields.h"

#include <algorithm>
#include <bit>

namespace plat {
namespace {

// The file header holds the signature and, at byte 10, the offset of the pixels; the DIB header
// follows it.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // the old header: 16-bit sizes, 3-byte colour entries
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV3HeaderSize = 56;  // the first header that carries an alpha mask
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kCompressionAlphaBitfields = 6;

// Position and width of a channel mask; false when its bits are not contiguous.
bool describeMask(uint32_t mask, int* shift, int* bits) {
    *shift = mask ? std::countr_zero(mask) : 0;
    // Shifting the mask down leaves its lowest set bit at bit 0; a zero mask stays zero with 0
    // bits and passes the check.
    uint32_t field = mask >> *shift;
    *bits = std::popcount(field);
    // Adding one to a run of ones carries out of the run, so the AND is zero only if the bits are
    // contiguous: for 0x03E0 the field is 0x1F and 0x1F & 0x20 is 0, while for 0x5 the result 0x5
    // & 0x6 is 4.
    return (field & (field + 1)) == 0;
}

// One channel of a masked pixel scaled to 8 bits; a missing alpha channel means opaque.
uint32_t channel(const DibFormat& f, uint32_t value, int c) {
    int bits = f.bits[c];
    if (bits == 0) return c == 3 ? 0xFF : 0;
    uint32_t x = (value & f.masks[c]) >> f.shifts[c];
    // Wide channels keep their top 8 bits; narrower ones are scaled with rounding, so a 5-bit 31
    // gives 255 and 16 gives (4080+15)/31 = 132.
    if (bits >= 8) return x >> (bits - 8);
    uint32_t top = (1u << bits) - 1;
    return (x * 255 + top / 2) / top;
}

uint32_t maskedPixel(const DibFormat& f, uint32_t v) {
    // Mask slots 0 to 3 are red, green, blue and alpha.
    return channel(f, v, 3) << 24 | channel(f, v, 0) << 16 | channel(f, v, 1) << 8 | channel(f, v, 2);
}

// The channel masks a header gives, or the fixed layout of BI_RGB at 16 and 32 bits.
bool readMasks(const uint8_t* b, size_t size, uint32_t headerSize, uint32_t compression, DibFormat* f, size_t* end,
               const char** reason) {
    std::fill(f->masks, f->masks + 4, 0u);
    if (compression == kCompressionRgb) {
        if (f->bitCount == 16) {
            // Uncompressed 16-bit pixels are 5-5-5 with the top bit unused and no alpha.
            f->masks[0] = 0x7C00, f->masks[1] = 0x03E0, f->masks[2] = 0x001F;
        } else if (f->bitCount == 32) {
            // Uncompressed 32-bit pixels get an alpha mask, so readBmp can later decide whether
            // that byte holds real alpha.
            f->masks[0] = 0xFF0000, f->masks[1] = 0xFF00, f->masks[2] = 0xFF, f->masks[3] = 0xFF000000;
        }
    } else {
        size_t count = compression == kCompressionAlphaBitfields ? 4 : 3;
        const uint8_t* m = b + kInfoHeaderSize;
        // A plain info header is followed by the masks; later headers hold them inside.
        if (headerSize < kInfoHeaderSize + 4 * count) {
            if (size - *end < 4 * count) return fail(reason, "truncated channel masks");
            m = b + *end;
            *end += 4 * count;
        }
        for (size_t c = 0; c < count; c++) f->masks[c] = u32(m + 4 * c);
        // Plain bitfields take alpha only from a header that has room for it, at byte 52.
        if (compression == kCompressionBitfields && headerSize >= kV3HeaderSize) f->masks[3] = u32(b + 52);
    }
    for (int c = 0; c < 4; c++) {
        if (!describeMask(f->masks[c], &f->shifts[c], &f->bits[c])) return fail(reason, "bad channel mask");
        // A pixel read as 16 bits could never reach a mask bit above 0xFFFF.
        if (f->bitCount == 16 && f->masks[c] > 0xFFFF) return fail(reason, "bad channel mask");
    }
    f->alphaInData = f->masks[3] != 0;
    return true;
}

// The colour table of a paletted DIB; tables of deeper DIBs are skipped unread.
bool readPalette(const uint8_t* b, size_t size, bool core, uint32_t colorsUsed, DibFormat* f, size_t* end,
                 const char** reason) {
    // Opaque black fills the table, so an index past a short table reads as opaque black.
    std::fill(f->palette, f->palette + 256, 0xFF000000u);
    size_t entrySize = core ? 3 : 4;
    if (f->bitCount > 8) {
        *end += size_t(colorsUsed) * entrySize;
        return true;
    }
    uint32_t most = 1u << f->bitCount;
    // Core headers always carry a full table; a colour count of 0 also means full, for example 16
    // entries at 4 bits.
    uint32_t entries = core || colorsUsed == 0 ? most : colorsUsed;
    if (entries > most) return fail(reason, "bad colour count");
    // Dividing the bytes left, rather than multiplying the count, keeps a huge colour count from
    // wrapping.
    if ((size - *end) / entrySize < entries) return fail(reason, "truncated colour table");
    for (uint32_t i = 0; i < entries; i++) {
        const uint8_t* e = b + *end + i * entrySize;
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored and
        // alpha is forced opaque.
        f->palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }
    *end += entries * entrySize;
    return true;
}

}  // namespace

// On success, headerEnd is the offset from b just past the header, the masks and the colour table.
bool parseDibHeader(const uint8_t* b, size_t size, DibFormat* f, size_t* headerEnd, const char** reason) {
    if (size < 4) return fail(reason, "truncated header");
    uint32_t headerSize = u32(b);
    // Only the 12-byte core header or one of at least 40 bytes is accepted; longer headers are
    // read through their first fields.
    bool core = headerSize == kCoreHeaderSize;
    if (!core && headerSize < kInfoHeaderSize) return fail(reason, "unknown header");
    if (headerSize > size) return fail(reason, "truncated header");

    int64_t width, height;
    uint32_t compression = kCompressionRgb, colorsUsed = 0;
    if (core) {
        width = u16(b + 4), height = u16(b + 6), f->bitCount = u16(b + 10);
    } else {
        // Info headers use signed sizes, and a negative height marks rows stored top row first.
        width = int32_t(u32(b + 4)), height = int32_t(u32(b + 8)), f->bitCount = u16(b + 14);
        compression = u32(b + 16), colorsUsed = u32(b + 32);
    }
    switch (f->bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return fail(reason, "unsupported bit count");
    }
    if (compression != kCompressionRgb && compression != kCompressionBitfields &&
        compression != kCompressionAlphaBitfields)
        return fail(reason, "compressed pixels are not supported");
    // Channel masks only make sense for 16-bit or 32-bit pixels.
    if (compression != kCompressionRgb && f->bitCount != 16 && f->bitCount != 32)
        return fail(reason, "channel masks need 16 or 32 bits");

    // Sizes: capped before anything is allocated from them.
    if (width <= 0) return fail(reason, "bad width");
    if (height == 0) return fail(reason, "bad height");
    f->topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return fail(reason, "picture too large");
    f->width = int(width), f->height = int(height);
    // Rows are padded to 4 bytes: 3 pixels at 24 bits is 72 bits, (72+31)/32 = 3 words, so 12
    // bytes.
    f->stride = size_t((width * f->bitCount + 31) / 32 * 4);

    // readMasks and readPalette advance this end past what they consume, in that order.
    size_t end = headerSize;
    if (!readMasks(b, size, headerSize, compression, f, &end, reason)) return false;
    if (!readPalette(b, size, core, colorsUsed, f, &end, reason)) return false;
    *headerEnd = end;
    return true;
}

// Writes count pixels as 0xAARRGGBB, starting at column x0 of one stored row; callers pass columns
// inside the width.
void convertDibRow(const DibFormat& f, const uint8_t* row, int x0, int count, uint32_t* out) {
    switch (f.bitCount) {
    case 1:
    case 4:
    case 8: {
        int perByte = 8 / f.bitCount;
        uint32_t indexMask = (1u << f.bitCount) - 1;
        for (int i = 0; i < count; i++) {
            int x = x0 + i;
            // The leftmost pixel sits in the high bits: at 4 bits, column 2 is the high nibble of
            // byte 1 (shift 4) and column 3 the low nibble (shift 0).
            int shift = 8 - f.bitCount * (x % perByte + 1);
            out[i] = f.palette[(row[x / perByte] >> shift) & indexMask];
        }
        break;
    }
    case 16:
        for (int i = 0; i < count; i++) out[i] = maskedPixel(f, u16(row + 2 * size_t(x0 + i)));
        break;
    case 24:
        for (int i = 0; i < count; i++) {
            const uint8_t* p = row + 3 * size_t(x0 + i);
            // 24-bit pixels are stored blue, green, red and are always opaque.
            out[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        break;
    case 32: {
        // The usual layout is already 0xAARRGGBB.
        bool plain = f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF && f.masks[3] == 0xFF000000;
        for (int i = 0; i < count; i++) {
            uint32_t v = u32(row + 4 * size_t(x0 + i));
            out[i] = plain ? v : maskedPixel(f, v);
        }
        break;
    }
    }
}

size_t dibDataSize(const DibFormat& f, int rows) {
    if (rows <= 0) return 0;
    // The last row needs only its pixel bytes, not its padding: two 3-pixel 24-bit rows need 12 +
    // 9 = 21 bytes.
    return size_t(rows - 1) * f.stride + (size_t(f.width) * f.bitCount + 7) / 8;
}

bool readBmp(const uint8_t* b, size_t size, Raster* out, const char** reason) {
    if (size < kFileHeaderSize) return fail(reason, "truncated file header");
    if (b[0] != 'B' || b[1] != 'M') return fail(reason, "not a BMP file");
    uint32_t pixelOffset = u32(b + 10);

    DibFormat f;
    size_t headerEnd;
    // size is at least 14 here, so the subtraction cannot wrap.
    if (!parseDibHeader(b + kFileHeaderSize, size - kFileHeaderSize, &f, &headerEnd, reason)) return false;
    if (pixelOffset > size) return fail(reason, "pixel offset past the end");
    // pixelOffset is already known to be at most size, so size - pixelOffset cannot wrap.
    if (dibDataSize(f, f.height) > size - pixelOffset) return fail(reason, "truncated pixel data");

    out->width = f.width, out->height = f.height;
    out->pixels.assign(size_t(f.width) * f.height, 0);
    for (int y = 0; y < f.height; y++) {
        // Bottom-up files store the last picture row first, so rows are flipped to put the top row
        // first in the output.
        size_t stored = size_t(f.topDown ? y : f.height - 1 - y);
        convertDibRow(f, b + pixelOffset + stored * f.stride, 0, f.width, &out->pixels[size_t(y) * f.width]);
    }
    // Many writers leave the fourth byte of 32-bit pixels at 0: such a picture is opaque.
    if (f.alphaInData &&
        std::all_of(out->pixels.begin(), out->pixels.end(), [](uint32_t p) { return (p >> 24) == 0; })) {
        // Only pictures with an alpha mask get here, including plain 32-bit ones; a single nonzero
        // alpha byte keeps all of them as read.
        for (uint32_t& p : out->pixels) p |= 0xFF000000u;
    }
    return true;
}

}  // namespace plat
