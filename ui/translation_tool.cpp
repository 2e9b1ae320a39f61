// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/translation_tool.h"

#include "data/atomic_file.h"
#include "data/czech.h"
#include "data/markup.h"
#include "data/overlay.h"
#include "data/replace.h"
#include "data/row_navigation.h"
#include "data/text.h"
#include "export/run_export.h"
#include "resources/czech_dictionary.h"
#include "ui/device_pixels.h"
#include "ui/edit_dialog.h"
#include "ui/export_progress_dialog.h"
#include "ui/filter_model.h"
#include "ui/message_boxes.h"
#include "ui/overflow_toolbar.h"
#include "ui/qt_text.h"
#include "ui/replace_dialog.h"
#include "ui/row_model.h"
#include "ui/row_view.h"
#include "ui/search_loop.h"
#include "ui/similar_pane.h"
#include "ui/spell_check_box.h"
#include "ui/status_bar.h"
#include "ui/terms_pane.h"
#include "ui/user_file_notice.h"
#include "ui/variants_pane.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace quorvane {

namespace fs = std::filesystem;

namespace {

constexpr int MARGIN = 5;

// A thread that runs one piece of work. QThread::create would wait through std::future, whose
// once-flag is thread-local storage that links the program to the dynamic loader's own library.
class WorkThread : public QThread {
public:
    explicit WorkThread(std::function<void()> work) : work(std::move(work)) {}

protected:
    void run() override { work(); }

private:
    std::function<void()> work;
};
constexpr int BUTTON_GAP = 5;
constexpr int SEARCH_GAP = 15;
constexpr int SEARCH_ITEM_GAP = 2;
constexpr int SEARCH_FIELD_CHARACTERS = 30;
constexpr int GLOSSARY_REREAD_DELAY_MS = 200;

const QString RESET_TITLE = QStringLiteral("Obnovit původní");
const QString RESET_QUESTION = QStringLiteral(
    "Opravdu chceš zahodit své uložené změny a vrátit se k původnímu AI překladu DLC War Sails?");
const QString SEARCH_TITLE = QStringLiteral("Hledat");
const QString NOTHING_FOUND = QStringLiteral("Nic dalšího nenalezeno.");
const QString REVIEW_TITLE = QStringLiteral("Kontrola");
const QString NO_PROBLEM = QStringLiteral("Žádný překlad nemá chybu ani varování.");
const QString NO_SHOWN_PROBLEM = QStringLiteral("Žádný zobrazený překlad nemá chybu ani varování.");
const QString EXPORT_QUESTION_TITLE = QStringLiteral("Pozor");
const QString ALL_CHECKED = QStringLiteral("Všechny zobrazené překlady jsou zkontrolované.");
const QString KEYS_TITLE = QStringLiteral("Klávesové zkratky");
const QString KEYS_TEXT =
    QStringLiteral("Enter, F2 – upravit překlad vybraného řádku\n"
                   "Ctrl+Enter – označit jako zkontrolovaný a přejít na další\n"
                   "Ctrl+Shift+Enter – přepnout značku „zkontrolováno“\n"
                   "Ctrl+H – nahradit text v překladech\n"
                   "Ctrl+Z – vrátit poslední změnu\n"
                   "Ctrl+Y, Ctrl+Shift+Z – znovu provést vrácenou změnu\n"
                   "Ctrl+F – přejít do pole Hledat (Enter v něm hledá)\n"
                   "F3, Shift+F3 – další a předchozí výskyt hledaného textu\n"
                   "F8, Shift+F8 – další a předchozí chyba ve značkách nebo varování\n"
                   "Alt+Z – vybrat, které řádky se zobrazí\n"
                   "Ctrl+C – zkopírovat originál vybraného řádku do schránky\n"
                   "Pravé tlačítko myši – kopírovat originál a přepnout „Zkontrolováno“\n"
                   "F1 – tento přehled klávesových zkratek\n"
                   "\n"
                   "V okně „Upravit překlad“:\n"
                   "Ctrl+Enter – uložit, označit jako zkontrolovaný a přejít na další\n"
                   "Ctrl+Z, Ctrl+Y – vrátit a znovu provést úpravu textu, potom kroky tabulky\n"
                   "Tab – na další pole (Ctrl+Tab vloží tabulátor)\n"
                   "Ctrl+1 … Ctrl+5 – převzít překlad podobného řádku\n"
                   "Alt+1 … Alt+9 – vložit překlad pojmu\n"
                   "Ctrl+G – přidat pojem do glosáře\n"
                   "Pod překladem ukazuje „Varianty:“ každou větu, kterou hra z podmínek řádku "
                   "sestaví.");
const QString ERROR_TITLE = QStringLiteral("Chyba");
const QString NOTICE_TITLE = QStringLiteral("Upozornění");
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

QString export_with_errors_question(std::size_t errors) {
    return QStringLiteral("Některé překlady (%1) mají chybu ve značkách a hra je může zobrazit "
                          "špatně. Přesto exportovat?")
        .arg(QString::fromStdString(czech_number(errors)));
}

// The review file holds only the marks: its failure puts nothing else at stake.
bool is_review_file(std::string_view file_name) {
    return file_name == REVIEW_FILE_NAME;
}

QString save_failure_text(std::string_view file_name, const std::string& reason) {
    const QString opening =
        is_review_file(file_name)
            ? QStringLiteral("Značky zkontrolovaných řádků se nepodařilo uložit do souboru %1:\n")
            : QStringLiteral("Úpravy se nepodařilo uložit do souboru %1:\n");
    return opening.arg(to_qstring(file_name)) + to_qstring(reason);
}

QString lose_question(std::string_view file_name) {
    return is_review_file(file_name) ? QStringLiteral("Zavřít přesto a značky ztratit?")
                                     : QStringLiteral("Zavřít přesto a úpravy ztratit?");
}

QString unusable_start_file_text(const fs::path& path, const std::string& system_reason,
                                 const QString& content_reason) {
    const bool review = path.filename() == fs::path(REVIEW_FILE_NAME);
    return unusable_file_notice(path,
                                system_reason.empty() ? content_reason : to_qstring(system_reason),
                                review ? QStringLiteral("Před prvním uložením značek")
                                       : QStringLiteral("Před prvním uložením úprav"),
                                review ? QStringLiteral("značky") : QStringLiteral("úpravy"));
}

bool is_undo_key(const QKeyEvent& key) {
    return key.matches(QKeySequence::Undo) || key.keyCombination() == (Qt::CTRL | Qt::Key_Z);
}

bool is_redo_key(const QKeyEvent& key) {
    return key.matches(QKeySequence::Redo) || key.keyCombination() == (Qt::CTRL | Qt::Key_Y) ||
           key.keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

// Drops input events: clicks and keys that waited while the window was busy.
class HeldInputDrop : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        return dynamic_cast<QInputEvent*>(event) != nullptr || event->type() == QEvent::Shortcut ||
               event->type() == QEvent::ShortcutOverride;
    }
};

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
    : QWidget(nullptr), modules_base(std::move(modules_base)),
      user_overlay_path(std::move(user_overlay_path)),
      state(loaded_rows, this->user_overlay_path, user_review_path()), base_rows(state.base_rows()),
      rows(state.rows()), boxes(boxes) {
    setWindowTitle(QStringLiteral("Quorvane – War Sails"));
    resize(INITIAL_WIDTH, INITIAL_HEIGHT);
    // A crash, a forced end or a power cut loses at most the last moments of work.
    autosave = new QTimer(this);
    autosave->setSingleShot(true);
    autosave->setInterval(AUTOSAVE_DELAY_MS);
    connect(autosave, &QTimer::timeout, this, [this] { save_and_report(SaveMoment::Timed); });
    apply_user_overlay();
    state.add_observer(*this);
    row_status.emplace(state, Warnings::On);
    similar_build =
        std::make_unique<WorkThread>([this] { similar_index_.emplace(state.base_rows()); });
    similar_build->start();
    search_text.clear();
    search_pos = 0;
    _create_widgets();
    refresh_tree();
    select_start_row();
    // The window manager's close request arrives in closeEvent and runs on_close.
#if QT_CONFIG(sessionmanager)
    // Windows ending the session (log off, shut down, an update's restart) sends no close
    // request, and the process may end as soon as the handler returns: save right there.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            &TranslationTool::save_at_session_end, Qt::DirectConnection);
#endif
    user_glossary = UserGlossary::load(user_glossary_path());
    watch_glossary();
    // Its stems need the dictionary, whose load must not hold up the window.
    if (!user_glossary.terms().empty()) {
        QTimer::singleShot(0, this, &TranslationTool::apply_glossary);
    }
    // Over the window, once it is up.
    QTimer::singleShot(0, this, &TranslationTool::tell_about_unusable_files);
}

