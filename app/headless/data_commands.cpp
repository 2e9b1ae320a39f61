// SPDX-License-Identifier: GPL-2.0-or-later
// The data commands of quorvane-headless: the table, the overlay, the search, the markup check
// and the warnings as the window uses them, printed for scripts.
#include "commands.h"
#include "data/atomic_file.h"
#include "data/base_table.h"
#include "data/markup.h"
#include "data/overlay.h"
#include "data/search_index.h"
#include "data/spell_check.h"
#include "data/text.h"
#include "data/user_overlay.h"
#include "data/variants.h"
#include "data/warnings.h"
#include "json.h"
#include "resources/czech_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quorvane::headless {

// Runs the data code over a table and prints results for scripts. Each command checks its word
// count, loads the table through load_table, lays further files over the rows in place and only
// then computes, appending records to an Output that goes to stdout while messages go to stderr.
// Wrong usage gives 2, a table that load_table refuses gives 1, and check, spell and warnings give
// 3 when they printed a record, so a script can tell findings from failures.
std::filesystem::path path_of(std::string_view word) {
    // The char8_t string makes the path read the bytes as UTF-8 on every platform; from plain
    // chars, Windows would read them in its own narrow encoding.
    return std::filesystem::path(std::u8string(word.begin(), word.end()));
}

// The table's rows, or nothing after the load failure was told on stderr.
std::optional<Rows> load_table(std::string_view file) {
    try {
        return read_base_table_file(path_of(file));
    } catch (const BaseTableError& error) {
        std::cerr << error.what() << "\n";
        return std::nullopt;
    }
}

// No one can be asked here whether another computer's copy still runs: that lock fails too.
bool lock_or_say_why(FolderLock& lock) {
    // True means that the caller may go on, not that the lock is held: NotPossible passes just as
    // Taken does.
    switch (lock.lock()) {
    case FolderLock::State::Taken:
    case FolderLock::State::NotPossible:
        return true;
    case FolderLock::State::RunningHere:
        std::cerr << running_copy_message() << "\n";
        return false;
    case FolderLock::State::OtherComputer:
        // The refusal stands after the switch, so a state without a case of its own would be
        // refused too.
        break;
    }
    std::cerr << other_computer_message(lock.other_host()) << "\n\nZámek: " << LOCK_FILE_NAME
              << "\n";
    return false;
}

namespace {

// Returns the exit code, so that a command can tell its usage and end in one statement.
int usage(std::string_view line) {
    std::cerr << "usage: quorvane-headless " << line << "\n";
    return 2;
}

// Standard output through one buffer that goes out each time it fills, so a table of any size
// takes little memory and few writes, and everything is out once the command returns.
class Output {
public:
    // A record starts with less than CAPACITY bytes waiting, so one of up to CAPACITY bytes fits
    // without the string growing; a longer one still works and only makes it grow.
    Output() { text_.reserve(2 * CAPACITY); }
    // A copy would hold the same waiting text, and both destructors would print it.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        write_out();
        std::fflush(stdout);
    }

    // Callers append one record here and then call record_done; without that call the text would
    // pile up in memory until the destructor.
    std::string& text() { return text_; }
    // Between records, so each write carries whole lines.
    void record_done() {
        if (text_.size() >= CAPACITY) {
            write_out();
        }
    }
    // Both parts are needed: right after a flush text_ is empty although records were printed, and
    // before the first flush written_ is zero although records are waiting.
    bool nothing_yet() const { return written_ == 0 && text_.empty(); }

private:
    // 1 << 20 is 1,048,576 bytes, the level at which record_done flushes; the constructor reserves
    // twice that.
    static constexpr std::size_t CAPACITY = std::size_t{1} << 20;

    void write_out() {
        std::fwrite(text_.data(), 1, text_.size(), stdout);
        written_ += text_.size();
        text_.clear();
    }

    std::string text_;
    // Bytes handed over by earlier flushes; it is what remembers them once text_ is cleared.
    std::size_t written_ = 0;
};

// One object to a line without spaces, as in {"Key":"a","Source":"b","Target":"c"}; the records of
// the checking commands have a space after each colon and comma.
void append_row(std::string& out, const TranslationRow& row) {
    out += "{\"Key\":";
    append_json_string(out, row.Key);
    out += ",\"Source\":";
    append_json_string(out, row.Source);
    out += ",\"Target\":";
    append_json_string(out, row.Target);
    out += "}\n";
}

