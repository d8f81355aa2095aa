#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "base/types.hpp"

namespace zav::core {

/// Packs as they were downloaded, still encrypted, in one flat directory. There is no index and no locking: a file is
/// good if it hashes to its name. Names have to pass `is_pack_name`, which keeps them inside the directory.
class PackCache {
public:
    /// Creates the directory, with its parents, if it is missing.
    static Result<PackCache> open(std::filesystem::path directory);

    /// None if the file is missing, unreadable or damaged.
    std::optional<Bytes> read(const std::string& name) const;

    /// A failure costs only another download some day, so it is not reported.
    void write(const std::string& name, ByteView pack) const;

private:
    explicit PackCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

    std::filesystem::path path_of(const std::string& name) const { return directory_ / (name + ".zvp"); }

    std::filesystem::path directory_;
};

}  // namespace zav::core
