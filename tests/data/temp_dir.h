/*
 * Gives tests a private scratch folder and raw byte access to files. The folder is made on
 * construction and its whole tree goes on destruction, so paths built with operator/ are of use
 * only while the object lives. The two free functions open files in binary mode, so no line ending
 * is translated between what a test writes and what it reads back.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quorvane::testing {

// A fresh folder under the system temp folder, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // Two folders made within one clock tick share the stamp; the counter keeps their names
        // apart within the process.
        path_ = std::filesystem::temp_directory_path() /
                ("quorvane-data-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // If a test took the owner's rights from the folder, remove_all could not empty it. The
        // error_code overloads keep file system errors from throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace quorvane::testing
