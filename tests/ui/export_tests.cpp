// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/overlay.h"
#include "tests/support/posix_only.h"
#include "tests/ui/tool_fixture.h"

#include <QLocale>
#include <fstream>
#include <functional>

namespace quorvane::testing {
namespace {

using quorvane::testing::PrintTo;

namespace fs = std::filesystem;

// Path relative to the modules folder. The same text is joined to Modules, to Modules_new and,
// with "::" and a string id, to the key of a row, so changing it moves all three together.
const char* const STRINGS_XML = "NavalDLC/ModuleData/Languages/DE/strings.xml";
// Ids 1 and 2 are the ones export_rows() translates. Tests compare whole files with this text byte
// for byte to prove that a file was copied but not rewritten.
const char* const ORIGINAL_XML = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<base>\n"
                                 "  <strings>\n"
                                 "    <string id=\"1\" text=\"Ship ahoy\" />\n"
                                 "    <string id=\"2\" text=\"Raise the sails\" />\n"
                                 "  </strings>\n"
                                 "</base>\n";

// The first two rows lead to strings that exist in ORIGINAL_XML. The third names a file that
// make_modules() never creates, so a full export reports 1 file and 2 strings, not 2 and 3.
Rows export_rows() {
    const std::string file = STRINGS_XML;
    return {{file + "::1", "Ship ahoy", "Loď na obzoru"},
            {file + "::2", "Raise the sails", "Napnout plachty"},
            {"Other/de/x.xml::9", "Unused", "Nepoužito"}};
}

// Sees the progress window appear, and tries to close the main window right then.
class ProgressWatcher : public QObject {
public:
    // Stays 0 when the export ends before its progress window. Tests that expect no work check for
    // exactly 0, while the successful export asks for at least 1.
    int shown = 0;
    // Left null, the watcher just counts. QPointer also turns null when the window is destroyed,
    // so a later Show event can't reach a deleted object.
    QPointer<TranslationTool> close_during_export;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application object and therefore sees the events of every widget.
        // Both the event type and the class have to match before anything is counted.
        if (event->type() == QEvent::Show && qobject_cast<ExportProgressDialog*>(watched)) {
            ++shown;
            if (close_during_export) {
                close_during_export->close();
            }
        }
        // False passes the event on to its receiver. Returning true would swallow the Show event
        // and change the very behaviour under test.
        return false;
    }
};

class ExportTest : public ToolTest {
protected:
    ProgressWatcher watcher;

    void SetUp() override { QApplication::instance()->installEventFilter(&watcher); }
    // The filter goes first, so windows shown or closed while the base fixture cleans up are not
    // seen by the watcher.
    void TearDown() override {
        QApplication::instance()->removeEventFilter(&watcher);
        ToolTest::TearDown();
    }

    fs::path modules() const { return dir / "Modules"; }
    fs::path modules_new() const { return dir / "Modules_new"; }

    // Each file has its own job: DE is rewritten, EN has the same text and must stay untouched,
    // and SubModule.xml shows whether a copy took place, since the tests that prepare Modules_new
    // by hand leave it out.
    void make_modules() {
        write_file(modules() / STRINGS_XML, ORIGINAL_XML);
        write_file(modules() / "NavalDLC/ModuleData/Languages/EN/strings.xml", ORIGINAL_XML);
        write_file(modules() / "NavalDLC/SubModule.xml", "<Module/>");
    }

    // Reads from the target tree, not from Modules. A match with ORIGINAL_XML therefore also
    // proves that the file exists in Modules_new.
    std::string rewritten() const { return read_file(modules_new() / STRINGS_XML); }

