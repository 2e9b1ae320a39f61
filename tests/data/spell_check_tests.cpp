// SPDX-License-Identifier: GPL-2.0-or-later
// The spell check of a row's translation with the real built-in Czech dictionary, and the
// user's word list file.
#include "data/hunspell_checker.h"
#include "data/platform/native_file.h"
#include "data/platform/private_temp.h"
#include "data/spell_check.h"
#include "resources/czech_dictionary.h"
#include "tests/support/czech_dictionary.h"
#include "tests/support/posix_only.h"
#include "tests/support/system_text.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::shared_czech_dictionary;
using testing::TempDir;
using testing::write_file;

// Cuts the spans out of the text as copies. Both split_words and RowSpeller report WordSpans, byte
// positions in the text they were given, so this must get that same text.
std::vector<std::string> texts_of(std::string_view text, const std::vector<WordSpan>& spans) {
    std::vector<std::string> words;
    for (const WordSpan& span : spans) {
        words.emplace_back(text.substr(span.pos, span.size));
    }
    return words;
}

// The name becomes part of the test's name, where GoogleTest takes no spaces or punctuation and no
// duplicates. PrintTo keeps a failure readable, since a type without a printer is shown as raw
// bytes.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class SplitWords : public ::testing::TestWithParam<SplitCase> {};

// An apostrophe, hyphen, dot or brace ends a word, so "l'eau" gives "l" and "eau", while a
// combining mark stays with the letter before it. Splitting knows nothing of markup: {A.B} gives
// "A" and "B" here, and leaving tokens out is up to RowSpeller.
TEST_P(SplitWords, FindsMaximalRunsOfLettersMarksDigitsAndUnderscores) {
    EXPECT_EQ(texts_of(GetParam().text, split_words(GetParam().text)), GetParam().words);
}

