// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "translation_row.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane {

// The table's own translation memory: for the row being edited, the other rows whose originals
// read nearly the same and that have a translation.
//
// An original is read as a list of tokens: the id prefix "{=…}" at its start is dropped, every
// other token of the markup check's tokenizer is one token as written, every maximal run of
// letters, combining marks and decimal digits is one token in Unicode's default lower case (as
// the search reads it), and everything else only separates them.

struct SimilarToken {
    std::size_t pos; // where it lies in the original, in bytes
    std::size_t size;
    std::string text; // as compared: a word in lower case, markup as written

    bool operator==(const SimilarToken&) const = default;
};

std::vector<SimilarToken> similarity_tokens(std::string_view source);

// floor(100 × (max(n, m) − d) / max(n, m)) for token counts n and m and their Levenshtein
// distance d (insert, delete and replace cost 1); 0 when either has no tokens.
int similarity_score(const std::vector<SimilarToken>& a, const std::vector<SimilarToken>& b);

// The original as two rows are merged by: without its id prefix, trimmed.
std::string_view merge_original(std::string_view source);

constexpr int MIN_SIMILAR_SCORE = 30;
constexpr std::size_t SHOWN_MATCHES = 5;

// Rows with the same original (merge_original) and the same trimmed translation are one match.
struct SimilarMatch {
    std::size_t row; // its first row
    int score;
    std::size_t count = 1; // its rows
    bool checked = false;  // one of its rows is checked

    bool operator==(const SimilarMatch&) const = default;
};

// The originals of each token, over the originals, which never change: the translations and
// marks are read when asked, so the index follows every change of the rows without being told.
// Rows that read the same original (merge_original) are one entry, whose tokens are read once
// for all of them; the index holds numbers only (of tokens, originals and rows, the ascending
// lists as deltas of a few bytes) and reads a candidate's tokens again from its first row.
class SimilarIndex {
public:
    SimilarIndex() = default;
    explicit SimilarIndex(const Rows& rows);

    std::size_t size() const { return rows_; }

    // The matches of the row, at most limit, best first: by score, checked before unchecked,
    // then by their first row. rows and checked are the rows built over as they are now.
    std::vector<SimilarMatch> matches(const Rows& rows, const std::vector<bool>& checked,
                                      std::size_t row, std::size_t limit = SHOWN_MATCHES) const;

    // The bytes the index holds, for its benchmark.
    std::size_t memory_bytes() const;

private:
    static constexpr std::uint32_t NO_TOKEN = UINT32_MAX;

    // Ascending numbers, each list as the deltas from the one before, 7 bits a byte.
    class Lists {
    public:
        void add(const std::vector<std::uint32_t>& ascending);
        std::size_t size() const { return begin_.size(); }
        template <typename Visit> void for_each(std::size_t list, Visit visit) const;
        std::size_t memory_bytes() const;
        void shrink();

    private:
        std::vector<std::uint32_t> begin_; // per list, where its bytes start
        std::vector<std::uint8_t> bytes_;
    };

    std::uint32_t token_id(std::string_view token) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    std::size_t rows_ = 0;
    std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> ids_;
    Lists originals_of_token_;               // per token id
    Lists rows_of_original_;                 // per original, its first row first
    std::vector<std::uint16_t> token_count_; // per original, capped
};

// How a word diff reads the match's original against the current one.
struct DiffPart {
    enum class Kind : std::uint8_t { Same, Extra, Lacking };
    Kind kind;
    std::string text; // Same and Extra: a stretch of the match's original; Lacking: the token

    bool operator==(const DiffPart&) const = default;
};

// The match's original as stretches, its tokens that a least-edit alignment with the current
// original does not keep marked Extra, and the current original's tokens that it lacks as
// Lacking right after the token of the match they would follow.
std::vector<DiffPart> word_diff(std::string_view current_source, std::string_view match_source);

// A match's translation made for the current row: when both originals hold the same count of
// numbers (as the Numbers warning reads them), each number of the translation that equals the
// k-th number of the match's original becomes the k-th number of the current original (the
// j-th such number of the translation pairs with the j-th k of that value, the rest with the
// last).
struct CarriedNumbers {
    std::string text;
    std::vector<std::pair<std::string, std::string>> changed; // from → to, in text order
};

CarriedNumbers carry_numbers(std::string_view match_source, std::string_view match_target,
                             std::string_view current_source);

} // namespace quorvane
