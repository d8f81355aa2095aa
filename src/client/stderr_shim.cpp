// Debian's static ngtcp2 and Opus refer to `stderr` in a way that a shared library allows only for its own symbols.
// The linker's --wrap=stderr points them at this copy, so that players need neither library installed.

#include <cstdio>

extern "C" {
extern std::FILE* __real_stderr;
std::FILE* __wrap_stderr = __real_stderr;
}
