// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/localization_import.h"
#include "temp_tree.h"
#include "tests/support/line_ends.h"
#include "tests/support/posix_only.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::snapshot;
using testing::TempDir;
using testing::write_file;

// The rewrite puts single quotes in the declaration while ONE_STRING has double quotes, so a
// rewritten file differs from its input even if no text changes.
constexpr std::string_view DECLARATION = "<?xml version='1.0' encoding='utf-8'?>\n";
constexpr std::string_view ONE_STRING =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<base>\n  <strings>\n    <string id=\"x\" text=\"old\" />\n  </strings>\n</base>\n";

// What ONE_STRING becomes when x gets the given text: new declaration, the empty element written
// as a start and an end tag, no line break after the last tag, and native line ends. The text goes
// in as it is, so it must not hold characters that XML would escape.
std::string one_string_rewritten(std::string_view text) {
    return testing::native_line_ends(std::string(DECLARATION) +
                                     "<base>\n  <strings>\n    <string id=\"x\" text=\"" +
                                     std::string(text) + "\"></string>\n  </strings>\n</base>");
}

// The source column is the same fixed word for every row. It differs from the text in the files,
// and the rows still apply, so the tests show that a row is matched by its key and not by its
// source text.
TranslationRow row(std::string key, std::string target) {
    return {std::move(key), "source", std::move(target)};
}

struct WalkEntry {
    std::string path; // below Modules
    bool rewritten;
};

// One file per walk rule, each with a row whose key matches it, so only the walk decides. No
// two paths differ in letter case alone: on Windows they would name one file.
const std::vector<WalkEntry> WALK_ENTRIES = {
    {"M/L/de/lower.xml", true},
    {"T/L/De/title.xml", true},
    {"U/L/DE/upper.xml", true},
    {"M/L/deu/deu.xml", false},
    {"M/L/de-DE/region.xml", false},
    {"M/L/de/sub/nested.xml", false},
    {"M/L/de/sub/de/nested_de.xml", true},
    {"M/L/de/language_data.xml", false},
    {"M/L/de/de_functions.xml", false},
    {"C/L/de/Language_Data.xml", true},
    {"M/L/de/STRINGS.XML", true},
    {"M/L/de/notes.txt", false},
    {"M/L/de/old.xml.bak", false},
    {"de/top_level.xml", true},
    {"M/L/cs/czech.xml", false},
};

// The folder directly above a file decides: de/sub/nested.xml is left alone, while
// de/sub/de/nested_de.xml is rewritten. Folder name and extension match in any letter case, but
// the skipped names language_data.xml and de_functions.xml are exact, so Language_Data.xml is
// rewritten.
TEST(LocalizationWalk, RewritesExactlyTheFilesOfDeFolders) {
    TempDir tree;
    const fs::path modules = tree / "Modules";
    Rows rows;
    for (const WalkEntry& entry : WALK_ENTRIES) {
        write_file(modules / entry.path, ONE_STRING);
        // The new text contains the path, so a row applied to the wrong file would show up in the
        // comparison below.
        rows.push_back(row(entry.path + "::x", "new " + entry.path));
    }

    const ImportOutcome outcome = import_to_de_from_rows(modules, rows);

    std::size_t expected_files = 0;
    for (const WalkEntry& entry : WALK_ENTRIES) {
        SCOPED_TRACE(entry.path);
        // A file that the walk passes over must keep its exact bytes, including the double quotes
        // and the final line break that a rewrite would change.
        const std::string expected =
            entry.rewritten ? one_string_rewritten("new " + entry.path) : std::string(ONE_STRING);
        EXPECT_EQ(read_file(modules / entry.path), expected);
        expected_files += entry.rewritten ? 1 : 0;
    }
    EXPECT_FALSE(outcome.nothing_to_import);
    EXPECT_EQ(outcome.files, expected_files);
    // Every file holds one string, so both counts are the same. With the entries above, seven of
    // the fifteen files are rewritten.
    EXPECT_EQ(outcome.strings, expected_files);
}