// At 150 % a 900 × 600 window is taller than a 1280 × 800 screen's work area, and its bottom row
// with the counts would be off the screen: the first size keeps within the area, title bar and
// frame included.
void TranslationTool::fit_first_size_to_screen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    const QSize available = screen->availableGeometry().size();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    resize(QSize(INITIAL_WIDTH, INITIAL_HEIGHT)
               .boundedTo(
                   QSize(available.width() - 2 * frame, available.height() - title - 2 * frame)));
}

TranslationTool::~TranslationTool() {
    similar_build->wait();
    // QWidget deletes the children only after this object's members, rows among them, are
    // gone; the open dialogs (whose panes observe the state), the view and the model read rows,
    // so they go first.
    qDeleteAll(findChildren<EditDialog*>(Qt::FindDirectChildrenOnly));
    delete tree;
    delete filter_model;
    delete model;
    delete status_bar;
}

void TranslationTool::_create_widgets() {
    auto* layout = new QVBoxLayout(this);
    // The user may shrink the window below what the toolbar needs; nothing sets a minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(create_toolbar());
    layout->addWidget(create_table_area(), 1);
    layout->addWidget(create_status_bar());
    create_context_menu();
    create_shortcuts();
}

QWidget* TranslationTool::create_toolbar() {
    toolbar = new OverflowToolbar(this, BUTTON_GAP);
    QWidget* row = toolbar->row();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    layout->setSpacing(0);
    // A layout squeezed below its items' sizes shrinks them until they overlap. The row keeps
    // its natural width instead, and in a narrower window the toolbar moves what would be cut
    // off at its edge into its "»" menu.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    const auto add_button = [&](const QString& text, void (TranslationTool::*command)(),
                                const QString& tooltip = {}) {
        auto* button = new QPushButton(text, row);
        // A click must leave the keyboard focus where it was (in the search field, mostly), and
        // no key may press a button: a stray Space would start an export of the whole game.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, command);
        button->setToolTip(tooltip);
        layout->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };

    add_button(QStringLiteral("Export překladu"), &TranslationTool::on_export);
    layout->addSpacing(BUTTON_GAP);
    add_button(QStringLiteral("Nápověda"), &TranslationTool::show_help,
               QStringLiteral("Klávesové zkratky: F1"));
    layout->addSpacing(BUTTON_GAP);
    add_button(QStringLiteral("Obnovit původní"), &TranslationTool::on_reset_original,
               QStringLiteral("Vrátí původní AI překlad. Krok zpět: Ctrl+Z"));
    layout->addSpacing(SEARCH_GAP);
    auto* search_label = new QLabel(QStringLiteral("Hledat:"), row);
    layout->addWidget(search_label, 0, Qt::AlignVCenter);
    layout->addSpacing(SEARCH_ITEM_GAP);

    search_entry = new QLineEdit(row);
    // Qt sizes a line edit for 17 'x'; trade them for 30 digit widths, as wide as "30
    // characters" is usually meant.
    const QFontMetrics metrics(search_entry->font());
    search_entry->setFixedWidth(
        search_entry->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x')) +
        SEARCH_FIELD_CHARACTERS * metrics.horizontalAdvance(QLatin1Char('0')));
    layout->addWidget(search_entry, 0, Qt::AlignVCenter);
    search_entry->installEventFilter(this);

    layout->addSpacing(SEARCH_ITEM_GAP);
    QPushButton* find_button =
        add_button(QStringLiteral("Najít"), &TranslationTool::on_search,
                   QStringLiteral("Hledá od začátku. Nahradit v překladech: Ctrl+H"));
    layout->addSpacing(SEARCH_ITEM_GAP);
    add_button(QStringLiteral("Další"), &TranslationTool::on_search_next,
               QStringLiteral("Hledá dál. Další chyba nebo varování: F8, předchozí: Shift+F8"));
    layout->addStretch(1);
    add_button(QStringLiteral("Ukončit"), &TranslationTool::on_close);

    // In a narrow window the label and the field go into "»" with "Najít": a field of the menu's
    // own there, holding the same text.
    auto* label_entry = new QWidgetAction(toolbar);
    auto* menu_label = new QLabel(search_label->text());
    menu_label->setContentsMargins(MARGIN, MARGIN, MARGIN, 0);
    label_entry->setDefaultWidget(menu_label);
    menu_search_entry = new QLineEdit;
    menu_search_entry->setFixedWidth(search_entry->minimumWidth());
    search_entry_in_menu = new QWidgetAction(toolbar);
    search_entry_in_menu->setDefaultWidget(menu_search_entry);
    connect(menu_search_entry, &QLineEdit::textEdited, search_entry, &QLineEdit::setText);
    connect(search_entry, &QLineEdit::textChanged, menu_search_entry, [this](const QString& text) {
        if (menu_search_entry->text() != text) {
            menu_search_entry->setText(text);
        }
    });
    for (QLineEdit* field : {search_entry, menu_search_entry}) {
        connect(field, &QLineEdit::returnPressed, this, &TranslationTool::on_search_enter);
    }
    toolbar->set_menu_entry(search_label, label_entry);
    toolbar->set_menu_entry(search_entry, search_entry_in_menu);
    toolbar->keep_together({search_label, search_entry, find_button});
    return toolbar;
}

