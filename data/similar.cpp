// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/similar.h"

#include "data/markup.h"
#include "data/text.h"
#include "data/warnings.h"
#include "data/words.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <unordered_map>

namespace quorvane {

namespace {

// Finds rows whose originals resemble a given row's, by edit distance over tokens, which are words
// and markup spans, instead of characters. The SimilarIndex constructor groups rows by original
// without the id prefix and stores packed lists from token to originals and from original to rows.
// matches counts shared tokens through these lists, bounds each candidate's score and computes the
// full distance only where the bound allows it. word_diff and carry_numbers need no index: they
// compare two originals, and fit the numbers of a match's translation to the current original.
bool is_token_char(UChar32 c) {
    const CharClass kind = char_class(c);
    return kind == CharClass::Letter || kind == CharClass::Mark || kind == CharClass::Digit;
}

// Where the text after the id prefix begins: 0 without one.
std::size_t after_id_prefix(std::string_view source, const std::vector<MarkupSpan>& spans) {
    // Only blanks may stand before the prefix. If the first span is "{=abc}" at position 0 with
    // size 6, the result is 6; a "{=" span after other text is ordinary markup and gives 0.
    if (spans.empty() || !source.substr(spans.front().pos).starts_with("{=") ||
        !trimmed(source.substr(0, spans.front().pos)).empty()) {
        return 0;
    }
    return spans.front().pos + spans.front().size;
}

// Reads an original's tokens into room that serves again, as similarity_tokens defines them.
class TokenReader {
public:
    // The returned list belongs to the reader and the next read overwrites it, so a caller that
    // needs two lists at once must copy one or use a second reader.
    const std::vector<SimilarToken>& read(std::string_view source) {
        tokens_.clear();
        markup_token_spans(source, spans_);
        std::size_t from = after_id_prefix(source, spans_);
        for (const MarkupSpan& span : spans_) {
            if (span.pos < from) {
                continue; // the id prefix
            }
            // The words before a span go in ahead of it, which keeps the tokens in text order. The
            // span is kept exactly as written, so markup that differs only in case counts as a
            // different token.
            read_words(source, from, span.pos);
            tokens_.push_back(
                {span.pos, span.size, std::string(source.substr(span.pos, span.size))});
            from = span.pos + span.size;
        }
        read_words(source, from, source.size());
        return tokens_;
    }

private:
    // Splits a stretch without markup into runs of letters, marks and digits: "Go 2x!" gives "go"
    // and "2x". Since each stretch is read separately, a word with markup in its middle becomes
    // two words with the markup between them.
    void read_words(std::string_view source, std::size_t from, std::size_t to) {
        const std::string_view stretch = source.substr(from, to - from);
        std::size_t start = 0;
        bool in_run = false;
        bool ascii = true;
        const auto end_run = [&](std::size_t end) {
            const std::string_view run = stretch.substr(start, end - start);
            std::string text;
            // A pure ASCII run is lowered in place; a run with any other character goes through
            // to_lower.
            if (ascii) {
                text.assign(run);
                for (char& c : text) {
                    if (c >= 'A' && c <= 'Z') {
                        c = static_cast<char>(c - 'A' + 'a');
                    }
                }
            } else {
                text = to_lower(run);
            }
            // start counts from the beginning of the stretch, so from is added to give a position
            // in the whole original.
            tokens_.push_back({from + start, end - start, std::move(text)});
        };
        for_each_code_point(stretch, [&](std::size_t pos, std::size_t, UChar32 c) {
            const bool inside = is_token_char(c);
            if (inside && !in_run) {
                start = pos;
                ascii = true;
            } else if (!inside && in_run) {
                end_run(pos);
            }
            in_run = inside;
            ascii = ascii && (!inside || c < 0x80);
        });
        // A run that reaches the end of the stretch has no following character to close it.
        if (in_run) {
            end_run(stretch.size());
        }
    }