TEST(LocalizationWalk, LinkedFileCountsAsAFileAndLinkedDeFolderIsNotEntered) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    const fs::path modules = tree / "Modules";
    write_file(modules / "M/L/de/plain.xml", ONE_STRING);
    write_file(tree / "outside/linked_file.xml", ONE_STRING);
    fs::create_symlink(tree / "outside/linked_file.xml", modules / "M/L/de/link.xml");
    write_file(tree / "outside/de/behind_folder_link.xml", ONE_STRING);
    // Creating a link does not create its parent folders, so N/L has to exist first.
    fs::create_directories(modules / "N/L");
    fs::create_directory_symlink(tree / "outside/de", modules / "N/L/de");
    // The last row has the key the file would get if the walk went through the folder link. Its
    // text may therefore be missing only because the folder was not entered.
    const Rows rows = {row("M/L/de/plain.xml::x", "plain"),
                       row("M/L/de/link.xml::x", "through link"),
                       row("N/L/de/behind_folder_link.xml::x", "never")};

    const ImportOutcome outcome = import_to_de_from_rows(modules, rows);

    EXPECT_EQ(read_file(modules / "M/L/de/plain.xml"), one_string_rewritten("plain"));
    // The link's own name gets the new text; what it leads to stays (it may be the original).
    EXPECT_FALSE(fs::is_symlink(modules / "M/L/de/link.xml"));
    EXPECT_EQ(read_file(modules / "M/L/de/link.xml"), one_string_rewritten("through link"));
    EXPECT_EQ(read_file(tree / "outside/linked_file.xml"), ONE_STRING);
    EXPECT_EQ(read_file(tree / "outside/de/behind_folder_link.xml"), ONE_STRING);
    // The plain file and the replaced link; the file behind the folder link adds nothing.
    EXPECT_EQ(outcome.files, 2u);
    EXPECT_EQ(outcome.strings, 2u);
}

TEST(LocalizationWalk, KeysAreRelativeToTheResolvedRoot) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    write_file(tree / "real/de/a.xml", ONE_STRING);
    fs::create_directory_symlink(tree / "real", tree / "alias");

    // The root is given through a link and with a trailing "./". The key names neither, so it
    // matches only when the path is taken relative to the folder the root resolves to.
    const ImportOutcome via_link =
        import_to_de_from_rows(tree / "alias/./", {row("de/a.xml::x", "from alias")});
    EXPECT_EQ(read_file(tree / "real/de/a.xml"), one_string_rewritten("from alias"));
    EXPECT_EQ(via_link.files, 1u);
}

// A file of its own in place of a symbolic or a hard link keeps what the game sees of the file
// it replaces: its permission bits (the times are the rewrite's own).
struct LinkCase {
    const char* name;
    // False makes a hard link, where both names stand for the same file and neither is marked as a
    // link.
    bool symbolic;
    fs::perms perms;
};