QWidget* TranslationTool::create_table_area() {
    auto* area = new DevicePixelArea(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    grid->setSpacing(0);

    model = new RowModel(state, *row_status, this);
    filter_model = new FilterModel(*model, *row_status, this);
    connect(filter_model, &FilterModel::shown_rows_about_to_change, this,
            &TranslationTool::note_selected_row);
    connect(filter_model, &FilterModel::shown_rows_changed, this,
            &TranslationTool::keep_a_row_selected);
    tree = new RowView(area);
    tree->setModel(filter_model);
    auto* vertical = new QScrollBar(Qt::Vertical, area);
    auto* horizontal = new QScrollBar(Qt::Horizontal, area);
    tree->attach_scroll_bars(horizontal, vertical);
    grid->addWidget(tree, 0, 0);
    grid->addWidget(vertical, 0, 1, 2, 1);
    grid->addWidget(horizontal, 1, 0);

    connect(tree, &RowView::edit_requested, this, [this](bool from_keyboard) {
        if (from_keyboard) {
            on_edit_key();
        } else {
            on_edit_translation();
        }
    });
    connect(tree, &RowView::check_requested, this, &TranslationTool::on_check_and_next);
    connect(tree, &RowView::toggle_check_requested, this, &TranslationTool::on_toggle_checked);
    connect(tree, &RowView::copy_requested, this, &TranslationTool::on_copy_original);
    connect(tree, &RowView::context_menu_requested, this, &TranslationTool::on_right_click);
    return area;
}

QWidget* TranslationTool::create_status_bar() {
    status_bar = new StatusBar(*row_status, this);
    connect(status_bar, &StatusBar::filter_chosen, this, &TranslationTool::show_filtered);
    connect(status_bar, &StatusBar::filter_closed_by_key, this,
            [this] { tree->setFocus(Qt::OtherFocusReason); });
    return status_bar;
}

void TranslationTool::show_filtered(RowFilter filter) {
    filter_model->set_filter(filter);
    keep_selected_row_in_view();
}

void TranslationTool::note_selected_row() {
    selected_before_shown_change = get_selected_index();
}

void TranslationTool::keep_a_row_selected() {
    const std::optional<std::size_t> before = std::exchange(selected_before_shown_change, {});
    if (!before || get_selected_index()) {
        return;
    }
    const auto next =
        find_shown_row(filter_model->shown(), before, false, [](std::size_t) { return true; });
    if (!next) {
        return;
    }
    select_found_row(*next);
}

void TranslationTool::create_context_menu() {
    context_menu = new QMenu(this);
    context_menu->setTearOffEnabled(false);
    connect(context_menu->addAction(QStringLiteral("Kopírovat originál do schránky")),
            &QAction::triggered, this, &TranslationTool::copy_original_to_clipboard);
    connect(context_menu->addAction(QStringLiteral("Zkopírovat originál do překladu")),
            &QAction::triggered, this, &TranslationTool::copy_original_to_translation);
    context_menu->addSeparator();
    checked_entry = context_menu->addAction(QStringLiteral("Zkontrolováno"));
    checked_entry->setCheckable(true);
    connect(checked_entry, &QAction::triggered, this, &TranslationTool::on_toggle_checked);
}

// Where the user stopped: the first row still to check, with the keys working on it at once.
void TranslationTool::select_start_row() {
    if (const auto row = first_unchecked_shown_row()) {
        select_found_row(*row);
        // The view knows its height only once the window is laid out.
        QTimer::singleShot(0, this, [this] {
            if (const auto selected = get_selected_index()) {
                tree->scrollTo(filter_model->index_of(*selected, 0));
            }
        });
    }
    tree->setFocus(Qt::OtherFocusReason);
}

std::optional<std::size_t> TranslationTool::first_unchecked_shown_row() const {
    const auto shown = filter_model->shown();
    if (shown.empty()) {
        return std::nullopt;
    }
    const auto unchecked = find_shown_row(
        shown, std::nullopt, false, [this](std::size_t row) { return !state.is_checked(row); });
    return unchecked ? unchecked : shown.front();
}

void TranslationTool::create_shortcuts() {
    const auto bind = [this](const QList<QKeySequence>& keys, void (TranslationTool::*command)()) {
        for (const QKeySequence& key : keys) {
            connect(new QShortcut(key, this), &QShortcut::activated, this, command);
        }
    };
    QList<QKeySequence> replace_keys = QKeySequence::keyBindings(QKeySequence::Replace);
    if (!replace_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_H))) {
        replace_keys.append(QKeySequence(Qt::CTRL | Qt::Key_H));
    }
    bind(replace_keys, &TranslationTool::on_replace);
    bind({QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TranslationTool::on_undo);
    bind({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         &TranslationTool::on_redo);
    bind({QKeySequence(Qt::CTRL | Qt::Key_F)}, &TranslationTool::on_find_key);
    bind({QKeySequence(Qt::Key_F3)}, &TranslationTool::on_search_next);
    bind({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, &TranslationTool::on_search_previous);
    bind({QKeySequence(Qt::Key_F8)}, &TranslationTool::on_next_problem);
    bind({QKeySequence(Qt::SHIFT | Qt::Key_F8)}, &TranslationTool::on_previous_problem);
    bind({QKeySequence(Qt::Key_F1)}, &TranslationTool::show_keys);
}

void TranslationTool::refresh_tree() {
    model->reset_rows();
}

std::optional<std::size_t> TranslationTool::get_selected_index() const {
    const QModelIndexList selected = tree->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(filter_model->mapToSource(selected.front()).row());
}

void TranslationTool::update_translation(std::size_t row, const RowText& text) {
    state.change({{row, text}});
}

void TranslationTool::rows_changed(const RowStep& step, bool) {
    for (const RowEdit& changed : step.redo) {
        if (changed.target) {
            search_index.update_target(changed.row, *changed.target);
        }
    }
    // Each change starts the wait for the timed save anew.
    if (!step.empty()) {
        autosave->start();
    }
}

void TranslationTool::files_saved(const SaveReport& report) {
    if (status_bar == nullptr) {
        return;
    }
    if (report.lost) {
        status_bar->show_unsaved(save_failure_text(report.file_name, report.reason));
    } else {
        status_bar->hide_unsaved();
    }
}

bool TranslationTool::has_changes() const {
    return state.has_changes();
}

void TranslationTool::apply_user_overlay() {
    state.load_files();
}

void TranslationTool::save_user_overlay() {
    save_and_report(SaveMoment::Export);
}

bool TranslationTool::save_and_report(SaveMoment moment, QSessionManager* session) {
    // This save takes whatever the wait was for.
    autosave->stop();
    const SaveReport report = state.save();
    if (!report.lost) {
        return true;
    }
    const QString failure = save_failure_text(report.file_name, report.reason);
    switch (moment) {
    case SaveMoment::Timed:
        return true;
    case SaveMoment::Export:
        boxes.error(this, ERROR_TITLE, failure);
        return true;
    case SaveMoment::SessionEnd:
#if QT_CONFIG(sessionmanager)
        if (session == nullptr || !session->allowsInteraction()) {
            return true;
        }
        break;
#else
        (void)session;
        return true;
#endif
    case SaveMoment::Close:
        break;
    }
    const bool lose = boxes.ask_yes_no(
        this, ERROR_TITLE, failure + QStringLiteral("\n\n") + lose_question(report.file_name),
        MessageBoxes::Default::No);
#if QT_CONFIG(sessionmanager)
    if (session != nullptr) {
        if (!lose) {
            session->cancel();
        }
        session->release();
    }
#endif
    return lose;
}

// A file that could not be read for an error of the read (held for a moment by an antivirus
// scan, a backup or OneDrive) is offered another try, until it reads or the player says no.
void TranslationTool::tell_about_unusable_files() {
    const auto tell = [this](const auto& file, FileLoad (WorkingState::*load)() const,
                             const QString& content_reason) {
        while ((state.*load)() == FileLoad::Unusable) {
            const QString text =
                unusable_start_file_text(file.path(), file.failure(), content_reason);
            if (!file.read_failed()) {
                boxes.information(this, NOTICE_TITLE, text);
                return;
            }
            if (!boxes.ask_yes_no(this, NOTICE_TITLE, text + QStringLiteral("\n\nZkusit to znovu?"),
                                  MessageBoxes::Default::Yes)) {
                return;
            }
            state.read_again();
        }
    };
    tell(state.overlay(), &WorkingState::overlay_load,
         QStringLiteral("Soubor je poškozený, byl zapsán s jiným klíčem, nebo žádný jeho řádek "
                        "nepatří do této tabulky."));
    tell(state.review(), &WorkingState::review_load,
         QStringLiteral("Není to text v kódování UTF-8."));
    if (user_glossary.load_result() == UserGlossary::Load::Unusable) {
        boxes.information(this, NOTICE_TITLE,
                          unusable_file_notice(user_glossary.path(),
                                               glossary_failure_text(user_glossary.load_failure()),
                                               QStringLiteral("Před uložením prvního pojmu"),
                                               QStringLiteral("pojmy")));
    }
    tell_about_word_list();
}

// The same save as a close's; the window stays, as the session's end takes it down anyway, and
// one closed already has saved.
void TranslationTool::save_at_session_end(QSessionManager& session) {
    if (!closing) {
        save_open_dialog_text();
        save_and_report(SaveMoment::SessionEnd, &session);
    }
}

// Text typed into an open "Upravit překlad" would be lost with the session without a word: it
// goes into its row as "Uložit" puts it there, and the dialog stays open over it.
void TranslationTool::save_open_dialog_text() {
    for (EditDialog* dialog : findChildren<EditDialog*>()) {
        const std::size_t row = dialog->row_position();
        if (dialog->isVisible() && row < rows.size() &&
            dialog->translation_text() != to_qstring(rows[row].Target)) {
            emit dialog->translation_saved(row, trim(to_utf8(dialog->translation_text())));
        }
    }
}

// The search field claims Ctrl+Z and Ctrl+Y even with nothing to undo, and it holds the focus
// from the start: left unclaimed, the keys reach the table's history instead.
bool TranslationTool::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_entry && event->type() == QEvent::ShortcutOverride) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if ((is_undo_key(key) && !search_entry->isUndoAvailable()) ||
            (is_redo_key(key) && !search_entry->isRedoAvailable())) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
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
    if (closing || !save_and_report(SaveMoment::Close)) {
        return;
    }
    closing = true;
    deleteLater();
}

