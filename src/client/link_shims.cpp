// The linker's --wrap options send everything in the library, its archives included, to these two replacements.

#include <cstdio>

extern "C" {

/// Debian's static ngtcp2 and Opus refer to `stderr` in a way that a shared library allows only for its own symbols.
/// With this copy they link, and players need neither library installed.
extern std::FILE* __real_stderr;
std::FILE* __wrap_stderr = __real_stderr;

/// Registers no destructor for any static object. Our threads run until the process is gone, and use such objects to
/// the last: Asio's error categories, for one.
int __wrap___cxa_atexit(void (*)(void*), void*, void*) {
    return 0;
}
}
