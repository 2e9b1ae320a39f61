// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Texts the export shows; shared by the window and quorvane-headless.
namespace quorvane::export_messages {

inline constexpr std::string_view ERROR_TITLE = "Chyba";
inline constexpr std::string_view MODULES_MISSING =
    "Nebyl nalezen adresář 'Modules'. Ujisti se, že je ve stejné složce jako tento nástroj a "
    "obsahuje i DLC modul 'NavalDLC' (War Sails).";
inline constexpr std::string_view REUSE_TITLE = "Pozor";
inline constexpr std::string_view NOTHING_TITLE = "Import";
inline constexpr std::string_view NOTHING_TO_IMPORT =
    "Nejsou žádné vyplněné překlady, není co importovat.";
inline constexpr std::string_view SUMMARY_TITLE = "Import dokončen";

inline std::string reuse_question(std::string_view target_name) {
    return "Složka '" + std::string(target_name) +
           "' už existuje. Chceš ji použít pro import (nebude znovu kopírovat)?";
}
// The target an earlier export's copy left incomplete; count is how many entries failed.
std::string incomplete_target(std::string_view target_name, std::uint64_t count);
inline std::string copy_failed(std::string_view description) {
    return "Nepodařilo se vytvořit kopii Modules_new: " + std::string(description);
}
inline std::string import_failed(std::string_view description) {
    return "Během importu do XML došlo k chybě:\n" + std::string(description);
}
// Why a rewrite into the target would change the original module tree; names both folders.
inline std::string target_overlaps_source(std::string_view target, std::string_view source) {
    return "Složka '" + std::string(target) + "' vede do složky '" + std::string(source) +
           "', leží v ní nebo ji obsahuje. Export nesmí měnit původní soubory hry, proto se nic "
           "nezapsalo.";
}
inline std::string summary(std::size_t files, std::size_t strings) {
    return "Upraveno souborů: " + std::to_string(files) +
           "\nCelkem přepsáno řetězců: " + std::to_string(strings);
}

} // namespace quorvane::export_messages