    void expect_only_box(const char* kind, const QString& title, const QString& text) {
        // ASSERT leaves this helper before boxes.shown[0] can be read from an empty list. It
        // doesn't end the calling test, whose later checks still run.
        ASSERT_EQ(boxes.shown.size(), 1U);
        EXPECT_EQ(boxes.shown[0].kind, kind);
        EXPECT_EQ(boxes.shown[0].title, title);
        EXPECT_EQ(boxes.shown[0].text, text);
        EXPECT_TRUE(boxes.shown[0].had_parent);
        EXPECT_FALSE(boxes.shown[0].progress_visible) << "progress must close before results";
    }
};

const QString MODULES_MISSING = QString::fromUtf8(
    "Nebyl nalezen adresář 'Modules'. Ujisti se, že je ve stejné složce jako tento nástroj a "
    "obsahuje i DLC modul 'NavalDLC' (War Sails).");
const QString REUSE_QUESTION = QString::fromUtf8(
    "Složka 'Modules_new' už existuje. Chceš ji použít pro import (nebude znovu kopírovat)?");

// Two rows whose markup the game may show wrongly: the export asks first, "Ne" the default.
Rows broken_export_rows() {
    Rows rows = export_rows();
    // Row 0 loses {SHIP} in its translation and row 2 below has {B} where the source has {A}. Row
    // 1 stays good, so the question must count 2.
    rows[0] = {std::string(STRINGS_XML) + "::1", "Ship ahoy {SHIP}", "Loď na obzoru"};
    rows[2] = {"Other/de/x.xml::9", "Unused {A}", "Nepoužito {B}"};
    return rows;
}

// A plain aggregate: the cases that leave out the last value get broken_markup == false.
struct MissingCase {
    const char* name;
    bool modules_is_file;
    bool broken_markup = false; // asks nothing: the missing folder is told first
};

// ExportTest is already a GoogleTest fixture, so just the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class ModulesMissingTest : public ExportTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(ModulesMissingTest, ErrorAfterTheOverlayWasSaved) {
    if (GetParam().modules_is_file) {
        // A file named Modules exists but can't serve as the folder. It must give the same error
        // as a missing folder, which a bare existence check would not do.
        write_file(modules(), "not a folder");
    }
    open(GetParam().broken_markup ? broken_export_rows() : export_rows());
    // The edit is made after opening, so finding it in the overlay file later proves that the
    // export saved the current text and not just what was loaded.
    tool->update_translation(0, "Vidím loď");
    press("Export překladu");
    // Exactly one box also proves for the broken-markup cases that the markup question was not
    // asked.
    expect_only_box("error", "Chyba", MODULES_MISSING);
    EXPECT_FALSE(fs::exists(modules_new()));
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_EQ(
        decode_overlay_to_dict(read_file(overlay_path())).at(std::string(STRINGS_XML) + "::1"),
        "Vidím loď");
}

