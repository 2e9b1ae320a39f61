// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"
#include "tests/support/posix_only.h"
#include "tests/ui/tool_fixture.h"

#include <fstream>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

// Checks what the reset button does to the rows, the selection, the search and the overlay file on
// disk, and what the help button shows. ResetTest may write an overlay before the window opens, so
// that saved and unsaved edits exist together when the question is answered. Its four cases
// combine yes and no with an overlay present or absent. Two further tests put a folder in the
// overlay's place and make deletion fail. Scripted answers must be set before the reset is
// started.
const QString RESET_QUESTION = QString::fromUtf8(
    "Opravdu chceš zahodit své uložené změny a vrátit se k původnímu AI překladu DLC War "
    "Sails?");

struct ResetCase {
    const char* name;
    bool answer;
    bool overlay_file_at_start;
};

class ResetTest : public ToolTest, public ::testing::WithParamInterface<ResetCase> {
protected:
    std::string saved_overlay;

    // This runs before the test body calls open(), so the window finds the overlay when it is
    // built. The exact bytes are kept in saved_overlay, to show later that answering no did not
    // rewrite the file.
    void SetUp() override {
        if (GetParam().overlay_file_at_start) {
            Rows edited = sample_rows();
            edited[0].Target = "Uložená úprava";
            saved_overlay = encode_overlay(edited);
            write_file(overlay_path(), saved_overlay);
        }
    }
};

TEST_P(ResetTest, YesReturnsToTheBaseTranslationNoChangesNothing) {
    const ResetCase& c = GetParam();
    open();
    // This edit lives in memory alone, next to the saved edit of row 0 that the overlay may have
    // brought in. The reset has to drop both.
    tool->update_translation(3, "Neuložená úprava");
    click_row(3);
    // The two searches move the selection from row 3 to row 1 and leave a search text and position
    // behind. Neither answer to the question may disturb these.
    search_for("a", true);
    search_for("a", false);
    const std::string text_before = tool->search_text;
    const std::size_t pos_before = tool->search_pos;
    const Rows rows_before = tool->rows;
    // Forgets boxes shown so far, so that the count of one below belongs to the reset.
    boxes.shown.clear();

    boxes.answers = {c.answer};
    press("Obnovit původní");

    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "question");
    EXPECT_EQ(boxes.shown[0].title, "Obnovit původní");
    EXPECT_EQ(boxes.shown[0].text, RESET_QUESTION);
    EXPECT_TRUE(boxes.shown[0].had_parent);
    EXPECT_EQ(tool->search_text, text_before);
    EXPECT_EQ(tool->search_pos, pos_before);

    // After a no, the unsaved edit stays in the table and the file is neither created nor removed.
    // If it was there, its bytes are compared too.
    if (!c.answer) {
        EXPECT_EQ(tool->rows, rows_before);
        EXPECT_EQ(cell(3, 1), "Neuložená úprava");
        EXPECT_EQ(tool->get_selected_index(), 1U);
        EXPECT_EQ(std::filesystem::exists(overlay_path()), c.overlay_file_at_start);
        if (c.overlay_file_at_start) {
            EXPECT_EQ(read_file(overlay_path()), saved_overlay);
        }
        return;
    }
    EXPECT_EQ(tool->rows, sample_rows());
    EXPECT_EQ(tool->base_rows, sample_rows());
    EXPECT_EQ(cell(0, 1), "Loď na obzoru");
    EXPECT_EQ(cell(3, 1), "Muž přes palubu");
    EXPECT_EQ(tool->get_selected_index(), 1U) << "the selected row stays";
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));

    // The search caches follow the reset too.
    search_for("neuložená", true);
    // The word occurred only in the discarded edit of row 3. A search over stale cached text would
    // still find it and move the selection there.
    EXPECT_EQ(tool->get_selected_index(), 1U) << "nothing found";
    // The reverse check: the restored text of row 3 must be searchable again.
    search_for("přes palubu", true);
    EXPECT_EQ(tool->get_selected_index(), 3U);

    // Closing after a reset must not write the overlay back, since no row differs from its base
    // text.
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_FALSE(std::filesystem::exists(overlay_path()));
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetTest,
                         ::testing::Values(ResetCase{"YesWithOverlayFile", true, true},
                                           ResetCase{"YesWithoutOverlayFile", true, false},
                                           ResetCase{"NoWithOverlayFile", false, true},
                                           ResetCase{"NoWithoutOverlayFile", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolTest, HelpShowsTheWholeText) {
    open();
    press("Nápověda");
    const QString expected = QString::fromUtf8(
        "Tento nástroj slouží k jednoduché úpravě textového překladu DLC 'War Sails' pro hru "
        "Mount & Blade II: Bannerlord.\n"
        "\n"
        "Jak pracovat s nástrojem:\n"
        "1) Do stejné složky jako tento program vlož adresář 'Modules' z hry.\n"
        "   Ten musí obsahovat i DLC modul 'NavalDLC' (War Sails).\n"
        "2) V levém sloupci 'Originál' vidíš původní text (nelze ho měnit, ale můžeš ho "
        "kopírovat).\n"
        "3) V pravém sloupci 'Překlad' můžeš text upravit podle sebe \u2013 dvojklik na řádek "
        "otevře editor.\n"
        "4) Pravým tlačítkem myši můžeš originál zkopírovat do schránky nebo rovnou do pole "
        "překladu.\n"
        "5) Vyhledávání funguje přes pole 'Hledat' \u2013 tlačítka Najít / Další.\n"
        "\n"
        "Export překladu:\n"
        "- Kliknutím na 'Export překladu' se tvoje úpravy aplikují do XML souborů ve složce "
        "'Modules_new'.\n"
        "- Hotovou složku 'Modules_new' musíš PŘESUNOUT do jiné složky, přejmenovat na "
        "'Modules' a poté vložit do hry místo původní složky.\n"
        "- Tím se nahradí originální soubory lokalizace DLC War Sails tvou vlastní upravenou "
        "verzí.\n"
        "\n"
        "Obnovení původního překladu:\n"
        "- Tlačítko 'Obnovit původní' vrátí původní AI překlad DLC War Sails a smaže všechny "
        "tvoje úpravy.\n"
        "\n"
        "Každý si může překlad libovolně upravit a doladit podle sebe \u2013 autor původního AI "
        "překladu už nic opravovat nehodlá. :)");
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].title, "Nápověda");
    EXPECT_EQ(boxes.shown[0].text, expected);
    EXPECT_TRUE(boxes.shown[0].had_parent);
    const QStringList lines = boxes.shown[0].text.split(QLatin1Char('\n'));
    // Checked with an assertion that stops the test, because the lines are indexed up to 18 below.
    ASSERT_EQ(lines.size(), 19);
    EXPECT_TRUE(lines[4].startsWith("   T"));
    for (const int dashed : {6, 8, 18}) {
        EXPECT_TRUE(lines[dashed].contains(QChar(0x2013))) << dashed + 1;
    }
    for (const int listed : {11, 12, 13, 16}) {
        EXPECT_TRUE(lines[listed].startsWith("- ")) << listed + 1;
    }
}

