// reefui dump TAG|NAME, and the listings behind the scenario language's `dump`.
#include "app/listing.h"

#include "app/cli.h"
#include "app/commands.h"
#include "app/read_word.h"
#include "app/screen_steps.h"
#include "app/session.h"
#include "game/stand_in_game.h"
#include "ui/bind_ui_files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace reef::app {

// The first constant with this value and prefix wins. The prefix keeps a constant of another group
// with the same value from being chosen; a value without a name comes back as its decimal digits.
std::string ConstantName(int value, std::string_view prefix) {
    for (const NamedConstant& constant : AllConstants())
        if (constant.value == value && constant.name.starts_with(prefix)) return std::string(constant.name);
    return std::to_string(value);
}

// Rounds to at most `decimals` places and drops trailing zeros. With two decimals, 12.5 prints as
// "12.5" and 3 as "3".
std::string FormatNumber(float value, int decimals) {
    const double unit = std::pow(10.0, decimals);
    double rounded = std::round(double(value) * unit) / unit;
    // -0.001 at two decimals rounds to -0.0, which compares equal to 0 and is replaced by plain
    // zero here.
    if (rounded == 0) rounded = 0; // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    std::string s = buf;
    // Zeros are stripped only behind a decimal point. With no decimals, 100 would otherwise shrink
    // to "1".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// ConstantName answers with the bare digits when it finds no name, so comparing with those digits
// tells whether there is a name to put before the number.
std::string TagTitle(int tag) {
    const std::string name = ConstantName(tag, "TAG_");
    return name == std::to_string(tag) ? name : name + " (" + std::to_string(tag) + ")";
}

namespace {

// Escapes quotes, backslashes and newlines, so a text of several lines stays on its element's one
// line in the dump.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string Point(float x, float y) {
    return "(" + FormatNumber(x) + ", " + FormatNumber(y) + ")";
}

std::string Bounds(const Rect& r) {
    if (r.empty()) return "none";
    return Point(r.x0, r.y0) + "-" + Point(r.x1, r.y1);
}

const char* StateName(ActionState state) {
    switch (state) {
    case ActionState::Reset: return "reset";
    case ActionState::Running: return "running";
    case ActionState::Ended: return "ended";
    }
    // Reached only when the value is none of the enumerators, since each case returns.
    return "?";
}

// The options of an element that a reader of the dump needs: what it shows and the state it is in.
void Details(const UIHost& host, const Element& e, std::ostream& out) {
    // The panel's flags are printed on its root element alone, so they appear once in a tree.
    if (e.kind() == ElementKind::Root && e.panel()) {
        const Panel& panel = *e.panel();
        if (panel.modal) out << " modal";
        if (panel.popup) out << " popup";
        if (panel.end_render) out << " end_render " << panel.end_render;
    }
    if (const auto* image = e.as<ImageData>()) {
        // Several element kinds share ImageData, so the gauge and the playing state are printed
        // only for the kinds named here.
        out << " " << Quoted(e.sheet_name()) << " frame " << image->frame;
        if (e.kind() == ElementKind::ImageGage || e.kind() == ElementKind::ImageSlideGage)
            out << " gauge " << image->gauge;
        if (e.kind() == ElementKind::Animation) out << (image->playing ? " playing" : " stopped");
    }
    if (const auto* text = e.as<TextData>())
        out << " " << Quoted(text->text) << " size " << FormatNumber(text->size);
    if (const auto* number = e.as<NumberData>()) {
        out << " number " << number->number;
        // A scale of 100% is left out, so the word appears only where the number is drawn at
        // another size.
        if (number->scale != 100) out << " scale " << number->scale << "%";
    }
    if (const auto* action = e.as<ActionData>()) {
        out << " " << ConstantName(action->kind, "AC_") << " " << FormatNumber(action->a) << " "
            << FormatNumber(action->b) << " " << FormatNumber(action->seconds) << "s "
            << StateName(action->state);
    }
    if (const auto* slide = e.as<SlideData>()) {
        out << " " << (slide->direction == 0 ? "horizontal" : "vertical") << " page " << host.SlidePage(&e);
        // last_page is an index: 3 prints as "of 4".
        if (slide->paged) out << " of " << slide->last_page + 1;
    }
    if (const auto* check = e.as<CheckData>()) out << (check->on ? " on" : " off");
    if (const auto* tabs = e.as<TabData>()) out << " tabs " << tabs->count << " selected " << tabs->selected;
    if (const auto* ring = e.as<RotateData>()) out << " angle " << FormatNumber(ring->angle);
    if (const auto* camera = e.as<CameraData>()) {
        out << " world " << Point(camera->world_x, camera->world_y);
        if (camera->ignore_scale) out << " ignore_scale";
    }
    if (const auto* box = e.as<BoxData>())
        out << " box " << FormatNumber(box->w) << "x" << FormatNumber(box->h);
    if ((e.kind() == ElementKind::Click || e.kind() == ElementKind::Check) && !e.bump()) out << " bump off";

    // The effective scale and the action offset come from the host and not from the element's own
    // fields. Differences too small to matter are left out, so a scale of 1.0003 prints nothing.
    const float scale = host.EffectiveScale(&e);
    if (std::fabs(scale - 1) > 0.0005f) out << " scale " << FormatNumber(scale);
    const Vec2 offset = host.ActionOffset(&e);
    if (std::fabs(offset.x) >= 0.005f || std::fabs(offset.y) >= 0.005f)
        out << " offset " << Point(offset.x, offset.y);
}

void DumpElement(const UIHost& host, const Element& e, int depth, std::ostream& out, bool shown_only) {
    // What is not shown draws nothing below it either.
    if (shown_only && !host.IsShown(&e)) return;
    // The word printed is the element's own visible() flag. The shown_only test above asks the
    // host's IsShown instead, so the two are separate answers.
    out << std::string(size_t(depth) * 2, ' ') << KindName(e.kind()) << " " << e.id() << " at "
        << Point(e.x(), e.y()) << (e.visible() ? " visible" : " hidden");
    Details(host, e, out);
    out << " bounds " << Bounds(host.DrawnArea(&e)) << "\n";
    // Children follow their parent in sibling order, each level indented by two more spaces.
    for (const Element* child = e.first_child(); child; child = child->next_sibling())
        DumpElement(host, *child, depth + 1, out, shown_only);
}

std::string PanelTitle(const UIHost& host, const Panel& panel) {
    return TagTitle(panel.tag) + " " + host.DefinitionName(panel);
}

} // namespace

