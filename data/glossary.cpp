// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/glossary.h"

#include "data/markup.h"
#include "data/text.h"
#include "data/words.h"

#include <algorithm>
#include <unordered_map>

namespace quorvane {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// A glossary word this long or longer that the dictionary cannot stem matches by its start.
constexpr std::size_t MIN_PREFIX_WORD_LETTERS = 4;

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

template <typename Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

bool is_glossary_word_char(UChar32 c) {
    const CharClass kind = char_class(c);
    return kind == CharClass::Letter || kind == CharClass::Mark || kind == CharClass::Digit;
}

void append_lower(std::string& words_end, std::string_view word) {
    if (std::ranges::all_of(word, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (const char c : word) {
            words_end += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return;
    }
    words_end += to_lower(word);
}

// The text's words into words, which it replaces.
void read_words(std::string_view text, std::vector<std::string>& words) {
    thread_local std::vector<MarkupSpan> tokens;
    markup_token_spans(text, tokens);
    words.clear();
    std::size_t next_token = 0;
    std::size_t start = std::string_view::npos;
    const auto end_word = [&](std::size_t end) {
        if (start != std::string_view::npos) {
            words.emplace_back();
            append_lower(words.back(), text.substr(start, end - start));
            start = std::string_view::npos;
        }
    };
    for_each_code_point(text, [&](std::size_t pos, std::size_t, UChar32 c) {
        while (next_token < tokens.size() &&
               tokens[next_token].pos + tokens[next_token].size <= pos) {
            ++next_token;
        }
        const bool in_token = next_token < tokens.size() && tokens[next_token].pos <= pos;
        if (in_token || !is_glossary_word_char(c)) {
            end_word(pos);
        } else if (start == std::string_view::npos) {
            start = pos;
        }
    });
    end_word(text.size());
}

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
    std::vector<std::string> words;
    read_words(text, words);
    return words;
}

struct Glossary::WordForms {
    std::string word;               // lower-cased
    std::vector<std::string> forms; // the word and its stems, lower-cased, sorted, each once
    bool has_stem = false;
};

struct Glossary::Index {
    struct CzechWord {
        const WordForms* forms;
        std::string prefix; // without a stem: what a matching word starts with, or empty
    };
    using CzechForm = std::vector<CzechWord>;

    StemLookup stems;
    StringMap<WordForms> cache; // by lower-cased word; its values stay where they are
    std::vector<std::vector<std::string>> english;             // per term
    std::vector<std::vector<CzechForm>> czech;                 // per term
    StringMap<std::vector<std::uint32_t>> terms_by_first_word; // English
};

namespace {

bool share_a_form(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        const int order = i->compare(*j);
        if (order == 0) {
            return true;
        }
        order < 0 ? ++i : ++j;
    }
    return false;
}

} // namespace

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
            index_->terms_by_first_word[english.front()].push_back(
                static_cast<std::uint32_t>(term));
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
        index_->czech.push_back(std::move(forms));
    }
}

const Glossary::WordForms& Glossary::forms_of(const std::string& word) const {
    if (const auto found = index_->cache.find(word); found != index_->cache.end()) {
        return found->second;
    }
    WordForms made{.word = word, .forms = {word}};
    if (index_->stems) {
        for (const std::string& stem : index_->stems(word)) {
            made.forms.push_back(to_lower(stem));
        }
    }
    made.has_stem = made.forms.size() > 1;
    std::ranges::sort(made.forms);
    made.forms.erase(std::unique(made.forms.begin(), made.forms.end()), made.forms.end());
    return index_->cache.emplace(word, std::move(made)).first->second;
}

std::vector<std::size_t> Glossary::occurring(std::string_view original) const {
    if (terms_.empty()) {
        return {};
    }
    thread_local std::vector<std::string> words;
    read_words(original, words);
    struct Occurrence {
        std::size_t start;
        std::size_t length;
        std::size_t term;
    };
    std::vector<Occurrence> found;
    const auto try_terms = [&](std::size_t start, std::string_view first) {
        const auto listed = index_->terms_by_first_word.find(first);
        if (listed == index_->terms_by_first_word.end()) {
            return;
        }
        for (const std::uint32_t term : listed->second) {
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
        try_terms(start, word);
        if (word.size() > 1 && word.ends_with('s')) {
            try_terms(start, word.substr(0, word.size() - 1));
        }
        if (word.size() > 2 && word.ends_with("es")) {
            try_terms(start, word.substr(0, word.size() - 2));
        }
    }
    if (found.empty()) {
        return {};
    }
    // Longer terms go first; an occurrence under a longer one's words does not count.
    std::ranges::sort(found, [](const Occurrence& a, const Occurrence& b) {
        return a.length != b.length ? a.length > b.length
               : a.start != b.start ? a.start < b.start
                                    : a.term < b.term;
    });
    std::vector<std::size_t> covered(words.size(), 0); // the longest counted occurrence there
    std::vector<Occurrence> counted;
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
    std::vector<std::size_t> terms;
    for (const Occurrence& occurrence : counted) {
        if (std::ranges::find(terms, occurrence.term) == terms.end()) {
            terms.push_back(occurrence.term);
        }
    }
    return terms;
}

Glossary::Translation Glossary::read_translation(std::string_view translation) const {
    Translation read;
    read.glossary_ = this;
    if (!index_) {
        return read;
    }
    thread_local std::vector<std::string> words;
    read_words(translation, words);
    read.words_.reserve(words.size());
    for (const std::string& word : words) {
        read.words_.push_back(&forms_of(word));
    }
    return read;
}

bool Glossary::Translation::uses(std::size_t term) const {
    const auto matches = [](const Index::CzechWord& czech, const WordForms& word) {
        return share_a_form(czech.forms->forms, word.forms) ||
               (!czech.prefix.empty() && word.word.starts_with(czech.prefix));
    };
    for (const Index::CzechForm& form : glossary_->index_->czech[term]) {
        for (std::size_t start = 0; start + form.size() <= words_.size(); ++start) {
            bool all = true;
            for (std::size_t k = 0; all && k < form.size(); ++k) {
                all = matches(form[k], *words_[start + k]);
            }
            if (all) {
                return true;
            }
        }
    }
    return false;
}

bool Glossary::used(std::size_t term, std::string_view translation) const {
    return read_translation(translation).uses(term);
}

std::optional<std::size_t> Glossary::first_unused(std::string_view original,
                                                  std::string_view translation) const {
    if (trimmed(translation).empty()) {
        return std::nullopt;
    }
    const std::vector<std::size_t> terms = occurring(original);
    if (terms.empty()) {
        return std::nullopt;
    }
    const Translation read = read_translation(translation);
    for (const std::size_t term : terms) {
        if (!read.uses(term)) {
            return term;
        }
    }
    return std::nullopt;
}

} // namespace quorvane