// The invalid byte's literal is written in two pieces because a hex escape takes in every hex
// digit after it: in one piece, "c" and "d" would become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitWords,
    ::testing::Values(
        SplitCase{"CzechLetters", "Žluťoučký kůň, úpěl!", {"Žluťoučký", "kůň", "úpěl"}},
        SplitCase{"CombiningMarkStaysInTheWord", "koe\xCC\x81 x", {"koe\xCC\x81", "x"}},
        SplitCase{"DigitsAndUnderscore", "loď2 HERO_NAME 42", {"loď2", "HERO_NAME", "42"}},
        SplitCase{
            "PunctuationAndBracesSplit", "co-to {A.B} l'eau", {"co", "to", "A", "B", "l", "eau"}},
        SplitCase{"OtherScripts", "Москва 東京", {"Москва", "東京"}},
        SplitCase{"InvalidByteEndsAWord",
                  "ab\xFF"
                  "cd",
                  {"ab", "cd"}},
        SplitCase{"NoWords", " ,.\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The source is the row's original, whose words are accepted in the target; the unknown words are
// expected in the order of the text.
struct SpellCase {
    const char* name;
    std::string source;
    std::string target;
    std::vector<std::string> unknown;
    friend void PrintTo(const SpellCase& c, std::ostream* out) { *out << c.name; }
};

class RowSpelling : public ::testing::TestWithParam<SpellCase> {};

// Words of the original pass only exactly as written there: with "Hawkwood" in the source,
// "hawkwood" is still reported, and so is the inflected "Osticanu". Words with a digit or an
// underscore and single letters are not checked at all, so "blork_" passes although "blorkan"
// would not.
TEST_P(RowSpelling, UnderlinesOnlyWhatTheRulesCheck) {
    const SpellCase& c = GetParam();
    const RowSpeller speller(shared_czech_dictionary(), c.source);
    EXPECT_EQ(texts_of(c.target, speller.unknown_words(c.target)), c.unknown);
}

// A stray closing brace makes no markup, so the words after "chyba}" are checked. Text between
// condition tokens is checked as well, hence "fnord", while a name inside a token, such as
// BLORKAN, is skipped even when the original does not have it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowSpelling,
    ::testing::Values(
        SpellCase{"CzechRight", "", "Loď vyplouvá z přístavu, příliš žluťoučký kůň úpěl.", {}},
        SpellCase{"CapitalsOfKnownWords", "", "LOĎ Moře", {}},
        SpellCase{"Misspelt", "", "Kapitán vyplul z pristavu s lody", {"pristavu", "lody"}},
        SpellCase{"DiacriticsMissing", "", "lod prilis zlutoucky", {"lod", "prilis", "zlutoucky"}},
        SpellCase{"ProperNounInLowerCase", "", "praha Praha", {"praha"}},
        SpellCase{"MarkupTokensSkipped",
                  "{HERO.NAME} got {GOLD}",
                  "{=xyqwv}{HERO.NAME} získal {GOLD} zlaťáků{.f}{?IS_FEMALE}la{?}l{\\?} "
                  "{@PLURAL}lodí{\\@} {HERO.BLORKAN}",
                  {}},
        SpellCase{"WordsOutsideTokensStillChecked",
                  "",
                  "chyba} blorkan {?X}fnord{\\?}",
                  {"blorkan", "fnord"}},
        SpellCase{"NamesOfTheSource",
                  "Captain Hawkwood sails to Ostican",
                  "Kapitán Hawkwood pluje do Osticanu, hawkwood",
                  {"Osticanu", "hawkwood"}},
        SpellCase{"DigitsAndUnderscores", "", "loď2 3D x_yz blork_ 12", {}},
        SpellCase{"SingleLetters", "", "v k q x ů", {}},
        SpellCase{
            "MultiLineText", "", "první řádek\npristav\r\nnamornik", {"pristav", "namornik"}}),
    [](const auto& info) { return std::string(info.param.name); });

// "lod" and "pristav" occur twice but are listed once, at their first place. "Hawkwood" is left
// out because the row's original has it.
TEST(RowUnknownWords, EachWordOnceInOrderOfFirstOccurrence) {
    EXPECT_EQ(row_unknown_words(shared_czech_dictionary(),
                                {"k", "Hawkwood", "  lod pristav lod Hawkwood pristav\n"}),
              (std::vector<std::string>{"lod", "pristav"}));
    EXPECT_TRUE(row_unknown_words(shared_czech_dictionary(), {"k", "s", " \n\t"}).empty());
}

// The number passed is an upper limit. Asking for 6 may give fewer, while asking for 2 gives
// exactly 2 because the dictionary has at least that many to offer for "lod".
TEST(CzechDictionary, SuggestsTheWordWithItsDiacritics) {
    const std::vector<std::string> found = shared_czech_dictionary().suggestions("lod", 6);
    EXPECT_LE(found.size(), 6u);
    EXPECT_NE(std::ranges::find(found, "loď"), found.end());
    EXPECT_EQ(shared_czech_dictionary().suggestions("lod", 2).size(), 2u);
}

// Each load goes through a private folder of its own in the parent it is given, which it
// removes whether the load works or not, and never through the working folder.
TEST(HunspellChecker, LeavesNoTraceAndRefusesADictionaryNotInUtf8) {
    const TempDir parent;
    const fs::path working_folder = fs::current_path();
    // The two texts are the contents of Hunspell's affix file and word file; the latter opens with
    // its number of words.
    const HunspellChecker tiny("SET UTF-8\n", "2\nloď\nmoře\n", parent.path());
    EXPECT_TRUE(tiny.known("loď"));
    EXPECT_FALSE(tiny.known("lod"));
    // The checker is still alive here, so the folder must go at the end of the load and not with
    // the object.
    EXPECT_TRUE(fs::is_empty(parent.path()));
    // No destructor runs for an object whose constructor throws, so the constructor itself has to
    // clear its folder away when it refuses the encoding.
    EXPECT_THROW(HunspellChecker("SET ISO8859-2\n", "1\nlod\n", parent.path()), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(parent.path()));
    EXPECT_EQ(fs::current_path(), working_folder);
    // The parent given is the one used.
    EXPECT_THROW(HunspellChecker("SET UTF-8\n", "1\nlod\n", parent / "missing"), std::system_error);
}

// Hunspell takes narrow paths, which a Windows build must word so that the C runtime finds
// them: letters of the ANSI code page, or the short form for letters beyond it.
TEST(HunspellChecker, LoadsThroughAParentWithCzechLettersInItsName) {
    const TempDir dir;
    // A path made from a u8 literal is read as UTF-8 on every platform. A plain narrow literal
    // would be read in the system's own encoding, which on Windows may lack these letters.
    const fs::path parent = dir / fs::path(u8"Jiří Šťastný – 東京");
    // The checker makes its own folder inside the parent but not the parent itself, and throws if
    // that is missing.
    fs::create_directory(parent);
    const HunspellChecker tiny("SET UTF-8\n", "1\nžluťoučký\n", parent);
    EXPECT_TRUE(tiny.known("žluťoučký"));
    EXPECT_TRUE(fs::is_empty(parent));
}

// The user's words, once added, hold with Hunspell's own letter-case rules: a word in lower case
// also capitalised (a sentence's first word) and in capitals, a name only as it is written.
TEST(HunspellChecker, AddedWordsFollowTheDictionarysLetterCase) {
    // The test adds words, so it loads a dictionary of its own; words added to the shared one
    // would count as known in other tests of the same run.
    const std::unique_ptr<SpellChecker> dictionary = load_czech_dictionary();
    const std::string text =
        "Quorvane quorvane QUORVANE blorkan Blorkan BLORKAN bLorkan plavčíkovi";
    // Each call checks the text afresh against the dictionary as it then is. The empty original
    // makes sure that no word passes as a name of the source. "plavčíkovi" is an inflected form
    // the dictionary knows from the start, so it is in neither list.
    const auto unknown = [&] {
        return texts_of(text, RowSpeller(*dictionary, "").unknown_words(text));
    };
    EXPECT_EQ(unknown(), (std::vector<std::string>{"Quorvane", "quorvane", "QUORVANE", "blorkan",
                                                   "Blorkan", "BLORKAN", "bLorkan"}));
    dictionary->add("Quorvane");
    dictionary->add("blorkan");
    // "Quorvane" also admits QUORVANE but not the lower-case form. "blorkan" admits Blorkan and
    // BLORKAN, but not the mixed bLorkan.
    EXPECT_EQ(unknown(), (std::vector<std::string>{"quorvane", "bLorkan"}));
}

// GoogleTest builds the fixture anew for every test, so each works in a parent folder of its own.
class PrivateFolder : public ::testing::Test {
protected:
    TempDir parent;
};

// The same prefix is asked for twice in one parent, so the rest of the name has to differ between
// the calls.
TEST_F(PrivateFolder, IsNewEachTimeAndTheUsersAlone) {
    const fs::path first = platform::create_private_folder(parent.path(), "quorvane-x-");
    const fs::path second = platform::create_private_folder(parent.path(), "quorvane-x-");
    EXPECT_NE(first, second);
    for (const fs::path& folder : {first, second}) {
        EXPECT_EQ(folder.parent_path(), parent.path());
        EXPECT_TRUE(folder.filename().string().starts_with("quorvane-x-")) << folder;
        // symlink_status does not follow links, so a link to a folder would not pass for a folder.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
#ifndef _WIN32
        // The permissions are compared whole: the owner may do everything, and one bit for the
        // group or for others would fail the test. Windows has no such bits to compare.
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
#endif
    }
}

// A file that already exists is an error, not something to overwrite, and its content must come
// through the failed call unchanged.
TEST_F(PrivateFolder, FileIsCreatedNewAndNeverThroughALink) {
    const fs::path file = parent / "dictionary.aff";
    platform::create_new_file(file, "SET UTF-8\n");
    EXPECT_EQ(read_file(file), "SET UTF-8\n");
    EXPECT_THROW(platform::create_new_file(file, "other"), std::system_error);
    EXPECT_EQ(read_file(file), "SET UTF-8\n");
}

// Two links are tried, one to an existing file and one to nothing. Following the first would
// overwrite the victim, and following the second would create "nowhere", so the name must count as
// taken by the link itself.
TEST_F(PrivateFolder, LinkPutInTheWayIsNeitherFollowedNorReplaced) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    const fs::path victim = parent / "victim.txt";
    write_file(victim, "keep\n");
    const fs::path link = parent / "dictionary.aff";
    fs::create_symlink(victim, link);
    EXPECT_THROW(platform::create_new_file(link, "SET UTF-8\n"), std::system_error);
    const fs::path dangling = parent / "dictionary.dic";
    fs::create_symlink(parent / "nowhere", dangling);
    EXPECT_THROW(platform::create_new_file(dangling, "1\nx\n"), std::system_error);
    EXPECT_EQ(read_file(victim), "keep\n");
    EXPECT_FALSE(fs::exists(parent / "nowhere"));
    EXPECT_TRUE(fs::is_symlink(link));
}

