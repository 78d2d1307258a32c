#include "render/JpegEncoder.h"

#include "render/CallingThread.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <new>

#include <jpeglib.h>
#include <jerror.h>

using vips::VImage;

namespace {

constexpr qint64 kMaxReserve = 256LL * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void failed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void silent(j_common_ptr, int) {}

// Compresses straight into a QByteArray, doubled whenever libjpeg fills it.
struct Destination {
    jpeg_destination_mgr mgr; // first, so libjpeg's pointer is ours
    QByteArray bytes;
    qsizetype used = 0; // written before the part last handed to libjpeg

    static void init(j_compress_ptr info)
    {
        auto* d = reinterpret_cast<Destination*>(info->dest);
        d->used = 0;
        if (!d->grow(std::max<qsizetype>(d->bytes.capacity(), 1 << 16)))
            ERREXIT(info, JERR_OUT_OF_MEMORY);
    }

    // libjpeg has filled all it was given.
    static boolean empty(j_compress_ptr info)
    {
        auto* d = reinterpret_cast<Destination*>(info->dest);
        d->used = d->bytes.size();
        if (!d->grow(2 * d->used))
            ERREXIT(info, JERR_OUT_OF_MEMORY);
        return TRUE;
    }

    static void term(j_compress_ptr info)
    {
        auto* d = reinterpret_cast<Destination*>(info->dest);
        d->bytes.truncate(d->bytes.size() - qsizetype(d->mgr.free_in_buffer));
    }

    // Hands libjpeg the array from `used` up to `size`.
    bool grow(qsizetype size)
    {
        try {
            bytes.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        mgr.next_output_byte = reinterpret_cast<JOCTET*>(bytes.data()) + used;
        mgr.free_in_buffer = size_t(size - used);
        return true;
    }
};

struct Encoder {
    jpeg_compress_struct info{};
    ErrorManager error{};
    Destination destination{};
    bool created = false;

    int width = 0, height = 0;

    ~Encoder()
    {
        if (created)
            jpeg_destroy_compress(&info);
    }

    // Sets up the compressor; false when libjpeg refuses.
    bool start(int quality)
    {
        info.err = jpeg_std_error(&error.mgr);
        error.mgr.error_exit = failed;
        error.mgr.emit_message = silent;
        if (setjmp(error.jump))
            return false;
        jpeg_create_compress(&info);
        created = true;
        destination.mgr.init_destination = Destination::init;
        destination.mgr.empty_output_buffer = Destination::empty;
        destination.mgr.term_destination = Destination::term;
        info.dest = &destination.mgr;
        // About a byte per pixel covers a photo at this quality, so the
        // output is written once instead of copied as it grows; reserved
        // pages never written take no memory.
        try {
            destination.bytes.reserve(qsizetype(std::min<qint64>(qint64(width) * height, kMaxReserve)));
        } catch (const std::bad_alloc&) {
        }
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        for (int i = 0; i < info.num_components; ++i)
            info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
        jpeg_start_compress(&info, TRUE);
        return true;
    }

    // Compresses `lines` rows starting at `first`, each `stride` bytes apart.
    bool write(const unsigned char* first, size_t stride, int lines)
    {
        if (setjmp(error.jump))
            return false;
        for (int y = 0; y < lines; ++y) {
            auto* row = const_cast<JSAMPROW>(first + size_t(y) * stride);
            jpeg_write_scanlines(&info, &row, 1);
        }
        return true;
    }

    bool finish()
    {
        if (setjmp(error.jump))
            return false;
        jpeg_finish_compress(&info);
        return true;
    }

    // One computed strip of whole lines; strips arrive top to bottom, and
    // libjpeg refuses to finish short of the last line.
    bool take(VipsRegion* region)
    {
        const VipsRect& r = region->valid;
        return write(reinterpret_cast<const unsigned char*>(VIPS_REGION_ADDR(region, 0, r.top)),
                     size_t(VIPS_REGION_LSKIP(region)), r.height);
    }
};

} // namespace

std::optional<QByteArray> JpegEncoder::encode(const VImage& rgb8, int quality)
{
    if (rgb8.bands() != 3 || rgb8.format() != VIPS_FORMAT_UCHAR)
        return std::nullopt;
    Encoder encoder;
    encoder.width = rgb8.width();
    encoder.height = rgb8.height();
    if (!encoder.start(quality))
        return std::nullopt;
    if (!CallingThread::strips(rgb8, [&](VipsRegion* region) { return encoder.take(region); }))
        return std::nullopt;
    if (!encoder.finish())
        return std::nullopt;
    return std::move(encoder.destination.bytes);
}
