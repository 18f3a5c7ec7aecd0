// The words of reefui's command line, read as the scenario language reads the words of a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reef::app {

/// Words of the command line, read as a scenario reads the words of a line: nothing, with `problem` set to
/// what a scenario would say ("\"4294967296\": VIEW must be a whole number or a constant name"), when the
/// word is not one.
std::optional<int> ReadInt(std::string_view word, std::string_view what, std::string* problem);
std::optional<float> ReadNumber(std::string_view word, std::string_view what, std::string* problem);
/// A tag: a whole number or a TAG_ name, never a constant of another family.
std::optional<int> ReadTag(std::string_view word, std::string* problem);
/// A whole number that one of the GS_VIEW_ constants has.
std::optional<int> ReadViewState(std::string_view word, std::string* problem);

} // namespace reef::app
