#include "client-core/chunks/cache.hpp"

#include <fstream>

#include "worldgen/pack.hpp"

namespace zav::core {

namespace fs = std::filesystem;

Result<PackCache> PackCache::open(fs::path directory) {
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) return failure(error.message());
    return PackCache(std::move(directory));
}

std::optional<Bytes> PackCache::read(const std::string& name) const {
    const fs::path path = path_of(name);
    std::error_code error;
    const auto size = fs::file_size(path, error);  // fails for all but a regular file
    if (error || size > worldgen::MAX_PACK_SIZE) return std::nullopt;

    Bytes pack(size);
    std::ifstream file(path, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(pack.data()), std::ssize(pack)) || worldgen::pack_name(pack) != name) {
        return std::nullopt;
    }
    return pack;
}

void PackCache::write(const std::string& name, ByteView pack) const {
    const fs::path path = path_of(name);
    std::error_code ignored;
    fs::remove(path, ignored);  // whatever is there: opening a pipe would wait, and a link would lead elsewhere
    std::ofstream(path, std::ios::binary) << text_of(pack);
}

}  // namespace zav::core
