#pragma once

#include <cstdio>
#include <stdexcept>

#include <jpeglib.h>

// libjpeg reports fatal errors through a callback that must not return: these tools turn them
// into exceptions (libjpeg is built with unwind tables, so they pass through its frames).
[[noreturn]] inline void throwJpegError(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(message);
}
