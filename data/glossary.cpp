// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/glossary.h"

#include "data/markup.h"
#include "data/text.h"
#include "data/words.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <utility>

namespace quorvane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// A glossary word this long or longer that the dictionary cannot stem matches by its start.
constexpr std::size_t MIN_PREFIX_WORD_LETTERS = 4;

constexpr std::uint64_t FNV_OFFSET = 14695981039346656037ULL;
constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;

// FNV-1a: a word's hash grows byte by byte, so the reader has those of "cogs" and "cog" at once.
std::uint64_t word_hash(std::string_view word) {
    std::uint64_t hash = FNV_OFFSET;
    for (const char c : word) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * FNV_PRIME;
    }
    return hash;
}

// The hash the forms are kept by: word_hash's, so a reader grows it as the word's bytes come.
std::uint64_t form_hash(std::string_view word) {
    return word_hash(word);
}

// A longer text's hash, eight bytes at a time: an original is hashed whole for every row.
std::uint64_t text_hash(std::string_view text) {
    const auto mixed = [](std::uint64_t bits) {
        bits ^= bits >> 33;
        bits *= 0xFF51AFD7ED558CCDULL;
        return bits ^ (bits >> 29);
    };
    std::uint64_t hash = FNV_OFFSET ^ text.size();
    std::size_t pos = 0;
    for (; pos + sizeof(std::uint64_t) <= text.size(); pos += sizeof(std::uint64_t)) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + pos, sizeof chunk);
        hash = (hash ^ chunk) * FNV_PRIME;
        hash ^= hash >> 32;
    }
    std::uint64_t rest = 0;
    for (; pos < text.size(); ++pos) {
        rest = rest << 8 | static_cast<std::uint8_t>(text[pos]);
    }
    return mixed(hash ^ rest);
}

