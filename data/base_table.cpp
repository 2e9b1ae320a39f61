// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/base_table.h"

#include "data/atomic_file.h"
#include "data/platform/memory_hint.h"
#include "data/text.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace quorvane {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// The columns a row is built from; a lowercase name stands in when the exact one is empty.
enum Slot : std::uint8_t { KEY, KEY_LOWER, SOURCE, SOURCE_LOWER, TARGET, TARGET_LOWER, NONE };
constexpr std::size_t SLOT_COUNT = NONE;
constexpr std::array<std::string_view, SLOT_COUNT> SLOT_NAMES = {"Key",    "key",    "Source",
                                                                 "source", "Target", "target"};

enum class FieldEnd { Comma, Record, Input };

// Line number (from 1) of a byte offset, counting LF, CR LF and a lone CR as one line end.
std::size_t line_of(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++line;
        }
    }
    return line;
}

std::string where(std::string_view bytes, std::size_t offset) {
    return "na řádku " + std::to_string(line_of(bytes, offset)) + " (bajt " +
           std::to_string(offset) + ")";
}

void check_encoding(std::string_view bytes) {
    const std::size_t invalid = find_invalid_utf8(bytes);
    const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
    const std::size_t nul_at =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
            : std::string_view::npos;
    if (nul_at != std::string_view::npos && nul_at < invalid) {
        throw BaseTableError("Tabulka obsahuje znak NUL " + where(bytes, nul_at) + ".");
    }
    if (invalid != std::string_view::npos) {
        throw BaseTableError("Tabulka není platný text UTF-8 " + where(bytes, invalid) + ".");
    }
}

bool ends_unquoted_field(char c) {
    return c == ',' || c == '\n' || c == '\r';
}

class CsvScanner {
public:
    explicit CsvScanner(std::string_view bytes) : bytes_(bytes) {
        if (bytes_.starts_with(BOM)) {
            pos_ = BOM.size();
        }
    }

    bool at_end() const { return pos_ >= bytes_.size(); }
    std::size_t position() const { return pos_; }

    // An empty line is a record without fields; consumes its line end.
    bool skip_empty_record() {
        if (bytes_[pos_] == '\n' || bytes_[pos_] == '\r') {
            finish_record();
            return true;
        }
        return false;
    }

    // Reads one field into value, which views either the input or buffer.
    FieldEnd next_field(std::string& buffer, std::string_view& value) {
        if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
            read_quoted(buffer, value);
        } else {
            const std::size_t start = pos_;
            skip_unquoted();
            value = bytes_.substr(start, pos_ - start);
        }
        return finish_field();
    }

