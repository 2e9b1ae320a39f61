// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/row_status.h"
#include "data/search_index.h"
#include "data/similar.h"
#include "data/spell_check.h"
#include "data/user_glossary.h"
#include "data/working_state.h"

#include <QWidget>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QAction;
class QLineEdit;
class QMenu;
class QThread;
class QSessionManager;
class QTimer;
class QWidgetAction;

namespace quorvane {

class EditDialog;
class FilterModel;
class MessageBoxes;
class OverflowToolbar;
class ReplaceDialog;
struct ExportOutcome;
class RowModel;
class RowView;
class StatusBar;

// The main window: the widgets over the run's one WorkingState (which owns the rows, the marks,
// the history and the files), every user command, and when the files are saved.
class TranslationTool : public QWidget, private StateObserver {
    Q_OBJECT

public:
    static constexpr int INITIAL_WIDTH = 900;
    static constexpr int INITIAL_HEIGHT = 600;

    TranslationTool(const Rows& loaded_rows, std::filesystem::path user_overlay_path,
                    std::filesystem::path modules_base, MessageBoxes& boxes);
    ~TranslationTool() override;

    // How long after the last change the files are saved; each change starts the wait anew.
    static constexpr int AUTOSAVE_DELAY_MS = 2000;
    // Before the first show: INITIAL_WIDTH × INITIAL_HEIGHT, or less where the screen's work area
    // (scaled, at 150 % on a small screen) is smaller.
    void fit_first_size_to_screen();

    // Run state, named as the commands speak of it. All of it lives in state: base_rows never
    // changes after construction; rows changes only through the overlay at start, and after
    // that through state's one path for changes (edits, marks, the replace, the reset, undo).
    std::filesystem::path modules_base;
    std::filesystem::path user_overlay_path;
    WorkingState state;
    const Rows& base_rows;
    const Rows& rows;
    std::string search_text;
    std::size_t search_pos = 0;
    QLineEdit* search_entry = nullptr;
    RowView* tree = nullptr;
    QMenu* context_menu = nullptr;
    // The context menu's "Zkontrolováno": the selected row's mark, on or off.
    QAction* checked_entry = nullptr;
    StatusBar* status_bar = nullptr;

    // Has the table show rows anew, as a whole.
    void refresh_tree();
    // The selected row's position in rows, whatever the filter shows.
    std::optional<std::size_t> get_selected_index() const;
    // Sets one row's translation (one step of the history) and redraws only its cell.
    void update_translation(std::size_t row, const RowText& text);

    // The user's own words for the spell check, beside the overlay; the reset leaves it alone.
    std::filesystem::path user_dictionary_path() const {
        return modules_base / USER_DICTIONARY_FILE_NAME;
    }

    // The checked marks, kept beside the overlay.
    std::filesystem::path user_review_path() const { return modules_base / REVIEW_FILE_NAME; }

    // The game's module tree that the export copies.
    std::filesystem::path modules_folder() const { return modules_base / "Modules"; }
    // The player's glossary, read at start and whenever it changes on disk.
    std::filesystem::path user_glossary_path() const { return modules_base / GLOSSARY_FILE_NAME; }
    // The glossary the warnings and the dialogs' "Pojmy:" use now; null without terms.
    const Glossary* glossary() const { return current_glossary.get(); }
    // Reads the glossary file again, as when it changed on disk.
    void reread_glossary();
    // Ctrl+G in the dialog: "Nový pojem", filled from the selections in its boxes.
    void add_term(EditDialog& dialog);

    bool has_changes() const;
    void apply_user_overlay();
    // Saves the user's files (the overlay and the review file beside it) before the export; a
    // failure is told in an error box and the export goes on from the rows in memory.
    void save_user_overlay();
    // The single-shot wait before the timed save: running while a change is not yet saved.
    const QTimer* autosave_timer() const { return autosave; }

    void on_close();
    void on_edit_translation();
    // Enter and F2 on the table: the dialog, with the cursor in the translation.
    void on_edit_key();
    EditDialog* edit_translation_dialog(std::size_t position, const TranslationRow& row);
    void on_copy_original();
    void copy_original_to_clipboard();
    void copy_original_to_translation();
    void on_right_click(const QPoint& viewport_pos, const QPoint& global_pos);
    // backwards: Shift+F3, the match before the last hit (see find_previous_match).
    void do_search(bool first, bool backwards = false);
    void on_search();
    void on_search_next();
    void on_search_previous();
    // Enter in the search field: "Najít", then "Další" while the text stays the same.
    void on_search_enter();
    // Ctrl+F: into the search field, in the "»" menu when the window is too narrow for it.
    void on_find_key();
    QLineEdit* menu_search_field() const { return menu_search_entry; }
    void on_reset_original();
    void show_help();
    // When some translations have broken markup, asks first whether to export them so.
    void on_export();
    // Ctrl+H: the dialog "Nahradit v překladech"; "Nahradit vše" runs replace_all.
    void on_replace();
    void replace_all();
    // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z; in a text field the keys are the field's own.
    void on_undo();
    void on_redo();
    // F8 and Shift+F8: the next or previous shown translation whose markup has a problem or
    // that has an open warning.
    void on_next_problem();
    void on_previous_problem();
    // Ctrl+Enter on the table: the selected row checked, and on to the next unchecked one.
    void on_check_and_next();
    // Ctrl+Shift+Enter on the table: the selected row's mark on or off, staying there.
    void on_toggle_checked();
    // F1: the keys at a glance.
    void show_keys();