// Words to values by a hash, which the caller has already: open addressing over
// entries that stay where they are.
template <typename Value> class HashedWords {
public:
    Value* find(std::uint64_t hash, std::string_view word) {
        if (slots_.empty()) {
            return nullptr;
        }
        for (std::size_t slot = hash & (slots_.size() - 1);;
             slot = (slot + 1) & (slots_.size() - 1)) {
            const Slot& at = slots_[slot];
            if (at.entry == nullptr) {
                return nullptr;
            }
            if (at.hash == hash && at.entry->word == word) {
                return &at.entry->value;
            }
        }
    }
    const Value* find(std::uint64_t hash, std::string_view word) const {
        return const_cast<HashedWords*>(this)->find(hash, word);
    }
    // The word must not be there yet.
    Value& add(std::uint64_t hash, std::string_view word, Value value) {
        if ((entries_.size() + 1) * 2 > slots_.size()) {
            grow();
        }
        entries_.push_back({std::string(word), std::move(value)});
        place({hash, &entries_.back()});
        return entries_.back().value;
    }

private:
    struct Entry {
        std::string word;
        Value value;
    };
    // The hash beside its entry, so a probe past other words reads no entry of theirs.
    struct Slot {
        std::uint64_t hash = 0;
        Entry* entry = nullptr;
    };

    void place(Slot placed) {
        std::size_t slot = placed.hash & (slots_.size() - 1);
        while (slots_[slot].entry != nullptr) {
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = placed;
    }
    void grow() {
        std::vector<Slot> old = std::exchange(slots_, {});
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        for (const Slot& slot : old) {
            if (slot.entry != nullptr) {
                place(slot);
            }
        }
    }

    std::deque<Entry> entries_; // where they stay
    std::vector<Slot> slots_;
};

bool is_glossary_word_char(UChar32 c) {
    const CharClass kind = char_class(c);
    return kind == CharClass::Letter || kind == CharClass::Mark || kind == CharClass::Digit;
}

// The words of a text, lower-cased, into room that serves again: each read's words are views
// into the reader, valid until its next read. Letters are lower-cased one by one (ICU's simple
// mapping), which for words compared with words is the full mapping's result.
class WordReader {
public:
    // markup_removed: the caller has taken the tokens out already (the warnings' plain texts).
    // Each word's hashes are word_hash's, as the English terms are found.
    void read(std::string_view text, bool markup_removed = false) {
        words_.clear();
        read_words<true>(text, markup_removed, [this](std::string_view, const Word& word) {
            words_.push_back(word);
            return true;
        });
    }
    // Each word in turn, with its form_hash, to on_word(word, hash), which answers whether to go
    // on; the words are not kept. A translation is read so, up to the word that settles it.
    template <typename OnWord>
    void read_for_forms(std::string_view text, bool markup_removed, OnWord on_word) {
        if (!markup_removed) {
            read_words<false>(text, markup_removed, on_word);
            return;
        }
        // Without tokens to step over, a word is a run of letters read in one tight loop: this
        // is most of the glossary's share in the check of every row.
        make_room(text);
        auto* out = reinterpret_cast<std::uint8_t*>(lower_.data());
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const std::size_t size = text.size();
        std::size_t length = 0;
        std::size_t start = 0;
        std::uint64_t hash = FNV_OFFSET; // form_hash's, as the word's bytes come
        for (std::size_t pos = 0; pos < size;) {
            const UChar32 c = next_folded(bytes, pos, size);
            if (c == 0) {
                if (length > start) {
                    const std::string_view word(lower_.data() + start, length - start);
                    if (!on_word(word, hash)) {
                        return;
                    }
                }
                start = length;
                hash = FNV_OFFSET;
            } else if (c < 0x80) {
                out[length++] = static_cast<std::uint8_t>(c);
                hash = (hash ^ static_cast<std::uint8_t>(c)) * FNV_PRIME;
            } else {
                std::size_t from = length;
                U8_APPEND_UNSAFE(out, length, c); // a code point read: room enough
                for (; from < length; ++from) {
                    hash = (hash ^ out[from]) * FNV_PRIME;
                }
            }
        }
        if (length > start) {
            const std::string_view word(lower_.data() + start, length - start);
            on_word(word, hash);
        }
    }

    std::size_t size() const { return words_.size(); }
    std::string_view operator[](std::size_t word) const {
        return std::string_view(lower_).substr(words_[word].start,
                                               words_[word].end - words_[word].start);
    }
    // The word's hash, and (read) those of it less its last one and two bytes.
    std::uint64_t hash(std::size_t word, std::size_t less = 0) const {
        return words_[word].hashes[less];
    }

private:
    struct Word {
        std::size_t start;
        std::size_t end;
        std::array<std::uint64_t, 3> hashes;
    };

    // Room for the lowercase of every code point (never more than twice its bytes); the room
    // only grows, as a shorter text after a longer one would have the rest filled again.
    void make_room(std::string_view text) {
        if (const std::size_t room = 2 * text.size() + U8_MAX_LENGTH; lower_.size() < room) {
            lower_.resize(room);
        }
    }

    // The code point at pos, lower-cased when it belongs to a word, else 0; pos moves past it.
    static UChar32 next_folded(const std::uint8_t* bytes, std::size_t& pos, std::size_t size) {
        const std::uint8_t lead = bytes[pos];
        if (lead < 0x80) {
            ++pos;
            return ASCII_WORD_BYTES[lead];
        }
        if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < size && U8_IS_TRAIL(bytes[pos + 1])) {
            const UChar32 c = TWO_BYTE_WORD_CHARS[static_cast<std::size_t>(
                ((lead & 0x1F) << 6 | (bytes[pos + 1] & 0x3F)) - 0x80)];
            pos += 2;
            return c;
        }
        auto at = static_cast<std::int32_t>(pos);
        UChar32 c = 0;
        U8_NEXT(bytes, at, static_cast<std::int32_t>(size), c);
        pos = static_cast<std::size_t>(at);
        return is_glossary_word_char(c) ? u_tolower(c) : 0;
    }

    template <bool WordHashes, typename OnWord>
    void read_words(std::string_view text, bool markup_removed, OnWord on_word) {
        tokens_.clear();
        if (!markup_removed) {
            markup_token_spans(text, tokens_);
        }
        make_room(text);
        auto* out = reinterpret_cast<std::uint8_t*>(lower_.data());
        std::size_t length = 0;
        std::size_t next_token = 0;
        bool in_word = false;
        bool done = false;
        Word word{};
        std::uint64_t hash = FNV_OFFSET;
        const auto end_word = [&] {
            if (in_word) {
                word.end = length;
                const std::string_view read =
                    std::string_view(lower_).substr(word.start, length - word.start);
                if constexpr (WordHashes) {
                    word.hashes[0] = hash;
                    done = !on_word(read, word);
                } else {
                    done = !on_word(read, form_hash(read));
                }
                in_word = false;
            }
        };
        const auto add_byte = [&](std::uint8_t byte) {
            out[length++] = byte;
            if constexpr (WordHashes) {
                word.hashes[2] = word.hashes[1];
                word.hashes[1] = hash;
                hash = (hash ^ byte) * FNV_PRIME;
            }
        };
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const auto size = static_cast<std::int32_t>(text.size());
        std::int32_t pos = 0;
        while (pos < size && !done) {
            if (!tokens_.empty()) {
                const auto at = static_cast<std::size_t>(pos);
                while (next_token < tokens_.size() &&
                       tokens_[next_token].pos + tokens_[next_token].size <= at) {
                    ++next_token;
                }
                if (next_token < tokens_.size() && tokens_[next_token].pos <= at) {
                    end_word();
                    pos = static_cast<std::int32_t>(tokens_[next_token].pos +
                                                    tokens_[next_token].size);
                    continue;
                }
            }
            UChar32 c = bytes[pos];
            if (c < 0x80) {
                ++pos;
                const std::uint8_t folded = ASCII_WORD_BYTES[static_cast<std::size_t>(c)];
                if (folded == 0) {
                    end_word();
                    continue;
                }
                c = folded;
            } else if (c >= 0xC2 && c <= 0xDF && pos + 1 < size && U8_IS_TRAIL(bytes[pos + 1])) {
                // Two bytes, where Czech letters are: from a table rather than ICU's lookups.
                const UChar32 folded = TWO_BYTE_WORD_CHARS[static_cast<std::size_t>(
                    ((c & 0x1F) << 6 | (bytes[pos + 1] & 0x3F)) - 0x80)];
                pos += 2;
                if (folded == 0) {
                    end_word();
                    continue;
                }
                c = folded;
            } else {
                U8_NEXT(bytes, pos, size, c);
                if (!is_glossary_word_char(c)) {
                    end_word();
                    continue;
                }
                c = u_tolower(c);
            }
            if (!in_word) {
                word = {length, length, {FNV_OFFSET, FNV_OFFSET, FNV_OFFSET}};
                hash = FNV_OFFSET;
                in_word = true;
            }
            if (c < 0x80) {
                add_byte(static_cast<std::uint8_t>(c));
            } else {
                std::uint8_t encoded[U8_MAX_LENGTH];
                std::int32_t encoded_length = 0;
                U8_APPEND_UNSAFE(encoded, encoded_length, c); // a code point read: room enough
                for (std::int32_t k = 0; k < encoded_length; ++k) {
                    add_byte(encoded[k]);
                }
            }
        }
        end_word();
    }

    // Per ASCII byte: its lowercase when it is a letter or a digit, else 0.
    static constexpr std::array<std::uint8_t, 128> ASCII_WORD_BYTES = [] {
        std::array<std::uint8_t, 128> table{};
        for (int c = '0'; c <= '9'; ++c) {
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        }
        for (int c = 'a'; c <= 'z'; ++c) {
            table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
            table[static_cast<std::size_t>(c - 'a' + 'A')] = static_cast<std::uint8_t>(c);
        }
        return table;
    }();

    // Per code point from U+0080 to U+07FF: its lowercase when it is a word's, else 0.
    static inline const std::array<UChar32, 0x800 - 0x80> TWO_BYTE_WORD_CHARS = [] {
        std::array<UChar32, 0x800 - 0x80> table{};
        for (UChar32 c = 0x80; c < 0x800; ++c) {
            table[static_cast<std::size_t>(c - 0x80)] = is_glossary_word_char(c) ? u_tolower(c) : 0;
        }
        return table;
    }();

    std::vector<MarkupSpan> tokens_;
    std::string lower_;
    std::vector<Word> words_;
};