private:
    void skip_unquoted() {
        const std::size_t size = bytes_.size();
        if constexpr (std::endian::native == std::endian::little) {
            while (size - pos_ >= 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, bytes_.data() + pos_, 8);
                const std::uint64_t found =
                    byte_mask(word, ',') | byte_mask(word, '\n') | byte_mask(word, '\r');
                if (found != 0) {
                    pos_ += static_cast<std::size_t>(std::countr_zero(found)) / 8;
                    return;
                }
                pos_ += 8;
            }
        }
        while (pos_ < size && !ends_unquoted_field(bytes_[pos_])) {
            ++pos_;
        }
    }

    // High bit set in the lowest byte of word equal to c (higher bytes may be false hits,
    // so only the lowest set bit counts).
    static std::uint64_t byte_mask(std::uint64_t word, unsigned char c) {
        constexpr std::uint64_t ONES = 0x0101010101010101ULL;
        const std::uint64_t x = word ^ (ONES * c);
        return (x - ONES) & ~x & (ONES << 7);
    }

    void read_quoted(std::string& buffer, std::string_view& value) {
        buffer.clear();
        bool built = false;
        std::size_t segment = ++pos_;
        for (;;) {
            const std::size_t quote = bytes_.find('"', pos_);
            if (quote == std::string_view::npos) {
                // Never closed: the rest of the file is the value.
                pos_ = bytes_.size();
                set_value(buffer, value, built, bytes_.substr(segment), {});
                return;
            }
            if (quote + 1 < bytes_.size() && bytes_[quote + 1] == '"') {
                buffer.append(bytes_.substr(segment, quote + 1 - segment));
                built = true;
                pos_ = segment = quote + 2;
                continue;
            }
            // Whatever follows the closing quote up to the field's end still belongs to it.
            pos_ = quote + 1;
            skip_unquoted();
            set_value(buffer, value, built, bytes_.substr(segment, quote - segment),
                      bytes_.substr(quote + 1, pos_ - quote - 1));
            return;
        }
    }

    static void set_value(std::string& buffer, std::string_view& value, bool built,
                          std::string_view piece, std::string_view tail) {
        if (!built && tail.empty()) {
            value = piece;
            return;
        }
        buffer.append(piece);
        buffer.append(tail);
        value = buffer;
    }

    FieldEnd finish_field() {
        if (pos_ >= bytes_.size()) {
            return FieldEnd::Input;
        }
        if (bytes_[pos_] == ',') {
            ++pos_;
            return FieldEnd::Comma;
        }
        finish_record();
        return FieldEnd::Record;
    }

    void finish_record() {
        if (bytes_[pos_++] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') {
            ++pos_;
        }
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

std::size_t code_point_count(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// The texts of a table's rows, one after another in one buffer that the rows share; values
// never take more bytes than the table, so reserving its size keeps every text in place.
class TextStore {
public:
    explicit TextStore(std::size_t capacity) : buffer_(std::make_shared<std::string>()) {
        buffer_->reserve(capacity);
        platform::advise_huge_pages(buffer_->data(), buffer_->capacity());
    }

    RowText add(std::string_view value) {
        if (value.empty()) {
            return {};
        }
        const std::size_t start = buffer_->size();
        if (value.size() > buffer_->capacity() - start) {
            return RowText(value); // cannot happen; growing would move the texts already shared
        }
        buffer_->append(value);
        return {std::string_view(*buffer_).substr(start), buffer_};
    }

private:
    std::shared_ptr<std::string> buffer_;
};

class TableReader {
public:
    explicit TableReader(std::string_view bytes)
        : bytes_(bytes), scanner_(bytes), texts_(bytes.size()) {}

    Rows read() {
        Rows rows;
        if (scanner_.at_end()) {
            return rows;
        }
        read_header();
        // Real rows take about 190 bytes; reserving for shorter ones costs only address space.
        rows.reserve(bytes_.size() / 128);
        platform::advise_huge_pages(rows.data(), rows.capacity() * sizeof(TranslationRow));
        while (!scanner_.at_end()) {
            if (scanner_.skip_empty_record()) {
                continue;
            }
            read_record();
            rows.push_back(TranslationRow{
                texts_.add(pick(KEY, KEY_LOWER)),
                texts_.add(pick(SOURCE, SOURCE_LOWER)),
                texts_.add(pick(TARGET, TARGET_LOWER)),
            });
        }
        return rows;
    }

private:
    void read_header() {
        if (scanner_.skip_empty_record()) {
            return;
        }
        std::array<std::size_t, SLOT_COUNT> column_of{};
        column_of.fill(std::string_view::npos);
        std::size_t column = 0;
        for (FieldEnd end = FieldEnd::Comma; end == FieldEnd::Comma; ++column) {
            std::string_view name;
            end = next_checked_field(spare_, name);
            for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
                if (name == SLOT_NAMES[slot]) {
                    column_of[slot] = column; // a later column of the same name wins
                }
            }
        }
        slot_of_column_.assign(column, NONE);
        for (std::size_t slot = 0; slot < SLOT_COUNT; ++slot) {
            if (column_of[slot] != std::string_view::npos) {
                slot_of_column_[column_of[slot]] = static_cast<Slot>(slot);
            }
        }
    }

    void read_record() {
        values_.fill({});
        std::size_t column = 0;
        for (FieldEnd end = FieldEnd::Comma; end == FieldEnd::Comma; ++column) {
            const Slot slot = column < slot_of_column_.size() ? slot_of_column_[column] : NONE;
            std::string_view value;
            end = next_checked_field(slot == NONE ? spare_ : buffers_[slot], value);
            if (slot != NONE) {
                values_[slot] = value;
            }
        }
    }

    FieldEnd next_checked_field(std::string& buffer, std::string_view& value) {
        const std::size_t start = scanner_.position();
        const FieldEnd end = scanner_.next_field(buffer, value);
        // Bytes bound characters from above, so only long fields need counting.
        if (value.size() > MAX_FIELD_CHARACTERS && code_point_count(value) > MAX_FIELD_CHARACTERS) {
            throw BaseTableError("Pole " + where(bytes_, start) + " je delší než " +
                                 std::to_string(MAX_FIELD_CHARACTERS) + " znaků.");
        }
        return end;
    }

    std::string_view pick(Slot exact, Slot lower) const {
        return values_[exact].empty() ? values_[lower] : values_[exact];
    }

    std::string_view bytes_;
    CsvScanner scanner_;
    std::vector<Slot> slot_of_column_;
    std::array<std::string_view, SLOT_COUNT> values_{};
    std::array<std::string, SLOT_COUNT> buffers_{};
    std::string spare_;
    TextStore texts_;
};

std::string utf8_name(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

} // namespace

Rows read_base_table(std::string_view bytes) {
    check_encoding(bytes);
    return TableReader(bytes).read();
}

Rows read_base_table_file(const std::filesystem::path& file) {
    std::error_code error;
    // An error other than "not there" is left for the read to report with its own text.
    if (!std::filesystem::exists(file, error) && !error) {
        throw BaseTableError("Soubor " + utf8_name(file) + " nebyl nalezen.");
    }
    std::string bytes;
    try {
        bytes = read_whole_file(file);
    } catch (const std::system_error& failure) {
        throw BaseTableError("Soubor " + utf8_name(file) +
                             " nelze přečíst: " + failure.code().message());
    }
    return read_base_table(bytes);
}

} // namespace quorvane
