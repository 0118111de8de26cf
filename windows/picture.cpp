/*
 * Turns encoded image bytes into a GDI bitmap once, in the constructor, and afterwards only
 * stretches that bitmap onto device contexts. The WIC objects live no longer than the constructor;
 * what stays is bitmap_ and size_, set together at its very end, so a failed decode leaves a null
 * handle and a zero size. The drawing methods test for that through Empty(), while FitInto passes
 * the size on as it is. A rectangle from FitInto can serve as the target of either drawing method.
 */
#include "picture.h"

#include "forms/fit_picture.h"

#include <wincodec.h>

namespace win {
namespace {

// Holds one COM interface and releases it.
template <class Interface> class Com {
public:
    Com() = default;
    ~Com()
    {
        if (pointer_)
            pointer_->Release();
    }
    // A copy would hold the same pointer without a reference of its own, and the interface would
    // be released twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    // Gives a creating call the place to store its result. A pointer already held would be
    // overwritten without a Release, so each object is filled once.
    Interface** out() { return &pointer_; }
    void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

private:
    Interface* pointer_ = nullptr;
};

} // namespace

Picture::Picture(std::span<const unsigned char> encoded)
{
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    UINT width = 0;
    UINT height = 0;
    // The chain stops at the first failure, so each step can rely on the interfaces obtained
    // before it. The stream reads `encoded` in place, which is enough because the pixels are
    // copied out before the constructor ends.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.outVoid())) ||
        FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(encoded.data()), static_cast<DWORD>(encoded.size()))) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())) || FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0)
        return;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // CopyPixels delivers the top row first; a positive height would mean bottom-up rows and show
    // the picture upside down.
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return;
    // At four bytes a pixel the rows already meet the DWORD alignment of a DIB: a width of 101
    // gives 404 bytes, without padding.
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
        DeleteObject(bitmap);
        return;
    }
    bitmap_ = bitmap;
    size_ = {static_cast<LONG>(width), static_cast<LONG>(height)};
}

Picture::~Picture()
{
    if (bitmap_)
        DeleteObject(bitmap_);
}

void Picture::Draw(HDC dc, const RECT& target) const
{
    if (Empty())
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap_);
    SetStretchBltMode(dc, HALFTONE);
    // HALFTONE stretching needs the brush origin set after the mode, or its pattern can be
    // misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, source, 0, 0,
               size_.cx, size_.cy, SRCCOPY);
    // The bitmap has to leave the DC, since the destructor could not delete it while it is still
    // selected.
    SelectObject(source, previous);
    DeleteDC(source);
}

void Picture::DrawOnFace(HDC dc, const RECT& area, const RECT& target) const
{
    Draw(dc, target);
    // Saved so that the exclusion below does not outlast this call in the caller's DC. With an
    // empty picture nothing is excluded and the face colour covers `target` too.
    const int saved = SaveDC(dc);
    if (!Empty())
        ExcludeClipRect(dc, target.left, target.top, target.right, target.bottom);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
}

RECT Picture::FitInto(const RECT& area) const
{
    // The fit is computed for an area starting at 0, 0 and then moved: a 50 by 40 fit at 0, 0 in
    // an area starting at 10, 20 becomes 10, 20, 60, 60.
    const forms::Rect fit =
        forms::FitPicture({static_cast<int>(size_.cx), static_cast<int>(size_.cy)},
                          {static_cast<int>(area.right - area.left), static_cast<int>(area.bottom - area.top)});
    return {area.left + fit.left, area.top + fit.top, area.left + fit.left + fit.width,
            area.top + fit.top + fit.height};
}

} // namespace win