void TranslationTool::on_edit_translation() {
    if (const auto position = get_selected_index()) {
        edit_translation_dialog(*position, rows[*position]);
    }
}

void TranslationTool::on_edit_key() {
    if (const auto position = get_selected_index()) {
        edit_translation_dialog(*position, rows[*position])->focus_translation();
    }
}

EditDialog* TranslationTool::edit_translation_dialog(std::size_t position,
                                                     const TranslationRow& row) {
    auto* dialog = new EditDialog(position, row, this);
    dialog->add_pane(new VariantsPane(dialog));
    dialog->add_pane(new SimilarPane(state, similar_index()));
    connect(dialog, &EditDialog::translation_saved, this,
            [this, dialog](std::size_t saved_row, const std::string& text) {
                save_translation(saved_row, text, same_original_rows(*dialog, saved_row));
            });
    auto* terms = new TermsPane(current_glossary,
                                [this](std::size_t except) { return checked_short_rows(except); });
    dialog->add_pane(terms);
    connect(this, &TranslationTool::glossary_applied, terms,
            [this, terms] { terms->set_glossary(current_glossary); });
    connect(terms, &TermsPane::add_term_requested, dialog, [this, dialog] { add_term(*dialog); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), dialog), &QShortcut::activated,
            dialog, [this, dialog] { add_term(*dialog); });
    connect(dialog, &EditDialog::translation_checked, this,
            [this, dialog](std::size_t checked_row, const std::string& text) {
                save_checked_and_show_next(*dialog, checked_row, RowText(text));
            });
    connect(dialog, &EditDialog::row_checked, this, [this, dialog](std::size_t checked_row) {
        save_checked_and_show_next(*dialog, checked_row, std::nullopt);
    });
    dialog->offer_same_original([this](std::size_t shown) {
        const std::size_t sharing = row_status->rows_sharing_original(shown).size();
        return sharing == 0 ? 0 : sharing - 1;
    });
    connect(dialog, &EditDialog::history_undo_requested, this,
            [this, dialog] { step_history_in(*dialog, true); });
    connect(dialog, &EditDialog::history_redo_requested, this,
            [this, dialog] { step_history_in(*dialog, false); });
    check_spelling_in(*dialog);
    dialog->show();
    return dialog;
}

