// reefui panels: every registered definition, in registration order, with the tag and the hook that open it.
#include "app/cli.h"
#include "app/commands.h"
#include "app/listing.h"
#include "app/session.h"
#include "ui/bind_ui_files.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace reef::app {

namespace {

constexpr std::string_view kDebug = "test";

// One panel as a hook left it; hook points at a string literal, so nothing has to own it.
struct Opened {
    std::string name;
    int tag;
    const char* hook;
};

// Runs the hooks one after another on a fresh session and notes which panels each one opened.
std::vector<Opened> OpenedByHooks(Session& session) {
    std::vector<Opened> opened;
    auto note = [&](const char* hook) {
        const auto& panels = session.host.Panels();
        // Starts after the panels already noted, so each new one goes to the hook that just ran:
        // with 3 noted and 5 in the list, indexes 3 and 4 are added. This needs hooks that only
        // append, since a removal or reordering would shift the indexes.
        for (size_t i = opened.size(); i < panels.size(); ++i)
            opened.push_back({session.host.DefinitionName(*panels[i]), panels[i]->tag, hook});
    };
    session.Regist();
    note("RegistUIFiles");
    OpenPanel_Logo();
    note("OpenPanel_Logo");
    OpenPanel_Title();
    note("OpenPanel_Title");
    OpenPanel_Game();
    note("OpenPanel_Game");
    return opened;
}

// The answer for a definition no hook opened; ListPanels replaces it when it finds one that did.
std::string WhoOpens(std::string_view name) {
    if (name == kDebug) return "debug, never opened";
    for (std::string_view host_opened : HostOpenedDefinitions())
        if (name == host_opened) return "host (popup)";
    return "registered, opened by nobody";
}

} // namespace

void ListPanels(std::ostream& out) {
    Session session;
    const std::vector<Opened> opened = OpenedByHooks(session);
    // Read after OpenedByHooks, because the registration takes place in there.
    const std::vector<std::string>& bound = session.host.Bound();

    // The columns before the last take 69 characters when their texts fit, which leaves 89 for
    // "opened by" besides the newline and the closing null.
    char line[160];
    std::snprintf(line, sizeof line, "%3s  %-28s %-34s %s\n", "#", "definition", "tag", "opened by");
    out << line;
    for (size_t i = 0; i < bound.size(); ++i) {
        const std::string& name = bound[i];
        std::string tag = "-";
        std::string who = WhoOpens(name);
        // The first match wins, so a definition opened more than once shows its earliest tag and
        // hook.
        for (const Opened& o : opened) {
            if (o.name != name) continue;
            tag = TagTitle(o.tag);
            who = o.hook;
            break;
        }
        std::snprintf(line, sizeof line, "%3zu  %-28s %-34s %s\n", i + 1, name.c_str(), tag.c_str(),
                      who.c_str());
        out << line;
    }
    out << bound.size() << " definitions\n";
}

int PanelsMain(int argc, char** argv) {
    static const cli::Usage usage{
        "panels",
        "",
        "list the registered panel definitions in registration order, with the tag each\n"
        "is opened under and the hook (or who) opens it",
        {}};
    const cli::Parsed args = cli::Parse(usage, argc, argv);
    if (args.help) return cli::Help(usage);
    if (!args.error.empty()) return cli::UsageError(usage, args.error);
    if (!args.positional.empty()) return cli::UsageError(usage, "takes no words");
    // Help and usage errors have returned by now, so a session is built only for a valid call.
    ListPanels(std::cout);
    return 0;
}

} // namespace reef::app
