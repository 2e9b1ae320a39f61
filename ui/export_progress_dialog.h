// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "export/progress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

namespace quorvane {

// Shown over the main window (not modal) while an export copies and rewrites. The export runs on
// the window's thread, so this is also where the window gets to paint: report() lets Qt handle
// everything but user input, and paints itself, every PAINT_INTERVAL_MS. It has no cancel button
// and refuses to be closed; the export hides it when done.
class ExportProgressDialog : public QDialog, public ProgressObserver {
    Q_OBJECT

public:
    static constexpr int PAINT_INTERVAL_MS = 50;

    explicit ExportProgressDialog(QWidget* parent);

    void start();
    // Called by the export once its questions are answered: paints the window under the box
    // that was just answered, then shows this dialog.
    void begin() override;
    void report(const ExportProgress& progress) override;
    void finish();

    QString phase_text() const;
    QString files_text() const;
    QString bytes_text() const;
    QString folder_text() const;
    int permille() const;

    static QString format_size(std::uint64_t bytes);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void let_window_paint();

    QLabel* phase = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* files = nullptr;
    QLabel* bytes = nullptr;
    QLabel* folder = nullptr;
    QString full_folder;
    QElapsedTimer since_paint;
};

} // namespace quorvane