    bool export_running() const { return exporting; }

signals:
    // The glossary changed (glossary() tells the new one).
    void glossary_applied();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // When a save happens, which decides how a failure is told.
    enum class SaveMoment { Close, Export, SessionEnd, Timed };
    // Saves both files and tells the user when some of the run's work did not reach them. At
    // close and at the session's end the user decides whether to go on without it: false means
    // stay (and the session's end is cancelled). A timed save asks nothing: the status bar's
    // "Neuloženo" (files_saved) is all it says.
    bool save_and_report(SaveMoment moment, QSessionManager* session = nullptr);
    // Tells, once, of a file found at start that could not be used and is kept aside.
    void tell_about_unusable_files();

    void _create_widgets();
    QWidget* create_toolbar();
    QWidget* create_table_area();
    QWidget* create_status_bar();
    // "Zobrazit:": the table shows what the filter lets through, the selected row in sight.
    void show_filtered(RowFilter filter);
    // When the selected row leaves the view, the next shown row is selected in its place.
    void note_selected_row();
    void keep_selected_row_in_view();
    void keep_a_row_selected();
    void create_context_menu();
    // At start: the first shown row not checked yet (the first row when all are) is selected
    // and in view, and the table has the keys.
    void select_start_row();
    std::optional<std::size_t> first_unchecked_shown_row() const;
    void create_shortcuts();
    void rows_changed(const RowStep& step, bool whole_table) override;
    void files_saved(const SaveReport& report) override;
    void show_history_step(const HistoryStep& step, const RowChange& applied);
    // Takes back (or carries out again) a step of the table's history and shows it; the row to
    // show it on, if any.
    std::optional<std::size_t> step_history(bool undo);
    void step_history_in(EditDialog& dialog, bool undo);
    // A text field with the keyboard focus and something of its own to undo (or redo) takes the
    // key; otherwise the table's history does.
    bool text_field_takes(bool undo) const;
    void count_replace();
    void jump_to_problem(bool backwards);
    // The next row the table shows after the selected one (before it when backwards) that wanted
    // accepts, wrapping around; every command that moves to "the next such row" asks here. Rows
    // the filter hides are passed over.
    std::optional<std::size_t> next_shown_row(bool backwards,
                                              const std::function<bool(std::size_t)>& wanted) const;
    void select_found_row(std::size_t row);
    // Ctrl+Enter, in the table and in the dialog: checks the row, with the dialog's text when
    // given, as one step, and then selects the next row shown after the change that follows it
    // and is not checked. None when every shown row is checked; the row stays selected then.
    std::optional<std::size_t> check_and_select_next(std::size_t row,
                                                     std::optional<RowText> text = std::nullopt,
                                                     std::span<const std::size_t> also = {});
    // The rows the dialog's text goes to besides its own row: with its check box, the other rows
    // of the row's original.
    std::vector<std::size_t> same_original_rows(const EditDialog& dialog, std::size_t row) const;
    // "Uložit" in the dialog: the text into the row and the rows given, as one step.
    void save_translation(std::size_t row, const std::string& text,
                          std::span<const std::size_t> also);
    void tell_all_checked();
    void save_checked_and_show_next(EditDialog& dialog, std::size_t row,
                                    std::optional<RowText> text);
    void export_modules();
    void show_export_outcome(const ExportOutcome& outcome);
    void receive_held_close_request();
    void save_at_session_end(QSessionManager& session);
    void save_open_dialog_text();
    void check_spelling_in(EditDialog& dialog);
    // The dictionary and the user's words, loaded once; false when they cannot be.
    bool load_dictionary();
    // A word list found unusable, told once, when it is first loaded.
    void tell_about_word_list();
    // The glossary file's terms for the warnings and the open dialogs, stemmed by the dictionary.
    void apply_glossary();
    void watch_glossary();
    void reread_glossary_watch();
    // The table's checked short rows as terms, but the row at except.
    GlossaryTerms checked_short_rows(std::size_t except);
    // Per row, whether its original is short enough to be a term (one to three words): the
    // originals never change, so they are read once, for the first dialog.
    std::vector<bool> short_originals;

    MessageBoxes& boxes;
    OverflowToolbar* toolbar = nullptr;
    QLineEdit* menu_search_entry = nullptr; // owned by its entry in the "»" menu
    QWidgetAction* search_entry_in_menu = nullptr;
    // Told of each change before the table's model, which asks it what to show.
    std::optional<RowStatus> row_status;
    RowModel* model = nullptr;
    FilterModel* filter_model = nullptr;
    std::optional<std::size_t> selected_before_shown_change;
    SearchIndex search_index;
    // Over the originals, which never change, for the dialog's similar rows: built beside the
    // start on a thread of its own (reading only base_rows), and taken by the first dialog.
    std::unique_ptr<QThread> similar_build;
    std::optional<SimilarIndex> similar_index_;
    const SimilarIndex& similar_index();
    ReplaceDialog* replace_dialog = nullptr; // made at the first Ctrl+H, kept for the run
    // The dictionary and the user's words, loaded when the first dialog opens so that they never
    // slow down the start; shared with the dialogs' spell checks, which may outlive the window's
    // own members.
    std::shared_ptr<UserDictionary> dictionary;
    bool dictionary_failed = false;
    bool word_list_untold = false;
    UserGlossary user_glossary;
    std::shared_ptr<const Glossary> current_glossary;
    QFileSystemWatcher* glossary_watcher = nullptr;
    QTimer* glossary_reread = nullptr; // editors write in steps: read once they are done
    bool exporting = false;
    // The window was asked to close while an export ran; it closes once the export is over.
    bool close_after_export = false;
    bool closing = false;
    QTimer* autosave = nullptr;
};

} // namespace quorvane
