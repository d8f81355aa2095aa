#pragma once

#include <cstdlib>
#include <filesystem>

namespace zav::test {

/// A new directory that is removed with all that is in it.
class TempDir {
public:
    TempDir() {
        std::string name = std::filesystem::temp_directory_path() / "zavrelin-XXXXXX";
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
        path_ = name;
    }

    TempDir(const TempDir&) = delete;

    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zav::test
