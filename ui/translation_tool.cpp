#include "ui/translation_tool.h"

#include "data/overlay.h"
#include "data/text.h"
#include "export/export_messages.h"
#include "export/localization_import.h"
#include "export/module_copy.h"
#include "export/target_check.h"
#include "resources/czech_dictionary.h"
#include "ui/edit_dialog.h"
#include "ui/export_progress_dialog.h"
#include "ui/message_boxes.h"
#include "ui/row_model.h"
#include "ui/row_view.h"
#include "ui/search_loop.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>
#include <system_error>
#include <utility>

namespace quorvane {

namespace fs = std::filesystem;

namespace {

constexpr int MARGIN = 5;
constexpr int BUTTON_GAP = 5;
constexpr int SEARCH_GAP = 15;
constexpr int SEARCH_ITEM_GAP = 2;
constexpr int SEARCH_FIELD_CHARACTERS = 30;

const QString RESET_TITLE = QStringLiteral("Obnovit původní");
const QString RESET_QUESTION = QStringLiteral(
    "Opravdu chceš zahodit své uložené změny a vrátit se k původnímu AI překladu DLC War Sails?");
const QString SEARCH_TITLE = QStringLiteral("Hledat");
const QString NOTHING_FOUND = QStringLiteral("Nic dalšího nenalezeno.");
const QString HELP_TITLE = QStringLiteral("Nápověda");
const QString HELP_TEXT = QStringLiteral(
    "Tento nástroj slouží k jednoduché úpravě textového překladu DLC 'War Sails' pro hru Mount & "
    "Blade II: Bannerlord.\n"
    "\n"
    "Jak pracovat s nástrojem:\n"
    "1) Do stejné složky jako tento program vlož adresář 'Modules' z hry.\n"
    "   Ten musí obsahovat i DLC modul 'NavalDLC' (War Sails).\n"
    "2) V levém sloupci 'Originál' vidíš původní text (nelze ho měnit, ale můžeš ho "
    "kopírovat).\n"
    "3) V pravém sloupci 'Překlad' můžeš text upravit podle sebe – dvojklik na řádek otevře "
    "editor.\n"
    "4) Pravým tlačítkem myši můžeš originál zkopírovat do schránky nebo rovnou do pole "
    "překladu.\n"
    "5) Vyhledávání funguje přes pole 'Hledat' – tlačítka Najít / Další.\n"
    "\n"
    "Export překladu:\n"
    "- Kliknutím na 'Export překladu' se tvoje úpravy aplikují do XML souborů ve složce "
    "'Modules_new'.\n"
    "- Hotovou složku 'Modules_new' musíš PŘESUNOUT do jiné složky, přejmenovat na 'Modules' a "
    "poté vložit do hry místo původní složky.\n"
    "- Tím se nahradí originální soubory lokalizace DLC War Sails tvou vlastní upravenou verzí.\n"
    "\n"
    "Obnovení původního překladu:\n"
    "- Tlačítko 'Obnovit původní' vrátí původní AI překlad DLC War Sails a smaže všechny tvoje "
    "úpravy.\n"
    "\n"
    "Každý si může překlad libovolně upravit a doladit podle sebe – autor původního AI "
    "překladu už nic opravovat nehodlá. :)");

QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string to_utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Anything at all under the name counts, a dangling link included. A failing test counts as
// nothing there: the copy then meets the same failure and reports it.
bool something_exists(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::exists(status);
}

class ExportGuard {
public:
    explicit ExportGuard(bool& flag) : flag(flag) { flag = true; }
    ~ExportGuard() { flag = false; }
    ExportGuard(const ExportGuard&) = delete;
    ExportGuard& operator=(const ExportGuard&) = delete;

private:
    bool& flag;
};

} // namespace

TranslationTool::TranslationTool(const Rows& loaded_rows, fs::path user_overlay_path,
                                 fs::path modules_base, MessageBoxes& boxes)
    : QWidget(nullptr), boxes(boxes) {
    setWindowTitle(QStringLiteral("Quorvane – War Sails"));
    resize(INITIAL_WIDTH, INITIAL_HEIGHT);
    this->modules_base = std::move(modules_base);
    this->user_overlay_path = std::move(user_overlay_path);
    base_rows = copy_rows(loaded_rows);
    rows = copy_rows(loaded_rows);
    apply_user_overlay();
    search_text.clear();
    search_pos = 0;
    _create_widgets();
    refresh_tree();
    // The window manager's close request arrives in closeEvent and runs on_close.
}

void TranslationTool::_create_widgets() {
    auto* layout = new QVBoxLayout(this);
    // The user may shrink the window below what the toolbar needs; nothing sets a minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(create_toolbar());
    layout->addWidget(create_table_area(), 1);
    create_context_menu();
}

QWidget* TranslationTool::create_toolbar() {
    auto* toolbar = new QWidget(this);
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(0);

    const auto add_button = [&](const QString& text, void (TranslationTool::*command)()) {
        auto* button = new QPushButton(text, toolbar);
        // A click must leave the keyboard focus where it was (in the search field, mostly), and
        // no key may press a button: a stray Space would start an export of the whole game.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, command);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    };

    add_button(QStringLiteral("Export překladu"), &TranslationTool::on_export);
    layout->addSpacing(BUTTON_GAP);
    add_button(QStringLiteral("Nápověda"), &TranslationTool::show_help);
    layout->addSpacing(BUTTON_GAP);
    add_button(QStringLiteral("Obnovit původní"), &TranslationTool::on_reset_original);
    layout->addSpacing(SEARCH_GAP);
    layout->addWidget(new QLabel(QStringLiteral("Hledat:"), toolbar), 0, Qt::AlignVCenter);
    layout->addSpacing(SEARCH_ITEM_GAP);

    search_entry = new QLineEdit(toolbar);
    // Qt sizes a line edit for 17 'x'; trade them for 30 digit widths, as wide as "30
    // characters" is usually meant.
    const QFontMetrics metrics(search_entry->font());
    search_entry->setFixedWidth(
        search_entry->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x')) +
        SEARCH_FIELD_CHARACTERS * metrics.horizontalAdvance(QLatin1Char('0')));
    layout->addWidget(search_entry, 0, Qt::AlignVCenter);

    layout->addSpacing(SEARCH_ITEM_GAP);
    add_button(QStringLiteral("Najít"), &TranslationTool::on_search);
    layout->addSpacing(SEARCH_ITEM_GAP);
    add_button(QStringLiteral("Další"), &TranslationTool::on_search_next);
    layout->addStretch(1);
    add_button(QStringLiteral("Ukončit"), &TranslationTool::on_close);
    return toolbar;
}

QWidget* TranslationTool::create_table_area() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    grid->setSpacing(0);

    model = new RowModel(rows, &base_rows, this);
    tree = new RowView(area);
    tree->setModel(model);
    auto* vertical = new QScrollBar(Qt::Vertical, area);
    auto* horizontal = new QScrollBar(Qt::Horizontal, area);
    tree->attach_scroll_bars(horizontal, vertical);
    grid->addWidget(tree, 0, 0);
    grid->addWidget(vertical, 0, 1, 2, 1);
    grid->addWidget(horizontal, 1, 0);

    connect(tree, &RowView::edit_requested, this, &TranslationTool::on_edit_translation);
    connect(tree, &RowView::copy_requested, this, &TranslationTool::on_copy_original);
    connect(tree, &RowView::context_menu_requested, this, &TranslationTool::on_right_click);
    return area;
}

void TranslationTool::create_context_menu() {
    context_menu = new QMenu(this);
    context_menu->setTearOffEnabled(false);
    connect(context_menu->addAction(QStringLiteral("Kopírovat originál do schránky")),
            &QAction::triggered, this, &TranslationTool::copy_original_to_clipboard);
    connect(context_menu->addAction(QStringLiteral("Zkopírovat originál do překladu")),
            &QAction::triggered, this, &TranslationTool::copy_original_to_translation);
}

void TranslationTool::refresh_tree() {
    model->reset_rows();
    // Lowercasing a large table takes a while: leave it to the first search.
    search_index.clear();
}

std::optional<std::size_t> TranslationTool::get_selected_index() const {
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(selected.front().row());
}

void TranslationTool::update_translation(std::size_t row, const RowText& text) {
    model->set_target(row, text);
    search_index.update_target(row, text);
}

bool TranslationTool::has_changes() const {
    return quorvane::has_changes(rows, base_rows);
}

void TranslationTool::apply_user_overlay() {
    overlay_unusable =
        quorvane::apply_user_overlay(rows, user_overlay_path) == OverlayLoad::Unusable;
}

void TranslationTool::save_user_overlay() {
    const OverlaySave result =
        quorvane::save_user_overlay(rows, base_rows, user_overlay_path, overlay_unusable);
    if (result == OverlaySave::Written || result == OverlaySave::Deleted) {
        overlay_unusable = false;
    }
}

void TranslationTool::closeEvent(QCloseEvent* event) {
    event->ignore();
    on_close();
}

void TranslationTool::on_close() {
    // An export stopped half-way would leave a partial Modules_new: the request waits for its
    // end. After the first close, deletion is already pending.
    if (exporting) {
        close_after_export = true;
        return;
    }
    if (closing) {
        return;
    }
    closing = true;
    save_user_overlay();
    deleteLater();
}

void TranslationTool::on_edit_translation() {
    if (const auto position = get_selected_index()) {
        edit_translation_dialog(*position, rows[*position]);
    }
}

void TranslationTool::edit_translation_dialog(std::size_t position, const TranslationRow& row) {
    auto* dialog = new EditDialog(position, row, this);
    connect(dialog, &EditDialog::translation_saved, this, &TranslationTool::update_translation);
    check_spelling_in(*dialog);
    dialog->show();
}

// Without a dictionary (a temp folder it could not use) the dialog simply has no spell check.
void TranslationTool::check_spelling_in(EditDialog& dialog) {
    if (dictionary == nullptr && !dictionary_failed) {
        try {
            dictionary = &czech_dictionary();
        } catch (const std::exception&) {
            dictionary_failed = true;
        }
    }
    if (dictionary == nullptr) {
        return;
    }
    if (!user_words) {
        user_words = std::make_shared<UserWords>(UserWords::load(user_dictionary_path()));
    }
    dialog.check_spelling(*dictionary, user_words);
}

void TranslationTool::on_copy_original() {
    copy_original_to_clipboard();
}

void TranslationTool::copy_original_to_clipboard() {
    if (const auto position = get_selected_index()) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(to_qstring(rows[*position].Source));
    }
}