// GoogleTest builds the test names from this callback and accepts letters, digits and underscores,
// so a case name must not contain spaces and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ModulesMissingTest,
    ::testing::Values(MissingCase{"NoModulesFolder", false}, MissingCase{"ModulesIsAFile", true},
                      MissingCase{"NoModulesFolderAndBrokenMarkup", false, true},
                      MissingCase{"ModulesIsAFileAndBrokenMarkup", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, FreshCopyIsRewrittenAndSummarised) {
    make_modules();
    open(export_rows());
    tool->update_translation(1, "Vytáhnout plachty");
    // Arms the watcher: close() is called from within the Show event of the progress window, while
    // the export is still under way.
    watcher.close_during_export = tool;
    press("Export překladu");

    // Rows 0 and 1 give the 2 strings, both in the DE file. The third row finds no file and adds
    // nothing to either number.
    expect_only_box("information", "Import dokončen",
                    "Upraveno souborů: 1\nCelkem přepsáno řetězců: 2");
    EXPECT_GE(watcher.shown, 1);
    EXPECT_FALSE(progress_window_visible());
    EXPECT_NE(rewritten().find("text=\"Loď na obzoru\""), std::string::npos);
    EXPECT_NE(rewritten().find("text=\"Vytáhnout plachty\""), std::string::npos);
    EXPECT_EQ(read_file(modules() / STRINGS_XML), ORIGINAL_XML) << "Modules stays as it was";
    EXPECT_EQ(read_file(modules_new() / "NavalDLC/ModuleData/Languages/EN/strings.xml"),
              ORIGINAL_XML);
    EXPECT_TRUE(fs::exists(modules_new() / "NavalDLC/SubModule.xml"));
    EXPECT_TRUE(fs::exists(overlay_path())) << "the export saves the overlay first";

    // The close request that came during the export waited for its end and its box.
    EXPECT_EVENTUALLY(tool.isNull());
    // Read after the window is gone, so this also shows that closing it did not put the older text
    // back. Row 1 has id 2, hence the "::2".
    EXPECT_EQ(
        decode_overlay_to_dict(read_file(overlay_path())).at(std::string(STRINGS_XML) + "::2"),
        "Vytáhnout plachty");
}

// The 2 stands for rows 0 and 2 of broken_export_rows(). Change those rows and this number has to
// follow.
const QString BROKEN_QUESTION = QString::fromUtf8(
    "Některé překlady (2) mají chybu ve značkách a hra je může zobrazit špatně. Přesto "
    "exportovat?");

// "Ne" stops the export before anything is written: no Modules_new, the overlay and the review
// file as the last run left them.
TEST_F(ExportTest, BrokenMarkupAnsweredNoWritesNothing) {
    make_modules();
    Rows earlier = broken_export_rows();
    // The saved overlay deliberately differs from both the opened rows and the edit below. If the
    // export saved anything, the comparison with overlay_before would fail.
    earlier[1].Target = "Vytáhnout plachty";
    write_file(overlay_path(), encode_overlay(earlier));
    const std::string overlay_before = read_file(overlay_path());
    open(broken_export_rows());
    tool->update_translation(1, "Napnout plachty!");
    // Adds a second pending change besides the edited text, so that an early save could show up in
    // the overlay or as user_review_dlc.txt.
    tool->state.change({{1, std::nullopt, true}});
    // Answers are used in the order in which the questions come. One entry is enough here because
    // the export must stop at the first.
    boxes.answers = {false};
    press("Export překladu");
    expect_only_box("question", "Pozor", BROKEN_QUESTION);
    EXPECT_FALSE(boxes.shown[0].yes_is_default);
    EXPECT_FALSE(fs::exists(modules_new()));
    EXPECT_EQ(watcher.shown, 0);
    EXPECT_EQ(read_file(overlay_path()), overlay_before);
    EXPECT_FALSE(fs::exists(dir / "user_review_dlc.txt"));
    // The refused export must not leave the window marked as busy.
    EXPECT_FALSE(tool->export_running());
}

TEST_F(ExportTest, BrokenMarkupAnsweredYesExportsAsEver) {
    make_modules();
    open(broken_export_rows());
    tool->update_translation(1, "Vytáhnout plachty");
    boxes.answers = {true};
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[0].title, "Pozor");
    EXPECT_EQ(boxes.shown[0].text, BROKEN_QUESTION);
    EXPECT_FALSE(boxes.shown[0].progress_visible) << "asked before the export begins";
    EXPECT_EQ(boxes.shown[1].title, "Import dokončen");
    // This 2 is not the 2 of the question: there it counts broken rows 0 and 2, here the strings
    // with ids 1 and 2 that were written. Row 0 is broken and still exported.
    EXPECT_EQ(boxes.shown[1].text, "Upraveno souborů: 1\nCelkem přepsáno řetězců: 2");
    // The row's source is "Ship ahoy {SHIP}" but the XML says "Ship ahoy". The string is expected
    // to be rewritten all the same, so the differing source text must not stop it.
    EXPECT_NE(rewritten().find("text=\"Loď na obzoru\""), std::string::npos);
    EXPECT_NE(rewritten().find("text=\"Vytáhnout plachty\""), std::string::npos);
    EXPECT_EQ(
        decode_overlay_to_dict(read_file(overlay_path())).at(std::string(STRINGS_XML) + "::2"),
        "Vytáhnout plachty");
}