std::size_t letter_count(std::string_view word) {
    std::size_t letters = 0;
    for_each_code_point(word, [&](std::size_t, std::size_t, UChar32) { ++letters; });
    return letters;
}

// The word less its last code point.
std::string_view without_last_letter(std::string_view word) {
    std::size_t last = 0;
    for_each_code_point(word, [&](std::size_t pos, std::size_t, UChar32) { last = pos; });
    return word.substr(0, last);
}

// "Cogs" and "galleys" are the term "Cog", "galley".
bool is_english_word(std::string_view term_word, std::string_view word) {
    if (!word.starts_with(term_word)) {
        return false;
    }
    const std::string_view rest = word.substr(term_word.size());
    return rest.empty() || rest == "s" || rest == "es";
}

std::vector<std::string_view> split_on(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool has_word(std::string_view text) {
    return !glossary_words(text).empty();
}

} // namespace

std::optional<GlossaryTerms> parse_glossary(std::string_view content) {
    if (!is_valid_utf8(content) || content.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    GlossaryTerms terms;
    std::size_t start = 0;
    while (start <= content.size()) {
        const std::size_t end = std::min(content.find_first_of("\r\n", start), content.size());
        std::string_view line = trimmed(content.substr(start, end - start));
        start = end + 1;
        // An editor that kept a file's mark as text and wrote one of its own leaves several.
        while (line.starts_with(BYTE_ORDER_MARK)) {
            line = trimmed(line.substr(BYTE_ORDER_MARK.size()));
        }
        const std::size_t tab = line.find('\t');
        if (line.starts_with('#') || tab == std::string_view::npos) {
            continue;
        }
        const std::string_view rest = line.substr(tab + 1);
        const std::size_t note_tab = rest.find('\t');
        GlossaryTerm term{
            .english = trim(line.substr(0, tab)),
            .czech = trim(rest.substr(0, note_tab)),
            .note = note_tab == std::string_view::npos ? std::string()
                                                       : trim(rest.substr(note_tab + 1)),
        };
        if (has_word(term.english) && has_word(term.czech)) {
            terms.push_back(std::move(term));
        }
    }
    return terms;
}

std::string glossary_line(const GlossaryTerm& term) {
    std::string line = term.english + '\t' + term.czech;
    if (!term.note.empty()) {
        line += '\t' + term.note;
    }
    return line;
}

bool fits_glossary(const GlossaryTerm& term) {
    const auto fits = [](std::string_view field) {
        return field.find_first_of("\t\r\n") == std::string_view::npos &&
               trimmed(field).size() == field.size() && !field.starts_with(BYTE_ORDER_MARK);
    };
    return fits(term.english) && fits(term.czech) && fits(term.note) &&
           !term.english.starts_with('#') && has_word(term.english) && has_word(term.czech);
}

std::vector<std::string> glossary_words(std::string_view text) {
    WordReader reader;
    reader.read(text);
    std::vector<std::string> words;
    for (std::size_t word = 0; word < reader.size(); ++word) {
        words.emplace_back(reader[word]);
    }
    return words;
}

struct Glossary::WordForms {
    std::string word;               // lower-cased
    std::vector<std::string> forms; // the word and its stems, lower-cased, sorted, each once
    std::vector<std::uint32_t> form_ids = {}; // the forms' numbers in the glossary, sorted
    bool has_stem = false;
    bool term_word = false; // may match a word of a term's Czech
};

struct Glossary::Index {
    struct CzechWord {
        const WordForms* forms;
        std::string prefix; // without a stem: what a matching word starts with, or empty
    };
    using CzechForm = std::vector<CzechWord>;

    // Whether a translation's word matches a word of a term's Czech: they share a form, or the
    // term's word has no stem and the word starts with it less its last letter.
    static bool matches(const CzechWord& czech, const WordForms& word);
    // Whether the form matches the words from start on, word by word.
    static bool form_matches_at(const CzechForm& form, const std::vector<const WordForms*>& words,
                                std::size_t start) {
        for (std::size_t k = 0; k < form.size(); ++k) {
            if (!matches(form[k], *words[start + k])) {
                return false;
            }
        }
        return true;
    }

    StemLookup stems;
    HashedWords<std::uint32_t> form_ids; // a number for each form seen, so forms compare fast
    std::size_t form_count = 0;
    HashedWords<WordForms> cache; // by lower-cased word's form_hash; its values stay where they are
    std::vector<std::vector<std::string>> english; // per term
    std::vector<std::vector<CzechForm>> czech;     // per term
    // Per term whose forms are single words matched by their forms alone: the numbers of all
    // its forms' forms, sorted, so a word is tried against the term in one pass. Empty for
    // the others.
    std::vector<std::vector<std::uint32_t>> single_word_ids;
    // What makes a word a term word: one of these forms, or one of these starts.
    std::vector<bool> term_form_ids;
    std::vector<std::string_view> term_prefixes;

    static std::vector<std::uint32_t> single_word_ids_of(const std::vector<CzechForm>& forms) {
        std::vector<std::uint32_t> ids;
        for (const CzechForm& form : forms) {
            if (form.size() != 1 || !form.front().prefix.empty()) {
                return {};
            }
            ids.insert(ids.end(), form.front().forms->form_ids.begin(),
                       form.front().forms->form_ids.end());
        }
        std::ranges::sort(ids);
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }
    HashedWords<std::vector<std::uint32_t>> terms_by_first_word; // English
    // The terms of each original the warnings have read (without tokens): the originals never
    // change over a run, so each distinct one costs one reading for the glossary's life.
    HashedWords<std::vector<std::uint32_t>> terms_by_original;
};

namespace {

bool share_a_form(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) {
            return true;
        }
        *i < *j ? ++i : ++j;
    }
    return false;
}

} // namespace

