// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane {

// The text of a row's field, read-only once made. The texts of rows read from one table are
// parts of one buffer that they keep alive together, so copying rows copies no text; a text
// assigned later brings its own, so changing a copy never changes the original.
class RowText {
public:
    RowText() = default;
    // Implicit, so rows are written and assigned as plain strings.
    RowText(std::string text) {
        if (!text.empty()) {
            auto own = std::make_shared<const std::string>(std::move(text));
            text_ = *own;
            owner_ = std::move(own);
        }
    }
    RowText(const char* text) : RowText(std::string(text)) {}
    explicit RowText(std::string_view text) : RowText(std::string(text)) {}
    // A part of bytes that owner keeps alive.
    RowText(std::string_view part, std::shared_ptr<const void> owner)
        : owner_(std::move(owner)), text_(part) {}

    operator std::string_view() const noexcept { return text_; }
    std::string_view view() const noexcept { return text_; }
    std::string str() const { return std::string(text_); }
    const char* data() const noexcept { return text_.data(); }
    std::size_t size() const noexcept { return text_.size(); }
    bool empty() const noexcept { return text_.empty(); }

    // Copies of one text compare without reading it.
    friend bool operator==(const RowText& a, std::string_view b) noexcept {
        return a.text_.size() == b.size() && (a.text_.data() == b.data() || a.text_ == b);
    }

private:
    std::shared_ptr<const void> owner_;
    std::string_view text_;
};

std::ostream& operator<<(std::ostream& out, const RowText& text);

// One game string. Field names follow the base table's columns.
struct TranslationRow {
    RowText Key;
    RowText Source;
    RowText Target;

    bool operator==(const TranslationRow&) const = default;
};

using Rows = std::vector<TranslationRow>;

// A copy of every row (their texts shared, see RowText). A large list gets memory in huge pages,
// where filling it takes a few page faults instead of one per 4 KiB.
Rows copy_rows(const Rows& rows);

} // namespace quorvane
