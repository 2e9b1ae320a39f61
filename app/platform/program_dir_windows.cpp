#include "app/run_app.h"

#include <string>
#include <system_error>
#include <windows.h>

namespace quorvane {

namespace {

std::wstring module_file_name() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The final path with every link and junction resolved, without the \\?\ prefix the call adds.
std::wstring final_path(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                             FILE_NAME_NORMALIZED);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED);
    }
    CloseHandle(file);
    if (length == 0 || length >= buffer.size()) {
        return path;
    }
    buffer.resize(length);
    const std::wstring unc_prefix = L"\\\\?\\UNC\\";
    const std::wstring local_prefix = L"\\\\?\\";
    if (buffer.rfind(unc_prefix, 0) == 0) {
        return L"\\\\" + buffer.substr(unc_prefix.size());
    }
    if (buffer.rfind(local_prefix, 0) == 0) {
        return buffer.substr(local_prefix.size());
    }
    return buffer;
}

} // namespace

std::filesystem::path program_directory() {
    const std::wstring module = module_file_name();
    if (module.empty()) {
        std::error_code error;
        return std::filesystem::current_path(error);
    }
    return std::filesystem::path(final_path(module)).parent_path();
}

} // namespace quorvane