// The question counts the rows as they are now: mended rows ask nothing, and a row broken by an
// edit asks.
TEST_F(ExportTest, TheQuestionFollowsTheEdits) {
    make_modules();
    open(broken_export_rows());
    // With {SHIP} and {A} back in place, neither row is broken any more, and no answers are
    // scripted because no question may come.
    tool->update_translation(0, "Loď na obzoru {SHIP}");
    tool->update_translation(2, "Nepoužito {A}");
    press("Export překladu");
    expect_only_box("information", "Import dokončen",
                    "Upraveno souborů: 1\nCelkem přepsáno řetězců: 2");

    // Takes {SHIP} out again, which breaks one row. The first export has also left Modules_new
    // behind, so the next one meets both questions, markup first and reuse second.
    tool->update_translation(0, "Loď na obzoru");
    // Drops the box of the first export, so that the indexes below count from the second.
    boxes.shown.clear();
    boxes.answers = {true, false}; // export anyway, but do not reuse Modules_new
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[0].text,
              QString::fromUtf8("Některé překlady (1) mají chybu ve značkách a hra je může "
                                "zobrazit špatně. Přesto exportovat?"));
    EXPECT_EQ(boxes.shown[1].text, REUSE_QUESTION);
}

TEST_F(ExportTest, WindowStaysOpenAfterAnExportWithoutACloseRequest) {
    make_modules();
    open(export_rows());
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 1U);
    // Runs the event loop for a moment, giving a close or a delayed deletion the chance to happen
    // before the window is checked.
    QTest::qWait(50);
    ASSERT_FALSE(tool.isNull());
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(tool->export_running());
}

// Modules_new that leads back into Modules (a link made by hand or a junction) must not become
// a way to change the game's original files.
TEST_F(ExportTest, TargetLeadingIntoModulesIsRefusedWithAnError) {
    QUORVANE_POSIX_ONLY(SYMBOLIC_LINKS);
    make_modules();
    fs::create_directory_symlink(modules(), modules_new());
    open(export_rows());
    // The link makes Modules_new look like an existing target, so the reuse question comes first.
    // Only after this yes is the error reached, as the second box.
    boxes.answers = {true};
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[1].kind, "error");
    EXPECT_EQ(boxes.shown[1].title, "Chyba");
    const QString text = boxes.shown[1].text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Během importu do XML došlo k chybě:\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdU16String(modules_new().u16string())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdU16String(modules().u16string())))
        << text.toStdString();
    EXPECT_EQ(read_file(modules() / STRINGS_XML), ORIGINAL_XML);
}

TEST_F(ExportTest, ExistingTargetAnsweredNoChangesNothing) {
    make_modules();
    // The target holds this one file and no SubModule.xml. If SubModule.xml appears there later,
    // something was copied.
    write_file(modules_new() / STRINGS_XML, ORIGINAL_XML);
    open(export_rows());
    boxes.answers = {false};
    press("Export překladu");
    expect_only_box("question", "Pozor", REUSE_QUESTION);
    EXPECT_EQ(rewritten(), ORIGINAL_XML);
    EXPECT_FALSE(fs::exists(modules_new() / "NavalDLC/SubModule.xml"));
    EXPECT_EQ(watcher.shown, 0);
}

TEST_F(ExportTest, ExistingTargetAnsweredYesIsRewrittenWithoutCopying) {
    make_modules();
    write_file(modules_new() / STRINGS_XML, ORIGINAL_XML);
    open(export_rows());
    boxes.answers = {true};
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[0].text, REUSE_QUESTION);
    EXPECT_EQ(boxes.shown[1].kind, "information");
    EXPECT_EQ(boxes.shown[1].title, "Import dokončen");
    EXPECT_EQ(boxes.shown[1].text, "Upraveno souborů: 1\nCelkem přepsáno řetězců: 2");
    EXPECT_FALSE(boxes.shown[1].progress_visible);
    // This text comes from the unedited row 1, so the files already in the target were really
    // rewritten after the yes.
    EXPECT_NE(rewritten().find("text=\"Napnout plachty\""), std::string::npos);
    EXPECT_FALSE(fs::exists(modules_new() / "NavalDLC/SubModule.xml")) << "nothing copied";
}