bool Glossary::Index::matches(const CzechWord& czech, const WordForms& word) {
    return share_a_form(czech.forms->form_ids, word.form_ids) ||
           (!czech.prefix.empty() && word.word.starts_with(czech.prefix));
}

Glossary::Glossary() = default;
Glossary::~Glossary() = default;
Glossary::Glossary(Glossary&&) noexcept = default;
Glossary& Glossary::operator=(Glossary&&) noexcept = default;

Glossary::Glossary(GlossaryTerms terms, StemLookup stems)
    : terms_(std::move(terms)), index_(std::make_unique<Index>()) {
    index_->stems = std::move(stems);
    for (std::size_t term = 0; term < terms_.size(); ++term) {
        std::vector<std::string> english = glossary_words(terms_[term].english);
        if (!english.empty()) {
            const std::uint64_t hash = word_hash(english.front());
            std::vector<std::uint32_t>* listed =
                index_->terms_by_first_word.find(hash, english.front());
            if (listed == nullptr) {
                listed = &index_->terms_by_first_word.add(hash, english.front(), {});
            }
            listed->push_back(static_cast<std::uint32_t>(term));
        }
        index_->english.push_back(std::move(english));
        std::vector<Index::CzechForm> forms;
        for (const std::string_view written : split_on(terms_[term].czech, '|')) {
            Index::CzechForm form;
            for (const std::string& word : glossary_words(written)) {
                const WordForms& word_forms = forms_of(word);
                std::string prefix;
                if (!word_forms.has_stem && letter_count(word) >= MIN_PREFIX_WORD_LETTERS) {
                    prefix = without_last_letter(word);
                }
                form.push_back({&word_forms, std::move(prefix)});
            }
            if (!form.empty()) {
                forms.push_back(std::move(form));
            }
        }
        index_->single_word_ids.push_back(Index::single_word_ids_of(forms));
        index_->czech.push_back(std::move(forms));
    }
    index_->term_form_ids.assign(index_->form_count, false);
    for (const std::vector<Index::CzechForm>& forms : index_->czech) {
        for (const Index::CzechForm& form : forms) {
            for (const Index::CzechWord& word : form) {
                const_cast<WordForms*>(word.forms)->term_word = true; // the cache's own
                for (const std::uint32_t id : word.forms->form_ids) {
                    index_->term_form_ids[id] = true;
                }
                if (!word.prefix.empty()) {
                    index_->term_prefixes.push_back(word.prefix);
                }
            }
        }
    }
}

