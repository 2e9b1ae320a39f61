// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/similar.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace quorvane {
namespace {

// Keeps only the text of the tokens, in their order in the source, so that the cases can be
// compared with plain lists of strings. Where a token lies is tested apart, in KnowWhereTheyLie.
std::vector<std::string> token_texts(std::string_view source) {
    std::vector<std::string> texts;
    for (const SimilarToken& token : similarity_tokens(source)) {
        texts.push_back(token.text);
    }
    return texts;
}

// The expected tokens stand in reading order, words in lower case and markup with its braces and
// letter case as written.
struct TokenCase {
    const char* name;
    std::string source;
    std::vector<std::string> tokens;
};

// In the first case the leading {=a1B2} gives no token, "Sail" is lowered, {HERO.NAME} stays one
// token despite its dot, and the "!" only ends it. The id form is dropped at the start alone: in
// "Go {=x}" it counts as markup. Text with nothing but an id and punctuation gives an empty list.
TEST(SimilarityTokens, ReadMarkupWordsAndCzechLetters) {
    const std::vector<TokenCase> cases = {
        {"id prefix dropped, markup as written",
         "{=a1B2}Sail with {HERO.NAME}!",
         {"sail", "with", "{HERO.NAME}"}},
        {"condition tokens one each",
         "{?IS_PLURAL}Ships{?}Ship{\\?} sank",
         {"{?IS_PLURAL}", "ships", "{?}", "ship", "{\\?}", "sank"}},
        {"Czech letters lowered by Unicode", "ŽLUŤOUČKÝ Kůň ÚPĚL", {"žluťoučký", "kůň", "úpěl"}},
        {"combining mark inside a word", "Cafe\xCC\x81 OK", {"cafe\xCC\x81", "ok"}},
        {"digits in runs, punctuation and underscore separate",
         "3 ships, 12x... a_b -- 4.5",
         {"3", "ships", "12x", "a", "b", "4", "5"}},
        {"a later id-like token stays", "Go {=x}", {"go", "{=x}"}},
        {"only markup and punctuation", "{=id} ... !", {}},
        {"markup glued to words", "x{A}y", {"x", "{A}", "y"}},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(token_texts(c.source), c.tokens) << c.name;
    }
}

// A token's pos and size count bytes of the source as given, its id prefix included: "Hi" lies at
// 4, after the four bytes of {=k}. The cut text has the source's capitals, although the token's
// own text is lowered, and "Kůň" takes five bytes for its three letters.
TEST(SimilarityTokens, KnowWhereTheyLie) {
    const std::string source = "{=k}Hi {A} Kůň";
    const std::vector<SimilarToken> tokens = similarity_tokens(source);
    // ASSERT stops the test here on a wrong count, since the lines below index the tokens without
    // a check.
    ASSERT_EQ(tokens.size(), 3U);
    EXPECT_EQ(source.substr(tokens[0].pos, tokens[0].size), "Hi");
    EXPECT_EQ(source.substr(tokens[1].pos, tokens[1].size), "{A}");
    EXPECT_EQ(source.substr(tokens[2].pos, tokens[2].size), "Kůň");
}

// The score is the longer token count less the edit distance, as a percentage of that longer
// count, rounded down. One of three tokens replaced leaves 2 of 3, so 66; 5 of 17 kept gives 29.
// Markup counts as a token like a word, so {A} against {B} costs half of a two-token text. Two
// empty lists score 0, not 100.
TEST(SimilarityScore, IsTheShareOfTheLongerLeftByTheTokenDistance) {
    const std::vector<std::tuple<const char*, const char*, int>> cases = {
        {"The ship sails", "the SHIP sails!", 100},
        {"The ship sails", "The ship sank", 66},            // 1 of 3 replaced
        {"The ship sails", "The ship sails away", 75},      // 1 inserted of 4
        {"a b c d e f g h i j", "a b c x y z w v u t", 30}, // the edge
        {"a b c d e f g h i j k l m n o p q", "a b c d e r s t u v w x y z 1 2 3", 29},
        {"{A} ship", "{B} ship", 50},
        {"Ship", "", 0},
        {"", "", 0},
    };
    for (const auto& [a, b, score] : cases) {
        EXPECT_EQ(similarity_score(similarity_tokens(a), similarity_tokens(b)), score)
            << a << " | " << b;
        // The divisor is the longer list whichever argument holds it, so swapping the two must not
        // change the score.
        EXPECT_EQ(similarity_score(similarity_tokens(b), similarity_tokens(a)), score)
            << b << " | " << a;
    }
}

// The matches are expected in the order shown to the user, best first. One written as {1, 75}
// leaves its count and checked mark at their defaults, which stand for a single unchecked row.
struct MatchCase {
    const char* name;
    Rows rows;
    std::vector<bool> checked; // empty: none
    std::size_t row;
    std::vector<SimilarMatch> matches;
};

// A row's key is numbered by its place (k0, k1 and on), so the row numbers in the expected matches
// can be counted off from the literal.
Rows rows_of(std::vector<std::pair<std::string, std::string>> texts) {
    Rows rows;
    for (auto& [source, target] : texts) {
        rows.push_back({"k" + std::to_string(rows.size()), source, target});
    }
    return rows;
}

// In the merging case rows 1, 2 and 4 are alike once the id prefix and outer spaces are gone, so
// they become one match at the lowest row, 1, with count 3. It is checked because row 4 is, and so
// comes before row 3, which also scores 100 but has another translation. At the edge, 3 of 10
// tokens kept gives 30 and stays, while 2 of 10 gives 20 and drops out.
TEST(SimilarMatches, FollowTheRules) {
    const std::vector<MatchCase> cases = {
        {"best first, itself and blank translations left out",
         rows_of({{"The ship sails home", "Loď pluje domů"},
                  {"The ship sails away", "Loď odplouvá"},
                  {"The ship sails home", "  "},
                  {"The ship sails", "Loď pluje"},
                  {"Something else entirely", "Něco jiného"}}),
         {},
         0,
         {{1, 75}, {3, 75}}},
        {"ties: checked first, then position",
         rows_of({{"Raise the sails", "Vytáhnout plachty"},
                  {"Raise the flag", "A"},
                  {"Raise the anchor", "B"},
                  {"Raise the oars", "C"}}),
         {false, false, true, false},
         0,
         {{2, 66, 1, true}, {1, 66}, {3, 66}}},
        {"same original and translation merged with their count",
         rows_of({{"Sail north", "Pluj"},
                  {"{=x}Sail north ", " Pluj na sever"},
                  {"{=y}Sail north", "Pluj na sever"},
                  {"Sail north", "Jinak"},
                  {"{=z}Sail north", "Pluj na sever"}}),
         {false, false, false, false, true},
         0,
         {{1, 100, 3, true}, {3, 100}}},
        {"the 30 % edge",
         rows_of({{"a b c d e f g h i j", "x"},
                  {"a b c x y z w v u t", "in"},
                  {"a b x y z w v u t s", "out"}}),
         {},
         0,
         {{1, 30}}},
        {"a row without tokens has none",
         rows_of({{"{=id} ...", "x"}, {"...", "y"}, {"{=id2} ...", "z"}}),
         {},
         0,
         {}},
        {"five at most",
         rows_of({{"w a", "0"},
                  {"w b", "1"},
                  {"w c", "2"},
                  {"w d", "3"},
                  {"w e", "4"},
                  {"w f", "5"},
                  {"w a", "6"}}),
         {},
         0,
         {{6, 100}, {1, 50}, {2, 50}, {3, 50}, {4, 50}}},
    };
    for (const MatchCase& c : cases) {
        // The checked marks go by row number, so a case that gives none still needs a vector as
        // long as its rows.
        const std::vector<bool> checked =
            c.checked.empty() ? std::vector<bool>(c.rows.size(), false) : c.checked;
        const SimilarIndex index(c.rows);
        // In the last case row 6 scores 100 and leads although it stands last; rows 1 to 5 tie at
        // 50, and the limit of five drops row 5, the furthest down.
        EXPECT_EQ(index.matches(c.rows, checked, c.row), c.matches) << c.name;
    }
}

TEST(SimilarMatches, FollowTheTranslationsAsTheyAreNow) {
    Rows rows = rows_of({{"Fire the cannons", "Pal"}, {"Fire the cannon", ""}});
    // The index is const and built once, while row 1 is still blank. The later changes must show
    // without a rebuild, so matches has to read the translations from the rows it is handed on
    // each call.
    const SimilarIndex index(rows);
    const std::vector<bool> checked(rows.size(), false);
    EXPECT_TRUE(index.matches(rows, checked, 0).empty());
    rows[1].Target = "Vystřel z děla";
    EXPECT_EQ(index.matches(rows, checked, 0), (std::vector<SimilarMatch>{{1, 66}}));
    // Now row 0 is blank and may no longer be offered to row 1, though row 1 itself has a
    // translation.
    rows[0].Target = "";
    EXPECT_EQ(index.matches(rows, checked, 1), std::vector<SimilarMatch>{});
}

// The index's bound and early stop must give what scoring every row would: checked on random
// originals over a small vocabulary, where ties, merges and long rows are common.
TEST(SimilarMatches, AgreeWithScoringEveryRow) {
    // The seed is fixed and the standard lays down what mt19937 yields, so each run tests the same
    // rows. Plain remainders keep that true across standard libraries, which the standard
    // distributions would not.
    std::mt19937 random(31);
    const std::vector<std::string> words = {"sail", "ship", "the", "{A}", "to", "port", "3", "Kůň"};
    Rows rows;
    for (int i = 0; i < 400; ++i) {
        std::string source;
        // Lengths run from 0 to 11 words, and every fiftieth row gets 40 more. Length 0 gives
        // originals without tokens, which must have no matches.
        const int length = static_cast<int>(random() % 12) + (i % 50 == 0 ? 40 : 0);
        for (int w = 0; w < length; ++w) {
            source += words[random() % words.size()] + " ";
        }
        // About one row in five has no translation. The others share just three, so equal
        // originals often agree in their translation too and have to be merged.
        const std::string target = random() % 5 == 0 ? "" : "t" + std::to_string(random() % 3);
        rows.push_back({"k", source, target});
    }
    std::vector<bool> checked(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        checked[i] = random() % 4 == 0;
    }
    const SimilarIndex index(rows);
    // A step of 7 asks for 58 of the 400 rows, each still compared with all the others.
    for (std::size_t row = 0; row < rows.size(); row += 7) {
        const auto tokens = similarity_tokens(rows[row].Source);
        std::map<std::pair<std::string, std::string>, SimilarMatch> groups;
        // A row without tokens skips the loop, so that nothing is expected for it.
        for (std::size_t other = 0; other < rows.size() && !tokens.empty(); ++other) {
            const int score = similarity_score(tokens, similarity_tokens(rows[other].Source));
            if (other == row || rows[other].Target.empty() || score < MIN_SIMILAR_SCORE) {
                continue;
            }
            const auto key = std::pair(std::string(merge_original(rows[other].Source)),
                                       rows[other].Target.str());
            // Rows are visited in rising order and try_emplace leaves an existing group as it is,
            // so a group keeps its lowest row. The count starts at 0 because the next line counts
            // the first row as well.
            auto [found, added] = groups.try_emplace(key, SimilarMatch{other, score, 0, false});
            ++found->second.count;
            found->second.checked = found->second.checked || checked[other];
        }
        std::vector<SimilarMatch> expected;
        for (const auto& [key, match] : groups) {
            expected.push_back(match);
        }
        // Negating the score puts the highest first, and !checked puts checked rows ahead since
        // false sorts before true. Groups never share a row number, so no tie is left to the sort.
        std::ranges::sort(expected, [](const SimilarMatch& a, const SimilarMatch& b) {
            return std::tuple(-a.score, !a.checked, a.row) <
                   std::tuple(-b.score, !b.checked, b.row);
        });
        // Without the minimum, resize would pad a short list with default matches up to
        // SHOWN_MATCHES.
        expected.resize(std::min<std::size_t>(expected.size(), SHOWN_MATCHES));
        EXPECT_EQ(index.matches(rows, checked, row), expected) << "row " << row;
    }
}

using Kind = DiffPart::Kind;

} // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace. That is why the one around the tests is closed before this function and opened again
// after it.
void PrintTo(const DiffPart& part, std::ostream* out) {
    *out << "{" << static_cast<int>(part.kind) << ", \"" << part.text << "\"}";
}