    std::vector<MarkupSpan> spans_;
    std::vector<SimilarToken> tokens_;
};

// The Levenshtein distance of two sequences, or more than limit once it must exceed it.
template <typename T>
std::size_t token_distance(const std::vector<T>& a, const std::vector<T>& b, std::size_t limit) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // Two rows of the distance table are enough, because a cell depends only on its own row and
    // the one before.
    std::vector<std::size_t> previous(m + 1);
    std::vector<std::size_t> current(m + 1);
    for (std::size_t j = 0; j <= m; ++j) {
        // Making j tokens out of none takes j insertions.
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        std::size_t row_min = current[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({replace, previous[j] + 1, current[j - 1] + 1});
            row_min = std::min(row_min, current[j]);
        }
        // The smallest value of a row never falls in later rows, so once it is over the limit the
        // final distance must be too.
        if (row_min > limit) {
            return limit + 1;
        }
        std::swap(previous, current);
    }
    // The swap has moved the last finished row into previous. With an empty a the loop never ran,
    // and this is m.
    return previous[m];
}

// Gives the percentage of the longer sequence left unchanged, rounded down: 7 and 6 tokens at
// distance 2 give 100 * 5 / 7 = 71. Two empty sequences score 0, and the check on distance also
// keeps the unsigned subtraction from wrapping.
int score_of(std::size_t n, std::size_t m, std::size_t distance) {
    const std::size_t longer = std::max(n, m);
    if (longer == 0 || distance >= longer) {
        return 0;
    }
    return static_cast<int>(100 * (longer - distance) / longer);
}

// The largest distance that still scores min_score.
std::size_t distance_limit(std::size_t n, std::size_t m, int min_score) {
    const std::size_t longer = std::max(n, m);
    // The division rounds up the number of tokens that must stay. For 7 tokens and a min_score of
    // 60 that is (420 + 99) / 100 = 5, so the limit is 2: distance 2 scores 71, distance 3 only
    // 57. min_score must lie between 0 and 100, or the subtraction can wrap.
    return longer - (static_cast<std::size_t>(min_score) * longer + 99) / 100;
}

std::string_view text_of(const SimilarToken& token) {
    return token.text;
}

} // namespace

std::vector<SimilarToken> similarity_tokens(std::string_view source) {
    TokenReader reader;
    // Returns a copy, since the reader and its list end with this call.
    return reader.read(source);
}

int similarity_score(const std::vector<SimilarToken>& a, const std::vector<SimilarToken>& b) {
    std::vector<std::string_view> left;
    std::vector<std::string_view> right;
    std::ranges::transform(a, std::back_inserter(left), text_of);
    std::ranges::transform(b, std::back_inserter(right), text_of);
    const std::size_t longer = std::max(a.size(), b.size());
    // A distance cannot exceed the longer length, so this limit never cuts the calculation short.
    return score_of(a.size(), b.size(), token_distance(left, right, longer));
}

std::string_view merge_original(std::string_view source) {
    const std::string_view text = trimmed(source);
    // Only an original that starts with "{=" is read by the tokenizer: the index reads them all.
    if (!text.starts_with("{=")) {
        return text;
    }
    // Trimmed again for blanks between the prefix and the text, so that an original with a prefix
    // and the same one without it become equal keys. The result is a view into source.
    return trimmed(text.substr(after_id_prefix(text, markup_token_spans(text))));
}

void SimilarIndex::Lists::add(const std::vector<std::uint32_t>& ascending) {
    // Only the start of a list is stored; it ends where the next one starts. A list's number is
    // its place in the order of the add calls.
    begin_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    std::uint32_t last = 0;
    for (const std::uint32_t number : ascending) {
        // Each number is stored as its difference from the one before, in groups of seven bits,
        // lowest first, with the high bit set while more follow. 300 and 305 become the
        // differences 300 and 5, and so the bytes AC 02 05. Ascending input keeps the differences
        // small.
        std::uint32_t delta = number - last;
        last = number;
        while (delta >= 0x80) {
            bytes_.push_back(static_cast<std::uint8_t>(delta | 0x80));
            delta >>= 7;
        }
        bytes_.push_back(static_cast<std::uint8_t>(delta));
    }
}