// Without a dictionary (a temp folder it could not use) the dialog simply has no spell check.
// A word list that is there but cannot be used is told of once, when it is loaded.
void TranslationTool::check_spelling_in(EditDialog& dialog) {
    if (load_dictionary()) {
        tell_about_word_list();
        dialog.check_spelling(dictionary, boxes);
    }
}

bool TranslationTool::load_dictionary() {
    if (!dictionary && !dictionary_failed) {
        try {
            dictionary = std::make_shared<UserDictionary>(load_czech_dictionary(),
                                                          UserWords::load(user_dictionary_path()));
        } catch (const std::exception&) {
            dictionary_failed = true;
            return false;
        }
        word_list_untold = dictionary->list().load_result() == UserWords::Load::Unusable;
    }
    return dictionary != nullptr;
}

void TranslationTool::tell_about_word_list() {
    if (word_list_untold) {
        word_list_untold = false;
        boxes.information(this, QStringLiteral("Upozornění"),
                          unreadable_word_list_text(dictionary->list()));
    }
}

// A new Glossary each time: the dialogs' panes may still hold the old one until they are told.
void TranslationTool::apply_glossary() {
    std::shared_ptr<const Glossary> made;
    if (!user_glossary.terms().empty()) {
        StemLookup stems;
        if (load_dictionary()) {
            for (const GlossaryTerm& term : user_glossary.terms()) {
                for (const std::string& word : glossary_words(term.czech)) {
                    dictionary->accept(word);
                }
            }
            stems = [dictionary = dictionary](std::string_view word) {
                return dictionary->stems(word);
            };
        }
        made = std::make_shared<Glossary>(user_glossary.terms(), std::move(stems));
    }
    row_status->set_glossary(made.get());
    current_glossary = std::move(made);
    emit glossary_applied();
}

