// JPEG and PNG decoding from memory with the system's own codecs (Windows Imaging Component),
// converted to 8-bit straight-alpha BGRA, which reads as 0xAARRGGBB words. Each call takes COM for
// its thread if the thread has none yet and gives it back at the end.
#include "imagedecode.h"

#include <windows.h>
#include <wincodec.h>

namespace imagedecode {

namespace {

// Releases a COM object at the end of its scope.
template <typename T>
struct ComRef {
    T* p = nullptr;
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

// COM for this thread while decoding; a thread that already has it in another mode keeps it.
struct ComScope {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComScope() = default;
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(result)) CoUninitialize();
    }
    bool usable() const { return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE; }
};

// The codec WIC finds for the bytes must be the one their signature names.
bool decodeWithWic(const uint8_t* bytes, size_t size, const GUID& container, Picture* out, const char** reason) {
    *out = Picture{};
    *reason = "corrupt or unsupported image data";
    if (size > MAXDWORD) return false;
    ComScope com;
    if (!com.usable()) {
        *reason = "COM unavailable";
        return false;
    }
    ComRef<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out())))) {
        *reason = "no imaging component";
        return false;
    }
    ComRef<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), DWORD(size))))
        return false;
    ComRef<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())))
        return false;
    GUID format{};
    if (FAILED(decoder->GetContainerFormat(&format)) || !IsEqualGUID(format, container)) return false;
    ComRef<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.out()))) return false;
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height))) return false;
    if (!sizeAllowed(width, height)) {
        *reason = "picture too large";
        return false;
    }
    ComRef<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return false;
    std::vector<uint32_t> pixels(size_t(width) * height);
    UINT stride = width * 4;
    if (FAILED(
            converter->CopyPixels(nullptr, stride, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data())))) {
        *reason = "corrupt or truncated image data";
        return false;
    }
    out->width = int(width), out->height = int(height);
    out->pixels = std::move(pixels);
    return true;
}

}  // namespace

bool decodeJpeg(const uint8_t* bytes, size_t size, Picture* out, const char** reason) {
    return decodeWithWic(bytes, size, GUID_ContainerFormatJpeg, out, reason);
}

bool decodePng(const uint8_t* bytes, size_t size, Picture* out, const char** reason) {
    return decodeWithWic(bytes, size, GUID_ContainerFormatPng, out, reason);
}

}  // namespace imagedecode