const Glossary::WordForms& Glossary::forms_of(std::string_view word) const {
    return forms_of(form_hash(word), word);
}

const Glossary::WordForms& Glossary::forms_of(std::uint64_t hash, std::string_view word) const {
    if (const WordForms* found = index_->cache.find(hash, word)) {
        return *found;
    }
    return new_forms(hash, word);
}

const Glossary::WordForms& Glossary::new_forms(std::uint64_t hash, std::string_view word) const {
    WordForms made{.word = std::string(word), .forms = {std::string(word)}};
    if (index_->stems) {
        for (const std::string& stem : index_->stems(word)) {
            made.forms.push_back(to_lower(stem));
        }
    }
    made.has_stem = made.forms.size() > 1;
    std::ranges::sort(made.forms);
    made.forms.erase(std::unique(made.forms.begin(), made.forms.end()), made.forms.end());
    for (const std::string& form : made.forms) {
        const std::uint64_t form_hash_value = form_hash(form);
        const std::uint32_t* id = index_->form_ids.find(form_hash_value, form);
        made.form_ids.push_back(
            id != nullptr ? *id
                          : index_->form_ids.add(form_hash_value, form,
                                                 static_cast<std::uint32_t>(index_->form_count++)));
    }
    std::ranges::sort(made.form_ids);
    made.term_word = std::ranges::any_of(made.form_ids,
                                         [&](std::uint32_t id) {
                                             return id < index_->term_form_ids.size() &&
                                                    index_->term_form_ids[id];
                                         }) ||
                     std::ranges::any_of(index_->term_prefixes, [&](std::string_view prefix) {
                         return word.starts_with(prefix);
                     });
    return index_->cache.add(hash, word, std::move(made));
}

