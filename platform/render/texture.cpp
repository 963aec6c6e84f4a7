/*
 * Holds RGBA pictures in memory and turns them into and out of PNG bytes. Reads go through a
 * refresh step, so a texture with a source is rewritten by that source before its size or pixels
 * are returned. PNG input from a file or from memory ends in one shared routine that checks the
 * header, decodes and flips the rows into bottom-up order. Encoding walks the rows the other way
 * and collects libpng's output in a string. A static initialiser also registers the file reader as
 * the factory for ".png" assets.
 */
#include "platform/render/texture.hpp"

#include "platform/core/scene_data.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

Texture2D::Texture2D(int width, int height, Color fill)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4);
    // Rounds to the nearest byte after clamping: 0.5 gives 127.5 and is stored as 128, while 1.7
    // is stored as 255.
    auto channel = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = channel(fill.r);
        rgba[i + 1] = channel(fill.g);
        rgba[i + 2] = channel(fill.b);
        rgba[i + 3] = channel(fill.a);
    }
    SetPixels(width, height, std::move(rgba));
}

void Texture2D::Refresh() const
{
    // The source works on this same object, and any size or pixel read it makes comes back here.
    // The flag ends that inner call at once; without it the two would recurse without end.
    if (!source_ || refreshing_)
        return;
    // NOTE: a source writes the pixels of a texture that readers see as unchanged; the picture is
    // the source's, the object only caches it.
    auto* self = const_cast<Texture2D*>(this);
    refreshing_ = true;
    source_(*self);
    refreshing_ = false;
}

int Texture2D::width() const
{
    Refresh();
    return width_;
}

int Texture2D::height() const
{
    Refresh();
    return height_;
}

const std::vector<unsigned char>& Texture2D::pixels() const
{
    Refresh();
    return pixels_;
}

Color Texture2D::GetPixel(int x, int y) const
{
    Refresh();
    // The bounds are tested after the refresh because the source may have changed the size.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    // Four bytes a pixel, row by row from the bottom: in a picture 4 wide, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    const unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    auto channel = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = channel(color.r);
    p[1] = channel(color.g);
    p[2] = channel(color.b);
    p[3] = channel(color.a);
}

void Texture2D::SetPixels(int width, int height, std::vector<unsigned char> rgba)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_ = std::move(rgba);
    // Keeps the rule that the pixel access above relies on: the buffer holds exactly width *
    // height * 4 bytes. For a 2x2 picture a shorter buffer is filled with zeros up to 16 bytes and
    // a longer one is cut.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
}

// ---- PNG ---------------------------------------------------------------------------------------

static Result<std::shared_ptr<Texture2D>> FinishPng(png_image& image)
{
    if (PNG_IMAGE_FAILED(image)) {
        std::string why = image.message;
        png_image_free(&image);
        return MakeError("not a readable PNG image (" + why + ")");
    }
    // Only the header has been read here, so an oversized image is refused before its pixel buffer
    // is allocated. The product is taken in 64 bits, as two large 32-bit sides would wrap.
    // 8192x8192 still passes, 8193x8192 does not.
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * image.height > kMaxTexturePixels) {
        png_image_free(&image);
        return MakeError("a PNG image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                         " pixels is empty or too large");
    }
    // Makes libpng convert whatever the file holds to 8-bit RGBA. It has to be set before the size
    // and stride macros below, which compute from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // A negative stride writes the rows from the bottom up.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), -stride, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return MakeError("not a readable PNG image (" + why + ")");
    }
    auto texture = std::make_shared<Texture2D>();
    texture->SetPixels(static_cast<int>(image.width), static_cast<int>(image.height), std::move(rgba));
    return texture;
}

Result<std::shared_ptr<Texture2D>> ReadPngFromBytes(std::string_view bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // The result is not tested here because libpng records a failure in the image itself, which
    // FinishPng checks first.
    png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
    return FinishPng(image);
}

Result<std::shared_ptr<Texture2D>> ReadPng(const std::filesystem::path& file)
{
    // A folder fails the read with an exception, and a device such as /dev/zero never ends.
    std::error_code ec;
    // With the error code overload a missing or unreachable path gives false instead of an
    // exception, and so ends in the same error.
    if (!std::filesystem::is_regular_file(file, ec))
        return MakeError("'" + file.string() + "' is not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return MakeError("cannot read '" + file.string() + "'");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadPngFromBytes(bytes);
}

namespace {

struct PngSink {
    std::string bytes;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<PngSink*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
}

// Memory needs no flushing, but libpng would put its own stdio flush in place of a null function
// and treat the sink as a FILE.
void FlushSink(png_structp) {}

} // namespace

Result<std::string> EncodePng(int width, int height, const unsigned char* rgbaBottomUp)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxTexturePixels)
        return MakeError("cannot write a PNG image of " + std::to_string(width) + "x" + std::to_string(height) +
                         " pixels");
    PngSink sink;
    // A first guess of a sixteenth of the raw size, 518400 bytes for 1920x1080; the string grows
    // if the image needs more.
    sink.bytes.reserve(static_cast<size_t>(width) * height / 4);
    // libpng reports failures by a long jump back here; nothing with a destructor is made between
    // this point and the jump, the rows are written from the caller's pixels directly.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return MakeError("libpng could not start a PNG image");
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return MakeError("libpng could not write the PNG image");
    }
    png_set_write_fn(png, &sink, WriteToSink, FlushSink);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    // Sub stores each byte as the difference from the pixel to its left, so flat areas become runs
    // of zeros that even the fastest compression level shrinks well.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(width) * 4;
    // PNG wants the top row first, which is the last one in memory: a height of 3 writes rows 2,
    // 1, 0.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, const_cast<png_bytep>(rgbaBottomUp + static_cast<size_t>(row) * stride));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::move(sink.bytes);
}

Result<std::string> Texture2D::EncodeToPNG() const
{
    // This call must come before the size is used: it runs the source, and the fields read
    // directly below then match the refreshed pixels.
    const auto& rgba = pixels();
    return EncodePng(width_, height_, rgba.data());
}

static const bool pngFactoryRegistered = [] {
    RegisterAssetFactory(".png", [](const std::filesystem::path& file) -> Result<std::shared_ptr<Asset>> {
        auto texture = ReadPng(file);
        if (!texture)
            return texture.error();
        return std::shared_ptr<Asset>(*texture);
    });
    return true;
}();

} // namespace engine
