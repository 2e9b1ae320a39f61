// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/private_temp.h"
#include "data/platform/windows_error.h"

#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quorvane::platform {

namespace {

// Creates folders that admit the current user alone and turns wide paths into narrow ones. For a
// folder, the process token yields the user's SID, the SID goes into a one-entry access list, and
// CreateDirectoryW receives that list with the name, so the folder never exists with wider rights.
// For a narrow path, the full path is tried first and its short form second, and each is accepted
// only if it converts back unchanged.
class TokenHandle {
public:
    TokenHandle() {
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &handle_)) {
            handle_ = nullptr;
        }
    }
    ~TokenHandle() {
        if (handle_ != nullptr) {
            ::CloseHandle(handle_);
        }
    }
    TokenHandle(const TokenHandle&) = delete;
    TokenHandle& operator=(const TokenHandle&) = delete;

    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// A security descriptor whose DACL grants the current user everything and nobody else anything,
// inherited by what is created inside and not widened by what the parent folder grants.
class UserOnlyDescriptor {
public:
    UserOnlyDescriptor() {
        const TokenHandle token;
        DWORD size = 0;
        if (token.get() == nullptr) {
            // Nothing has called the system since OpenProcessToken failed, so its error code is
            // still the one that fail() reads.
            fail();
        }
        ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
        // The call above has no buffer and is expected to fail; it only reports the size needed. A
        // size still at zero means that even this did not work.
        user_.resize(size);
        if (size == 0 ||
            !::GetTokenInformation(token.get(), TokenUser, user_.data(), size, &size)) {
            fail();
        }
        const PSID sid = reinterpret_cast<TOKEN_USER*>(user_.data())->User.Sid;
        // ACCESS_ALLOWED_ACE already includes the first DWORD of the SID, so the sum leaves four
        // bytes spare.
        const DWORD acl_size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid);
        acl_.resize(acl_size);
        auto* acl = reinterpret_cast<ACL*>(acl_.data());
        if (!::InitializeAcl(acl, acl_size, ACL_REVISION) ||
            !::AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                                     FILE_ALL_ACCESS, sid) ||
            !::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&descriptor_, TRUE, acl, FALSE) ||
            !::SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
            fail();
        }
        attributes_ = {sizeof attributes_, &descriptor_, FALSE};
    }
    // attributes_ points at descriptor_, which points into acl_. A copy would still refer to the
    // original's members, so the object must stay in place while its attributes are in use.
    UserOnlyDescriptor(const UserOnlyDescriptor&) = delete;
    UserOnlyDescriptor& operator=(const UserOnlyDescriptor&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

private:
    [[noreturn]] static void fail() {
        throw std::system_error(last_windows_error(), "security descriptor");
    }

    std::vector<unsigned char> user_;
    std::vector<unsigned char> acl_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
};

// Fills from the last digit backwards and always gives eight digits: 0x2f becomes 0000002f.
std::wstring hex(unsigned int value) {
    static constexpr wchar_t DIGITS[] = L"0123456789abcdef";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = DIGITS[value & 0xF];
    }
    return text;
}

// The code page in which the C runtime reads a narrow path, as the system's own A calls do.
UINT file_code_page() {
    return ::AreFileApisANSI() ? CP_ACP : CP_OEMCP;
}

// The text in the code page, when it comes back from it unchanged: no letter lost or replaced.
std::optional<std::string> exactly_in(UINT code_page, const std::wstring& text) {
    // The system rejects WC_NO_BEST_FIT_CHARS for UTF-8, and CP_ACP can stand for UTF-8, so that
    // case needs its own flag.
    const bool utf8 = ::GetACP() == CP_UTF8 && code_page == CP_ACP;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int length = static_cast<int>(text.size());
    const int size =
        ::WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    // Empty text also ends here, since its size is 0.
    if (size <= 0) {
        return std::nullopt;
    }
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(code_page, flags, text.data(), length, narrow.data(), size, nullptr,
                          nullptr);
    const int back =
        ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, narrow.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(back > 0 ? back : 0), L'\0');
    // The comparison catches letters that were replaced by a default character, which the first
    // conversion does not report as an error.
    if (back <= 0 ||
        ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, narrow.data(), size, wide.data(),
                              back) != back ||
        wide != text) {
        return std::nullopt;
    }
    return narrow;
}

} // namespace

std::filesystem::path create_private_folder(const std::filesystem::path& parent,
                                            std::string_view prefix) {
    UserOnlyDescriptor descriptor;
    // Widens char by char, which is right only for an ASCII prefix.
    const std::wstring name_start(prefix.begin(), prefix.end());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path candidate = parent / (name_start + hex(random()) + hex(random()));
        if (::CreateDirectoryW(candidate.c_str(), descriptor.attributes())) {
            return candidate;
        }
        const DWORD error = ::GetLastError();
        // Only a taken name is worth another draw; a missing parent or denied access would fail
        // the same way each time.
        if (error != ERROR_ALREADY_EXISTS) {
            throw_windows_error(error, candidate);
        }
    }
    throw_windows_error(ERROR_ALREADY_EXISTS, parent);
}

std::string narrow_path(const std::filesystem::path& path) {
    const std::wstring full = std::filesystem::absolute(path).wstring();
    if (std::optional<std::string> narrow = exactly_in(file_code_page(), full)) {
        return *narrow;
    }
    const DWORD size = ::GetShortPathNameW(full.c_str(), nullptr, 0);
    std::wstring short_form(size, L'\0');
    // The sizing call counts the terminating null but a successful second call does not, so a
    // length of size or more means the short path grew in between.
    const DWORD length = size == 0 ? 0 : ::GetShortPathNameW(full.c_str(), short_form.data(), size);
    if (length == 0 || length >= size) {
        throw_windows_error(length == 0 ? ::GetLastError() : ERROR_INSUFFICIENT_BUFFER, path);
    }
    short_form.resize(length);
    // The short form can still hold letters outside the code page, so it passes the same test.
    if (std::optional<std::string> narrow = exactly_in(file_code_page(), short_form)) {
        return *narrow;
    }
    throw_windows_error(ERROR_NO_UNICODE_TRANSLATION, path);
}

} // namespace quorvane::platform
