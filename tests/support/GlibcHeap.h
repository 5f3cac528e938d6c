#pragma once

// HMI_GLIBC_HEAP is 1 where the program's memory comes from the GNU C library's heap, whose limits
// the tests can read (mallinfo2); a sanitizer brings its own allocator.
#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
#define HMI_GLIBC_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HMI_GLIBC_HEAP 0
#endif
#endif
#if !defined(HMI_GLIBC_HEAP)
#define HMI_GLIBC_HEAP 1
#endif