TEST_F(ToolTest, ResetLeavesAFolderOfTheOverlaysName) {
    // The folder is left empty on purpose: std::filesystem::remove deletes an empty directory as
    // readily as a file, so a reset or close that did not look at the type would take it away.
    std::filesystem::create_directory(overlay_path());
    open();
    boxes.answers = {true};
    press("Obnovit původní");
    press("Ukončit");
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_TRUE(std::filesystem::is_directory(overlay_path()));
}

// Runs as an ordinary user: a folder without write permission keeps its files from deletion.
TEST(ResetUnprivileged, AFileThatCannotBeDeletedStillResetsTheRows) {
    QUORVANE_POSIX_ONLY(FOLDER_PERMISSIONS);
    TempDir dir;
    const std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path overlay = locked / "user_translations_dlc.dat";
    Rows edited = sample_rows();
    edited[2].Target = "Uložená úprava";
    write_file(overlay, encode_overlay(edited));
    // On POSIX, deleting a file needs write permission on its folder, not on the file. Read and
    // execute stay, so the overlay can still be found and loaded.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    {
        const std::filesystem::path probe = locked / "probe";
        std::ofstream attempt(probe);
        // Root ignores permission bits, so the probe stops the test early where the lock has no
        // effect.
        ASSERT_FALSE(attempt.is_open()) << "the folder must refuse writes (run as non-root)";
    }

    ScriptedBoxes boxes;
    // The window is built by hand because its overlay has to lie in the locked folder.
    QPointer<TranslationTool> tool(new TranslationTool(sample_rows(), overlay, dir.path(), boxes));
    tool->show();
    // Proves that the saved edit was loaded; otherwise the comparison after the reset would pass
    // without a reset.
    ASSERT_EQ(tool->rows[2].Target, "Uložená úprava");
    boxes.answers = {true};
    tool->on_reset_original();
    // The rows go back to their base text even though the file stays behind. The one box counted
    // below is the reset's own question.
    EXPECT_EQ(tool->rows, sample_rows());
    EXPECT_TRUE(std::filesystem::exists(overlay));
    ASSERT_EQ(boxes.shown.size(), 1U) << "a failed deletion shows nothing";

    // Once deletion is possible again, closing finds no changes and deletes the file.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    tool->on_close();
    EXPECT_EVENTUALLY(tool.isNull());
    EXPECT_FALSE(std::filesystem::exists(overlay));
}

} // namespace
} // namespace quorvane::testing
