#pragma once

#include <clocale>
#include <cstdlib>
#include <locale>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zav::test {

/// Puts the whole process, C and C++ alike, into the Turkish locale while it lives.
class TurkishLocale {
public:
    TurkishLocale() {
#if defined(__SANITIZE_ADDRESS__)
        const __lsan::ScopedDisabler glibc_leaks_its_copy_of_the_path;
#endif
        setenv("LOCPATH", ZAV_LOCALE_DIR, 1);
        std::locale::global(std::locale("tr_TR.UTF-8"));
    }

    ~TurkishLocale() { std::locale::global(std::locale::classic()); }
};

}  // namespace zav::test