void TranslationTool::watch_glossary() {
    glossary_watcher = new QFileSystemWatcher(this);
    glossary_reread = new QTimer(this);
    glossary_reread->setSingleShot(true);
    glossary_reread->setInterval(GLOSSARY_REREAD_DELAY_MS);
    connect(glossary_reread, &QTimer::timeout, this, &TranslationTool::reread_glossary);
    const auto changed = [this] { glossary_reread->start(); };
    connect(glossary_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    // A file created, or replaced by a rename as editors save, shows in its folder.
    connect(glossary_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    glossary_watcher->addPath(path_text(modules_base));
    reread_glossary_watch();
}

void TranslationTool::reread_glossary() {
    reread_glossary_watch();
    if (user_glossary.reload()) {
        apply_glossary();
    }
}

// The watch of a file ends when an editor replaces it; the new one is watched again.
void TranslationTool::reread_glossary_watch() {
    const QString file = path_text(user_glossary_path());
    std::error_code error;
    if (!glossary_watcher->files().contains(file) && fs::exists(user_glossary_path(), error)) {
        glossary_watcher->addPath(file);
    }
}

void TranslationTool::add_term(EditDialog& dialog) {
    const auto selected = [](const QPlainTextEdit* box) {
        QString text = box->textCursor().selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        return text.simplified();
    };
    auto* term_dialog = new NewTermDialog(selected(dialog.source_box()),
                                          selected(dialog.translation_box()), &dialog);
    connect(term_dialog, &NewTermDialog::save_requested, this,
            [this, term_dialog](const GlossaryTerm& term) {
                if (const std::error_code failure = user_glossary.add(term)) {
                    // The dialog stays with what was typed.
                    boxes.error(term_dialog, ERROR_TITLE,
                                QStringLiteral("Pojem se nepodařilo uložit do souboru %1:\n%2")
                                    .arg(file_name_text(user_glossary.path()),
                                         glossary_failure_text(failure)));
                    return;
                }
                term_dialog->accept();
                apply_glossary();
            });
    term_dialog->open();
}

GlossaryTerms TranslationTool::checked_short_rows(std::size_t except) {
    constexpr std::size_t MAX_WORDS = 3;
    if (short_originals.size() != rows.size()) {
        short_originals.assign(rows.size(), false);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const std::size_t words = glossary_words(rows[row].Source).size();
            short_originals[row] = words >= 1 && words <= MAX_WORDS;
        }
    }
    GlossaryTerms terms;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (row == except || !short_originals[row] || !state.is_checked(row)) {
            continue;
        }
        if (const std::string_view target = trimmed(rows[row].Target); !target.empty()) {
            terms.push_back({trim(rows[row].Source), std::string(target)});
        }
    }
    return terms;
}

