// reefui names: the constant names a scenario, a step or an option may use, with their values.
#include "app/cli.h"
#include "app/commands.h"
#include "app/session.h"
#include "ui/bind_ui_files.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace reef::app {

namespace {

struct Group {
    std::string_view name;
    // A name belongs to the group when it starts with any one of these, so "types" gathers both
    // SHOP_TYPE_ and INVEN_TYPE_ names.
    std::vector<std::string_view> prefixes;
    std::string_view what;
};

// Built on the first call and kept until the process ends, so references and views into it stay
// valid. The order here is the order in which a bare `reefui names` prints the groups.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {"views", {"GS_VIEW_"}, "view states (state, shot VIEW, play --view)"},
        {"tags", {"TAG_"}, "panel tags"},
        {"sounds", {"SOUND_"}, "sound cues (expect sounds)"},
        {"codes", {"IE_"}, "option codes a panel applies to an element"},
        {"events", {"UE_"}, "event types (event, expect event)"},
        {"actions", {"AC_"}, "action kinds"},
        {"entities", {"ENTITY_", "ENTIYY_"}, "kinds of things in the aquarium (view values)"},
        {"values", {"VIEW_"}, "values the views are entered with"},
        {"types", {"SHOP_TYPE_", "INVEN_TYPE_"}, "shop and inventory categories"},
        {"layout", {"ALIGN_", "FONT_", "SLIDE_"}, "alignments, fonts and slide directions"},
    };
    return groups;
}

// The case counts, and the prefix must stand at the very start: GS_VIEW_SHOP is in "views" but not
// in "values", although it holds VIEW_.
bool InGroup(const Group& group, std::string_view name) {
    for (std::string_view prefix : group.prefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

void Print(const Group& group) {
    // A string_view need not end in a null, so each is printed with its length as the precision.
    std::printf("%.*s: %.*s\n", int(group.name.size()), group.name.data(), int(group.what.size()),
                group.what.data());
    // A constant that no group's prefix fits appears in no group listing; only the text search in
    // NamesMain finds it.
    for (const NamedConstant& constant : AllConstants())
        if (InGroup(group, constant.name))
            std::printf("  %-36.*s %d\n", int(constant.name.size()), constant.name.data(), constant.value);
    if (group.name != "tags") return;
    // The host's popups open under tags it hands out as they come (100 and up), so a line names them by
    // their definition, which stands for the tag of its one opened panel.
    for (std::string_view definition : HostOpenedDefinitions())
        std::printf("  %-36.*s host tag (100 and up, as the host hands it out)\n", int(definition.size()),
                    definition.data());
}

// The group names in the closing text are written out by hand, so a group added to Groups() or
// renamed there must be changed here too.
const cli::Usage kUsage{
    "names",
    "[GROUP|TEXT]",
    "list the constant names of the system with their values; wherever a number is expected, a name will do",
    {},
    "GROUP is one of views, tags, sounds, codes, events, actions, entities, values, types, layout;\n"
    "any other TEXT lists the names that hold it (reefui names SHOP). Without a word: every group.\n",
};

} // namespace

int NamesMain(int argc, char** argv) {
    const cli::Parsed args = cli::Parse(kUsage, argc, argv);
    if (args.help) return cli::Help(kUsage);
    if (!args.error.empty()) return cli::UsageError(kUsage, args.error);
    if (args.positional.size() > 1) return cli::UsageError(kUsage, "one group or text at a time");
    if (args.positional.empty()) {
        for (const Group& group : Groups()) {
            Print(group);
            std::printf("\n");
        }
        return 0;
    }
    const std::string& word = args.positional[0];
    // A group's exact name wins over the text search: "tags" lists the group, while "TAGS" or
    // "tag" falls through and is looked for inside the names.
    for (const Group& group : Groups())
        if (group.name == word) {
            Print(group);
            return 0;
        }
    // Any other word: the names that hold it, whatever their case.
    auto upper = [](std::string s) {
        // Only ASCII letters change, whatever the locale; other bytes pass through as they are.
        for (char& c : s) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        return s;
    };
    // Both sides are raised to upper case, so "shop" becomes "SHOP" and finds TAG_SHOP.
    const std::string needle = upper(word);
    int found = 0;
    for (const NamedConstant& constant : AllConstants())
        if (upper(std::string(constant.name)).find(needle) != std::string::npos) {
            std::printf("%-36.*s %d\n", int(constant.name.size()), constant.name.data(), constant.value);
            ++found;
        }
    // A hit here counts as well, so a word that fits only a host-opened definition still ends with
    // status 0.
    for (std::string_view definition : HostOpenedDefinitions())
        if (upper(std::string(definition)).find(needle) != std::string::npos) {
            std::printf("%-36.*s host tag\n", int(definition.size()), definition.data());
            ++found;
        }
    if (found) return 0;
    // The suggestions draw on group names as well as constants, since a mistyped word may have
    // been meant as either.
    std::vector<std::string_view> candidates;
    for (const Group& group : Groups()) candidates.push_back(group.name);
    for (std::string_view name : ConstantNames()) candidates.push_back(name);
    std::fprintf(stderr, "reefui names: no group or name holds \"%s\"%s\n", word.c_str(),
                 cli::DidYouMean(word, candidates).c_str());
    return 1;
}

} // namespace reef::app
