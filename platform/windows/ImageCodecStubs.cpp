// Answers JUCE's calls into libpng and libjpeg in the Windows module, for
// which no MinGW build of either library exists. Every PNG read and write
// fails at its first step, so JUCE returns an invalid image or false. A JPEG
// read reports an error at its header, so JUCE returns an invalid image; a
// JPEG write produces no bytes.
#include "jpeglib.h"
#include "png.h"

#include <cstdlib>

// PNG: no read or write structure can be made, so no other call is reached.
png_structp png_create_read_struct (png_const_charp, png_voidp, png_error_ptr, png_error_ptr) { return nullptr; }
png_structp png_create_write_struct (png_const_charp, png_voidp, png_error_ptr, png_error_ptr) { return nullptr; }

jmp_buf* png_set_longjmp_fn (png_structp, void*, size_t)
{
    static jmp_buf unused;
    return &unused;
}

png_infop png_create_info_struct (png_structp) { return nullptr; }
void png_destroy_read_struct (png_structpp, png_infopp, png_infopp) {}
void png_destroy_write_struct (png_structpp, png_infopp) {}
void png_set_error_fn (png_structp, png_voidp, png_error_ptr, png_error_ptr) {}
void png_set_read_fn (png_structp, png_voidp, png_rw_ptr) {}
void png_set_write_fn (png_structp, png_voidp, png_rw_ptr, png_flush_ptr) {}
png_voidp png_get_io_ptr (png_structp) { return nullptr; }
void png_read_info (png_structp, png_infop) {}
png_uint_32 png_get_IHDR (png_structp, png_infop, png_uint_32*, png_uint_32*, int*, int*, int*, int*, int*) { return 0; }
png_uint_32 png_get_valid (png_structp, png_infop, png_uint_32) { return 0; }
png_uint_32 png_get_tRNS (png_structp, png_infop, png_bytep*, int*, png_color_16p*) { return 0; }
void png_set_strip_16 (png_structp) {}
void png_set_expand (png_structp) {}
void png_set_gray_to_rgb (png_structp) {}
void png_set_add_alpha (png_structp, png_uint_32, int) {}
void png_read_image (png_structp, png_bytepp) {}
void png_read_end (png_structp, png_infop) {}
void png_set_IHDR (png_structp, png_infop, png_uint_32, png_uint_32, int, int, int, int, int) {}
void png_set_sBIT (png_structp, png_infop, png_color_8p) {}
void png_write_info (png_structp, png_infop) {}
void png_set_shift (png_structp, png_color_8p) {}
void png_set_packing (png_structp) {}
void png_write_rows (png_structp, png_bytepp, png_uint_32) {}
void png_write_end (png_structp, png_infop) {}

// JPEG: JUCE asks the memory manager for its source manager right after
// creating a decompressor, so each object gets one that can hand out exactly
// that block; sample rows are never handed out.
namespace
{
struct StubMemory
{
    jpeg_memory_mgr manager;
    jpeg_source_mgr source;
};

void* allocateSmall (j_common_ptr cinfo, int, size_t size)
{
    auto* memory = reinterpret_cast<StubMemory*> (cinfo->mem);
    return size <= sizeof (memory->source) ? &memory->source : nullptr;
}

JSAMPARRAY allocateSampleRows (j_common_ptr, int, JDIMENSION, JDIMENSION) { return nullptr; }

jpeg_memory_mgr* createMemory()
{
    auto* memory = static_cast<StubMemory*> (std::calloc (1, sizeof (StubMemory)));

    if (memory == nullptr)
        return nullptr;

    memory->manager.alloc_small = allocateSmall;
    memory->manager.alloc_sarray = allocateSampleRows;
    return &memory->manager;
}

void destroyMemory (jpeg_memory_mgr*& manager)
{
    std::free (reinterpret_cast<StubMemory*> (manager));
    manager = nullptr;
}
} // namespace

void jpeg_create_compress (j_compress_ptr cinfo) { cinfo->mem = createMemory(); }
void jpeg_create_decompress (j_decompress_ptr cinfo) { cinfo->mem = createMemory(); }
void jpeg_destroy_compress (j_compress_ptr cinfo) { destroyMemory (cinfo->mem); }
void jpeg_destroy_decompress (j_decompress_ptr cinfo) { destroyMemory (cinfo->mem); }

int jpeg_read_header (j_decompress_ptr cinfo, boolean)
{
    cinfo->err->error_exit (reinterpret_cast<j_common_ptr> (cinfo));
    return 0;
}

void jpeg_calc_output_dimensions (j_decompress_ptr) {}
boolean jpeg_start_decompress (j_decompress_ptr) { return 0; }
JDIMENSION jpeg_read_scanlines (j_decompress_ptr, JSAMPARRAY, JDIMENSION) { return 0; }
boolean jpeg_finish_decompress (j_decompress_ptr) { return 0; }
boolean jpeg_resync_to_restart (j_decompress_ptr, int) { return 0; }

void jpeg_set_defaults (j_compress_ptr) {}
void jpeg_set_quality (j_compress_ptr, int, boolean) {}

// Marks every scanline as written so that JUCE asks for none.
void jpeg_start_compress (j_compress_ptr cinfo, boolean) { cinfo->next_scanline = cinfo->image_height; }

JDIMENSION jpeg_write_scanlines (j_compress_ptr, JSAMPARRAY, JDIMENSION) { return 0; }
void jpeg_finish_compress (j_compress_ptr) {}
