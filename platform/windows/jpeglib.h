// The declarations of the libjpeg interface that JUCE's JPEG loader calls. No
// MinGW build of libjpeg exists, so ImageCodecStubs.cpp answers every call: the
// Windows module decodes no JPEG image and encodes each one as no bytes.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
// The stub definitions take their C linkage from these declarations. One whose parameters differ
// becomes a separate C++ overload, and the call it was meant to answer no longer links.
extern "C"
{
#endif

#ifndef TRUE
    #define TRUE 1
#endif

    // The same type that the Windows headers give boolean, so both typedefs can meet in one
    // translation unit.
    typedef unsigned char boolean;
    typedef unsigned char JOCTET;
    typedef unsigned char JSAMPLE;
    typedef JSAMPLE* JSAMPROW;
    typedef JSAMPROW* JSAMPARRAY;
    typedef unsigned int JDIMENSION;

#define JPOOL_PERMANENT 0
#define JPOOL_IMAGE 1

    typedef enum
    {
        JCS_UNKNOWN,
        JCS_GRAYSCALE,
        JCS_RGB
    } J_COLOR_SPACE;

    typedef enum
    {
        JDCT_ISLOW,
        JDCT_IFAST,
        JDCT_FLOAT
    } J_DCT_METHOD;

    struct jpeg_common_struct;
    struct jpeg_compress_struct;
    struct jpeg_decompress_struct;
    typedef struct jpeg_common_struct* j_common_ptr;
    typedef struct jpeg_compress_struct* j_compress_ptr;
    typedef struct jpeg_decompress_struct* j_decompress_ptr;

    // jpeg_read_header calls error_exit every time, so err and this callback have to be set before
    // a header is read.
    struct jpeg_error_mgr
    {
        void (*error_exit) (j_common_ptr);
        void (*emit_message) (j_common_ptr, int);
        void (*output_message) (j_common_ptr);
        void (*format_message) (j_common_ptr, char*);
        void (*reset_error_mgr) (j_common_ptr);
    };

    struct jpeg_memory_mgr
    {
        // The stub grants a request no larger than jpeg_source_mgr and returns null for a larger
        // one. Each grant is the same block, so a second one shares its memory with the first.
        void* (*alloc_small) (j_common_ptr, int pool, size_t size);
        JSAMPARRAY (*alloc_sarray)
        (j_common_ptr, int pool, JDIMENSION samplesPerRow, JDIMENSION numRows);
    };

    struct jpeg_source_mgr
    {
        const JOCTET* next_input_byte;
        size_t bytes_in_buffer;
        void (*init_source) (j_decompress_ptr);
        boolean (*fill_input_buffer) (j_decompress_ptr);
        void (*skip_input_data) (j_decompress_ptr, long);
        boolean (*resync_to_restart) (j_decompress_ptr, int desired);
        void (*term_source) (j_decompress_ptr);
    };

    struct jpeg_destination_mgr
    {
        JOCTET* next_output_byte;
        size_t free_in_buffer;
        void (*init_destination) (j_compress_ptr);
        boolean (*empty_output_buffer) (j_compress_ptr);
        void (*term_destination) (j_compress_ptr);
    };

// The fields that every libjpeg object begins with.
#define CORVANTINE_JPEG_COMMON_FIELDS \
    struct jpeg_error_mgr* err;       \
    struct jpeg_memory_mgr* mem;      \
    void* client_data

    // jpeg_read_header casts a decompressor to this type, and allocateSmall finds mem through it,
    // so the common fields must stay first and in the same order in all three structs.
    struct jpeg_common_struct
    {
        CORVANTINE_JPEG_COMMON_FIELDS;
    };

    struct jpeg_compress_struct
    {
        CORVANTINE_JPEG_COMMON_FIELDS;
        struct jpeg_destination_mgr* dest;
        JDIMENSION image_width, image_height;
        int input_components;
        J_COLOR_SPACE in_color_space;
        boolean write_JFIF_header;
        unsigned short X_density, Y_density;
        J_DCT_METHOD dct_method;
        boolean optimize_coding;
        // jpeg_start_compress sets this to image_height, which must be known by then: with a
        // height of 480 it becomes 480, and a loop running while next_scanline is below
        // image_height ends at once.
        JDIMENSION next_scanline;
    };

    struct jpeg_decompress_struct
    {
        CORVANTINE_JPEG_COMMON_FIELDS;
        struct jpeg_source_mgr* src;
        J_COLOR_SPACE out_color_space;
        JDIMENSION output_width, output_height;
    };

    void jpeg_create_compress (j_compress_ptr cinfo);
    void jpeg_create_decompress (j_decompress_ptr cinfo);
    // Frees the block that mem points to and sets mem to null, so a repeated call frees nothing.
    void jpeg_destroy_compress (j_compress_ptr cinfo);
    void jpeg_destroy_decompress (j_decompress_ptr cinfo);

    int jpeg_read_header (j_decompress_ptr cinfo, boolean requireImage);
    void jpeg_calc_output_dimensions (j_decompress_ptr cinfo);
    boolean jpeg_start_decompress (j_decompress_ptr cinfo);
    JDIMENSION jpeg_read_scanlines (j_decompress_ptr cinfo, JSAMPARRAY scanlines, JDIMENSION maxLines);
    boolean jpeg_finish_decompress (j_decompress_ptr cinfo);
    boolean jpeg_resync_to_restart (j_decompress_ptr cinfo, int desired);

    void jpeg_set_defaults (j_compress_ptr cinfo);
    void jpeg_set_quality (j_compress_ptr cinfo, int quality, boolean forceBaseline);
    void jpeg_start_compress (j_compress_ptr cinfo, boolean writeAllTables);
    // Returns 0 rows, so a loop counting on this result would never advance; marking all rows as
    // written beforehand keeps it from starting.
    JDIMENSION jpeg_write_scanlines (j_compress_ptr cinfo, JSAMPARRAY scanlines, JDIMENSION numLines);
    void jpeg_finish_compress (j_compress_ptr cinfo);

#ifdef __cplusplus
}
#endif