// Lays the overlay over the rows, or tells on stderr that the file cannot be read; a file
// that decodes to nothing changes no row.
bool apply_overlay_file(Rows& rows, std::string_view file) {
    try {
        UserOverlay overlay(path_of(file));
        // The file is read here and its content handed over, so that a read failure arrives as an
        // exception and becomes the message and the false below.
        overlay.load_content(rows, read_whole_file(overlay.path()));
        return true;
    } catch (const std::system_error& error) {
        std::cerr << error.what() << "\n";
        return false;
    }
}

// The same, where a missing file counts as none, as at the program's start.
bool apply_overlay_file_if_present(Rows& rows, std::string_view file) {
    std::error_code missing;
    // exists returns false both for a missing file and for one it could not ask about, and only
    // the error code tells them apart. A failed question goes on to apply_overlay_file, whose read
    // then decides and names the failure.
    return (!std::filesystem::exists(path_of(file), missing) && !missing) ||
           apply_overlay_file(rows, file);
}

// Each problem is a pair of its name and the token it concerns, so two problems give "Problems":
// [["name", "token"], ["name", "token"]].
void append_problems(std::string& out, std::string_view key, const MarkupProblems& problems) {
    out += "{\"Key\": ";
    append_json_string(out, key);
    out += ", \"Problems\": [";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        out += i == 0 ? "[" : ", [";
        append_json_string(out, markup_problem_name(problems[i].kind));
        out += ", ";
        append_json_string(out, problems[i].token);
        out += ']';
    }
    out += "]}\n";
}

// The words form one flat array, as in {"Key": "k", "Unknown": ["a", "b"]}.
void append_unknown_words(std::string& out, std::string_view key,
                          const std::vector<std::string>& words) {
    out += "{\"Key\": ";
    append_json_string(out, key);
    out += ", \"Unknown\": [";
    for (std::size_t i = 0; i < words.size(); ++i) {
        out += i == 0 ? "" : ", ";
        append_json_string(out, words[i]);
    }
    out += "]}\n";
}

// The word list as the window reads it, or nothing after telling on stderr why it cannot be used:
// a list named here must be there.
std::optional<UserWords> read_word_list(std::string_view file) {
    UserWords list = UserWords::load(path_of(file));
    if (list.load_result() == UserWords::Load::Loaded) {
        return list;
    }
    // A missing file is a load result of its own, so the matching system error is made here to
    // give it a message in the same form as other failures.
    const std::error_code failure = list.load_result() == UserWords::Load::NoFile
                                        ? std::make_error_code(std::errc::no_such_file_or_directory)
                                        : list.load_failure();
    std::cerr << file << ": " << failure.message() << "\n";
    return std::nullopt;
}

// Starts with the separator because it continues an array that already holds the warning's code.
void append_end_class(std::string& out, EndClass end) {
    out += ", ";
    append_json_string(out, end_class_text(end));
}

// An empty list still prints its brackets, so the two lists of a Numbers warning keep their
// places: missing 5 and nothing extra give , ["5"], [].
void append_runs(std::string& out, const std::vector<std::string>& runs) {
    out += ", [";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        out += i == 0 ? "" : ", ";
        append_json_string(out, runs[i]);
    }
    out += ']';
}

// Each warning is an array whose first element is its code; what follows depends on the kind, so a
// reader must look at the code before the rest.
void append_warnings(std::string& out, std::string_view key, const RowWarnings& warnings) {
    out += "{\"Key\": ";
    append_json_string(out, key);
    out += ", \"Warnings\": [";
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        const RowWarning& warning = warnings[i];
        out += i == 0 ? "[" : ", [";
        append_json_string(out, warning_code(warning.kind));
        switch (warning.kind) {
        case RowWarning::Kind::End:
            append_end_class(out, warning.source_end);
            append_end_class(out, warning.target_end);
            break;
        case RowWarning::Kind::Numbers:
            append_runs(out, warning.missing);
            append_runs(out, warning.extra);
            break;
        case RowWarning::Kind::Control:
            out += ", ";
            append_json_string(out, code_point_text(warning.control));
            break;
        case RowWarning::Kind::Term:
            out += ", ";
            append_json_string(out, warning.english);
            out += ", ";
            append_json_string(out, warning.czech);
            break;
        case RowWarning::Kind::Inconsistent:
            out += ", ";
            // A bare number, where the other kinds give strings or arrays of strings.
            out += std::to_string(warning.others);
            break;
        case RowWarning::Kind::VariantEmpty:
        case RowWarning::Kind::VariantUnchanged:
        case RowWarning::Kind::VariantsSame:
            // One element for each label, so the length of these arrays differs from warning to
            // warning.
            for (const std::string& label : warning.labels) {
                out += ", ";
                append_json_string(out, label);
            }
            break;
        // A kind without a case prints its code alone, which keeps the line valid JSON.
        default:
            break;
        }
        out += ']';
    }
    out += "]}\n";
}

