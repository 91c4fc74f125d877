/*
 * Converts between pictures and PNG bytes in memory, leaving the disk to the atomic write and read
 * helpers. WritePng checks the picture, builds row pointers, encodes into a Sink and saves the
 * result; ReadPng loads the bytes and decodes them through a Source. libpng reports failure by a
 * long jump, so Encode and Decode take the strings and vectors they need from their callers, and
 * both release the libpng structs on either way out.
 */
#include "app/window/Png.hpp"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/core/AtomicFile.hpp"

namespace app {
namespace {

struct Sink {
    std::string bytes;
};
void WriteBytes(png_structp png, png_bytep data, png_size_t len) {
    static_cast<Sink*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), len);
}
void FlushNothing(png_structp) {}

struct Source {
    const std::string* bytes;
    size_t pos = 0;
};
void ReadBytes(png_structp png, png_bytep out, png_size_t len) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // png_error does not return: it ends in OnError's jump, so the copy below never runs past the
    // data.
    if (s->pos + len > s->bytes->size()) png_error(png, "file ends early");
    std::memcpy(out, s->bytes->data() + s->pos, len);
    s->pos += len;
}

// libpng reports errors by jumping back to setjmp; the message is kept here first.
void OnError(png_structp png, png_const_charp msg) {
    auto* where = static_cast<std::string*>(png_get_error_ptr(png));
    if (where) *where = msg ? msg : "unknown error";
    // libpng requires its error handler not to return, so the jump must come last, after the
    // message is stored.
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Encodes into sink; kept apart from any C++ object with a destructor, so that the jump back
// skips nothing.
bool Encode(const sv::gl::Image& img, Sink& sink, std::string& message, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // The jump target must be set before the calls below, as any of them may fail. A failure lands
    // here a second time with a nonzero value and takes the cleanup path, which also copes with a
    // null info.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WriteBytes, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8,
                 img.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Decode(const std::string& bytes, sv::gl::Image& out, std::string& message,
            std::vector<png_bytep>& rows) {
    // The length test comes first so that the signature check has eight bytes to read. It does not
    // advance src, so libpng still reads the file from its first byte.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        message = "not a PNG file";
        return false;
    }
    Source src{&bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, ReadBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // Checked before the buffer is sized: the largest picture let through takes 16384 * 16384 * 4
    // bytes, 1 GiB.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unreasonable picture size");
    // Everything becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Pictures without alpha get an opaque one; together with the steps above, this makes a pixel
    // four bytes whatever the file held.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // The conversions are fixed here, so they must be requested earlier. From now on a row is w *
    // 4 bytes, as the buffer below assumes.
    png_read_update_info(png, info);
    out.width = int(w);
    out.height = int(h);
    out.channels = 4;
    out.pixels.assign(size_t(w) * h * 4, 0);
    rows.resize(h);
    // The rows point into out.pixels, which must not be resized until the reading is done.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = out.pixels.data() + size_t(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const sv::gl::Image& img, std::string& error) {
    // The size must match exactly because the row pointers are computed from it: a 2 by 2 RGB
    // picture needs 12 bytes.
    if (img.empty() || (img.channels != 3 && img.channels != 4) ||
        img.pixels.size() != size_t(img.width) * img.height * img.channels) {
        error = "no picture to write";
        return false;
    }
    std::vector<png_bytep> rows(size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(img.pixels.data() + size_t(y) * img.width * img.channels);
    Sink sink;
    std::string message;
    // The whole picture is encoded in memory first, so a failure here leaves the file on disk
    // untouched.
    if (!Encode(img, sink, message, rows.data())) {
        error = "cannot encode the picture: " + message;
        return false;
    }
    std::string why;
    if (!sv::WriteFileAtomic(path, sink.bytes, &why)) {
        error = "cannot write " + path.string() + ": " + why;
        return false;
    }
    return true;
}

std::optional<sv::gl::Image> ReadPng(const std::filesystem::path& path, std::string& error) {
    std::string why;
    auto bytes = sv::ReadFile(path, &why);
    if (!bytes) {
        error = "cannot read " + path.string() + ": " + why;
        return std::nullopt;
    }
    sv::gl::Image img;
    std::vector<png_bytep> rows;
    std::string message;
    // A failure midway can leave img partly filled; it is dropped here and only the message goes
    // back.
    if (!Decode(*bytes, img, message, rows)) {
        error = path.string() + ": " + message;
        return std::nullopt;
    }
    return img;
}

}  // namespace app