TEST_F(ExportTest, TargetThatIsAFileIsOfferedAndFindsNothing) {
    make_modules();
    // Mere existence is enough to bring up the reuse question. After a yes, a target with no files
    // inside gives a normal summary with zeros, not an error.
    write_file(modules_new(), "a file");
    open(export_rows());
    boxes.answers = {true};
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 2U);
    EXPECT_EQ(boxes.shown[0].title, "Pozor");
    EXPECT_EQ(boxes.shown[1].title, "Import dokončen");
    EXPECT_EQ(boxes.shown[1].text, "Upraveno souborů: 0\nCelkem přepsáno řetězců: 0");
    EXPECT_EQ(read_file(modules_new()), "a file");
}

TEST_F(ExportTest, NoTranslationsWarnsAndTouchesNoFile) {
    make_modules();
    Rows rows = export_rows();
    for (TranslationRow& row : rows) {
        // Spaces and a line break count as no translation, just as an empty text would.
        row.Target = " \n ";
    }
    open(rows);
    press("Export překladu");
    expect_only_box("warning", "Import", "Nejsou žádné vyplněné překlady, není co importovat.");
    // Nothing existed in Modules_new before the press, so this match means the copy was made and
    // its strings were left in the original wording.
    EXPECT_EQ(rewritten(), ORIGINAL_XML);
}

// The partial Modules_new stays, and the marker beside it keeps the next export from taking it
// for a whole one: an error box instead of the reuse question.
TEST_F(ExportTest, FailedCopyIsReportedAndTheNextExportRefusesTheIncompleteTarget) {
    QUORVANE_POSIX_ONLY(SYMBOLIC_LINKS);
    make_modules();
    // The link's target does not exist, so copying this one entry fails while the rest of the tree
    // can still be copied.
    fs::create_symlink(dir / "nowhere", modules() / "NavalDLC/broken_link");
    open(export_rows());
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].title, "Chyba");
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QString::fromUtf8("Nepodařilo se vytvořit kopii Modules_new: ")))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains("broken_link")) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(boxes.shown[0].progress_visible);
    // It also shows that the failing link did not keep the DE file from being copied, which is why
    // the target is partial and not empty.
    EXPECT_EQ(rewritten(), ORIGINAL_XML) << "the rewrite does not run after a failed copy";

    boxes.shown.clear();
    press("Export překladu");
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].title, "Chyba");
    // The 1 is the broken link, remembered from the first export. The link is still there, but
    // this message must come instead of a second attempt to copy.
    EXPECT_EQ(boxes.shown[0].text,
              QString::fromUtf8("Složka Modules_new není úplná: při minulém exportu se nepodařilo "
                                "zkopírovat 1 položku. Smaž ji a spusť export znovu."));
    EXPECT_EQ(rewritten(), ORIGINAL_XML);
}

// What the progress window showed each time it was painted, and as it went away.
class ProgressTexts : public QObject {
public:
    struct Shown {
        QString phase;
        QString files;
        QString bytes;
        bool hiding = false;
    };
    // Kept in the order of the events, so the last entry is the state at the end of the export.
    std::vector<Shown> shown;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<ExportProgressDialog*>(watched);
        if (dialog != nullptr &&
            (event->type() == QEvent::Paint || event->type() == QEvent::Hide)) {
            // The texts are copied at the moment of the event because the window overwrites them
            // with each later report.
            shown.push_back({dialog->phase_text(), dialog->files_text(), dialog->bytes_text(),
                             event->type() == QEvent::Hide});
        }
        return false;
    }
};

