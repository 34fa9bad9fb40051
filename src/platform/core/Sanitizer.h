#pragma once

// CS_ADDRESS_SANITIZER is 1 in a build with AddressSanitizer, whichever compiler: GCC defines
// __SANITIZE_ADDRESS__, clang 14 only answers __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define CS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CS_ADDRESS_SANITIZER
#define CS_ADDRESS_SANITIZER 0
#endif
