// SPDX-License-Identifier: GPL-2.0-or-later
// The glossary: its file, where its terms occur in an original and whether a translation uses
// them, stemmed by the real Czech dictionary, and the Term warning.
#include "data/glossary.h"
#include "data/row_status.h"
#include "data/spell_check.h"
#include "data/user_glossary.h"
#include "data/warnings.h"
#include "tests/support/czech_dictionary.h"
#include "tests/support/headless_program.h"
#include "tests/support/posix_only.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Follows glossary terms from text to warning. parse_glossary reads the terms, a Glossary joins
// them with a stem lookup, here the real Czech dictionary, and finds which terms an original holds
// and which of them its translation lacks. row_warnings and RowStatus turn that answer into a Term
// warning, and both take the glossary by pointer, so it must live as long as they use it. The
// later fixtures cover UserGlossary, which loads, reloads and extends a file, and the headless
// program run on real files.
StemLookup czech_stems() {
    return [](std::string_view word) { return testing::shared_czech_dictionary().stems(word); };
}

// Text that cannot be parsed marks the test as failed and yields a glossary without terms. EXPECT
// is needed here, as a fatal ASSERT works just in functions that return void.
Glossary glossary_of(std::string_view content) {
    std::optional<GlossaryTerms> terms = parse_glossary(content);
    EXPECT_TRUE(terms.has_value());
    return Glossary(terms.value_or(GlossaryTerms()), czech_stems());
}

// Turns term indices into their English names and keeps their order. The indices must come from
// the same glossary, as they are not checked against its size.
std::vector<std::string> english_of(const Glossary& glossary,
                                    const std::vector<std::size_t>& terms) {
    std::vector<std::string> english;
    for (const std::size_t term : terms) {
        english.push_back(glossary.terms()[term].english);
    }
    return english;
}

// A term needs a tab with a word on both sides: 'no tab here' and '---' with '!!!' are dropped,
// and a line starting with # is a comment even with a tab in it. Spaces around the fields go. A
// second tab starts the note, and any later one stays in it, as in 'the DLC', tab, 'name'. A byte
// order mark is skipped at the start of a later line too, and a lone CR ends a line.
TEST(GlossaryFile, ReadsTermsFormsAndNotesAndSkipsWhatIsNoTerm) {
    const std::optional<GlossaryTerms> terms =
        parse_glossary("\xEF\xBB\xBF# ship parts\r\n"
                       "Hull\ttrup\r\n"
                       "\r\n"
                       "  Oar \t veslo|vesla \t the long one \r\n"
                       "no tab here\r\n"
                       "#Mast\tstěžeň\r\n"
                       "\xEF\xBB\xBFRam\tkloun\n"
                       "---\t!!!\r"
                       "War Sails\tVálečné plachty\tthe DLC\tname");
    ASSERT_TRUE(terms.has_value());
    EXPECT_EQ(*terms, (GlossaryTerms{{"Hull", "trup"},
                                     {"Oar", "veslo|vesla", "the long one"},
                                     {"Ram", "kloun"},
                                     {"War Sails", "Válečné plachty", "the DLC\tname"}}));
    // The byte 0xC5 opens a two-byte letter that p cannot finish, so the whole file is refused,
    // not just its line.
    EXPECT_FALSE(parse_glossary("Hull\ttr\xC5p").has_value());
    // The explicit length of 10 takes in the NUL after the 9 characters; without it the string
    // would end before the NUL and be a valid glossary.
    EXPECT_FALSE(parse_glossary(std::string("Hull\ttrup\0", 10)).has_value());
}

// Every case has the glossary of Czech naval terms below.
constexpr std::string_view NAVAL = "Hull\ttrup\n"
                                   "Hull Integrity\tstav trupu\n"
                                   "Cog\tkoga\n"
                                   "Ram\tkloun|beran\ta ship's beak\n"
                                   "Cutlass\tšavle\n"
                                   "War Sails\tVálečné plachty\n"
                                   "crew\tposádka\n";