const SimilarIndex& TranslationTool::similar_index() {
    similar_build->wait(); // long done, but for a dialog opened at once
    return *similar_index_;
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
        tree->selectionModel()->select(filter_model->index(static_cast<int>(*row), 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    }
    const auto selected = get_selected_index();
    checked_entry->setEnabled(selected.has_value());
    checked_entry->setChecked(selected && state.is_checked(*selected));
    context_menu->exec(global_pos);
}

void TranslationTool::do_search(bool first, bool backwards) {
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
    const std::string needle = to_lower(search_text);
    const auto shown = [this](std::size_t row) { return filter_model->shows(row); };
    if (const auto row = backwards ? find_previous_match(search_index, needle, search_pos, shown)
                                   : find_next_match(search_index, needle, search_pos, shown)) {
        select_found_row(*row);
        return;
    }
    boxes.information(this, SEARCH_TITLE, NOTHING_FOUND);
}

void TranslationTool::select_found_row(std::size_t row) {
    const QModelIndex cell = filter_model->index_of(row, 0);
    if (!cell.isValid()) {
        return;
    }
    tree->scrollTo(cell);
    // Moves the selection and the current item; the keyboard focus stays where it is.
    tree->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
}

void TranslationTool::on_search() {
    do_search(true);
}

// As in every editor: "Najít" for a new text, "Další" while it stays the same.
void TranslationTool::on_search_enter() {
    const std::string text = trim(to_utf8(search_entry->text()));
    do_search(text.empty() || text != search_text);
}

void TranslationTool::on_find_key() {
    if (search_entry->isVisible()) {
        search_entry->setFocus(Qt::ShortcutFocusReason);
        search_entry->selectAll();
        return;
    }
    QMenu* menu = toolbar->overflow_menu();
    const QWidget* overflow = toolbar->overflow_button();
    menu->popup(overflow->mapToGlobal(QPoint(0, overflow->height())));
    menu->setActiveAction(search_entry_in_menu);
    menu_search_entry->setFocus(Qt::ShortcutFocusReason);
    menu_search_entry->selectAll();
}

void TranslationTool::on_search_next() {
    do_search(false);
}

void TranslationTool::on_search_previous() {
    do_search(false, true);
}

void TranslationTool::on_reset_original() {
    if (!boxes.ask_yes_no(this, RESET_TITLE, RESET_QUESTION, MessageBoxes::Default::Yes)) {
        return;
    }
    state.reset();
    keep_selected_row_in_view();
}

// Rows above the selected one may have come or gone with the filter.
void TranslationTool::keep_selected_row_in_view() {
    if (const auto row = get_selected_index()) {
        tree->scrollTo(filter_model->index_of(*row, 0));
    }
}

void TranslationTool::show_help() {
    boxes.information(this, HELP_TITLE, HELP_TEXT);
}

void TranslationTool::on_export() {
    // Asked before anything is written: "Ne" leaves the overlay and Modules_new as they were.
    // Not asked when Modules is missing: the export saves the overlay and says so first.
    if (const std::size_t errors = row_status->counts().errors;
        errors > 0 && is_module_folder(modules_folder()) &&
        !boxes.ask_yes_no(this, EXPORT_QUESTION_TITLE, export_with_errors_question(errors),
                          MessageBoxes::Default::No)) {
        return;
    }
    export_modules();
    if (close_after_export) {
        on_close();
    }
}

void TranslationTool::export_modules() {
    save_user_overlay();

    const fs::path source = modules_folder();
    fs::path target = source;
    target += "_new";
    ExportOutcome outcome;
    {
        const ExportGuard guard(exporting);
        ExportProgressDialog progress(this);
        outcome = quorvane::run_export(
            {source, target}, rows,
            [this](std::string_view title, std::string_view text) {
                return boxes.ask_yes_no(this, to_qstring(title), to_qstring(text),
                                        MessageBoxes::Default::Yes);
            },
            &progress);
        const bool worked = progress.isVisible();
        progress.finish();
        if (worked) {
            receive_held_close_request();
        }
    }
    show_export_outcome(outcome);
}

void TranslationTool::show_export_outcome(const ExportOutcome& outcome) {
    const QString title = to_qstring(outcome.title());
    const QString text = to_qstring(outcome.text());
    switch (outcome.box()) {
    case ExportOutcome::Box::Error:
        boxes.error(this, title, text);
        break;
    case ExportOutcome::Box::Warning:
        boxes.warning(this, title, text);
        break;
    case ExportOutcome::Box::Information:
        boxes.information(this, title, text);
        break;
    case ExportOutcome::Box::None:
        break;
    }
}

void TranslationTool::on_replace() {
    if (replace_dialog == nullptr) {
        replace_dialog = new ReplaceDialog(this);
        connect(replace_dialog, &ReplaceDialog::count_requested, this,
                &TranslationTool::count_replace);
        connect(replace_dialog, &ReplaceDialog::replace_requested, this,
                &TranslationTool::replace_all);
        // Without a window manager to do it, nothing would give the keys back to the window,
        // and Ctrl+Z right after "Nahradit vše" would go nowhere.
        connect(replace_dialog, &QDialog::finished, this, [this] {
            activateWindow();
            tree->setFocus(Qt::OtherFocusReason);
        });
    }
    // The rows may have changed since the dialog was last open.
    count_replace();
    replace_dialog->show();
    replace_dialog->raise();
    replace_dialog->activateWindow();
}

void TranslationTool::count_replace() {
    const ReplacePlan plan = plan_replace(rows, replace_dialog->query(), filter_model->shown());
    replace_dialog->show_found(plan);
}

void TranslationTool::replace_all() {
    const ReplaceQuery query = replace_dialog->query();
    if (query.find.empty()) {
        return;
    }
    const ReplacePlan plan = plan_replace(rows, query, filter_model->shown());
    state.change(plan.change);
    replace_dialog->show_replaced(plan);
}

bool TranslationTool::text_field_takes(bool undo) const {
    const QWidget* focus = QApplication::focusWidget();
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) {
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    }
    const QTextDocument* document = nullptr;
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) {
        document = text->document();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) {
        document = plain->document();
    }
    if (document != nullptr) {
        return undo ? document->isUndoAvailable() : document->isRedoAvailable();
    }
    return qobject_cast<const QAbstractSpinBox*>(focus) != nullptr;
}

void TranslationTool::on_undo() {
    if (!text_field_takes(true)) {
        step_history(true);
    }
}

void TranslationTool::on_redo() {
    if (!text_field_takes(false)) {
        step_history(false);
    }
}

