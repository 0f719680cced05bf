// What the decoder tests read back of a bitmap: its pixels through a 32-bit DIB section, and how
// far two pixels lie apart.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The pixels of the bitmap selected into dc, copied with BitBlt into a 32-bit DIB section (rows
// stored bottom-up when asked, to try that layout too): 0xAARRGGBB words, top row first; empty
// when the copy failed.
inline std::vector<uint32_t> copiedWords(HDC dc, int width, int height, bool bottomUp = false) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, bottomUp ? height : -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC copyDc = CreateCompatibleDC(nullptr);
    HGDIOBJ copyPrevious = SelectObject(copyDc, copy);
    std::vector<uint32_t> words;
    if (bits && BitBlt(copyDc, 0, 0, width, height, dc, 0, 0, SRCCOPY)) {
        const uint32_t* rows = static_cast<const uint32_t*>(bits);
        for (int y = 0; y < height; y++) {
            const uint32_t* row = rows + size_t(bottomUp ? height - 1 - y : y) * width;
            words.insert(words.end(), row, row + width);
        }
    }
    SelectObject(copyDc, copyPrevious);
    DeleteDC(copyDc);
    DeleteObject(copy);
    return words;
}

// The largest difference of one channel between two pixels, alpha included when asked.
inline int channelDistance(uint32_t a, uint32_t b, bool withAlpha) {
    int most = 0;
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}