// nullopt means that the whole content is refused, which is not the same as an empty set, a valid
// list with no words.
struct WordListCase {
    const char* name;
    std::string content;
    std::optional<WordSet> words;
    friend void PrintTo(const WordListCase& c, std::ostream* out) { *out << c.name; }
};

class WordListContent : public ::testing::TestWithParam<WordListCase> {};

TEST_P(WordListContent, ParsesOneWordALine) {
    EXPECT_EQ(parse_user_words(GetParam().content), GetParam().words);
}

// A lone carriage return ends a line as well, so "Ostican \rloďmistr" holds two words, and spaces
// around a word are dropped. A byte order mark is dropped at the start of any line, as when files
// are joined. One invalid byte or a nul spoils the whole list. The length 6 is given because the
// string would otherwise end at the nul.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordListContent,
    ::testing::Values(WordListCase{"LineEndsAndBlanks", "Quorvane\r\n\n  Ostican \rloďmistr",
                                   WordSet{"Ostican", "Quorvane", "loďmistr"}},
                      WordListCase{"Empty", "", WordSet{}},
                      WordListCase{"ByteOrderMarkOfNotepad",
                                   "\xEF\xBB\xBF"
                                   "blorkan\r\nOstican\r\n",
                                   WordSet{"Ostican", "blorkan"}},
                      WordListCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", WordSet{}},
                      WordListCase{"ListsPutTogether",
                                   "\xEF\xBB\xBF"
                                   "a\n\xEF\xBB\xBF b\n\xEF\xBB\xBF",
                                   WordSet{"a", "b"}},
                      WordListCase{"NotUtf8", "ok\n\xC3(\n", std::nullopt},
                      WordListCase{"NulByte", std::string("ok\n\0x\n", 6), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// What an add did, as the test reads it: "written", or why not.
std::string outcome(const std::error_code& failure) {
    return failure ? failure.message() : "written";
}

// Must stay the same text that outcome gives for success, since the tests compare the two.
const std::string WRITTEN = "written";

// The file is only a path at first, and a test that needs it on disk writes it. Members are
// initialised in the order they are declared, so dir has to stand before file, which is built from
// it.
class WordListFile : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / USER_DICTIONARY_FILE_NAME;
};

// A missing file is a normal start, and the first add creates it. Adding "Ostican" a second time
// also reports success but does not list it twice. No ".tmp" file may be left beside the list, and
// a new load finds words by their exact letter case.
TEST_F(WordListFile, AddWritesTheWholeListSortedAndTheNextRunReadsIt) {
    UserWords words = UserWords::load(file);
    EXPECT_EQ(words.load_result(), UserWords::Load::NoFile);
    EXPECT_EQ(outcome(words.add("Ostican")), WRITTEN);
    EXPECT_EQ(outcome(words.add("Hawkwood")), WRITTEN);
    EXPECT_EQ(outcome(words.add("Ostican")), WRITTEN);
    EXPECT_EQ(outcome(words.add("čluny")), WRITTEN);
    EXPECT_EQ(read_file(file), "čluny\nHawkwood\nOstican\n");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    const UserWords later = UserWords::load(file);
    EXPECT_EQ(later.load_result(), UserWords::Load::Loaded);
    EXPECT_TRUE(later.contains("čluny"));
    EXPECT_FALSE(later.contains("ostican"));
}

// Blank lines and outer spaces do not survive the rewrite. The first line ends in CR LF, so each
// line is written that way, "alfa" too, although its own line ended in a bare line feed.
TEST_F(WordListFile, HandWrittenListIsRewrittenInOrder) {
    write_file(file, "Zeta\r\n\r\n alfa \n");
    UserWords words = UserWords::load(file);
    EXPECT_EQ(outcome(words.add("Beta")), WRITTEN);
    EXPECT_EQ(read_file(file), "alfa\r\nBeta\r\nZeta\r\n");
}

// The word is added to the content in before, and after is the whole file expected, byte for byte.
struct FormCase {
    const char* name;
    std::string before; // the file as the user left it
    std::string word;
    std::string after;
    friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }
};