void TranslationTool::copy_original_to_translation() {
    if (const auto position = get_selected_index()) {
        // Shares the original's text; nothing is copied.
        const RowText source = rows[*position].Source;
        update_translation(*position, source);
    }
}

void TranslationTool::on_right_click(const QPoint& viewport_pos, const QPoint& global_pos) {
    if (const auto row = tree->row_at(viewport_pos.y())) {
        // Select only: no scrolling, and the current item (where the arrow keys go on) stays.
        tree->selectionModel()->select(model->index_of(*row, RowModel::Column::Original),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    }
    context_menu->exec(global_pos);
}

void TranslationTool::do_search(bool first) {
    const std::string text = trim(to_utf8(search_entry->text()));
    if (text.empty()) {
        return;
    }
    if (first || text != search_text) {
        search_text = text;
        search_pos = 0;
    }
    if (rows.empty()) {
        return;
    }
    if (search_index.size() != rows.size()) {
        search_index.rebuild(rows);
    }
    if (const auto row = find_next_match(search_index, to_lower(search_text), search_pos)) {
        select_found_row(*row);
        return;
    }
    boxes.information(this, SEARCH_TITLE, NOTHING_FOUND);
}

void TranslationTool::select_found_row(std::size_t row) {
    const QModelIndex cell = model->index_of(row, RowModel::Column::Original);
    tree->scrollTo(cell);
    // Moves the selection and the current item; the keyboard focus stays where it is.
    tree->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
}

void TranslationTool::on_search() {
    do_search(true);
}

void TranslationTool::on_search_next() {
    do_search(false);
}

void TranslationTool::on_reset_original() {
    if (!boxes.ask_yes_no(this, RESET_TITLE, RESET_QUESTION)) {
        return;
    }
    delete_user_overlay(user_overlay_path);
    overlay_unusable = false;
    // Same length and order as before, so no view sees a row that is not there.
    rows = base_rows;
    refresh_tree();
}

void TranslationTool::show_help() {
    boxes.information(this, HELP_TITLE, HELP_TEXT);
}

void TranslationTool::on_export() {
    run_export();
    if (close_after_export) {
        on_close();
    }
}

void TranslationTool::run_export() {
    namespace messages = export_messages;
    save_user_overlay();

    const fs::path source = modules_base / "Modules";
    std::error_code error;
    if (!fs::is_directory(source, error)) {
        boxes.error(this, to_qstring(messages::ERROR_TITLE), to_qstring(messages::MODULES_MISSING));
        return;
    }
    fs::path target = source;
    target += "_new";
    const bool reuse = something_exists(target);
    if (reuse &&
        !boxes.ask_yes_no(this, to_qstring(messages::REUSE_TITLE),
                          to_qstring(messages::reuse_question(to_utf8(
                              QString::fromStdU16String(target.filename().u16string())))))) {
        return;
    }

    const ExportGuard guard(exporting);
    ExportProgressDialog progress(this);
    progress.start();
    if (!reuse) {
        try {
            copy_module_tree(source, target, &progress);
        } catch (const std::exception& failure) {
            progress.finish();
            boxes.error(this, to_qstring(messages::ERROR_TITLE),
                        to_qstring(messages::copy_failed(failure.what())));
            return;
        }
    }
    ImportOutcome outcome;
    try {
        check_target_apart_from_source(source, target);
        outcome = import_to_de_from_rows(target, rows, &progress);
    } catch (const std::exception& failure) {
        progress.finish();
        boxes.error(this, to_qstring(messages::ERROR_TITLE),
                    to_qstring(messages::import_failed(failure.what())));
        return;
    }
    progress.finish();
    if (outcome.nothing_to_import) {
        boxes.warning(this, to_qstring(messages::NOTHING_TITLE),
                      to_qstring(messages::NOTHING_TO_IMPORT));
    } else {
        boxes.information(this, to_qstring(messages::SUMMARY_TITLE),
                          to_qstring(messages::summary(outcome.files, outcome.strings)));
    }
}

} // namespace quorvane
