// The title screen: the background, the title music and the title image of the language read at build time.
#include "ui/panels.h"

#include <iterator>

namespace {

struct TitleImage {
    const char* sheet;
    float x; // left of the centre, by the width of each language's lettering
};

// Indexed by GetLanguage; any other language has no title image.
constexpr TitleImage kTitleImages[] = {
    {"login_title_kor", -160},     {"login_title_eng", -160},     {"login_title_jpn", -125},
    {"login_title_chn_bun", -110}, {"login_title_chn_gan", -110},
};
constexpr float kTitleY = 135;

} // namespace

void maintitle_start() {
    reef::UIHost& host = Host();
    reef::Element* tag = host.GetLastPanel()->AppendUI(host.MakeTag(0, 0));
    tag->AppendUI(host.MakeImage(0, 0, "login_bg", 0, true));
    host.PlaySound(SOUND__Y_BGM_BRIGHT);

    int language = host.GetLanguage();
    if (language >= 0 && language < int(std::size(kTitleImages))) {
        const TitleImage& title = kTitleImages[language];
        tag->AppendUI(host.MakeImage(title.x, kTitleY, title.sheet, 0, true));
    }
}

void maintitle_push(Value) {}

void maintitle_pop() {}

void maintitle_event(const UIEvent&) {}
