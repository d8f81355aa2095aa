set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Prediction has to match the server bit for bit, and a fused multiply-add rounds differently.
add_compile_options(-ffp-contract=off)
add_compile_options(-ffunction-sections -fdata-sections -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

set(ZAV_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
if(ZAV_SANITIZE)
    add_compile_options(-O1 -g1 -fno-omit-frame-pointer -fsanitize=${ZAV_SANITIZE} -fno-sanitize-recover=all)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${ZAV_SANITIZE})
else()
    # We parse what comes from the network, so take the protections that Debian gives its own packages.
    add_compile_options(
        "$<$<CONFIG:Release>:-fstack-protector-strong;-fstack-clash-protection;-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

# For the addon's own code only, since it makes the tests much slower to build.
add_library(zav_debug_info INTERFACE)
target_compile_options(zav_debug_info INTERFACE $<$<CONFIG:Release>:-g>)

add_library(zav_warnings INTERFACE)
target_compile_options(zav_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wno-sign-conversion -Werror
    -Wno-missing-field-initializers)  # designated initialisers leave fields at their defaults on purpose
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    target_compile_options(zav_warnings INTERFACE -Wdouble-promotion)
else()
    # The standard library's own stable_sort calls something that it has deprecated.
    target_compile_options(zav_warnings INTERFACE -Wno-deprecated-declarations)
endif()