// WordListFile is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make its members ambiguous.
class WordListForm : public WordListFile, public ::testing::WithParamInterface<FormCase> {};

// The list is written in Czech order, in the form its file had: its byte order mark and its
// line ends, as the first line ends.
TEST_P(WordListForm, IsCzechOrderInTheFilesOwnForm) {
    write_file(file, GetParam().before);
    UserWords words = UserWords::load(file);
    EXPECT_EQ(outcome(words.add(GetParam().word)), WRITTEN);
    EXPECT_EQ(read_file(file), GetParam().after);
}

// A std::string, so that + can join it to the literals in the cases; two literals cannot be added.
const std::string BOM = "\xEF\xBB\xBF";

// In Czech order č, ř and ž are letters of their own after c, r and z, and "ch" comes after h, so
// "hrad" precedes "chata". Other accents and letter case decide only between words otherwise
// equal: "ab", "Ab" and "áb" all come before "ac". A file without any line end, such as a single
// unfinished line or an empty file, is written with bare line feeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordListForm,
    ::testing::Values(
        FormCase{"CzechLettersInTheirPlace", "zima\nžena\nrak\nŘím\nčas\n", "cesta",
                 "cesta\nčas\nrak\nŘím\nzima\nžena\n"},
        FormCase{"ChAfterH", "chata\nhrad\n", "ivan", "hrad\nchata\nivan\n"},
        FormCase{"LetterCaseAfterTheLetters", "Brno\nalfa\n", "Cesta", "alfa\nBrno\nCesta\n"},
        FormCase{"AccentsAndCaseOnlyBreakTies", "ac\náb\nAb\n", "ab", "ab\nAb\náb\nac\n"},
        FormCase{"ByteOrderMarkKept", BOM + "zima\nčas\n", "cesta", BOM + "cesta\nčas\nzima\n"},
        FormCase{"CrLfKept", "zima\r\nčas\r\n", "cesta", "cesta\r\nčas\r\nzima\r\n"},
        FormCase{"BothKept", BOM + "zima\r\n", "čas", BOM + "čas\r\nzima\r\n"},
        FormCase{"FirstLineDecides", "zima\nčas\r\n", "cesta", "cesta\nčas\nzima\n"},
        FormCase{"OneLineWithoutItsEnd", BOM + "zima", "čas", BOM + "čas\nzima\n"},
        FormCase{"EmptyFile", "", "čas", "čas\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// One invalid line makes the whole list unusable, so even the well-formed "Ostican" is not known.
// The load only reads; the first add moves the damaged file aside, and the second add extends the
// new list without another move.
TEST_F(WordListFile, DamagedListGivesNoWordsAndIsMovedAsideBeforeTheFirstWrite) {
    const std::string damaged = "Ostican\n\xFF\xFE\n";
    write_file(file, damaged);
    // An older backup takes the usual name, so the damaged file has to go to ".bak2" and the older
    // one stays as it was.
    write_file(file.string() + ".bak", "older\n");
    UserWords words = UserWords::load(file);
    EXPECT_EQ(words.load_result(), UserWords::Load::Unusable);
    EXPECT_FALSE(words.contains("Ostican"));
    EXPECT_EQ(read_file(file), damaged); // loading alone changes nothing
    EXPECT_EQ(outcome(words.add("Hawkwood")), WRITTEN);
    EXPECT_EQ(outcome(words.add("Ostican")), WRITTEN);
    EXPECT_EQ(read_file(file), "Hawkwood\nOstican\n");
    EXPECT_EQ(read_file(file.string() + ".bak"), "older\n");
    EXPECT_EQ(read_file(file.string() + ".bak2"), damaged);

    // A folder in the list's place is unusable as well, but it is not moved aside: the add fails,
    // the folder stays, and the word is not kept in memory either.
    fs::remove(file);
    fs::create_directory(file);
    UserWords folder = UserWords::load(file);
    EXPECT_EQ(folder.load_result(), UserWords::Load::Unusable);
    EXPECT_EQ(outcome(folder.add("Hawkwood")), testing::folder_read_as_file_text());
    EXPECT_FALSE(folder.contains("Hawkwood"));
    EXPECT_TRUE(fs::is_directory(file));
}

// Each add reads the file again and starts from what it finds, not from the words loaded earlier.
// So "zeta", deleted by hand, does not come back, and "Hawkwood", typed in by hand, is kept and
// known afterwards.
TEST_F(WordListFile, WordsAddedOrRemovedByHandMeanwhileStaySo) {
    write_file(file, "Ostican\nzeta\n");
    UserWords words = UserWords::load(file);
    write_file(file, "Ostican\nHawkwood\n");
    EXPECT_EQ(outcome(words.add("čluny")), WRITTEN);
    EXPECT_EQ(read_file(file), "čluny\nHawkwood\nOstican\n");
    EXPECT_EQ(words.words(), (WordSet{"Hawkwood", "Ostican", "čluny"}));

    // With the file gone, the new list holds the added word alone, although three words were in
    // memory.
    fs::remove(file);
    EXPECT_EQ(outcome(words.add("Quorvane")), WRITTEN);
    EXPECT_EQ(read_file(file), "Quorvane\n");
}

// Only the list the load found unusable, which the user was told of, is moved aside.
TEST_F(WordListFile, ListDamagedSinceTheLoadRefusesTheWordAndStays) {
    write_file(file, "Ostican\n");
    UserWords words = UserWords::load(file);
    // The length is given because the text has nul bytes in it, at the first of which a plain
    // literal would end.
    const std::string utf16 = std::string("\xFF\xFEO\0s\0", 6);
    write_file(file, utf16);
    // The load found a good list here, so unlike a list that was unusable from the start, this one
    // is neither moved aside nor overwritten. The add fails, and the words in memory stay those of
    // the load.
    const std::error_code failure = words.add("Hawkwood");
    EXPECT_EQ(failure, WordListError::Damaged);
    EXPECT_EQ(read_file(file), utf16);
    EXPECT_FALSE(fs::exists(file.string() + ".bak"));
    EXPECT_EQ(words.words(), WordSet{"Ostican"});
}

TEST_F(WordListFile, ListThatIsALinkIsWrittenThroughToItsFile) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    const fs::path kept = dir / "shared" / "words.txt";
    write_file(kept, "Ostican\n");
    fs::create_symlink(kept, file);
    UserWords words = UserWords::load(file);
    EXPECT_EQ(words.load_result(), UserWords::Load::Loaded);
    EXPECT_EQ(outcome(words.add("Hawkwood")), WRITTEN);
    // Putting a new file in place under the link's own name would replace the link and leave the
    // shared list behind, so the write has to go to the file the link names. The temporary file is
    // looked for beside that one, too.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(read_file(kept), "Hawkwood\nOstican\n");
    EXPECT_FALSE(fs::exists(kept.string() + ".tmp"));

    // A link that names nothing is no list to create through it.
    fs::remove(kept);
    UserWords dangling = UserWords::load(file);
    // The load reports a link to nothing like a missing file, yet the add fails where a plain
    // missing file would be created.
    EXPECT_EQ(dangling.load_result(), UserWords::Load::NoFile);
    EXPECT_EQ(outcome(dangling.add("Hawkwood")),
              std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_TRUE(fs::is_symlink(file));
}

// The list's words, those added by hand while the program runs too, hold in the dictionary as
// its own; a word whose list could not be written does not.
TEST_F(WordListFile, DictionaryTakesTheListsWordsOnceTheyAreWritten) {
    write_file(file, "\xEF\xBB\xBF"
                     "blorkan\r\n");
    // The words already in the list are handed to the checker at construction, so they are known
    // before any add.
    UserDictionary dictionary(load_czech_dictionary(), UserWords::load(file));
    // Asks the checker anew on each call, so the same lambda shows the state before and after an
    // add.
    const auto known = [&](std::string_view word) { return dictionary.checker().known(word); };
    EXPECT_TRUE(known("blorkan"));
    EXPECT_TRUE(known("Blorkan"));
    EXPECT_FALSE(known("fnordik"));

    // The file changes behind the dictionary's back. Adding "Quorvane" then also teaches the
    // checker "fnordik", which had been unknown just before, and with it the capitalised form.
    write_file(file, "blorkan\nfnordik\n");
    EXPECT_EQ(outcome(dictionary.add("Quorvane")), WRITTEN);
    EXPECT_TRUE(known("Quorvane"));
    EXPECT_TRUE(known("Fnordik"));
    EXPECT_EQ(read_file(file), "blorkan\nfnordik\nQuorvane\n");

    fs::remove(file);
    fs::create_directory(file);
    // With a file inside, the folder cannot be removed or replaced as an empty one might be, so
    // the write is bound to fail.
    write_file(file / "inside.txt", "");
    // Only failure is asked for, not a certain message. The word must reach the checker after a
    // successful write and not before, or it would be known now and gone at the next start.
    EXPECT_NE(outcome(dictionary.add("Hawkwood")), WRITTEN);
    EXPECT_FALSE(known("Hawkwood"));
}

TEST(WordListFileUnprivileged, UnreadableFileIsKeptAsideAndAFailedWriteLeavesTheOldList) {
    QUORVANE_POSIX_ONLY(testing::UNREADABLE_FILES);
    TempDir dir;
    const fs::path file = dir / USER_DICTIONARY_FILE_NAME;
    write_file(file, "Ostican\n");
    fs::permissions(file, fs::perms::none);
    // Root can read a file whatever its permissions, which would make the rest meaningless, so the
    // test stops here with the reason.
    ASSERT_FALSE(std::ifstream(file).is_open()) << "the file is readable: run as non-root";
    UserWords unreadable = UserWords::load(file);
    EXPECT_EQ(unreadable.load_result(), UserWords::Load::Unusable);
    // Moving a file needs rights to its folder, not to the file, so a list that cannot be read can
    // still be set aside.
    EXPECT_EQ(outcome(unreadable.add("Hawkwood")), WRITTEN);
    const fs::path backup = file.string() + ".bak";
    // The backup keeps the permissions of the moved file, none at all, and must be opened up
    // before the test can read it.
    fs::permissions(backup, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(backup), "Ostican\n");
    EXPECT_EQ(read_file(file), "Hawkwood\n");
    write_file(file, "Ostican\n");

    UserWords words = UserWords::load(file);
    // The folder loses its write permission while the file itself stays readable and writable. The
    // add must still fail, because it needs to create a file in the folder, and the old list must
    // come through whole.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(outcome(words.add("Hawkwood")), testing::access_denied_text());
    // Gives the folder its rights back, without which its content could not be deleted when the
    // test ends.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(read_file(file), "Ostican\n");
}

} // namespace
} // namespace quorvane