std::optional<std::size_t> TranslationTool::step_history(bool undo) {
    const HistoryStep* step = undo ? state.undo() : state.redo();
    if (step == nullptr) {
        return std::nullopt;
    }
    const RowChange& applied = undo ? step->rows.undo : step->rows.redo;
    show_history_step(*step, applied);
    if (step->whole_table || applied.empty()) {
        return get_selected_index();
    }
    return applied.front().row;
}

// The dialog shows the row the step changed, so that the step can be seen and edited again.
void TranslationTool::step_history_in(EditDialog& dialog, bool undo) {
    if (const auto row = step_history(undo)) {
        select_found_row(*row);
        dialog.show_row(*row, rows[*row]);
    }
}

// A step over the whole table (the reset's) has saved the files already, and moves nothing.
void TranslationTool::show_history_step(const HistoryStep& step, const RowChange& applied) {
    if (step.whole_table) {
        keep_selected_row_in_view();
        return;
    }
    if (applied.size() == 1) {
        select_found_row(applied.front().row);
    }
}

void TranslationTool::on_next_problem() {
    jump_to_problem(false);
}

void TranslationTool::on_previous_problem() {
    jump_to_problem(true);
}

std::optional<std::size_t>
TranslationTool::next_shown_row(bool backwards,
                                const std::function<bool(std::size_t)>& wanted) const {
    return find_shown_row(filter_model->shown(), get_selected_index(), backwards, wanted);
}

std::optional<std::size_t>
TranslationTool::check_and_select_next(std::size_t row, std::optional<RowText> text,
                                       std::span<const std::size_t> also) {
    select_found_row(row);
    // The others get the row's text as it stands when the mark alone was asked for: the player
    // has decided the text of this original.
    const RowText for_others = text ? *text : rows[row].Target;
    RowChange change = {{row, std::move(text), true}};
    for (const std::size_t other : also) {
        change.push_back({other, for_others, true});
    }
    state.change(change);
    // Over the rows shown after the change, from the row itself whether the change left it shown
    // or not: the table then never selects one row while the dialog shows another.
    const auto next = find_shown_row(filter_model->shown(), row, false, [this](std::size_t other) {
        return !state.is_checked(other);
    });
    if (next) {
        select_found_row(*next);
    }
    return next;
}

void TranslationTool::tell_all_checked() {
    boxes.information(this, REVIEW_TITLE, ALL_CHECKED);
}

void TranslationTool::on_check_and_next() {
    if (const auto row = get_selected_index()) {
        if (!check_and_select_next(*row)) {
            tell_all_checked();
        }
        return;
    }
    // Nothing selected: first to the row to check, which the next Ctrl+Enter checks.
    if (const auto row = first_unchecked_shown_row(); row && !state.is_checked(*row)) {
        select_found_row(*row);
    } else if (row) {
        tell_all_checked();
    }
}

void TranslationTool::on_toggle_checked() {
    if (const auto row = get_selected_index()) {
        state.change({{*row, std::nullopt, !state.is_checked(*row)}});
    }
}

std::vector<std::size_t> TranslationTool::same_original_rows(const EditDialog& dialog,
                                                             std::size_t row) const {
    std::vector<std::size_t> others;
    if (dialog.saves_to_same_original()) {
        for (const std::uint32_t other : row_status->rows_sharing_original(row)) {
            if (other != row) {
                others.push_back(other);
            }
        }
    }
    return others;
}

void TranslationTool::save_translation(std::size_t row, const std::string& text,
                                       std::span<const std::size_t> also) {
    const RowText shared(text); // one text for every row it goes into
    RowChange change = {{row, shared}};
    for (const std::size_t other : also) {
        change.push_back({other, shared});
    }
    state.change(change);
}

void TranslationTool::save_checked_and_show_next(EditDialog& dialog, std::size_t row,
                                                 std::optional<RowText> text) {
    const std::vector<std::size_t> also = same_original_rows(dialog, row);
    if (const auto next = check_and_select_next(row, std::move(text), also)) {
        dialog.show_row(*next, rows[*next]);
        return;
    }
    dialog.accept();
    tell_all_checked();
}

void TranslationTool::show_keys() {
    boxes.information(this, KEYS_TITLE, KEYS_TEXT);
}

// The rows "S chybou nebo varováním" shows: a checked row's warnings are no longer open.
void TranslationTool::jump_to_problem(bool backwards) {
    const auto has_problem = [this](std::size_t row) {
        return row_status->shows(RowFilter::Problems, row);
    };
    if (const auto row = next_shown_row(backwards, has_problem)) {
        select_found_row(*row);
        return;
    }
    // The status bar counts them all: say that the filter hides them.
    if (const std::size_t hidden = row_status->shown_rows(RowFilter::Problems).size(); hidden > 0) {
        boxes.information(this, REVIEW_TITLE,
                          NO_SHOWN_PROBLEM +
                              QStringLiteral("\nSkryté řádky s chybou nebo varováním: %1.")
                                  .arg(QString::fromStdString(czech_number(hidden))));
        return;
    }
    boxes.information(this, REVIEW_TITLE, NO_PROBLEM);
}

// While the export ran, the user's input waited in the queue, and the window manager's close
// request with it: the box that follows would drop that request, as it blocks the window.
// Handled now, the request reaches closeEvent while the export still counts as running, so the
// window closes after the box. The clicks and keys meant for the busy window are dropped.
void TranslationTool::receive_held_close_request() {
    HeldInputDrop drop;
    QCoreApplication::instance()->installEventFilter(&drop);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&drop);
}

} // namespace quorvane