// Writes one header line and then the tree. The element count is the whole panel's, even when the
// filter narrows the tree below it. A tag with no open panel gives a single line saying so and is
// not an error here; DumpMain checks for that case before it calls.
void DumpPanel(const UIHost& host, int tag, std::ostream& out, const DumpFilter& filter) {
    const Panel* panel = host.FindPanel(tag);
    if (!panel) {
        out << "no panel is open under " << ConstantName(tag, "TAG_") << "\n";
        return;
    }
    out << "panel " << PanelTitle(host, *panel) << (panel->stacked ? ", stacked" : ", not stacked") << ", "
        << panel->element_count << " elements\n";
    // filter.under replaces the root as the starting point and is not checked against the panel,
    // so the caller must take it from the panel of the same tag.
    if (const Element* top = filter.under ? filter.under : panel->root)
        DumpElement(host, *top, 1, out, filter.shown_only);
}

void DumpStack(const UIHost& host, std::ostream& out) {
    out << "view " << ConstantName(host.CurrentState(), "GS_VIEW_");
    if (host.CurrentValue()) out << " value " << *host.CurrentValue();
    out << ", stack bottom to top:";
    if (host.Stack().empty()) out << " (empty)";
    out << "\n";
    for (int tag : host.Stack()) {
        const Panel* panel = host.FindPanel(tag);
        // A tag on the stack for which the host finds no panel is passed over. "(empty)" above
        // speaks of the stack itself, not of the lines printed.
        if (!panel) continue;
        out << "  " << PanelTitle(host, *panel);
        if (panel->modal) out << " modal";
        if (panel->popup) out << " popup";
        if (panel->end_render) out << " end_render " << panel->end_render;
        if (panel->marked) out << " leaving";
        out << "\n";
    }
}

namespace {

cli::Usage DumpSpec() {
    cli::Usage usage{
        "dump", "TAG|NAME [--view VIEW] [STEP]... [--shown] [--under ID]",
        "print the element tree of a panel (kind, id, position, visibility, options, drawn area):\n"
        "the panel under TAG (a number or a TAG_ name) or opened from the definition NAME, after\n"
        "boot; with --view or steps, on the screen that `reefui shot` with the same words renders",
        ScreenStepOptions()};
    // Inserted at the front so that `--view` heads the help page, before the step options; the two
    // options special to dump are added after them.
    usage.options.insert(
        usage.options.begin(),
        {"--view", "VIEW", "enter that view state with the stand-in game first, as shot does"});
    usage.options.push_back(
        {"--shown", "", "only what is drawn (hidden subtrees and vanished ones left out)"});
    usage.options.push_back({"--under", "ID", "only the subtree of that element (the one SearchUI finds)"});
    // Usage holds only string_views. This text is put together at run time, so it must be static:
    // a local string would be gone once the function returns, leaving usage.more dangling.
    static const std::string more =
        std::string(kScreenStepsHelp) +
        "example: reefui dump TAG_OPTION_POPUP --view GS_VIEW_BASE --tap TAG_BASEMENU:2000 "
        "--tap TAG_BASEMENU:3004\n";
    usage.more = more;
    return usage;
}

} // namespace

