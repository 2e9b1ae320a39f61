// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/hunspell_checker.h"

#include "data/platform/native_file.h"
#include "data/platform/private_temp.h"

#include <filesystem>
#include <hunspell/hunspell.hxx>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvane {

namespace {

namespace fs = std::filesystem;

// The load's own folder, removed with everything in it on every way out of the load.
class PrivateTempFolder {
public:
    explicit PrivateTempFolder(const fs::path& parent)
        : path_(platform::create_private_folder(parent.empty() ? fs::temp_directory_path() : parent,
                                                DICTIONARY_FOLDER_PREFIX)) {}
    ~PrivateTempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Written fresh into the private folder: a file or link put there in advance would fail the load
// rather than be read or written through.
std::string placed_file(const fs::path& path, std::string_view bytes) {
    platform::create_new_file(path, bytes);
    return platform::narrow_path(path);
}

} // namespace

// Hunspell 1.7 opens its files with std::ifstream and a narrow path, which a MinGW build hands
// to the ANSI code page (its \\?\ UTF-8 form exists for MSVC builds only): narrow_path gives the
// form that opens there. Hunspell reads everything in its constructor.
HunspellChecker::HunspellChecker(std::string_view aff, std::string_view dic,
                                 const fs::path& temp_parent) {
    const PrivateTempFolder folder(temp_parent);
    const std::string aff_path = placed_file(folder.path() / "dictionary.aff", aff);
    const std::string dic_path = placed_file(folder.path() / "dictionary.dic", dic);
    hunspell_ = std::make_unique<Hunspell>(aff_path.c_str(), dic_path.c_str());
    // An .aff that could not be read leaves Hunspell at its default encoding, ISO8859-1.
    if (std::string_view(hunspell_->get_dic_encoding()) != "UTF-8") {
        throw std::runtime_error("the dictionary is not in UTF-8");
    }
}

HunspellChecker::~HunspellChecker() = default;

bool HunspellChecker::known(std::string_view word) const {
    return hunspell_->spell(std::string(word));
}

std::vector<std::string> HunspellChecker::suggestions(std::string_view word,
                                                      std::size_t limit) const {
    std::vector<std::string> found = hunspell_->suggest(std::string(word));
    if (found.size() > limit) {
        found.resize(limit);
    }
    return found;
}

void HunspellChecker::add(std::string_view word) {
    hunspell_->add(std::string(word));
}

std::vector<std::string> HunspellChecker::stems(std::string_view word) const {
    return hunspell_->stem(std::string(word));
}

} // namespace quorvane
