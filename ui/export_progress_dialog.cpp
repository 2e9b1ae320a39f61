// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/export_progress_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorvane {

namespace {

constexpr int BAR_STEPS = 1000;
constexpr int FOLDER_LABEL_WIDTH = 460;
constexpr std::uint64_t MEGABYTE = 1024ULL * 1024ULL;
constexpr std::uint64_t GIGABYTE = 1024ULL * MEGABYTE;

QString phase_title(ExportProgress::Phase phase) {
    switch (phase) {
    case ExportProgress::Phase::Copy:
        return QStringLiteral("Kopíruji složku Modules…");
    case ExportProgress::Phase::Rewrite:
        return QStringLiteral("Zapisuji překlady…");
    }
    return {};
}

int ratio_permille(std::uint64_t done, std::uint64_t total) {
    if (total == 0) {
        return 0;
    }
    const std::uint64_t capped = done < total ? done : total;
    // Long double keeps the product from overflowing for any file size.
    return static_cast<int>(static_cast<long double>(capped) * BAR_STEPS /
                            static_cast<long double>(total));
}

// Never throws: a name that the platform's encoding does not allow (bytes that are not UTF-8,
// on Linux) shows with replacement characters, where std::filesystem's conversions would throw.
[[maybe_unused]] QString native_text(const std::string& native) {
    return QString::fromUtf8(native.data(), static_cast<qsizetype>(native.size()));
}
[[maybe_unused]] QString native_text(const std::wstring& native) {
    return QString::fromWCharArray(native.data(), static_cast<qsizetype>(native.size()));
}

QString count_text(std::uint64_t count) {
    return QLocale(QLocale::Czech).toString(static_cast<qulonglong>(count));
}

} // namespace

ExportProgressDialog::ExportProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Export překladu"));
    // Not modal: a modal window disables the main window on Windows, and the system then drops
    // the close request of its title bar. The main window gets no input anyway: the export
    // lets Qt handle everything but user input, and the input that waited is dropped after it.
    setWindowModality(Qt::NonModal);

    auto* layout = new QVBoxLayout(this);
    phase = new QLabel(QStringLiteral("Připravuji export…"), this);
    bar = new QProgressBar(this);
    bar->setRange(0, BAR_STEPS);
    bar->setTextVisible(false);
    files = new QLabel(this);
    bytes = new QLabel(this);
    folder = new QLabel(this);
    folder->setFixedWidth(FOLDER_LABEL_WIDTH);
    for (QWidget* widget :
         {static_cast<QWidget*>(phase), static_cast<QWidget*>(bar), static_cast<QWidget*>(files),
          static_cast<QWidget*>(bytes), static_cast<QWidget*>(folder)}) {
        layout->addWidget(widget);
    }
}

void ExportProgressDialog::start() {
    show();
    let_window_paint();
}

void ExportProgressDialog::begin() {
    // The question box answered just before leaves no picture of itself while the work runs.
    if (QWidget* owner = parentWidget()) {
        owner->window()->repaint();
    }
    start();
}

void ExportProgressDialog::report(const ExportProgress& progress) {
    phase->setText(phase_title(progress.phase));
    if (progress.counting) {
        // Only what was found so far is known: no totals, and a bar that only shows activity.
        files->setText(QStringLiteral("Nalezeno souborů: %1").arg(count_text(progress.files_done)));
        bytes->setText(format_size(progress.bytes_done));
        bar->setRange(0, 0);
    } else {
        files->setText(QStringLiteral("%1 z %2 souborů")
                           .arg(count_text(progress.files_done), count_text(progress.files_total)));
        bytes->setText(QStringLiteral("%1 z %2").arg(format_size(progress.bytes_done),
                                                     format_size(progress.bytes_total)));
        bar->setRange(0, BAR_STEPS);
        bar->setValue(progress.bytes_total > 0
                          ? ratio_permille(progress.bytes_done, progress.bytes_total)
                          : ratio_permille(progress.files_done, progress.files_total));
    }
    full_folder = native_text(progress.current_folder.native());
    folder->setText(
        folder->fontMetrics().elidedText(full_folder, Qt::ElideMiddle, FOLDER_LABEL_WIDTH));
    if (!since_paint.isValid() || since_paint.elapsed() >= PAINT_INTERVAL_MS) {
        let_window_paint();
    }
}

void ExportProgressDialog::finish() {
    hide();
}

QString ExportProgressDialog::phase_text() const {
    return phase->text();
}
QString ExportProgressDialog::files_text() const {
    return files->text();
}
QString ExportProgressDialog::bytes_text() const {
    return bytes->text();
}
QString ExportProgressDialog::folder_text() const {
    return full_folder;
}
int ExportProgressDialog::permille() const {
    return bar->value();
}

QString ExportProgressDialog::format_size(std::uint64_t size) {
    const QLocale czech(QLocale::Czech);
    if (size >= GIGABYTE) {
        return QStringLiteral("%1 GB").arg(
            czech.toString(static_cast<double>(size) / static_cast<double>(GIGABYTE), 'f', 1));
    }
    return QStringLiteral("%1 MB").arg(
        czech.toString(static_cast<double>(size) / static_cast<double>(MEGABYTE), 'f', 1));
}

void ExportProgressDialog::closeEvent(QCloseEvent* event) {
    // An export stopped half-way would leave a partial Modules_new behind.
    event->ignore();
}

void ExportProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The window stays blocked for the user exactly as without this dialog, but it repaints, and
// the window system sees a program that is alive. The dialog paints itself at once rather than
// waiting for Qt's update request: on Windows (seen under Wine) those never came while the
// export ran, and the dialog kept its first picture.
void ExportProgressDialog::let_window_paint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    since_paint.start();
}

} // namespace quorvane
