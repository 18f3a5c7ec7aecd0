/*
 * Supplies the hosts that the benchmarks measure and counts the pieces a host shows. The string
 * table and the sheets are read once, at their first use, and shared by the hosts made afterwards.
 * A fresh host receives its settings, then its registration, its two opening panels and its view,
 * and is ticked until it rests; a benchmark starts from that state.
 */
#include "bench/fixture.h"

#include "app/session.h"
#include "ui/bind_ui_files.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace reef::bench {
namespace {

struct Data {
    StringTable strings;
    SheetCatalogue sheets;
};

const Data& LoadedData() {
    static const Data data = [] {
        Data d;
        const std::string dir = app::DataDir();
        std::string error;
        if (auto table = StringTable::Load(dir + "/strings/en.tsv", &error))
            d.strings = std::move(*table);
        else
            std::fprintf(stderr, "reefui_bench: %s\n", error.c_str());
        // A failed load is only printed and the run goes on, so figures that follow such a message
        // may not describe the real shop.
        if (!d.sheets.Load(dir + "/sheets", &error))
            std::fprintf(stderr, "reefui_bench: %s\n", error.c_str());
        return d;
    }();
    return data;
}

void CountButtons(const Element* e, VisibleCounts& counts) {
    if (!e->visible()) return;
    if (e->kind() == ElementKind::Click || e->kind() == ElementKind::Check) {
        ++counts.buttons;
        // Click elements nested in a check are left out by this return, while those nested in
        // another click element are still counted.
        if (e->kind() == ElementKind::Check) return;
    }
    for (const Element* c = e->first_child(); c; c = c->next_sibling()) CountButtons(c, counts);
}

} // namespace

const StringTable& Strings() {
    return LoadedData().strings;
}
const SheetCatalogue& Sheets() {
    return LoadedData().sheets;
}

std::unique_ptr<UIHost> FreshHost() {
    auto host = std::make_unique<UIHost>();
    host->SetScreenSize(960, 640);
    host->SetLanguage(1);
    host->SetDefinitions(PanelCatalogue());
    host->SetRegistryHooks(RegistryHooksForHost());
    host->SetGame(&QuietGame());
    host->SetStrings(Strings());
    host->SetSheets(Sheets());
    return host;
}

void Settle(UIHost& host) {
    // 625 ticks of 0.016 s make 10 s; a host whose actions repeat leaves here still busy.
    for (int i = 0; i < 625 && host.Busy(); ++i) host.Tick(0.016f);
}

std::unique_ptr<UIHost> BootedHost(int state) {
    auto host = FreshHost();
    // Registration comes first: the two opening calls take no host and build through the
    // registry's reference to it.
    RegistUIFiles(*host);
    OpenPanel_Title();
    OpenPanel_Game();
    host->ChangeUIState(state, true);
    Settle(*host);
    return host;
}

std::unique_ptr<UIHost> ShopHost() {
    return BootedHost(GS_VIEW_SHOP);
}

VisibleCounts CountVisible(const UIHost& host, const DrawList& list) {
    VisibleCounts counts;
    for (const DrawItem& item : list.items) {
        Rect area = item.xf.apply(host.LocalBounds(item.element));
        if (area.intersected(item.clip).empty()) continue;
        switch (item.element->kind()) {
        case ElementKind::Image:
        case ElementKind::Animation: ++counts.images; break;
        case ElementKind::Text:
        case ElementKind::NumberFont: ++counts.texts; break;
        case ElementKind::ImageGage:
        case ElementKind::ImageSlideGage: ++counts.gauges; break;
        default: break;
        }
    }
    // A negative start would wrap to a huge index as size_t and no panel would be counted.
    int start = std::max(0, host.DrawStart());
    for (size_t i = size_t(start); i < host.Stack().size(); ++i)
        if (const Panel* panel = host.FindPanel(host.Stack()[i])) CountButtons(panel->root, counts);
    return counts;
}

} // namespace reef::bench