struct TermCase {
    const char* name;
    const char* original;
    const char* translation;
    // English names in the order in which the original first mentions them, not in the glossary's
    // order.
    std::vector<std::string> occurring;
    const char* unused; // the term warned of, or empty
};

// GoogleTest prints parameters through this operator; it sits in the struct's own namespace so
// that lookup finds it.
std::ostream& operator<<(std::ostream& out, const TermCase& c) {
    return out << c.name;
}

class GlossaryUse : public ::testing::TestWithParam<TermCase> {};

TEST_P(GlossaryUse, OccurInTheOriginalAndAreUsedInTheTranslation) {
    const TermCase& c = GetParam();
    const Glossary glossary = glossary_of(NAVAL);
    EXPECT_EQ(english_of(glossary, glossary.occurring(c.original)), c.occurring);
    // An index into terms(), or empty when every occurring term is used or the translation is
    // blank.
    const std::optional<std::size_t> unused = glossary.first_unused(c.original, c.translation);
    EXPECT_EQ(unused ? glossary.terms()[*unused].english : std::string(), c.unused);
}

// Inflected Czech counts as use: 'Trupem' serves trup, and 'kogy' serves koga by its start, as the
// dictionary has no stem for that name. One of the forms between bars is enough. A term of two
// words needs both, next to each other in the original. The longer term takes its words: 'Hull
// Integrity' alone does not report Hull, but a separate 'hull' later does. In the crew, cog, rams
// and hull sentence all but Ram are translated, so Ram is the one warned of.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlossaryUse,
    ::testing::Values(
        TermCase{"InflectedUse", "The hull is cracked.", "Trupem projela trhlina.", {"Hull"}, ""},
        TermCase{"CapitalsOnBothSides", "HULL", "TRUP", {"Hull"}, ""},
        TermCase{"TermTheTranslationLacks", "Repair the hull.", "Oprav kýl.", {"Hull"}, "Hull"},
        TermCase{"BlankTranslationGetsNone", "Repair the hull.", "  ", {"Hull"}, ""},
        TermCase{"TwoWordTermUsed", "Buy War Sails now", "Kup Válečné plachty", {"War Sails"}, ""},
        TermCase{"TwoWordTermInflected",
                 "Buy War Sails now",
                 "S Válečnými plachtami",
                 {"War Sails"},
                 ""},
        TermCase{"TwoWordTermLacksAWord",
                 "Buy War Sails now",
                 "Kup plachty",
                 {"War Sails"},
                 "War Sails"},
        TermCase{"TwoWordTermOnlyAsConsecutiveWords", "War of Sails", "Válka", {}, ""},
        TermCase{"LongerTermHidesShorter",
                 "Hull Integrity: 40%",
                 "Integrita: 40 %",
                 {"Hull Integrity"},
                 "Hull Integrity"},
        TermCase{"ShorterCountsElsewhere",
                 "Hull Integrity, then the hull",
                 "Stav trupu",
                 {"Hull Integrity", "Hull"},
                 ""},
        TermCase{"GameNameWithoutStemByItsStart", "Two cogs sail.", "Dvě kogy plují.", {"Cog"}, ""},
        TermCase{"GameNameOtherWord", "A cog sails.", "Loď pluje.", {"Cog"}, "Cog"},
        TermCase{"SecondFormUsed", "Rams ready", "Beranem vpřed", {"Ram"}, ""},
        TermCase{"PluralWithEs", "Draw cutlasses!", "Tasit šavle!", {"Cutlass"}, ""},
        TermCase{"NoPartOfALongerWord", "Ramparts and cogwheels", "Hradby", {}, ""},
        TermCase{"MarkupIsNoWord",
                 "{=abc}Hull{SHIP}crew",
                 "{=abc}Trup{SHIP}posádka",
                 {"Hull", "crew"},
                 ""},
        TermCase{"OrderOfFirstOccurrence",
                 "The crew of the cog rams the hull",
                 "Posádka kogy narazí do trupu",
                 {"crew", "Cog", "Ram", "Hull"},
                 "Ram"},
        TermCase{"InflectedDictionaryWord", "Feed the crew", "Nakrm posádce", {"crew"}, ""}),
    [](const ::testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

// The warnings ask on texts read already, and the terms of an original are kept: the same
// answer each time, and a translation's change still counts.
TEST_P(GlossaryUse, TheWarningsFindTheSameTermEachTime) {
    const TermCase& c = GetParam();
    const Glossary glossary = glossary_of(NAVAL);
    // Returns the English name of the row's Term warning, or an empty text when there is none;
    // warnings of other kinds are passed over.
    const auto term_warned = [&](const char* translation) {
        for (const RowWarning& warning : row_warnings(
                 {RowText("k"), RowText(c.original), RowText(translation)}, 0, &glossary)) {
            if (warning.kind == RowWarning::Kind::Term) {
                return warning.english;
            }
        }
        return std::string();
    };
    EXPECT_EQ(term_warned(c.translation), c.unused);
    // 'Nic.' uses none of the terms, so the first one occurring is warned of. Standing between two
    // identical questions, it shows that an answer kept for the original does not fix the answer
    // for the translation.
    EXPECT_EQ(term_warned("Nic."), c.occurring.empty() ? "" : c.occurring.front());
    EXPECT_EQ(term_warned(c.translation), c.unused);
}

TEST(GlossaryStems, AreLookedUpOncePerDistinctWord) {
    // Declared before the glossary because its lookup refers to this counter each time it is
    // called.
    std::size_t lookups = 0;
    std::vector<std::string> asked;
    const Glossary glossary(*parse_glossary(NAVAL), [&](std::string_view word) {
        ++lookups;
        asked.emplace_back(word);
        return testing::shared_czech_dictionary().stems(word);
    });
    // Taken after construction, so the lookups for the glossary's own words are not charged to the
    // loop below.
    const std::size_t for_glossary = lookups;
    for (int i = 0; i < 50; ++i) {
        glossary.first_unused("The hull and the crew", "Trup a posádka a trup");
    }
    // Without kept stems, the five words of the translation could be looked up in each of the 50
    // rounds. 'Trup' and 'trup' count as one word, and the English original adds no lookup.
    EXPECT_EQ(lookups, for_glossary + 1) << "only \"a\" is new"; // trup, posádka: the glossary's
}

TEST(GlossaryWarning, IsTheFirstUnusedTermAfterCapsAndOnlyWithAGlossary) {
    const Glossary glossary = glossary_of(NAVAL);
    // The small first letter brings the Caps warning, and both hull and crew are left
    // untranslated, though just the first may be named.
    const TranslationRow row{RowText("k"), RowText("Repair the hull and the crew."),
                             RowText("oprav kýl.")};
    const RowWarnings warnings = row_warnings(row, 2, &glossary);
    // Stops on a wrong count, as the lines below index up to 2.
    ASSERT_EQ(warnings.size(), 3U);
    EXPECT_EQ(warnings[0].kind, RowWarning::Kind::Caps);
    EXPECT_EQ(warnings[1],
              (RowWarning{.kind = RowWarning::Kind::Term, .english = "Hull", .czech = "trup"}));
    EXPECT_EQ(warnings[2].kind, RowWarning::Kind::Inconsistent);
    EXPECT_EQ(warning_code(RowWarning::Kind::Term), "term");
    EXPECT_EQ(warning_line(warnings[1]), "pojem „Hull“ není přeložen jako „trup“");
    // Without the glossary and with 0 in place of 2, both the Term and the Inconsistent warning go
    // and one is left.
    EXPECT_EQ(row_warnings(row, 0).size(), 1U);
    // The same row is asked about twice and differs just in the glossary, so the warning can come
    // from nothing else.
    EXPECT_TRUE(has_row_warnings({RowText("k"), RowText("Hull"), RowText("Kýl")}, 0, &glossary));
    EXPECT_FALSE(has_row_warnings({RowText("k"), RowText("Hull"), RowText("Kýl")}, 0));
}

// The window's spell check accepts the glossary's words; Hunspell would then stem a game's name
// to itself, and it would no longer match by its start.
TEST(GlossaryStems, AWordTheSpellCheckWasToldToAcceptKeepsMatchingByItsStart) {
    // A dictionary of its own, not the shared one: accept changes it, and the added words would
    // reach other tests.
    auto dictionary = std::make_shared<UserDictionary>(load_czech_dictionary(), UserWords());
    dictionary->accept("koga");
    dictionary->accept("trup");
    // Proves that accept took effect; otherwise the check below could pass without testing
    // anything.
    EXPECT_TRUE(dictionary->checker().known("koga"));
    // The lookup holds a copy of the shared pointer, so the dictionary lives as long as the
    // glossary that asks it.
    const Glossary glossary(
        *parse_glossary("Cog\tkoga\nHull\ttrup\n"),
        [dictionary](std::string_view word) { return dictionary->stems(word); });
    // An empty result means every term was found used; a hit on term 0 would still count as a
    // result and fail.
    EXPECT_FALSE(glossary.first_unused("Two cogs and a hull", "Dvě kogy a trupy"));
}

// Keeps the rows of the latest notification; each new one replaces those before it.
class Observed : public RowStatusObserver {
public:
    void row_status_changed(std::span<const std::size_t> rows, bool) override {
        // Copies the indices out, because the span merely points at the caller's storage.
        told.assign(rows.begin(), rows.end());
    }
    std::vector<std::size_t> told;
};

TEST(GlossaryWarning, CountsFollowTheGlossaryAndACheckedRowHidesIt) {
    // Rows 0 and 2 lack trup and row 1 has it, so the glossary concerns exactly two of the three.
    WorkingState state(
        Rows{{"a", "Hull", "Kýl"}, {"b", "The hull", "Trup"}, {"c", "Hull!", "Kýl!"}});
    // Marks row 2 as checked and leaves its translation as it is.
    state.change({{2, std::nullopt, true}});
    RowStatus status(state, Warnings::On);
    Observed observer;
    status.add_observer(observer);
    // With no glossary set nothing is warned of, so every later count comes from the glossary.
    ASSERT_EQ(status.counts().warnings, 0U);
    const Glossary glossary = glossary_of(NAVAL);
    status.set_glossary(&glossary);
    EXPECT_EQ(status.counts().warnings, 1U);
    // Row 2 is announced too: its facts change although, as a checked row, it adds nothing to the
    // count of 1.
    EXPECT_EQ(observer.told, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(status.open_warnings(0).at(0).kind, RowWarning::Kind::Term);
    EXPECT_TRUE(status.open_warnings(2).empty()) << "a checked row";
    EXPECT_TRUE(status.facts(2).warning);
    EXPECT_TRUE(status.shows(RowFilter::Problems, 0));
    // Changing the state is enough: the status follows it, with no second call to set_glossary.
    state.change({{0, "Trupy"}});
    EXPECT_EQ(status.counts().warnings, 0U);
    // Removing the glossary takes the warning out of the facts of the checked row as well.
    status.set_glossary(nullptr);
    EXPECT_FALSE(status.facts(2).warning);
}

class UserGlossaryFile : public ::testing::Test {
protected:
    TempDir dir;
    // Built from dir, so it must be declared after it: members are initialised in the order of
    // their declaration.
    fs::path file = dir / "user_glossary.txt";
};

TEST_F(UserGlossaryFile, AddKeepsTheFileAsItIsNowWithItsLineEnds) {
    write_file(file, "\xEF\xBB\xBF# mine\r\nHull\ttrup");
    UserGlossary glossary = UserGlossary::load(file);
    ASSERT_EQ(glossary.load_result(), UserGlossary::Load::Loaded);
    // Added in Notepad meanwhile.
    write_file(file, "\xEF\xBB\xBF# mine\r\nHull\ttrup\r\nMast\tstěžeň");
    // add returns an error or nothing, so a false result means success. It reads the file again
    // first, which is why Mast, unknown to this object so far, is kept.
    ASSERT_FALSE(glossary.add({"Cog", "koga", "a ship"}));
    // The last line had no line end and gets one before the new term, and both use the CR LF found
    // in the file. The mark and the comment stay.
    EXPECT_EQ(read_file(file),
              "\xEF\xBB\xBF# mine\r\nHull\ttrup\r\nMast\tstěžeň\r\nCog\tkoga\ta ship\r\n");
    EXPECT_EQ(glossary.terms().size(), 3U);
    ASSERT_FALSE(glossary.add({"Cog", "koga", "a ship"}));
    EXPECT_EQ(glossary.terms().size(), 3U) << "a term the file has is not written twice";
    // A tab inside the translation would be read back as the start of the note.
    EXPECT_EQ(glossary.add({"Cog", "ko\tga"}), GlossaryError::UnfitTerm);
}

// reload tells whether the terms changed. No file before and after gives false, a new file true, a
// damaged one false with the old terms kept. A deleted file is a real change to no terms and gives
// true.
TEST_F(UserGlossaryFile, ReloadFollowsTheFileAndKeepsTermsOfADamagedOne) {
    UserGlossary glossary = UserGlossary::load(file);
    EXPECT_EQ(glossary.load_result(), UserGlossary::Load::NoFile);
    EXPECT_FALSE(glossary.reload());
    write_file(file, "Hull\ttrup\n");
    EXPECT_TRUE(glossary.reload());
    EXPECT_EQ(glossary.terms(), (GlossaryTerms{{"Hull", "trup"}}));
    write_file(file, "Hull\ttr\xFFup\n");
    EXPECT_FALSE(glossary.reload());
    EXPECT_EQ(glossary.terms(), (GlossaryTerms{{"Hull", "trup"}}));
    fs::remove(file);
    EXPECT_TRUE(glossary.reload());
    EXPECT_TRUE(glossary.terms().empty());
}

// A file that was unusable from the start is moved to .bak by the first add, and the new file
// holds just the added term. The text the user had is thus still there to be repaired.
TEST_F(UserGlossaryFile, AnUnusableOneAtStartGoesAsideBeforeTheFirstWrite) {
    write_file(file, "Hull\ttr\xFFup\n");
    UserGlossary glossary = UserGlossary::load(file);
    ASSERT_EQ(glossary.load_result(), UserGlossary::Load::Unusable);
    EXPECT_EQ(glossary.load_failure(), GlossaryError::Damaged);
    ASSERT_FALSE(glossary.add({"Cog", "koga"}));
    EXPECT_EQ(read_file(dir / "user_glossary.txt.bak"), "Hull\ttr\xFFup\n");
    EXPECT_EQ(read_file(file), "Cog\tkoga\n");
}

// Differs from the case above in when the damage came: this file was read once, so add refuses and
// leaves it in place, and the term is not taken into memory either.
TEST_F(UserGlossaryFile, OneDamagedSinceTheStartIsNotOverwritten) {
    write_file(file, "Hull\ttrup\n");
    UserGlossary glossary = UserGlossary::load(file);
    write_file(file, "Hull\ttr\xFFup\n");
    EXPECT_EQ(glossary.add({"Cog", "koga"}), GlossaryError::Damaged);
    EXPECT_EQ(read_file(file), "Hull\ttr\xFFup\n");
    EXPECT_EQ(glossary.terms(), (GlossaryTerms{{"Hull", "trup"}}));
}

TEST_F(UserGlossaryFile, ALinkIsWrittenThrough) {
    QUORVANE_POSIX_ONLY(testing::SYMBOLIC_LINKS);
    const fs::path kept = dir / "elsewhere" / "terms.txt";
    write_file(kept, "Hull\ttrup\n");
    fs::create_symlink(kept, file);
    UserGlossary glossary = UserGlossary::load(file);
    ASSERT_FALSE(glossary.add({"Cog", "koga"}));
    // Replacing the path with a new file would turn the link into a plain file and leave the real
    // one without the term.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(read_file(kept), "Hull\ttrup\nCog\tkoga\n");
}

class HeadlessGlossary : public ::testing::Test {
protected:
    // The key hull stands on two rows with different texts, so a lookup by key has to choose one.
    // 'Rams and the hull' with 'Kloun' uses the first term and lacks the second.
    void SetUp() override {
        write_file(table, "Key,Source,Target\n"
                          "hull,Hull,Trup\n"
                          "ram,{=x}Rams and the hull,Kloun\n"
                          "crew,The crew,Posádka\n"
                          "hull,Ram,Beran\n");
        write_file(glossary, "\xEF\xBB\xBF# naval\r\nHull\ttrup\r\nRam\tkloun|beran\tthe beak\r\n");
    }
    // Starts the program anew for each call, so nothing but the files carries over from one run to
    // the next.
    testing::ProgramRun run(const std::vector<std::string>& args) const {
        return testing::run_program(testing::headless_program(), args, dir.path());
    }

    TempDir dir;
    fs::path table = dir / "table.csv";
    fs::path glossary = dir / "user_glossary.txt";
};

TEST_F(HeadlessGlossary, WarningsNameTheUnusedTermAndTermsListTheRowsTerms) {
    const testing::ProgramRun warnings =
        run({"warnings", "--glossary", glossary.string(), table.string()});
    // Exit code 3 says warnings were found; the run without a glossary below finds none and gives
    // 0.
    EXPECT_EQ(warnings.exit_code, 3);
    EXPECT_EQ(warnings.out, "{\"Key\": \"ram\", \"Warnings\": [[\"term\", \"Hull\", \"trup\"]]}\n");
    EXPECT_EQ(run({"warnings", table.string()}).exit_code, 0);

    // The file none.dat is not there, and the run must still succeed. The call further down leaves
    // that argument out altogether.
    const testing::ProgramRun terms =
        run({"terms", glossary.string(), table.string(), (dir / "none.dat").string(), "ram"});
    EXPECT_EQ(terms.exit_code, 0);
    // Terms come in the order of the original, Ram before Hull, each with all its forms and
    // whether the translation uses it.
    EXPECT_EQ(terms.out,
              "{\"English\": \"Ram\", \"Czech\": \"kloun|beran\", \"Note\": \"the beak\", "
              "\"Used\": true}\n"
              "{\"English\": \"Hull\", \"Czech\": \"trup\", \"Note\": \"\", \"Used\": false}\n");
    // The key's last row, as the overlay's entry of the key reaches it.
    EXPECT_EQ(run({"terms", glossary.string(), table.string(), "hull"}).out,
              "{\"English\": \"Ram\", \"Czech\": \"kloun|beran\", \"Note\": \"the beak\", "
              "\"Used\": true}\n");
}

TEST_F(HeadlessGlossary, FailsWithTheReasonOrTheUsage) {
    const testing::ProgramRun unknown = run({"terms", glossary.string(), table.string(), "mast"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_NE(unknown.err.find("mast"), std::string::npos);
    // Overwrites the glossary the run above still needed intact, so this step has to stay after
    // it.
    write_file(glossary, "Hull\ttr\xFFup\n");
    const testing::ProgramRun damaged = run({"terms", glossary.string(), table.string(), "hull"});
    EXPECT_EQ(damaged.exit_code, 1);
    EXPECT_NE(damaged.err.find("damaged"), std::string::npos);
    // A glossary named on the command line must exist, unlike in UserGlossary::load, where a
    // missing file is an ordinary result.
    EXPECT_EQ(
        run({"warnings", "--glossary", (dir / "none.txt").string(), table.string()}).exit_code, 1);
    // Exit code 2 is for a wrong command line, here one without table and key; failures while
    // working give 1.
    EXPECT_EQ(run({"terms", glossary.string()}).exit_code, 2);
    EXPECT_EQ(run({"warnings", "--glossary"}).exit_code, 2);
}

} // namespace
} // namespace quorvane
