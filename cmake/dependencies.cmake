# Everything comes from Debian's packages (scripts/packages.txt). Libraries that a player's machine may lack are
# linked from their static archives.

# The packages whose code ends up in the addon, from an archive or from headers. Their notices have to go with it.
set(ZAV_BUNDLED_PACKAGES
    libngtcp2-dev libngtcp2-crypto-gnutls-dev libsodium-dev liblz4-dev libopus-dev
    libasio-dev libtomlplusplus-dev libfmt-dev libexpected-dev
    libstdc++6)  # its notice is all of GCC's, so also libgcc's

find_package(Threads REQUIRED)
find_package(tl-expected REQUIRED)
find_package(fmt REQUIRED)

# zav_import(NAME FILE [what it needs...])
function(zav_import name file)
    find_library(${name}_LIBRARY ${file} REQUIRED)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${${name}_LIBRARY} ${ARGN})
endfunction()

zav_import(gnutls libgnutls.so)
zav_import(ngtcp2_core libngtcp2.a)
zav_import(ngtcp2 libngtcp2_crypto_gnutls.a ngtcp2_core gnutls)
zav_import(sodium libsodium.a)
zav_import(lz4 liblz4.a)
zav_import(opus libopus.a m)
zav_import(curl libcurl-gnutls.so)

add_library(asio INTERFACE)
target_compile_definitions(asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED
    ASIO_HAS_STD_ALIGNED_ALLOC)  # left to Asio, this depends on the order of includes, and allocators get mixed
target_compile_options(asio INTERFACE "$<$<CXX_COMPILER_ID:GNU>:-Wno-mismatched-new-delete;-Wno-tsan>")
target_link_libraries(asio INTERFACE Threads::Threads)

# toml++ as headers only: its shared library is built for TOML 1.0. Its assertions fire on malformed input, which
# has to be an ordinary parse error.
add_library(toml INTERFACE)
target_compile_definitions(toml INTERFACE TOML_HEADER_ONLY=1 TOML_ENABLE_UNRELEASED_FEATURES=1)
target_compile_options(toml INTERFACE "-DTOML_ASSERT(x)=(void)0")

find_library(BLAKE3_LIBRARY libblake3.a)
if(BLAKE3_LIBRARY)
    add_library(blake3 INTERFACE)
    target_link_libraries(blake3 INTERFACE ${BLAKE3_LIBRARY})
    list(APPEND ZAV_BUNDLED_PACKAGES libblake3-dev)
else()
    # Debian 12 has the upstream C implementation only as sources, inside another package.
    list(APPEND ZAV_BUNDLED_PACKAGES librust-blake3-dev)
    file(GLOB blake3_candidates /usr/share/cargo/registry/blake3-*/c)
    find_path(BLAKE3_SOURCES blake3_dispatch.c PATHS ${blake3_candidates} NO_DEFAULT_PATH REQUIRED)
    file(GLOB blake3_assembly ${BLAKE3_SOURCES}/*_x86-64_unix.S)
    add_library(blake3 STATIC ${blake3_assembly}
        ${BLAKE3_SOURCES}/blake3.c ${BLAKE3_SOURCES}/blake3_dispatch.c ${BLAKE3_SOURCES}/blake3_portable.c)
    target_include_directories(blake3 SYSTEM PUBLIC ${BLAKE3_SOURCES})
    # It caches the processor's features in a plain global, to which every thread writes the same value.
    target_compile_options(blake3 PRIVATE -fno-sanitize=thread)
endif()
