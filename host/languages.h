// The languages the game speaks: the index GetLanguage answers, the name of its string table, and how its
// table is loaded. Standard library only.
//
// A language is named by its code (`ko`, `en`, `ja`, `zh-Hant`, `zh-Hans`) or by its index, 0 to 4, the
// order the title's images follow. The stretched language `xx` is for testing layouts: it answers index 1
// (English) to the panels and reads every English text longer, accented and bracketed, so that a cut or an
// overflow shows at once and a text that never went through the table stands out unbracketed.
#pragma once

#include "host/string_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace reef {

struct Language {
    std::string_view code;   // the table's file name without ".tsv"; "xx": the stretched language
    int index;               // what GetLanguage answers
    std::string_view layout; // the language text layouts carry, so that each script gets its own forms
};

/// The five languages in index order, then the stretched one.
std::span<const Language> Languages();
/// The five real languages' codes in index order, then "xx": what `--language` and `language` accept.
std::span<const std::string_view> LanguageCodes();
/// The language of a code, or of an index written as a number ("0" to "4"); nothing for any other word.
const Language* FindLanguage(std::string_view code_or_index);
/// A language as a user names it: a code, or any whole number as the index to answer (one with no table of
/// its own reads the English table). Nothing for any other word.
struct LanguageChoice {
    const Language* table;
    int index;
};
std::optional<LanguageChoice> ReadLanguage(std::string_view word);
/// The language of an index; English for an index with no table of its own.
const Language& LanguageOfIndex(int index);
/// The language text layouts carry for an index GetLanguage answers ("en" for one with no table).
std::string_view LayoutLanguageOf(int index);

/// A text of the stretched language: the English `text` with its letters accented, about 40 % longer, in
/// brackets. Digits, `{placeholder}` names and line breaks stay as they are, so numbers stay readable and
/// the game still fills the placeholders.
std::string StretchText(std::string_view text);

/// The string table of `language` from the data folder's `strings/` (`<code>.tsv`). The English table is
/// the reference: every other table must hold each of its ids (a missing one is an error naming the file
/// and the id), and the stretched language is made from it.
std::optional<StringTable> LoadLanguageTable(const std::string& data_dir, const Language& language,
                                             std::string* error);

} // namespace reef