// Undoes the packing of add and visits the numbers in ascending order. AC 02 gives 44 + (2 << 7) =
// 300, and the next byte, 05, adds up to 305. list must be the number of an added list.
template <typename Visit> void SimilarIndex::Lists::for_each(std::size_t list, Visit visit) const {
    // The last list has no successor and runs to the end of the bytes.
    const std::size_t end = list + 1 < begin_.size() ? begin_[list + 1] : bytes_.size();
    std::uint32_t number = 0;
    for (std::size_t at = begin_[list]; at < end;) {
        std::uint32_t delta = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = bytes_[at++];
            delta |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        number += delta;
        visit(number);
    }
}

std::size_t SimilarIndex::Lists::memory_bytes() const {
    // Counts reserved room as well as used room, which is why the constructor shrinks both lists
    // when they are complete.
    return begin_.capacity() * sizeof(std::uint32_t) + bytes_.capacity();
}

void SimilarIndex::Lists::shrink() {
    begin_.shrink_to_fit();
    bytes_.shrink_to_fit();
}

SimilarIndex::SimilarIndex(const Rows& rows) : rows_(rows.size()) {
    // Each original once, by its text: the views into the rows serve only while building.
    std::unordered_map<std::string_view, std::uint32_t> original_of;
    std::vector<std::vector<std::uint32_t>> rows_of;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A new original takes the next free number, which is also its place in rows_of. Originals
        // A, B, A give A the number 0 with rows 0 and 2, and B the number 1 with row 1. Rows are
        // visited in order, so each list is ascending, as Lists::add expects.
        const auto [found, added] = original_of.try_emplace(
            merge_original(rows[row].Source.view()), static_cast<std::uint32_t>(rows_of.size()));
        if (added) {
            rows_of.emplace_back();
        }
        rows_of[found->second].push_back(static_cast<std::uint32_t>(row));
    }
    // Lets go of the map's entries before the token lists grow.
    original_of = {};
    std::vector<std::vector<std::uint32_t>> originals_of;
    TokenReader reader;
    std::vector<std::uint32_t> distinct;
    token_count_.reserve(rows_of.size());
    for (std::size_t original = 0; original < rows_of.size(); ++original) {
        // One row is enough for each original: its rows differ at most in prefix and outer blanks,
        // which give no tokens.
        const std::vector<SimilarToken>& tokens =
            reader.read(rows[rows_of[original].front()].Source.view());
        // Counts are held in 16 bits, so a longer original is recorded as 65535 tokens instead of
        // wrapping to a small number.
        token_count_.push_back(static_cast<std::uint16_t>(
            std::min<std::size_t>(tokens.size(), std::numeric_limits<std::uint16_t>::max())));
        distinct.clear();
        for (const SimilarToken& token : tokens) {
            const auto [found, added] =
                ids_.try_emplace(token.text, static_cast<std::uint32_t>(originals_of.size()));
            if (added) {
                originals_of.emplace_back();
            }
            distinct.push_back(found->second);
        }
        // Sorting brings repeated tokens together for the erase, so an original enters a token's
        // list once, however often it holds the token.
        std::ranges::sort(distinct);
        // Not std::ranges::unique: clang 14 cannot build its subrange over libstdc++ 12's.
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (const std::uint32_t id : distinct) {
            originals_of[id].push_back(static_cast<std::uint32_t>(original));
        }
        // Must run once per original in number order, because the list's number is the original's.
        // The unpacked rows are freed right after, so both forms of the whole table are not held
        // together.
        rows_of_original_.add(rows_of[original]);
        rows_of[original] = {};
    }
    for (const std::vector<std::uint32_t>& list : originals_of) {
        originals_of_token_.add(list);
    }
    rows_of_original_.shrink();
    originals_of_token_.shrink();
}

std::uint32_t SimilarIndex::token_id(std::string_view token) const {
    const auto found = ids_.find(token);
    return found == ids_.end() ? NO_TOKEN : found->second;
}

