// SPDX-License-Identifier: GPL-2.0-or-later
// The glossary of quorvane-headless: the file as the window reads it, stemmed by the built-in
// dictionary, and the terms of one row.
#include "commands.h"
#include "data/atomic_file.h"
#include "data/user_glossary.h"
#include "data/user_overlay.h"
#include "json.h"
#include "resources/czech_dictionary.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <ranges>
#include <string>
#include <system_error>

namespace quorvane::headless {

// Joins a glossary file with the dictionary's stems and prints, for one row, each term that occurs
// in the source and whether the translation uses it. load_glossary also serves the warnings
// command and tells its own failures, so callers just return 1. terms_command lays the overlay
// over the rows before it looks for the key, so the translation tested is the user's.
std::optional<Glossary> load_glossary(std::string_view file) {
    UserGlossary glossary = UserGlossary::load(path_of(file));
    if (glossary.load_result() != UserGlossary::Load::Loaded) {
        const std::error_code failure =
            glossary.load_result() == UserGlossary::Load::NoFile
                ? std::make_error_code(std::errc::no_such_file_or_directory)
                : glossary.load_failure();
        std::cerr << file << ": " << failure.message() << "\n";
        return std::nullopt;
    }
    std::shared_ptr<const SpellChecker> dictionary;
    try {
        dictionary = load_czech_dictionary();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return std::nullopt;
    }
    // The function holds its own shared pointer, which keeps the dictionary alive after this
    // method returns; a reference to the local would dangle.
    return Glossary(glossary.terms(),
                    [dictionary](std::string_view word) { return dictionary->stems(word); });
}

int terms_command(Args args) {
    if (args.size() != 3 && args.size() != 4) {
        std::cerr << "usage: quorvane-headless terms GLOSSARY TABLE.csv [OVERLAY_FILE] KEY\n";
        return 2;
    }
    std::optional<Rows> rows = load_table(args[1]);
    if (!rows) {
        return 1;
    }
    if (args.size() == 4) {
        std::error_code missing;
        // Only a file known to be missing is skipped; when exists itself fails, the read is tried
        // so that its error is told.
        if (std::filesystem::exists(path_of(args[2]), missing) || missing) {
            try {
                UserOverlay overlay(path_of(args[2]));
                overlay.load_content(*rows, read_whole_file(overlay.path()));
            } catch (const std::system_error& error) {
                std::cerr << error.what() << "\n";
                return 1;
            }
        }
    }
    const std::string_view key = args.back();
    // The key's last row, as the overlay's entry of the key reaches it.
    const auto last =
        std::ranges::find_if(std::views::reverse(*rows), [key](const TranslationRow& candidate) {
            return candidate.Key.view() == key;
        });
    if (last == std::views::reverse(*rows).end()) {
        std::cerr << "no row has the key " << key << "\n";
        return 1;
    }
    // Points into rows, which must not change from here on.
    const TranslationRow* row = &*last;
    // Loaded after the key was found, so a mistyped key ends the command before the dictionary is
    // read.
    const std::optional<Glossary> glossary = load_glossary(args[0]);
    if (!glossary) {
        return 1;
    }
    const Glossary::Translation translation = glossary->read_translation(row->Target);
    std::string out;
    // occurring gives indexes into terms(), and uses takes the same index. A row without terms
    // prints nothing and still returns 0.
    for (const std::size_t term : glossary->occurring(row->Source)) {
        const GlossaryTerm& entry = glossary->terms()[term];
        out += "{\"English\": ";
        append_json_string(out, entry.english);
        out += ", \"Czech\": ";
        append_json_string(out, entry.czech);
        out += ", \"Note\": ";
        append_json_string(out, entry.note);
        out += translation.uses(term) ? ", \"Used\": true}\n" : ", \"Used\": false}\n";
    }
    std::cout << out << std::flush;
    return 0;
}

} // namespace quorvane::headless
