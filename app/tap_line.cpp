#include "app/tap_line.h"

#include "app/listing.h"
#include "app/scenario_steps.h"

#include <cmath>

namespace reef::app {

namespace {

// A text as a scenario's quoted word reads it back: quotes and backslashes escaped. A text of several lines
// cannot be written on one, so it names nothing.
std::optional<std::string> Quoted(const std::string& text) {
    if (text.empty() || text.find('\n') != std::string::npos) return std::nullopt;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The first of the element's own words that names it alone in its panel: its text, or a label's.
std::optional<std::string> SaidBy(const UIHost& host, const Element* e, int tag) {
    auto alone = [&](const std::string& text) {
        const std::vector<Element*> saying = steps::ElementsSaying(host, tag, text);
        return saying.size() == 1 && saying[0] == e ? Quoted(text) : std::nullopt;
    };
    if (const TextData* own = e->as<TextData>())
        if (auto word = alone(own->text)) return word;
    for (const Element* c = e->first_child(); c; c = c->next_sibling())
        if (const TextData* label = c->as<TextData>())
            if (auto word = alone(label->text)) return word;
    return std::nullopt;
}

} // namespace

std::optional<std::string> TapLine(UIHost& host, const Element* e, int tag, bool by_text) {
    if (!e || e->is_null()) return std::nullopt;
    const std::optional<Vec2> at = host.TapPoint(e);
    int reached_tag = 0;
    if (!at || host.ElementAt(*at, &reached_tag) != e || reached_tag != tag) return std::nullopt;
    const std::string panel = "tap " + TagWordOf(host, tag) + " ";
    if (by_text)
        if (std::optional<std::string> said = SaidBy(host, e, tag)) return panel + *said;
    if (host.SearchUI(tag, e->id()) != e) return std::nullopt; // an earlier element has its id
    return panel + std::to_string(e->id());
}

std::string LineAt(UIHost& host, Vec2 point) {
    int tag = 0;
    if (const Element* e = host.ElementAt(point, &tag))
        if (std::optional<std::string> line = TapLine(host, e, tag, true)) return *line;
    return "touch " + std::to_string(std::lround(point.x)) + " " + std::to_string(std::lround(point.y));
}

std::string InspectedPanel(const UIHost& host, int tag) {
    const std::string word = TagWordOf(host, tag);
    const Panel* panel = host.FindPanel(tag);
    const char* definition = panel ? host.DefinitionName(*panel) : nullptr;
    if (!definition || !*definition) return word;
    if (word == definition) return word + " (" + std::to_string(tag) + ")";
    return word + " " + definition;
}

} // namespace reef::app