std::size_t SimilarIndex::memory_bytes() const {
    std::size_t bytes = originals_of_token_.memory_bytes() + rows_of_original_.memory_bytes() +
                        token_count_.capacity() * sizeof(std::uint16_t) +
                        ids_.bucket_count() * sizeof(void*);
    for (const auto& [text, id] : ids_) {
        // An estimate: each entry is taken to cost two pointers besides its pair, and a text of up
        // to 15 characters is taken to lie inside the string object, while a longer one adds its
        // own buffer and terminator.
        bytes += sizeof(std::pair<const std::string, std::uint32_t>) + 2 * sizeof(void*) +
                 (text.capacity() > 15 ? text.capacity() + 1 : 0);
    }
    return bytes;
}

std::vector<SimilarMatch> SimilarIndex::matches(const Rows& rows, const std::vector<bool>& checked,
                                                std::size_t row, std::size_t limit) const {
    // The index keeps no texts of rows, so the caller must pass the table it was built from; only
    // the number of rows is compared.
    if (row >= rows.size() || rows.size() != rows_ || limit == 0) {
        return {};
    }
    TokenReader reader;
    const std::vector<SimilarToken>& tokens = reader.read(rows[row].Source.view());
    const std::size_t n = tokens.size();
    // Besides having nothing to compare, n = 0 could make the division for the bound below divide
    // by zero.
    if (n == 0) {
        return {};
    }
    std::vector<std::uint32_t> ids;
    ids.reserve(n);
    for (const SimilarToken& token : tokens) {
        ids.push_back(token_id(token.text));
    }
    // A candidate shares at most as many tokens as the current original holds of the kinds both
    // have, and scores at most that share of the longer one: a bound before the full distance.
    std::vector<std::uint32_t> kinds = ids;
    // Sorting puts equal tokens side by side, so each kind's list is walked once, with the number
    // of its occurrences as weight.
    std::ranges::sort(kinds);
    std::vector<std::uint16_t> shared(token_count_.size());
    std::vector<std::uint32_t> touched;
    for (std::size_t i = 0; i < kinds.size();) {
        std::size_t j = i;
        while (j < kinds.size() && kinds[j] == kinds[i]) {
            ++j;
        }
        // A token the index does not know has no list to walk.
        if (kinds[i] != NO_TOKEN) {
            const auto weight = static_cast<std::uint32_t>(j - i);
            originals_of_token_.for_each(kinds[i], [&](std::uint32_t original) {
                std::uint16_t& count = shared[original];
                // A weight is at least 1, so a zero means the original is met for the first time
                // and touched gets it once.
                if (count == 0) {
                    touched.push_back(original);
                }
                // Stops at 65535: wrapping round would make the bound too low and could lose a
                // match.
                count = static_cast<std::uint16_t>(std::min<std::uint32_t>(count + weight, 0xFFFF));
            });
        }
        i = j;
    }
    std::array<std::vector<std::uint32_t>, 101> by_bound;
    for (const std::uint32_t original : touched) {
        const std::size_t m = token_count_[original];
        // For a current "a a b" and a candidate "a c", a counts twice, so common is min(2, 3, 2) =
        // 2 and the bound is 200 / 3 = 66. The real distance is 2 and the score 33: the bound may
        // be too high but not too low.
        const std::size_t common = std::min<std::size_t>({shared[original], n, m});
        const int bound = static_cast<int>(100 * common / std::max(n, m));
        if (bound >= MIN_SIMILAR_SCORE) {
            by_bound[static_cast<std::size_t>(bound)].push_back(original);
        }
    }

    std::vector<SimilarMatch> found;
    std::vector<int> best_scores;
    // Tells the score a new match must reach to get among the first limit. With limit 2 and scores
    // 90, 70 and 80 it is 80; while there are fewer matches than limit, the general minimum
    // applies.
    const auto floor_score = [&]() {
        if (found.size() < limit) {
            return MIN_SIMILAR_SCORE;
        }
        best_scores.clear();
        for (const SimilarMatch& match : found) {
            best_scores.push_back(match.score);
        }
        std::ranges::nth_element(best_scores, best_scores.begin() + static_cast<long>(limit - 1),
                                 std::greater<>());
        return best_scores[limit - 1];
    };
    std::vector<std::uint32_t> other_ids;
    TokenReader other_reader;
    std::unordered_map<std::string_view, std::size_t> match_of; // translation → its match
    for (int bound = 100; bound >= MIN_SIMILAR_SCORE; --bound) {
        const std::vector<std::uint32_t>& bucket = by_bound[static_cast<std::size_t>(bound)];
        // Originals bound no higher than the fifth match's score can still tie with it.
        if (bucket.empty()) {
            continue;
        }
        // Buckets come in falling order of bound, so no later one can reach the floor either. The
        // floor is checked per bucket, so found can grow past limit and is cut at the end.
        if (bound < floor_score()) {
            break;
        }
        for (const std::uint32_t original : bucket) {
            // -1 means not calculated yet, 0 means too different. The distance is found at the
            // first other row with a translation, so an original without one costs none, and the
            // remaining rows reuse the result.
            int score = -1;
            // Equal translations are joined within one original only; the same translation under
            // another original is a match of its own.
            match_of.clear();
            rows_of_original_.for_each(original, [&](std::uint32_t other) {
                const std::string_view translation = trimmed(rows[other].Target.view());
                if (other == row || translation.empty() || score == 0) {
                    return;
                }
                if (score < 0) {
                    other_ids.clear();
                    for (const SimilarToken& token : other_reader.read(rows[other].Source.view())) {
                        other_ids.push_back(token_id(token.text));
                    }
                    const std::size_t m = other_ids.size();
                    // Comparing token numbers spares the string comparisons. A distance over the
                    // limit may be cut short, but it scores below the minimum either way.
                    score = score_of(
                        n, m,
                        token_distance(ids, other_ids, distance_limit(n, m, MIN_SIMILAR_SCORE)));
                    if (score < MIN_SIMILAR_SCORE) {
                        score = 0;
                        return;
                    }
                }
                // found.size() is the index the new match gets from the push_back below. Rows come
                // in ascending order, so a match carries the first row with its translation; later
                // ones raise its count and can make it checked.
                const auto [group, added] = match_of.try_emplace(translation, found.size());
                if (added) {
                    found.push_back({other, score, 1, checked[other]});
                    return;
                }
                SimilarMatch& match = found[group->second];
                ++match.count;
                match.checked = match.checked || checked[other];
            });
        }
    }
    // No two matches have the same row, so the last comparison settles every tie and the order is
    // the same on each run.
    std::ranges::sort(found, [](const SimilarMatch& a, const SimilarMatch& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        if (a.checked != b.checked) {
            return a.checked;
        }
        return a.row < b.row;
    });
    if (found.size() > limit) {
        found.resize(limit);
    }
    return found;
}