class LinkReplacement : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkReplacement, NewFileTakesThePermissionBitsOfTheLinkedFile) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    TempDir tree;
    const fs::path outside = tree / "outside.xml";
    const fs::path linked = tree / "Modules/M/de/f.xml";
    write_file(outside, ONE_STRING);
    // Set explicitly because the mode of a new file depends on the umask. With the common umask
    // 022 a new file gets 0644, which is none of the modes tested, so a replacement that did not
    // carry the bits over would be noticed.
    fs::permissions(outside, GetParam().perms);
    fs::create_directories(linked.parent_path());
    if (GetParam().symbolic) {
        fs::create_symlink(outside, linked);
    } else {
        fs::create_hard_link(outside, linked);
    }

    import_to_de_from_rows(tree / "Modules", {row("M/de/f.xml::x", "new")});

    EXPECT_EQ(read_file(linked), one_string_rewritten("new"));
    // With a hard link, writing into the file in place would change this name as well. The text
    // stays old only if the linked name gets a new file.
    EXPECT_EQ(read_file(outside), ONE_STRING);
    // symlink_status does not follow links, so it reports on the entry itself and not on the file
    // outside.
    EXPECT_EQ(fs::symlink_status(linked).permissions(), GetParam().perms);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkReplacement,
                         ::testing::Values(LinkCase{"symbolic_executable", true, fs::perms(0755)},
                                           LinkCase{"symbolic_private", true, fs::perms(0600)},
                                           LinkCase{"hard_group_writable", false, fs::perms(0664)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rewrite walks first and then knows its totals: every report after the walk counts up to
// the number of candidate files and their bytes.
TEST(LocalizationWalk, ReportsTotalsOfTheCandidateFiles) {
    // Keeps a copy of each report, since the reference is only known to be good during the call.
    struct Recorder : ProgressObserver {
        void report(const ExportProgress& progress) override { reports.push_back(progress); }
        std::vector<ExportProgress> reports;
    };
    TempDir tree;
    write_file(tree / "A/de/a.xml", ONE_STRING);
    write_file(tree / "A/de/b.xml", "<base/>");
    write_file(tree / "B/DE/c.xml", "not xml at all");
    // This file and the one in the en folder are not candidates, so neither their number nor their
    // size may enter the totals.
    write_file(tree / "B/DE/language_data.xml", ONE_STRING);
    write_file(tree / "B/en/d.xml", ONE_STRING);
    // The second and third terms are the lengths of "<base/>" and "not xml at all". Both files
    // count in full although no row matches the first and the second cannot be parsed: being a
    // candidate depends on the name and folder, not on the content.
    const std::uint64_t bytes = ONE_STRING.size() + 7 + 14;
    Recorder recorder;

    import_to_de_from_rows(tree.path(), {row("A/de/a.xml::x", "t")}, &recorder);

    // Must be an ASSERT, which ends the test here: front() and back() below are undefined on an
    // empty vector.
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_TRUE(recorder.reports.front().counting) << "the walk reports first";
    std::vector<std::uint64_t> done;
    for (const ExportProgress& report : recorder.reports) {
        EXPECT_EQ(report.phase, ExportProgress::Phase::Rewrite);
        if (!report.counting) {
            EXPECT_EQ(report.files_total, 3u);
            EXPECT_EQ(report.bytes_total, bytes);
            EXPECT_LE(report.bytes_done, report.bytes_total);
            done.push_back(report.files_done);
        }
    }
    // One report for each candidate, sent once that file is counted as done, so the first says 1
    // and not 0. A file that ends up unchanged is reported as well.
    EXPECT_EQ(done, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(recorder.reports.back().bytes_done, bytes);
}

TEST(LocalizationWalk, RootMayItselfBeDe) {
    TempDir tree;
    write_file(tree / "real/de/a.xml", ONE_STRING);
    // The root's own name counts as the folder of the files directly in it, and the key then has
    // no folder part at all.
    const ImportOutcome root_is_de =
        import_to_de_from_rows(tree / "real/de", {row("a.xml::x", "root is de")});
    EXPECT_EQ(read_file(tree / "real/de/a.xml"), one_string_rewritten("root is de"));
    EXPECT_EQ(root_is_de.files, 1u);
}

TEST(LocalizationWalk, ReportsDeFoldersParentFirst) {
    struct Recorder : ProgressObserver {
        void report(const ExportProgress& progress) override {
            EXPECT_EQ(progress.phase, ExportProgress::Phase::Rewrite);
            // Reports of the counting walk are left out; the order under test is that of the
            // rewrite.
            if (!progress.counting) {
                folders.push_back(progress.current_folder);
            }
        }
        std::vector<fs::path> folders;
    };
    TempDir tree;
    write_file(tree / "de/a.xml", ONE_STRING);
    write_file(tree / "de/z/de/b.xml", ONE_STRING);
    Recorder recorder;
    import_to_de_from_rows(tree.path(), {row("de/a.xml::x", "t")}, &recorder);
    // The reported folders start at the resolved root. Where the temporary folder is itself
    // reached through a link, the unresolved path would not compare equal.
    const fs::path root = fs::canonical(tree.path());
    // One entry for each file, as each folder holds one. The second file has no matching row and
    // its folder is reported all the same.
    EXPECT_EQ(recorder.folders, (std::vector<fs::path>{root / "de", root / "de/z/de"}));
}

// Every map and key rule in one file: trimmed keys and translations, later rows winning,
// empty translations adding nothing, ids taken as they are, duplicates all set.
TEST(LocalizationMap, AppliesTrimmedRowsToEveryMatchingString) {
    TempDir tree;
    const fs::path file = tree / "M/de/f.xml";
    // The ids cover the edges of matching: "a" appears twice, one string has no id, one has an
    // empty id, one id ends in a space, and "d" has no text attribute to replace.
    write_file(file, "<base>\n<strings>\n"
                     "<string id=\"a\" text=\"A\"/>\n"
                     "<string id=\"b\" text=\"B\"/>\n"
                     "<string text=\"no id\"/>\n"
                     "<string id=\"\" text=\"empty id\"/>\n"
                     "<string id=\"c \" text=\"id ends in a space\"/>\n"
                     "<string id=\"d\"/>\n"
                     "<string id=\"a\" text=\"A again\"/>\n"
                     "<string id=\"e\" text=\"E\"/>\n"
                     "<string id=\"f\" text=\"F\"/>\n"
                     "<string id=\"g\" text=\"G\"/>\n"
                     "<string id=\"same\" text=\"unchanged\"/>\n"
                     "</strings>\n</base>\n");
    // The first key loses a space and a tab in front and a no-break space (C2 A0 in UTF-8) behind.
    // For "b" the later row wins, but for "e" the later row is blank and does not erase E1. The
    // key ending in "c " is trimmed to "c", so it cannot reach the id "c ".
    const Rows rows = {
        row(" \tM/de/f.xml::a\xC2\xA0", "  \xC3\x81  "),
        row("M/de/f.xml::b", "first"),
        row("M/de/f.xml::b", "second"),
        row("M/de/f.xml::", "pr\xC3\xA1zdn\xC3\xA9"),
        row("M/de/f.xml::c ", "never: keys are trimmed, ids are not"),
        row("M/de/f.xml::d", "added"),
        row("M/de/f.xml::e", "E1"),
        row("M/de/f.xml::e", "   "),
        row("m/de/f.xml::f", "never: letter case differs"),
        row("M\\de\\f.xml::g", "never: separators differ"),
        row("M/de/f.xml::same", "unchanged"),
        row("", "never: empty key"),
    };

    const ImportOutcome outcome = import_to_de_from_rows(tree.path(), rows);

    // The string without an id keeps its text although a row for the empty id exists: a missing id
    // is not treated as an empty one. "d" gains a text attribute after its id.
    EXPECT_EQ(read_file(file),
              testing::native_line_ends(std::string(DECLARATION) +
                                        "<base>\n<strings>\n"
                                        "<string id=\"a\" text=\"\xC3\x81\"></string>\n"
                                        "<string id=\"b\" text=\"second\"></string>\n"
                                        "<string text=\"no id\"></string>\n"
                                        "<string id=\"\" text=\"pr\xC3\xA1zdn\xC3\xA9\"></string>\n"
                                        "<string id=\"c \" text=\"id ends in a space\"></string>\n"
                                        "<string id=\"d\" text=\"added\"></string>\n"
                                        "<string id=\"a\" text=\"\xC3\x81\"></string>\n"
                                        "<string id=\"e\" text=\"E1\"></string>\n"
                                        "<string id=\"f\" text=\"F\"></string>\n"
                                        "<string id=\"g\" text=\"G\"></string>\n"
                                        "<string id=\"same\" text=\"unchanged\"></string>\n"
                                        "</strings>\n</base>"));
    // Strings are counted when a row matches them, not when their text changes, which is why
    // "same" is included.
    EXPECT_EQ(outcome.files, 1u);
    EXPECT_EQ(outcome.strings, 7u); // a twice, b, empty id, d, e, same
}

TEST(LocalizationMap, NoUsableRowMeansNothingToImportAndNoFileTouched) {
    TempDir tree;
    write_file(tree / "de/a.xml", ONE_STRING);
    // Three ways for a row to be unusable: a translation of white space only, a key of white space
    // only, and both empty. The first key does match the file, so the blank translation alone
    // rules it out.
    const Rows rows = {row("de/a.xml::x", " \t\n"), row("  ", "text"), row("", "")};
    const ImportOutcome outcome = import_to_de_from_rows(tree.path(), rows);
    EXPECT_TRUE(outcome.nothing_to_import);
    EXPECT_EQ(read_file(tree / "de/a.xml"), ONE_STRING);
}

TEST(LocalizationMap, TreeWithoutDeFoldersCountsZero) {
    TempDir tree;
    write_file(tree / "M/cs/a.xml", ONE_STRING);
    // The row is usable and its file exists, so nothing_to_import stays false. The zero counts
    // come from the walk, which finds no de folder. Callers can tell the two situations apart by
    // the flag.
    const ImportOutcome outcome = import_to_de_from_rows(tree.path(), {row("M/cs/a.xml::x", "t")});
    EXPECT_FALSE(outcome.nothing_to_import);
    EXPECT_EQ(outcome.files, 0u);
    EXPECT_EQ(outcome.strings, 0u);
}

struct UntouchedCase {
    // Becomes part of the test name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    std::string content;
};

// Documents that must survive an import with a row for the id "x". In most of them such a string
// exists but stands where it does not count, so a looser search for it would be caught.
std::vector<UntouchedCase> untouched_cases() {
    // Names must match without a namespace, whether it comes from a prefix or a default
    // declaration. In the entity case "a" is ten characters long and each of the nine further
    // levels repeats the one before ten times, so expanding "j" would give ten billion characters.
    // The last content needs its explicit length 8, because it starts with a zero byte and would
    // otherwise become an empty string.
    return {
        {"root_named_strings", "<strings><string id=\"x\" text=\"o\"/></strings>"},
        {"strings_deeper_than_root_children",
         "<base><group><strings><string id=\"x\"/></strings></group></base>"},
        {"strings_with_prefix", "<base xmlns:p=\"urn:p\"><p:strings><string id=\"x\"/>"
                                "</p:strings></base>"},
        {"strings_in_default_namespace",
         "<base xmlns=\"urn:d\"><strings><string id=\"x\"/></strings></base>"},
        {"string_with_namespace",
         "<base><strings xmlns:p=\"urn:p\"><p:string id=\"x\"/></strings></base>"},
        {"id_with_namespace",
         "<base xmlns:p=\"urn:p\"><strings><string p:id=\"x\"/></strings></base>"},
        {"only_the_first_strings_counts",
         "<base><strings/><strings><string id=\"x\"/></strings></base>"},
        {"no_matching_id", "<base><strings><string id=\"y\"/></strings></base>"},
        {"syntax_error", "<base><strings><string id=\"x\"></strings></base>"},
        {"billion_laughs",
         "<!DOCTYPE base [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
         "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f "
         "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
         "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h "
         "\"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">"
         "<!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\"><!ENTITY j "
         "\"&i;&i;&i;&i;&i;&i;&i;&i;&i;&i;\">]>"
         "<base><strings><string id=\"x\"/>&j;</strings></base>"},
        {"empty_file", ""},
        {"utf32_is_not_read", std::string("\0\0\xFE\xFF\0\0\0<", 8)},
    };
}

class LocalizationUntouched : public ::testing::TestWithParam<UntouchedCase> {};

TEST_P(LocalizationUntouched, LeavesTheFileByteForByte) {
    TempDir tree;
    const fs::path file = tree / "de/f.xml";
    write_file(file, GetParam().content);
    const ImportOutcome outcome = import_to_de_from_rows(tree.path(), {row("de/f.xml::x", "new")});
    // Comparing bytes matters here, since even a rewrite that set no text would add a declaration
    // and change the form of the tags.
    EXPECT_EQ(read_file(file), GetParam().content);
    EXPECT_EQ(outcome.files, 0u);
    EXPECT_EQ(outcome.strings, 0u);
}

INSTANTIATE_TEST_SUITE_P(Documents, LocalizationUntouched, ::testing::ValuesIn(untouched_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(LocalizationImport, ExternalEntityIsNeitherFetchedNorWritten) {
    TempDir tree;
    write_file(tree / "secret.txt", "SECRET");
    // The entity names a real file by its full path, so a parser that loads external entities
    // would find it. The string x matches the row; without the entity reference this document
    // would be rewritten.
    const std::string content = "<!DOCTYPE base [<!ENTITY e SYSTEM \"" +
                                (tree / "secret.txt").string() +
                                "\">]><base><strings><string id=\"x\"/>&e;</strings></base>";
    write_file(tree / "de/f.xml", content);
    const ImportOutcome outcome = import_to_de_from_rows(tree.path(), {row("de/f.xml::x", "new")});
    // The whole document is left alone, not just the entity: x does not get its new text either.
    EXPECT_EQ(read_file(tree / "de/f.xml"), content);
    EXPECT_EQ(outcome.files, 0u);
}

TEST(LocalizationImport, RewritesTheWholeDocumentAndASecondRunGivesTheSameCounts) {
    TempDir tree;
    // windows-1250, CR LF lines, a long comment and an empty element: all normalised on writing,
    // and the shorter result leaves nothing of the old bytes behind.
    write_file(tree / "M/de/f.xml",
               "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
               "<base>\r\n  <!-- \x9A " +
                   std::string(300, 'x') +
                   " -->\r\n  <tags/>\r\n  <strings>\r\n"
                   "    <string id=\"x\" text=\"star\xE9\"/>\r\n"
                   "    <string id=\"y\" text=\"\xE8\"/>\r\n  </strings>\r\n</base>\r\n");
    write_file(tree / "M/de/g.xml", ONE_STRING);
    // The first translation has a vertical tab between its two letters. XML 1.0 does not allow
    // that character, and the expected text below is the two letters without it.
    const Rows rows = {row("M/de/f.xml::x", "\xC5\xA1\x0B\xC4\x8D"), row("M/de/g.xml::x", "g")};
    // The comment goes but the white space around it stays, which leaves a line of two spaces. No
    // row names y, yet its text changes from the single byte E8 to C4 8D, the same letter in
    // UTF-8, because the whole file is written in the new encoding.
    const std::string expected = testing::native_line_ends(
        std::string(DECLARATION) + "<base>\n  \n  <tags></tags>\n  <strings>\n"
                                   "    <string id=\"x\" text=\"\xC5\xA1\xC4\x8D\"></string>\n"
                                   "    <string id=\"y\" text=\"\xC4\x8D\"></string>\n"
                                   "  </strings>\n</base>");

    const ImportOutcome first = import_to_de_from_rows(tree.path(), rows);
    EXPECT_EQ(read_file(tree / "M/de/f.xml"), expected);
    // Reads the output of the first run, now in UTF-8 and already holding the new texts. The same
    // bytes and counts must come out, so an import can be repeated without harm to the result.
    const ImportOutcome second = import_to_de_from_rows(tree.path(), rows);
    EXPECT_EQ(read_file(tree / "M/de/f.xml"), expected);
    EXPECT_EQ(first.files, 2u);
    EXPECT_EQ(first.strings, 2u);
    EXPECT_EQ(second.files, first.files);
    EXPECT_EQ(second.strings, first.strings);
}

struct FolderNameCase {
    std::string folder;
    bool accepted;
};

class TargetFolder : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(TargetFolder, AcceptsOnlyDeInAnyLetterCase) {
    // The parent folder is not created by the test; the answer must follow from the path alone.
    EXPECT_EQ(is_target_folder(fs::path("/m/L") / GetParam().folder), GetParam().accepted);
}

// The path for "de/" ends in a separator and so has an empty last component, yet it must still be
// accepted. The name is compared whole and untrimmed, which rules out "deu", "d" and " de".
INSTANTIATE_TEST_SUITE_P(Names, TargetFolder,
                         ::testing::Values(FolderNameCase{"de", true}, FolderNameCase{"DE", true},
                                           FolderNameCase{"De", true}, FolderNameCase{"dE", true},
                                           FolderNameCase{"de/", true},
                                           FolderNameCase{"deu", false},
                                           FolderNameCase{"de-DE", false},
                                           FolderNameCase{"d", false},
                                           FolderNameCase{" de", false}));

TEST(TranslationKey, JoinsTheRelativePathWithSlashesAndKeepsTheId) {
    const fs::path root = fs::path("/trees") / "Modules";
    // The path is joined from its parts with the platform's separator, while the key must have
    // forward slashes everywhere to match the rows. The spaces around the id are kept here,
    // although the import trims the keys of the rows.
    EXPECT_EQ(make_csv_key_from_de(root, root / "M" / "X" / "de" / "F.xml", " N "),
              "M/X/de/F.xml:: N ");
    // An empty id leaves a key that ends in "::", the form by which a row reaches a string with an
    // empty id. The letter case of folder and extension is kept, as rows are matched by exact
    // case.
    EXPECT_EQ(make_csv_key_from_de(root, root / "Native" / "DE" / "s.XML", ""),
              "Native/DE/s.XML::");
}

} // namespace
} // namespace quorvane
