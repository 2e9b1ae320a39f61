// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// One line of the glossary: the English term, its Czech (accepted forms separated by "|") and a
// note, each as the file writes it.
struct GlossaryTerm {
    std::string english;
    std::string czech;
    std::string note = {};

    bool operator==(const GlossaryTerm&) const = default;
};

using GlossaryTerms = std::vector<GlossaryTerm>;

// The terms of a glossary file: one a line, "English<TAB>Czech" with an optional "<TAB>note";
// a byte order mark, CR LF or CR line ends and blank lines are fine, and lines that start with
// "#" or hold no TAB are skipped, as is a line whose English or Czech has no word. Fields are
// trimmed. Nothing when the content is damaged: not UTF-8, or holding a NUL byte.
std::optional<GlossaryTerms> parse_glossary(std::string_view content);

// The term's line, without its line end; the note only when there is one.
std::string glossary_line(const GlossaryTerm& term);

// Whether the term comes back from the file as it went in: English and Czech with a word each,
// no TAB or line break in any field, no white space around one, and English not starting
// with "#".
bool fits_glossary(const GlossaryTerm& term);

// The words of a text as the glossary compares them: maximal runs of letters, combining marks
// and digits, markup tokens removed, lower-cased.
std::vector<std::string> glossary_words(std::string_view text);

// The built-in dictionary's stems of a word (Hunspell's `stem`), in any letter case.
using StemLookup = std::function<std::vector<std::string>(std::string_view word)>;

// A glossary ready for finding its terms in originals and their uses in translations. Texts may
// hold markup; its tokens are no words. Stems are looked up once per distinct word over the
// glossary's life (not thread-safe: one thread asks).
class Glossary {
public:
    // No terms.
    Glossary();
    Glossary(GlossaryTerms terms, StemLookup stems);
    ~Glossary();
    Glossary(Glossary&&) noexcept;
    Glossary& operator=(Glossary&&) noexcept;

    const GlossaryTerms& terms() const { return terms_; }
    bool empty() const { return terms_.empty(); }

    // The terms occurring in an original, as positions in terms(), in the order of their first
    // occurrence. A term occurs where its English words stand as consecutive words, each as
    // written or with "s" or "es" added; an occurrence that overlaps one of a term with more
    // words does not count.
    std::vector<std::size_t> occurring(std::string_view original) const;

    // A translation read once, for asking after several terms.
    struct WordForms;

    class Translation {
    public:
        bool uses(std::size_t term) const;

    private:
        friend class Glossary;
        const Glossary* glossary_ = nullptr;
        std::vector<const WordForms*> words_; // each word's forms, in the glossary's cache
    };
    Translation read_translation(std::string_view translation) const;

    // Whether one of the term's Czech forms matches consecutive words of the translation, word
    // by word. Two words match when they share a form (the word and its stems, lower-cased); a
    // glossary word of 4 letters or more that has no stem also matches a word that starts with
    // it less its last letter.
    bool used(std::size_t term, std::string_view translation) const;

    // The first term occurring in the original that a non-blank translation does not use.
    // markup_removed: both texts are read already as the warnings read them, without tokens.
    std::optional<std::size_t> first_unused(std::string_view original, std::string_view translation,
                                            bool markup_removed = false) const;

private:
    struct Index;
    const WordForms& forms_of(std::string_view word) const;
    const WordForms& forms_of(std::uint64_t hash, std::string_view word) const;
    // A word not seen before: its stems looked up, and kept.
    [[gnu::noinline]] const WordForms& new_forms(std::uint64_t hash, std::string_view word) const;
    void occurring_into(std::string_view original, std::vector<std::size_t>& terms,
                        bool markup_removed = false) const;
    void read_translation_into(std::string_view translation, std::vector<const WordForms*>& forms,
                               bool markup_removed = false) const;
    bool uses(std::size_t term, const std::vector<const WordForms*>& words) const;
    // Whether one of the term's forms ends at the last of the words.
    bool used_up_to(std::size_t term, const std::vector<const WordForms*>& words) const;
    // occurring's answer, kept per distinct original when markup_removed.
    const std::vector<std::uint32_t>& terms_of(std::string_view original,
                                               bool markup_removed) const;

    GlossaryTerms terms_;
    std::unique_ptr<Index> index_;
};

} // namespace quorvane