namespace {

struct Occurrence {
    std::size_t start;
    std::size_t length;
    std::size_t term;
};

// What the readings of one thread reuse, so a row costs no allocation once warm.
struct Scratch {
    WordReader words;
    std::vector<Occurrence> found;
    std::vector<Occurrence> counted;
    std::vector<std::size_t> covered;
    std::vector<std::size_t> terms;
    std::vector<const Glossary::WordForms*> forms;
    std::vector<std::uint8_t> used; // per term of the original
};

Scratch& scratch() {
    thread_local Scratch room;
    return room;
}

} // namespace

void Glossary::occurring_into(std::string_view original, std::vector<std::size_t>& terms,
                              bool markup_removed) const {
    terms.clear();
    if (terms_.empty()) {
        return;
    }
    Scratch& room = scratch();
    const WordReader& words = room.words;
    room.words.read(original, markup_removed);
    std::vector<Occurrence>& found = room.found;
    found.clear();
    const auto try_terms = [&](std::size_t start, std::size_t less) {
        const std::string_view word = words[start];
        const std::vector<std::uint32_t>* listed = index_->terms_by_first_word.find(
            words.hash(start, less), word.substr(0, word.size() - less));
        if (listed == nullptr) {
            return;
        }
        for (const std::uint32_t term : *listed) {
            const std::vector<std::string>& english = index_->english[term];
            if (start + english.size() > words.size()) {
                continue;
            }
            bool all = true;
            for (std::size_t k = 0; all && k < english.size(); ++k) {
                all = is_english_word(english[k], words[start + k]);
            }
            if (all) {
                found.push_back({start, english.size(), term});
            }
        }
    };
    for (std::size_t start = 0; start < words.size(); ++start) {
        const std::string_view word = words[start];
        try_terms(start, 0);
        if (word.size() > 1 && word.ends_with('s')) {
            try_terms(start, 1);
        }
        if (word.size() > 2 && word.ends_with("es")) {
            try_terms(start, 2);
        }
    }
    if (found.size() == 1) {
        terms.push_back(found.front().term);
        return;
    }
    if (found.empty()) {
        return;
    }
    // Longer terms go first; an occurrence under a longer one's words does not count.
    std::ranges::sort(found, [](const Occurrence& a, const Occurrence& b) {
        return a.length != b.length ? a.length > b.length
               : a.start != b.start ? a.start < b.start
                                    : a.term < b.term;
    });
    std::vector<std::size_t>& covered = room.covered; // the longest counted occurrence there
    covered.assign(words.size(), 0);
    std::vector<Occurrence>& counted = room.counted;
    counted.clear();
    for (std::size_t group = 0; group < found.size();) {
        std::size_t group_end = group;
        while (group_end < found.size() && found[group_end].length == found[group].length) {
            const Occurrence& occurrence = found[group_end++];
            const auto first = covered.begin() + static_cast<std::ptrdiff_t>(occurrence.start);
            if (std::all_of(first, first + static_cast<std::ptrdiff_t>(occurrence.length),
                            [&](std::size_t length) { return length <= occurrence.length; })) {
                counted.push_back(occurrence);
            }
        }
        for (std::size_t i = counted.size(); i-- > 0 && counted[i].length == found[group].length;) {
            std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(counted[i].start),
                        counted[i].length, counted[i].length);
        }
        group = group_end;
    }
    std::ranges::sort(counted, [](const Occurrence& a, const Occurrence& b) {
        return a.start != b.start     ? a.start < b.start
               : a.length != b.length ? a.length > b.length
                                      : a.term < b.term;
    });
    for (const Occurrence& occurrence : counted) {
        if (std::ranges::find(terms, occurrence.term) == terms.end()) {
            terms.push_back(occurrence.term);
        }
    }
}