// All words except the `--under` id are checked before the session loads its data, so a mistyped
// command fails early. Status 2 means bad words, data that does not load or a target that is not
// there; 1 means the screen steps did not go through.
int DumpMain(int argc, char** argv) {
    const cli::Usage usage = DumpSpec();
    const cli::Parsed args = cli::Parse(usage, argc, argv);
    if (args.help) return cli::Help(usage);
    if (!args.error.empty()) return cli::UsageError(usage, args.error);
    if (args.positional.size() != 1) return cli::UsageError(usage, "expected one TAG or NAME");
    ScreenSteps steps;
    if (std::string problem = ReadScreenSteps(args, steps); !problem.empty())
        return cli::UsageError(usage, problem);
    // Any of a view, a step or a value asks for a screen. Without them the game is never attached
    // and the panel is shown as boot leaves it.
    const bool to_screen = args.Has("--view") || !steps.steps.empty() || steps.value;
    // The view used when steps or a value are given without `--view`.
    int view = GS_VIEW_BASE;
    if (args.Has("--view"))
        if (std::string problem = ReadView(args.Get("--view"), view); !problem.empty())
            return cli::UsageError(usage, problem);
    const std::string_view what = args.positional[0];

    Session session;
    if (steps.language) session.SetLanguage(*steps.language);
    std::string error;
    if (!session.LoadData(&error)) {
        std::fprintf(stderr, "reefui dump: %s\n", error.c_str());
        return 2;
    }
    UIHost& host = session.host;
    game::StandInGame game(host);
    // Locals are destroyed in reverse order, so this guard runs before `game` is destroyed and the
    // host never holds a pointer to a dead game. It covers every return below; keep it declared
    // after `game`.
    struct Unset {
        UIHost& host;
        ~Unset() { host.SetGame(nullptr); } // the game goes before the host does
    } unset{host};
    // The game is attached before Boot, and the steps run only once boot is done.
    if (to_screen) host.SetGame(&game);
    session.Boot();
    if (to_screen && !RunScreenSteps(host, view, steps, "dump")) return 1;

    int tag = 0;
    auto [end, ec] = std::from_chars(what.data(), what.data() + what.size(), tag);
    // The whole word must be a number that fits an int. "12x" and a number too large both fail
    // this test and are looked up as names.
    const bool numeric = ec == std::errc() && end == what.data() + what.size();
    if (!numeric) {
        // LookupConstant also knows constants of other groups, so the TAG_ prefix is required
        // before a value is taken as a tag. A TAG_ name it does not know goes on to the definition
        // lookups.
        if (auto constant = LookupConstant(what); constant && what.starts_with("TAG_")) {
            tag = *constant;
        } else if (int opened = host.TagOfDefinition(what)) {
            tag = opened;
        } else {
            // A registered definition that boot does not open (a host popup, the debug panel): open it
            // under a host tag so that its tree can be shown.
            bool registered = false;
            // Opening is tried only for a name the host has bound; for any other, the tags and
            // definitions together form the list that suggestions come from.
            for (const std::string& name : host.Bound()) registered |= name == what;
            if (!registered) {
                std::vector<std::string_view> names;
                for (std::string_view name : ConstantNames())
                    if (name.starts_with("TAG_")) names.push_back(name);
                for (const std::string& name : host.Bound()) names.push_back(name);
                std::fprintf(stderr, "reefui dump: \"%s\" is neither a tag nor a registered definition%s\n",
                             std::string(what).c_str(), cli::DidYouMean(what, names).c_str());
                return 2;
            }
            tag = host.NextHostTag();
            host.OpenUIPanel(what, tag);
        }
    }
    // A valid tag may still have no open panel, for example when the steps led to another screen.
    // This check covers all the ways the tag was found.
    if (!host.FindPanel(tag)) {
        std::fprintf(stderr, "reefui dump: no panel is open under %s %s\n", ConstantName(tag, "TAG_").c_str(),
                     to_screen ? "on that screen" : "after boot");
        return 2;
    }
    DumpFilter filter;
    filter.shown_only = args.Has("--shown");
    if (args.Has("--under")) {
        std::string problem;
        const std::optional<int> id = ReadInt(args.Get("--under"), "ID", &problem);
        if (!id) return cli::UsageError(usage, problem);
        filter.under = host.SearchUI(tag, *id);
        // A failed search can show itself as a null pointer or as a null element, so both are
        // tested before the element is used as the starting point.
        if (!filter.under || filter.under->is_null()) {
            std::fprintf(stderr, "reefui dump: --under %s: no element %d in %s\n",
                         args.Get("--under").c_str(), *id, ConstantName(tag, "TAG_").c_str());
            return 2;
        }
    }
    // DumpPanel writes to a C++ stream; the text is collected here and then printed through stdio,
    // which the messages in this function also use.
    std::ostringstream out;
    DumpPanel(host, tag, out, filter);
    std::fputs(out.str().c_str(), stdout);
    return 0;
}

} // namespace reef::app
