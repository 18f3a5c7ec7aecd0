#include "game/model.h"

#include "game/stand_in_game.h"
#include "game/texts.h"
#include "ui/bind_ui_files.h"

namespace reef::game {

std::vector<Thing> StartingAquarium() {
    std::vector<Thing> things;
    auto add = [&](int kind, int name, float x, float y, float w, float h, uint32_t colour,
                   Thing::Prop prop = Thing::Prop::None) {
        Thing t;
        t.kind = kind, t.name = name, t.x = x, t.y = y, t.w = w, t.h = h, t.colour = Colour(colour),
        t.prop = prop;
        t.tx = x, t.ty = y;
        things.push_back(t);
    };
    add(ENTITY_SEANIMAL, text::kCoral, -240, 70, 120, 70, 0xff8c42);
    add(ENTITY_SEANIMAL, text::kBubbles, 150, 110, 110, 64, 0x9b5de5);
    add(ENTITY_COINFISH, text::kGoldie, -40, 170, 64, 40, 0xffd23f);
    add(ENTITY_COINFISH, text::kPenny, 300, -10, 60, 38, 0xf4a261);
    add(ENTITY_PET, text::kSnap, -330, -150, 70, 46, 0xe63946);
    add(ENTITY_FLOOR_DECO, GoodName(good::kCastle), -130, -165, 120, 110, 0xa8dadc);
    add(ENTITY_FLOOR_PRODUCER, GoodName(good::kKelpFarm), 110, -165, 120, 100, 0x2a9d8f);
    add(ENTITY_FLOOR_MACHINE, GoodName(good::kGymWheel), 310, -160, 110, 100, 0x6c757d);
    add(0, text::kMail, -400, 20, 60, 70, 0xd62828, Thing::Prop::Mailbox);
    add(0, text::kNeighbours, 220, -70, 70, 60, 0x8d6e63, Thing::Prop::Signpost);
    add(0, text::kBottle, -420, -70, 40, 60, 0x80ed99, Thing::Prop::Bottle);
    return things;
}

const int kFoodNames[3][4] = {
    {GoodName(good::kPlankton), GoodName(good::kShrimp), GoodName(good::kKrill), text::kSeaGrapes},
    {GoodName(good::kTonic), GoodName(good::kBandage), GoodName(good::kVitamin), text::kAntidote},
    {text::kFishFlakes, text::kCoinFeed, text::kGoldPellets, text::kTinyTonic},
};

std::string Say(const UIHost& host, int id, std::initializer_list<TextArg> args) {
    const std::string* held = host.Strings().Find(id);
    if (!held) return "#" + std::to_string(id);
    std::string out;
    out.reserve(held->size());
    const std::string& text = *held;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            size_t close = text.find('}', i);
            if (close != std::string::npos) {
                std::string_view name(text.data() + i + 1, close - i - 1);
                const TextArg* arg = nullptr;
                for (const TextArg& a : args)
                    if (a.first == name) arg = &a;
                if (arg) {
                    out += arg->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

std::string Money(long value) {
    std::string digits = std::to_string(value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

int StandInGame::FindThing(int kind, Thing::Prop prop) const {
    for (size_t i = 0; i < things_.size(); ++i)
        if (things_[i].kind == kind && things_[i].prop == prop) return static_cast<int>(i);
    return -1;
}

Thing* StandInGame::Selected() {
    return selected_ >= 0 && selected_ < static_cast<int>(things_.size()) ? &things_[selected_] : nullptr;
}

} // namespace reef::game