// Writes null when there are no texts for this side, which a reader can tell from an empty string.
// With texts, variant must be below their count, as the access is not checked.
void append_variant_text(std::string& out, const std::optional<std::vector<std::string>>& texts,
                         std::size_t variant) {
    if (texts) {
        append_json_string(out, (*texts)[variant]);
    } else {
        out += "null";
    }
}

// labels, source and target run in parallel: the same index picks one variant from all three.
void append_variant(std::string& out, const RowVariants& variants, std::size_t variant) {
    out += "{\"Tests\": [";
    for (std::size_t test = 0; test < variants.tests.size(); ++test) {
        out += test == 0 ? "[" : ", [";
        append_json_string(out, variants.tests[test]);
        // A test's value is worked out from the variant's number, the count of tests and the
        // test's place, so a variant needs no stored list of values. Two tests may print [["A",
        // true], ["B", false]].
        out += test_value(variant, variants.tests.size(), test) ? ", true]" : ", false]";
    }
    out += "], \"Label\": ";
    append_json_string(out, variants.labels[variant]);
    out += ", \"Source\": ";
    append_variant_text(out, variants.source, variant);
    out += ", \"Target\": ";
    append_variant_text(out, variants.target, variant);
    out += "}\n";
}

} // namespace

int rows_command(Args args) {
    if (args.size() != 1 && args.size() != 2) {
        return usage("rows TABLE.csv [OVERLAY_FILE]");
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    if (args.size() == 2) {
        // Goes through load, not apply_overlay_file, so this command has no message or exit code
        // of its own for the overlay.
        UserOverlay(path_of(args[1])).load(*rows);
    }
    Output out;
    for (const TranslationRow& row : *rows) {
        append_row(out.text(), row);
        out.record_done();
    }
    return 0;
}

int decode_command(Args args) {
    if (args.size() != 1) {
        return usage("decode OVERLAY_FILE");
    }
    std::string content;
    try {
        // Read before the Output exists, so a failure leaves stdout empty.
        content = read_whole_file(path_of(args[0]));
    } catch (const std::system_error& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    Output out;
    // The whole overlay becomes one object on one line, as in {"a":"x","b":"y"}; with no entries
    // it is {}.
    out.text() += '{';
    bool first = true;
    for (const auto& [key, translation] : decode_overlay_to_dict(content)) {
        if (!first) {
            out.text() += ',';
        }
        first = false;
        append_json_string(out.text(), key);
        out.text() += ':';
        append_json_string(out.text(), translation);
        // Called between entries, so a large overlay goes out in parts of that one line.
        out.record_done();
    }
    out.text() += "}\n";
    return 0;
}

int match_command(Args args) {
    if (args.size() != 2) {
        return usage("match TABLE.csv TEXT");
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    const std::string needle = trim(args[1]);
    // Text that is blank after trimming prints no rows and still counts as success.
    if (needle.empty()) {
        return 0;
    }
    SearchIndex index;
    index.rebuild(*rows);
    // Lowered once before the loop, since matches takes the needle already in lower case.
    const std::string needle_lower = to_lower(needle);
    Output out;
    for (std::size_t row = 0; row < index.size(); ++row) {
        if (index.matches(row, needle_lower)) {
            // Row numbers count from 0 in table order.
            out.text() += std::to_string(row);
            out.text() += '\n';
            out.record_done();
        }
    }
    return 0;
}

int check_command(Args args) {
    if (args.size() != 1 && args.size() != 2) {
        return usage("check TABLE.csv [OVERLAY_FILE]");
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    // A named overlay has to be there: a missing one ends with 1, whereas spell takes it as none.
    if (args.size() == 2 && !apply_overlay_file(*rows, args[1])) {
        return 1;
    }
    Output out;
    for (const TranslationRow& row : *rows) {
        const MarkupProblems problems = row_markup_problems(row);
        if (!problems.empty()) {
            append_problems(out.text(), row.Key, problems);
            out.record_done();
        }
    }
    // The code is worked out before the Output's destructor flushes, so nothing_yet has to count
    // waiting text: one short record still in the buffer gives 3.
    return out.nothing_yet() ? 0 : 3;
}

int spell_command(Args args) {
    if (args.empty() || args.size() > 3) {
        return usage("spell TABLE.csv [OVERLAY_FILE] [WORD_LIST]");
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    if (args.size() >= 2 && !apply_overlay_file_if_present(*rows, args[1])) {
        return 1;
    }
    // Starts as an empty list rather than as nothing, so the move below has a value when no word
    // list was named.
    std::optional<UserWords> user_words = UserWords();
    // The size is tested first, so the assignment happens only with a third word; a list that
    // cannot be used has already been told on stderr.
    if (args.size() == 3 && !(user_words = read_word_list(args[2]))) {
        return 1;
    }
    std::unique_ptr<UserDictionary> spelling;
    try {
        spelling =
            std::make_unique<UserDictionary>(load_czech_dictionary(), std::move(*user_words));
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    Output out;
    for (const TranslationRow& row : *rows) {
        const std::vector<std::string> unknown = row_unknown_words(spelling->checker(), row);
        if (!unknown.empty()) {
            append_unknown_words(out.text(), row.Key, unknown);
            out.record_done();
        }
    }
    return out.nothing_yet() ? 0 : 3;
}

int warnings_command(Args args) {
    std::optional<std::string_view> glossary_file;
    // Takes the option only with a word after it. A lone --glossary stays in args and is turned
    // down by the next test, as is a second one after the first pair was cut off.
    if (!args.empty() && args.front() == "--glossary" && args.size() >= 2) {
        glossary_file = args[1];
        args = args.subspan(2);
    }
    if (args.empty() || args.size() > 3 || args.front() == "--glossary") {
        return usage("warnings TABLE.csv [OVERLAY_FILE] [REVIEW_FILE]\n"
                     "       quorvane-headless warnings --glossary GLOSSARY TABLE.csv "
                     "[OVERLAY_FILE] [REVIEW_FILE]");
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    // The files as the window reads them at start; a missing one counts as none.
    const std::unique_ptr<WorkingState> state =
        read_state(std::move(*rows), args.size() >= 2 ? path_of(args[1]) : std::filesystem::path(),
                   args.size() >= 3 ? path_of(args[2]) : std::filesystem::path());
    if (!state) {
        return 1;
    }
    std::optional<Glossary> glossary;
    // Loaded only when named; a glossary that fails ends the command before any warning is
    // printed.
    if (glossary_file && !(glossary = load_glossary(*glossary_file))) {
        return 1;
    }
    // Checked rows keep their part in the grouping: their translations are still the table's.
    const OriginalGroups groups(state->rows());
    Output out;
    // Goes by index because the checked marks and the groups are both asked by row number.
    for (std::size_t row = 0; row < state->size(); ++row) {
        const TranslationRow& shown = state->rows()[row];
        // A checked row prints nothing, so it cannot bring about exit code 3 either.
        if (state->is_checked(row)) {
            continue;
        }
        const RowWarnings warnings = row_warnings(shown, groups.others_translated_differently(row),
                                                  glossary ? &*glossary : nullptr);
        if (!warnings.empty()) {
            append_warnings(out.text(), shown.Key, warnings);
            out.record_done();
        }
    }
    return out.nothing_yet() ? 0 : 3;
}

int variants_command(Args args) {
    if (args.size() != 2 && args.size() != 3) {
        return usage("variants TABLE.csv [OVERLAY_FILE] KEY");
    }
    std::optional<Rows> rows = load_table(args[0]);
    if (!rows) {
        return 1;
    }
    if (args.size() == 3 && !apply_overlay_file(*rows, args[1])) {
        return 1;
    }
    const std::string_view key = args.back();
    // Searched from the back, so a key that stands in rows 2 and 7 gives row 7.
    const auto found = std::ranges::find(std::views::reverse(*rows), key,
                                         [](const TranslationRow& row) { return row.Key.view(); });
    if (found == std::views::reverse(*rows).end()) {
        std::cerr << "no row has the key " << key << "\n";
        return 1;
    }
    const RowVariants variants = row_variants(found->Source, found->Target);
    // Stops before an Output exists, so only the count of tests and the limit are told.
    if (variants.too_many()) {
        std::cerr << "too many tests (" << variants.tests.size() << "): at most "
                  << MAX_VARIANT_TESTS << " are expanded\n";
        return 1;
    }
    Output out;
    for (std::size_t variant = 0; variant < variants.labels.size(); ++variant) {
        append_variant(out.text(), variants, variant);
        out.record_done();
    }
    return 0;
}

} // namespace quorvane::headless