std::vector<DiffPart> word_diff(std::string_view current_source, std::string_view match_source) {
    const std::vector<SimilarToken> a = similarity_tokens(current_source);
    const std::vector<SimilarToken> b = similarity_tokens(match_source);
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // The whole table is kept, unlike in token_distance, because the walk back below needs every
    // row of it. It takes (n + 1) * (m + 1) cells.
    std::vector<std::size_t> cost((n + 1) * (m + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return cost[i * (m + 1) + j];
    };
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = 0; j <= m; ++j) {
            if (i == 0 || j == 0) {
                at(i, j) = i + j;
                continue;
            }
            at(i, j) = std::min({at(i - 1, j - 1) + (a[i - 1].text == b[j - 1].text ? 0 : 1),
                                 at(i - 1, j) + 1, at(i, j - 1) + 1});
        }
    }
    // The alignment from the end back: for each token of the match whether it is kept, and the
    // current original's tokens that go before it.
    std::vector<bool> kept(m, false);
    // One place more than the match has tokens, for those lacking after its last one.
    std::vector<std::vector<std::size_t>> lacking_before(m + 1);
    for (std::size_t i = n, j = m; i > 0 || j > 0;) {
        // Among equal alignments, a lacking token goes as late as it can, so what the match
        // has instead comes first.
        if (i > 0 && j > 0 && a[i - 1].text == b[j - 1].text && at(i, j) == at(i - 1, j - 1)) {
            kept[--j] = true;
            --i;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            // For a current "take red sword" and a match "take sword", "sword" is kept first, then
            // "red" lands here at j = 1, and "take" is kept. The parts are Same "take", Lacking
            // "red", Same " sword".
            lacking_before[j].push_back(--i);
        } else if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + 1) {
            lacking_before[j].push_back(--i); // replaced: lacking after the extra one
            --j;
        } else {
            // The match has a token the current original lacks: it stays unkept and is shown as
            // Extra.
            --j;
        }
    }
    std::vector<DiffPart> parts;
    const auto add = [&](DiffPart::Kind kind, std::string_view text) {
        if (text.empty()) {
            return;
        }
        // Neighbouring parts of one kind are joined, but lacking tokens stay separate, since the
        // text between them is not recorded.
        if (!parts.empty() && parts.back().kind == kind && kind != DiffPart::Kind::Lacking) {
            parts.back().text += text;
            return;
        }
        parts.push_back({kind, std::string(text)});
    };
    const auto add_lacking = [&](std::size_t j) {
        // The walk went from the end to the start, so reading the list in reverse restores the
        // order of the current original.
        for (auto i = lacking_before[j].rbegin(); i != lacking_before[j].rend(); ++i) {
            add(DiffPart::Kind::Lacking, a[*i].text);
        }
    };
    const std::size_t start = after_id_prefix(match_source, markup_token_spans(match_source));
    // Everything before the first token, or the whole text after the prefix when there are no
    // tokens. From here on the Same and Extra parts together cover the match's original without a
    // gap.
    add(DiffPart::Kind::Same,
        match_source.substr(start, m > 0 ? b[0].pos - start : std::string_view::npos));
    add_lacking(0);
    for (std::size_t j = 0; j < m; ++j) {
        add(kept[j] ? DiffPart::Kind::Same : DiffPart::Kind::Extra,
            match_source.substr(b[j].pos, b[j].size));
        add_lacking(j + 1);
        const std::size_t end = b[j].pos + b[j].size;
        // Blanks and punctuation between tokens are not compared, so they count as Same even where
        // the current original has others.
        add(DiffPart::Kind::Same,
            match_source.substr(end, (j + 1 < m ? b[j + 1].pos : match_source.size()) - end));
    }
    return parts;
}