// Both phases through a real export: the copy of a tree big enough to be painted while it runs,
// then the rewrite of three candidate files. Neither may show a count beyond its total.
TEST_F(ExportTest, ProgressWindowShowsTrueCountsInBothPhases) {
    make_modules();
    write_file(modules() / "NavalDLC/ModuleData/Languages/DE/other.xml", ORIGINAL_XML);
    constexpr int SMALL_FILES = 10000;
    for (int i = 0; i < SMALL_FILES; ++i) {
        // Spreads the files over 50 folders of 200 each. File 123, for example, becomes
        // Many/23/123.
        write_file(modules() / ("Many/" + std::to_string(i % 50)) / std::to_string(i), "x");
    }
    // The 4 are the three files of make_modules() and other.xml above, 10,004 in all. Czech
    // formatting puts a separator in the number, so it is built by QLocale and not typed.
    const QString copy_total = QLocale(QLocale::Czech).toString(SMALL_FILES + 4);
    ProgressTexts texts;
    QApplication::instance()->installEventFilter(&texts);
    open(export_rows());
    press("Export překladu");
    // Removed before the checks, so that texts, a local object, records nothing beyond this
    // export.
    QApplication::instance()->removeEventFilter(&texts);
    ASSERT_EQ(boxes.shown.size(), 1U);
    ASSERT_EQ(boxes.shown[0].title, "Import dokončen");

    std::size_t copy_paints = 0;
    for (const ProgressTexts::Shown& shown : texts.shown) {
        if (shown.phase == QString::fromUtf8("Kopíruji složku Modules…")) {
            ++copy_paints;
            // While files are still being found there is no total to show. From then on the text
            // must end in the full total, so a total that is still growing fails the check.
            const bool counting = shown.files.startsWith(QString::fromUtf8("Nalezeno souborů: "));
            EXPECT_TRUE(counting || shown.files.endsWith(" z " + copy_total + q(" souborů")))
                << shown.files.toStdString();
            // The byte text must show a total exactly when the file text does, never one without
            // the other.
            EXPECT_EQ(shown.bytes.contains(" z "), !counting) << shown.bytes.toStdString();
        }
    }
    EXPECT_GE(copy_paints, 1U) << "the copy of 10,000 files is painted while it runs";
    ASSERT_FALSE(texts.shown.empty());
    const ProgressTexts::Shown& last = texts.shown.back();
    EXPECT_TRUE(last.hiding);
    EXPECT_EQ(last.phase, q("Zapisuji překlady…"));
    // The expected total is 2: strings.xml and other.xml are the two files in the DE folder, and
    // the EN file is not counted.
    EXPECT_EQ(last.files, q("2 z 2 souborů"));
    // All the test's files together come to far less than 0,1 MB, so both sides round to zero.
    EXPECT_EQ(last.bytes, "0,0 MB z 0,0 MB");
}

// A folder name that is not UTF-8 (Linux allows any bytes) is shown as well as it can be; the
// export goes on as the headless one does.
TEST_F(ExportTest, FolderNameThatIsNotUtf8IsCopiedAndRewritten) {
    QUORVANE_POSIX_ONLY(NON_UTF8_NAMES);
    make_modules();
    // Neither byte is valid UTF-8 here: 0xE9 opens a three-byte sequence but "_" follows, and 0xBE
    // is a continuation byte with nothing before it.
    const fs::path odd = modules() / "NavalDLC" / fs::path(std::string("Star\xe9_slo\xbeka"));
    write_file(odd / "readme.txt", "bytes");
    open(export_rows());
    press("Export překladu");
    expect_only_box("information", "Import dokončen",
                    "Upraveno souborů: 1\nCelkem přepsáno řetězců: 2");
    // The name is handed over as a path, not as a converted string, so the copied folder must
    // carry the very same bytes.
    EXPECT_EQ(read_file(modules_new() / "NavalDLC" / odd.filename() / "readme.txt"), "bytes");
}