std::vector<std::size_t> Glossary::occurring(std::string_view original) const {
    std::vector<std::size_t> terms;
    occurring_into(original, terms);
    return terms;
}

void Glossary::read_translation_into(std::string_view translation,
                                     std::vector<const WordForms*>& forms,
                                     bool markup_removed) const {
    forms.clear();
    if (!index_) {
        return;
    }
    scratch().words.read_for_forms(translation, markup_removed,
                                   [&](std::string_view word, std::uint64_t hash) {
                                       forms.push_back(&forms_of(hash, word));
                                       return true;
                                   });
}

Glossary::Translation Glossary::read_translation(std::string_view translation) const {
    Translation read;
    read.glossary_ = this;
    read_translation_into(translation, read.words_);
    return read;
}

bool Glossary::used_up_to(std::size_t term, const std::vector<const WordForms*>& words) const {
    if (const std::vector<std::uint32_t>& single = index_->single_word_ids[term]; !single.empty()) {
        return share_a_form(single, words.back()->form_ids);
    }
    for (const Index::CzechForm& form : index_->czech[term]) {
        if (form.size() > words.size()) {
            continue;
        }
        if (Index::form_matches_at(form, words, words.size() - form.size())) {
            return true;
        }
    }
    return false;
}

bool Glossary::uses(std::size_t term, const std::vector<const WordForms*>& words) const {
    for (const Index::CzechForm& form : index_->czech[term]) {
        for (std::size_t start = 0; start + form.size() <= words.size(); ++start) {
            if (Index::form_matches_at(form, words, start)) {
                return true;
            }
        }
    }
    return false;
}

bool Glossary::Translation::uses(std::size_t term) const {
    return glossary_->uses(term, words_);
}

bool Glossary::used(std::size_t term, std::string_view translation) const {
    return read_translation(translation).uses(term);
}

const std::vector<std::uint32_t>& Glossary::terms_of(std::string_view original,
                                                     bool markup_removed) const {
    if (!markup_removed) {
        thread_local std::vector<std::uint32_t> read;
        thread_local std::vector<std::size_t> found;
        occurring_into(original, found, false);
        read.assign(found.begin(), found.end());
        return read;
    }
    const std::uint64_t hash = text_hash(original);
    if (const std::vector<std::uint32_t>* known = index_->terms_by_original.find(hash, original)) {
        return *known;
    }
    thread_local std::vector<std::size_t> found;
    occurring_into(original, found, true);
    return index_->terms_by_original.add(hash, original,
                                         std::vector<std::uint32_t>(found.begin(), found.end()));
}

std::optional<std::size_t> Glossary::first_unused(std::string_view original,
                                                  std::string_view translation,
                                                  bool markup_removed) const {
    if (terms_.empty()) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t>& terms = terms_of(original, markup_removed);
    if (terms.empty()) {
        return std::nullopt;
    }
    // Read up to the word where the last of the terms is used: most translations use theirs.
    Scratch& room = scratch();
    std::vector<const WordForms*>& words = room.forms;
    std::vector<std::uint8_t>& used = room.used;
    words.clear();
    used.assign(terms.size(), 0);
    std::size_t unused = terms.size();
    room.words.read_for_forms(translation, markup_removed,
                              [&](std::string_view word, std::uint64_t hash) {
                                  const WordForms& forms = forms_of(hash, word);
                                  words.push_back(&forms);
                                  if (!forms.term_word) {
                                      return true;
                                  }
                                  for (std::size_t i = 0; i < terms.size(); ++i) {
                                      if (used[i] == 0 && used_up_to(terms[i], words)) {
                                          used[i] = 1;
                                          --unused;
                                      }
                                  }
                                  return unused > 0;
                              });
    // Only a translation that leaves a term unused is asked whether it is blank (a blank one
    // has no words): most rows are settled before it.
    if (unused == 0 || trimmed(translation).empty()) {
        return std::nullopt;
    }
    return terms[static_cast<std::size_t>(std::ranges::find(used, 0) - used.begin())];
}

} // namespace quorvane