namespace {

// The parts follow the match, whose id prefix is dropped. Extra is text that the match alone has,
// such as "big"; Lacking is text of the current original alone, such as "home". Where a token is
// replaced, Extra comes before Lacking. Words that differ only in letter case are Same and shown
// as the match writes them.
TEST(WordDiff, MarksWhatTheMatchHasMoreAndWhatItLacks) {
    const std::vector<std::tuple<const char*, const char*, std::vector<DiffPart>>> cases = {
        {"The ship sails home.",
         "{=q}The big ship sails.",
         {{Kind::Same, "The "},
          {Kind::Extra, "big"},
          {Kind::Same, " ship sails"},
          {Kind::Lacking, "home"},
          {Kind::Same, "."}}},
        {"Fire {A} now",
         "Fire {B} now",
         {{Kind::Same, "Fire "},
          {Kind::Extra, "{B}"},
          {Kind::Lacking, "{A}"},
          {Kind::Same, " now"}}},
        {"Žluťoučký kůň", "ŽLUŤOUČKÝ kůň", {{Kind::Same, "ŽLUŤOUČKÝ kůň"}}},
    };
    for (const auto& [current, match, parts] : cases) {
        EXPECT_EQ(word_diff(current, match), parts) << current << " | " << match;
    }
}

// The text is the match's translation with its numbers carried over. Each changed pair holds the
// old number and the new one, in the order of the translation.
struct CarryCase {
    const char* name;
    const char* match_source;
    const char* match_target;
    const char* current_source;
    std::string text;
    std::vector<std::pair<std::string, std::string>> changed;
};

// Numbers pair by their place in the two originals: "From 2 to 7" against "From 4 to 9" gives 2 to
// 4 and 7 to 9, wherever the translation puts them. The counts compared are those of the
// originals, so one number against two changes nothing. The 1 in "(1×)" is not in the matched
// original and stays, as do digits inside markup.
TEST(CarryNumbers, FollowTheCurrentOriginalWhenTheCountsAgree) {
    const std::vector<CarryCase> cases = {
        {"equal counts",
         "Buy 3 ships for 100 gold",
         "Kup 3 lodě za 100 zlatých",
         "Buy 5 ships for 250 gold",
         "Kup 5 lodě za 250 zlatých",
         {{"3", "5"}, {"100", "250"}}},
        {"reordered in the translation",
         "From 2 to 7",
         "Do 7 od 2",
         "From 4 to 9",
         "Do 9 od 4",
         {{"7", "9"}, {"2", "4"}}},
        {"unequal counts leave it",
         "Buy 3 ships",
         "Kup 3 lodě",
         "Buy 5 ships for 10",
         "Kup 3 lodě",
         {}},
        {"a number of the translation's own stays",
         "Wait 3 days",
         "Čekej 3 dny (1×)",
         "Wait 8 days",
         "Čekej 8 dny (1×)",
         {{"3", "8"}}},
        {"the same number twice pairs in order",
         "3 and 3",
         "3 a 3",
         "4 and 6",
         "4 a 6",
         {{"3", "4"}, {"3", "6"}}},
        {"markup digits are no numbers",
         "{VAR2} got 1",
         "{VAR2} má 1",
         "{VAR2} got 9",
         "{VAR2} má 9",
         {{"1", "9"}}},
        {"equal numbers change nothing", "Take 2", "Vezmi 2", "Give 2", "Vezmi 2", {}},
    };
    for (const CarryCase& c : cases) {
        const CarriedNumbers carried =
            carry_numbers(c.match_source, c.match_target, c.current_source);
        EXPECT_EQ(carried.text, c.text) << c.name;
        EXPECT_EQ(carried.changed, c.changed) << c.name;
    }
}

} // namespace
} // namespace quorvane
