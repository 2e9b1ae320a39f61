// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QModelIndex;
class QPainter;
class QRect;

namespace quorvane {

// Small signs at the end of a translation cell, each in a slot of its own that the text never
// reaches. The model lists a cell's signs under SIGNS_ROLE; the row view draws them and names
// them in the cell's tooltip. A new sign is a value here and an entry of its look.
// Checked: the green check mark of a checked row. Warning: the orange sign of a row with a
// warning and sound markup (its lines are the model's tooltip).
enum class CellSign { Checked, Warning };
using CellSigns = QList<CellSign>;

inline constexpr int SIGNS_ROLE = Qt::UserRole + 1;
inline constexpr int SIGN_SLOT_WIDTH = 18;

CellSigns signs_of(const QModelIndex& index);

// The sign's own line of the tooltip ("Zkontrolováno"), or empty when the model's tooltip
// tells what it means.
QString sign_tooltip_line(CellSign sign);

// Draws the sign centred in its slot, over the cell's background.
void draw_sign(QPainter& painter, const QRect& slot, CellSign sign);

} // namespace quorvane