// Runs as an ordinary user, so a read-only file really refuses the rewrite.
TEST(ExportUnprivileged, ReadOnlyLocalizationFileStopsTheRewriteWithAnError) {
    TempDir dir;
    write_file(dir / "Modules" / STRINGS_XML, ORIGINAL_XML);
    const fs::path read_only = dir / "Modules" / STRINGS_XML;
    // Takes away every write permission. The export is expected to fail on the copy in
    // Modules_new, so the copy has to carry the read-only mode along.
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read);
    {
        // A privileged user can write despite the permissions, which would make the test
        // meaningless. Append mode keeps the content whole even if the opening succeeds.
        std::ofstream attempt(read_only, std::ios::app);
        ASSERT_FALSE(attempt.is_open()) << "the file must refuse writes (run as non-root)";
    }
    // Declared outside the inner block because its record is read after the window has been
    // destroyed.
    ScriptedBoxes boxes;
    {
        TranslationTool tool(export_rows(), dir / "user_translations_dlc.dat", dir.path(), boxes);
        tool.show();
        tool.on_export();
    }
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].title, "Chyba");
    EXPECT_TRUE(
        boxes.shown[0].text.startsWith(QString::fromUtf8("Během importu do XML došlo k chybě:\n")))
        << boxes.shown[0].text.toStdString();
    // The opening sentence with its line break is 36 characters long, so a longer text means that
    // at least something was added after it.
    EXPECT_GT(boxes.shown[0].text.size(), 36) << "the failure's description follows";
    EXPECT_FALSE(boxes.shown[0].progress_visible);
    EXPECT_EQ(read_file(dir / "Modules_new" / STRINGS_XML), ORIGINAL_XML);
}

struct SizeCase {
    std::uint64_t bytes;
    const char* text;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter
// of a failed case.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.bytes << " bytes";
}

class SizeTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeTextTest, SizesInMegabytesThenGigabytesWithADecimalComma) {
    EXPECT_EQ(ExportProgressDialog::format_size(GetParam().bytes), q(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeTextTest,
                         ::testing::Values(SizeCase{0, "0,0 MB"}, SizeCase{1572864, "1,5 MB"},
                                           SizeCase{1073741823, "1\u00a0024,0 MB"},
                                           SizeCase{1073741824, "1,0 GB"},
                                           SizeCase{42ULL * 1073741824ULL / 4ULL, "10,5 GB"}));

TEST(ExportProgressWindow, ShowsBothPhasesAndRefusesToClose) {
    QWidget owner;
    owner.show();
    ExportProgressDialog progress(&owner);
    progress.start();
    EXPECT_TRUE(progress.isVisible());
    // Not modal, so that the main window still takes the window manager's close request.
    EXPECT_EQ(progress.windowModality(), Qt::NonModal);

    ExportProgress copy;
    copy.phase = ExportProgress::Phase::Copy;
    copy.bytes_done = 3 * 1048576;
    copy.bytes_total = 12 * 1048576;
    // Chosen to give another share than the bytes: 1234 of 5000 files would be about 247 permille,
    // while 3 of 12 MB is 250. The check below thus proves that the copy is measured in bytes.
    copy.files_done = 1234;
    copy.files_total = 5000;
    copy.current_folder = std::filesystem::path("Modules") / "NavalDLC" / "ModuleData";
    progress.report(copy);
    EXPECT_EQ(progress.phase_text(), "Kopíruji složku Modules…");
    EXPECT_EQ(progress.files_text(), q("1\u00a0234 z 5\u00a0000 souborů"));
    EXPECT_EQ(progress.bytes_text(), "3,0 MB z 12,0 MB");
    EXPECT_EQ(progress.folder_text(), QString::fromStdU16String(copy.current_folder.u16string()));
    EXPECT_EQ(progress.permille(), 250);

    ExportProgress rewrite;
    rewrite.phase = ExportProgress::Phase::Rewrite;
    // No byte counts are set for this phase, so progress has to come from the files: 3 of 4 is 750
    // permille.
    rewrite.files_done = 3;
    rewrite.files_total = 4;
    progress.report(rewrite);
    EXPECT_EQ(progress.phase_text(), "Zapisuji překlady…");
    EXPECT_EQ(progress.files_text(), "3 z 4 souborů");
    EXPECT_EQ(progress.permille(), 750);

    // close() returns false when the window refuses the close event. Escape, the usual way to
    // dismiss a dialog, is tried next and must fail too.
    EXPECT_FALSE(progress.close());
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    // The window must still go away when the export itself ends it, despite refusing the user's
    // attempts.
    progress.finish();
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
} // namespace quorvane::testing