CarriedNumbers carry_numbers(std::string_view match_source, std::string_view match_target,
                             std::string_view current_source) {
    CarriedNumbers carried{std::string(match_target), {}};
    const std::vector<TextNumber> from = text_numbers(match_source);
    const std::vector<TextNumber> to = text_numbers(current_source);
    // Numbers are paired by their order in the two originals, which works only when both have
    // equally many. Otherwise the translation is returned as it is, with no changes listed.
    if (from.empty() || from.size() != to.size()) {
        return carried;
    }
    std::map<std::string, std::size_t, std::less<>> seen; // value → how often in the translation
    std::string text;
    std::size_t done = 0;
    for (const TextNumber& number : text_numbers(match_target)) {
        std::vector<std::size_t> places;
        for (std::size_t k = 0; k < from.size(); ++k) {
            if (from[k].value == number.value) {
                places.push_back(k);
            }
        }
        // A number that is not in the match's original is left alone; done does not move, so it is
        // copied with the next stretch of text.
        if (places.empty()) {
            continue;
        }
        const std::size_t j = seen[number.value]++;
        // Repeated values are handed out in order, and surplus ones take the last place. If the
        // originals have 5, 5 and 3, 7, a translation with 5, 5, 5 gets 3, 7, 7.
        const TextNumber& target = to[places[std::min(j, places.size() - 1)]];
        const std::string_view written = match_target.substr(number.pos, number.size);
        const std::string_view replacement = current_source.substr(target.pos, target.size);
        text.append(match_target.substr(done, number.pos - done));
        text.append(replacement);
        done = number.pos + number.size;
        // Only a number whose written form really changes is reported.
        if (written != replacement) {
            carried.changed.emplace_back(written, replacement);
        }
    }
    // Copies the rest after the last replaced number, or the whole translation if none was
    // replaced.
    text.append(match_target.substr(done));
    carried.text = std::move(text);
    return carried;
}

} // namespace quorvane
