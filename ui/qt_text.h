// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane {

// The core speaks UTF-8 and the widgets UTF-16: the two ways across, for every widget.
inline QString to_qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string to_utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// A path as the widgets show it; Windows' path::string() would give the ANSI code page.
inline QString path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return to_qstring(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
}

} // namespace quorvane
