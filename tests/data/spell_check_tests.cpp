// SPDX-License-Identifier: GPL-2.0-or-later
// The spell check of a row's translation with the real built-in Czech dictionary, and the
// user's word list file.
#include "data/hunspell_checker.h"
#include "data/spell_check.h"
#include "resources/czech_dictionary.h"
#include "tests/support/posix_only.h"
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
using testing::TempDir;
using testing::write_file;

std::vector<std::string> texts_of(std::string_view text, const std::vector<WordSpan>& spans) {
    std::vector<std::string> words;
    for (const WordSpan& span : spans) {
        words.emplace_back(text.substr(span.pos, span.size));
    }
    return words;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }
};

class SplitWords : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitWords, FindsMaximalRunsOfLettersMarksDigitsAndUnderscores) {
    EXPECT_EQ(texts_of(GetParam().text, split_words(GetParam().text)), GetParam().words);
}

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

struct SpellCase {
    const char* name;
    std::string source;
    std::string target;
    WordSet user_words;
    std::vector<std::string> unknown;
    friend void PrintTo(const SpellCase& c, std::ostream* out) { *out << c.name; }
};

class RowSpelling : public ::testing::TestWithParam<SpellCase> {};

TEST_P(RowSpelling, UnderlinesOnlyWhatTheRulesCheck) {
    const SpellCase& c = GetParam();
    const UserWords user_words(c.user_words);
    const RowSpeller speller(czech_dictionary(), user_words, c.source);
    EXPECT_EQ(texts_of(c.target, speller.unknown_words(c.target)), c.unknown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSpelling,
    ::testing::Values(
        SpellCase{"CzechRight", "", "Loď vyplouvá z přístavu, příliš žluťoučký kůň úpěl.", {}, {}},
        SpellCase{"CapitalsOfKnownWords", "", "LOĎ Moře", {}, {}},
        SpellCase{"Misspelt", "", "Kapitán vyplul z pristavu s lody", {}, {"pristavu", "lody"}},
        SpellCase{
            "DiacriticsMissing", "", "lod prilis zlutoucky", {}, {"lod", "prilis", "zlutoucky"}},
        SpellCase{"ProperNounInLowerCase", "", "praha Praha", {}, {"praha"}},
        SpellCase{"MarkupTokensSkipped",
                  "{HERO.NAME} got {GOLD}",
                  "{=xyqwv}{HERO.NAME} získal {GOLD} zlaťáků{.f}{?IS_FEMALE}la{?}l{\\?} "
                  "{@PLURAL}lodí{\\@} {HERO.BLORKAN}",
                  {},
                  {}},
        SpellCase{"WordsOutsideTokensStillChecked",
                  "",
                  "chyba} blorkan {?X}fnord{\\?}",
                  {},
                  {"blorkan", "fnord"}},
        SpellCase{"NamesOfTheSource",
                  "Captain Hawkwood sails to Ostican",
                  "Kapitán Hawkwood pluje do Osticanu, hawkwood",
                  {},
                  {"Osticanu", "hawkwood"}},
        SpellCase{"DigitsAndUnderscores", "", "loď2 3D x_yz blork_ 12", {}, {}},
        SpellCase{"SingleLetters", "", "v k q x ů", {}, {}},
        SpellCase{"UserWordsCaseIncluded",
                  "",
                  "Quorvane quorvane plavčíkovi blorkan",
                  {"Quorvane", "blorkan"},
                  {"quorvane"}},
        SpellCase{
            "MultiLineText", "", "první řádek\npristav\r\nnamornik", {}, {"pristav", "namornik"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowUnknownWords, EachWordOnceInOrderOfFirstOccurrence) {
    const UserWords none;
    EXPECT_EQ(row_unknown_words(czech_dictionary(), none,
                                {"k", "Hawkwood", "  lod pristav lod Hawkwood pristav\n"}),
              (std::vector<std::string>{"lod", "pristav"}));
    EXPECT_TRUE(row_unknown_words(czech_dictionary(), none, {"k", "s", " \n\t"}).empty());
}

TEST(CzechDictionary, SuggestsTheWordWithItsDiacritics) {
    const std::vector<std::string> found = czech_dictionary().suggestions("lod", 6);
    EXPECT_LE(found.size(), 6u);
    EXPECT_NE(std::ranges::find(found, "loď"), found.end());
    EXPECT_EQ(czech_dictionary().suggestions("lod", 2).size(), 2u);
}

// Loading goes through a private temp folder and the working folder; neither may stay.
TEST(HunspellChecker, LeavesNoTraceAndRefusesADictionaryNotInUtf8) {
    const auto leftovers = [] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
            count += entry.path().filename().string().starts_with("quorvane-dictionary-") ? 1 : 0;
        }
        return count;
    };
    const fs::path working_folder = fs::current_path();
    const int before = leftovers();
    const HunspellChecker tiny("SET UTF-8\n", "2\nloď\nmoře\n");
    EXPECT_TRUE(tiny.known("loď"));
    EXPECT_FALSE(tiny.known("lod"));
    EXPECT_THROW(HunspellChecker("SET ISO8859-2\n", "1\nlod\n"), std::runtime_error);
    EXPECT_EQ(leftovers(), before);
    EXPECT_EQ(fs::current_path(), working_folder);
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, WordListContent,
    ::testing::Values(WordListCase{"LineEndsAndBlanks", "Quorvane\r\n\n  Ostican \rloďmistr",
                                   WordSet{"Ostican", "Quorvane", "loďmistr"}},
                      WordListCase{"Empty", "", WordSet{}},
                      WordListCase{"NotUtf8", "ok\n\xC3(\n", std::nullopt},
                      WordListCase{"NulByte", std::string("ok\n\0x\n", 6), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class WordListFile : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / USER_DICTIONARY_FILE_NAME;
};

TEST_F(WordListFile, AddWritesTheWholeListSortedAndTheNextRunReadsIt) {
    UserWords words = UserWords::load(file);
    EXPECT_EQ(words.load_result(), UserWords::Load::NoFile);
    EXPECT_TRUE(words.add("Ostican"));
    EXPECT_TRUE(words.add("Hawkwood"));
    EXPECT_TRUE(words.add("Ostican"));
    EXPECT_TRUE(words.add("čluny"));
    EXPECT_EQ(read_file(file), "Hawkwood\nOstican\nčluny\n");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    const UserWords later = UserWords::load(file);
    EXPECT_EQ(later.load_result(), UserWords::Load::Loaded);
    EXPECT_TRUE(later.contains("čluny"));
    EXPECT_FALSE(later.contains("ostican"));
}

TEST_F(WordListFile, HandWrittenListIsRewrittenInOrder) {
    write_file(file, "Zeta\r\n\r\n alfa \n");
    UserWords words = UserWords::load(file);
    EXPECT_TRUE(words.add("Beta"));
    EXPECT_EQ(read_file(file), "Beta\nZeta\nalfa\n");
}

TEST_F(WordListFile, DamagedListGivesNoWordsAndIsMovedAsideBeforeTheFirstWrite) {
    const std::string damaged = "Ostican\n\xFF\xFE\n";
    write_file(file, damaged);
    write_file(file.string() + ".bak", "older\n");
    UserWords words = UserWords::load(file);
    EXPECT_EQ(words.load_result(), UserWords::Load::Unusable);
    EXPECT_FALSE(words.contains("Ostican"));
    EXPECT_EQ(read_file(file), damaged); // loading alone changes nothing
    EXPECT_TRUE(words.add("Hawkwood"));
    EXPECT_TRUE(words.add("Ostican"));
    EXPECT_EQ(read_file(file), "Hawkwood\nOstican\n");
    EXPECT_EQ(read_file(file.string() + ".bak"), "older\n");
    EXPECT_EQ(read_file(file.string() + ".bak2"), damaged);

    fs::remove(file);
    fs::create_directory(file);
    UserWords folder = UserWords::load(file);
    EXPECT_EQ(folder.load_result(), UserWords::Load::Unusable);
    EXPECT_FALSE(folder.add("Hawkwood"));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(WordListFileUnprivileged, UnreadableFileIsKeptAsideAndAFailedWriteLeavesTheOldList) {
    QUORVANE_POSIX_ONLY(testing::UNREADABLE_FILES);
    TempDir dir;
    const fs::path file = dir / USER_DICTIONARY_FILE_NAME;
    write_file(file, "Ostican\n");
    fs::permissions(file, fs::perms::none);
    ASSERT_FALSE(std::ifstream(file).is_open()) << "the file is readable: run as non-root";
    UserWords unreadable = UserWords::load(file);
    EXPECT_EQ(unreadable.load_result(), UserWords::Load::Unusable);
    EXPECT_TRUE(unreadable.add("Hawkwood"));
    const fs::path backup = file.string() + ".bak";
    fs::permissions(backup, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_file(backup), "Ostican\n");
    EXPECT_EQ(read_file(file), "Hawkwood\n");
    write_file(file, "Ostican\n");

    UserWords words = UserWords::load(file);
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(words.add("Hawkwood"));
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(read_file(file), "Ostican\n");
}

} // namespace
} // namespace quorvane
