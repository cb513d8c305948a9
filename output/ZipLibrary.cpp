// SPDX-License-Identifier: GPL-3.0-or-later
// libzip is loaded when the first design is read or written, not at start: with the libraries it
// brings (libcrypto among them) it cost a tenth of what a bare Qt window takes to start. Each
// function of zip.h that the program calls is defined here, hidden, and calls libzip's own; a
// function not listed here fails to link.

#define ZIP_EXTERN __attribute__((visibility("hidden")))
#include <zip.h>

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail()
{
    // As the dynamic loader does when a library is missing at start.
    std::fprintf(stderr, "quillory: %s\n", dlerror());
    std::abort();
}

void* Library()
{
    // Never unloaded: its functions may be called until the program ends.
    static void* const library = [] {
        void* handle = dlopen(QUILLORY_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            Fail();
        return handle;
    }();
    return library;
}

template <typename Function> Function* Resolve(const char* name)
{
    void* function = dlsym(Library(), name);
    if (!function)
        Fail();
    return reinterpret_cast<Function*>(function);
}

} // namespace

#define QUILLORY_ZIP_CALL(result, name, parameters, arguments)                                               \
    result name parameters                                                                                   \
    {                                                                                                        \
        static auto* const real = Resolve<decltype(name)>(#name);                                            \
        return real arguments;                                                                               \
    }

extern "C" {

QUILLORY_ZIP_CALL(int, zip_close, (zip_t * archive), (archive))
QUILLORY_ZIP_CALL(void, zip_discard, (zip_t * archive), (archive))
QUILLORY_ZIP_CALL(int, zip_error_code_zip, (const zip_error_t* error), (error))
QUILLORY_ZIP_CALL(void, zip_error_init, (zip_error_t * error), (error))
QUILLORY_ZIP_CALL(void, zip_error_set, (zip_error_t * error, int zipError, int systemError),
                  (error, zipError, systemError))
QUILLORY_ZIP_CALL(const char*, zip_error_strerror, (zip_error_t * error), (error))
QUILLORY_ZIP_CALL(zip_int64_t, zip_error_to_data, (const zip_error_t* error, void* data, zip_uint64_t length),
                  (error, data, length))
QUILLORY_ZIP_CALL(int, zip_fclose, (zip_file_t * file), (file))
QUILLORY_ZIP_CALL(zip_int64_t, zip_file_add,
                  (zip_t * archive, const char* name, zip_source_t* source, zip_flags_t flags),
                  (archive, name, source, flags))
QUILLORY_ZIP_CALL(zip_file_t*, zip_fopen_index, (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
                  (archive, index, flags))
QUILLORY_ZIP_CALL(zip_int64_t, zip_fread, (zip_file_t * file, void* data, zip_uint64_t length),
                  (file, data, length))
QUILLORY_ZIP_CALL(zip_int64_t, zip_name_locate, (zip_t * archive, const char* name, zip_flags_t flags),
                  (archive, name, flags))
QUILLORY_ZIP_CALL(zip_t*, zip_open_from_source, (zip_source_t * source, int flags, zip_error_t* error),
                  (source, flags, error))
QUILLORY_ZIP_CALL(int, zip_set_file_compression,
                  (zip_t * archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
                  (archive, index, method, level))
QUILLORY_ZIP_CALL(zip_source_t*, zip_source_buffer,
                  (zip_t * archive, const void* data, zip_uint64_t length, int freeAfter),
                  (archive, data, length, freeAfter))
QUILLORY_ZIP_CALL(zip_source_t*, zip_source_buffer_create,
                  (const void* data, zip_uint64_t length, int freeAfter, zip_error_t* error),
                  (data, length, freeAfter, error))
QUILLORY_ZIP_CALL(int, zip_source_close, (zip_source_t * source), (source))
QUILLORY_ZIP_CALL(zip_source_t*, zip_source_filep_create,
                  (FILE * file, zip_uint64_t start, zip_int64_t length, zip_error_t* error),
                  (file, start, length, error))
QUILLORY_ZIP_CALL(void, zip_source_free, (zip_source_t * source), (source))
QUILLORY_ZIP_CALL(zip_source_t*, zip_source_function_create,
                  (zip_source_callback callback, void* userData, zip_error_t* error),
                  (callback, userData, error))
QUILLORY_ZIP_CALL(void, zip_source_keep, (zip_source_t * source), (source))
QUILLORY_ZIP_CALL(int, zip_source_open, (zip_source_t * source), (source))
QUILLORY_ZIP_CALL(zip_int64_t, zip_source_read, (zip_source_t * source, void* data, zip_uint64_t length),
                  (source, data, length))
QUILLORY_ZIP_CALL(int, zip_source_seek, (zip_source_t * source, zip_int64_t offset, int whence),
                  (source, offset, whence))
QUILLORY_ZIP_CALL(zip_int64_t, zip_source_tell, (zip_source_t * source), (source))
QUILLORY_ZIP_CALL(int, zip_stat_index,
                  (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
                  (archive, index, flags, stat))
QUILLORY_ZIP_CALL(void, zip_stat_init, (zip_stat_t * stat), (stat))
QUILLORY_ZIP_CALL(const char*, zip_strerror, (zip_t * archive), (archive))

// A list of arguments cannot be passed on: this is libzip's own, which needs nothing of the library.
// Its first command is an enumeration, passed as an int like the rest, as libzip itself reads it.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wvarargs"
#endif
zip_int64_t zip_source_make_command_bitmap(zip_source_cmd_t command, ...)
{
    zip_int64_t bitmap = ZIP_SOURCE_MAKE_COMMAND_BITMASK(command);
    va_list commands;
    va_start(commands, command);
    for (int next = va_arg(commands, int); next >= 0; next = va_arg(commands, int))
        bitmap |= ZIP_SOURCE_MAKE_COMMAND_BITMASK(next);
    va_end(commands);
    return bitmap;
}
}
