#include "game/model.h"

#include "game/stand_in_game.h"
#include "ui/bind_ui_files.h"

namespace reef::game {

std::vector<Thing> StartingAquarium() {
    std::vector<Thing> things;
    auto add = [&](int kind, const char* name, float x, float y, float w, float h, uint32_t colour,
                   Thing::Prop prop = Thing::Prop::None) {
        Thing t;
        t.kind = kind, t.name = name, t.x = x, t.y = y, t.w = w, t.h = h, t.colour = Colour(colour),
        t.prop = prop;
        t.tx = x, t.ty = y;
        things.push_back(t);
    };
    add(ENTITY_SEANIMAL, "Coral", -240, 70, 120, 70, 0xff8c42);
    add(ENTITY_SEANIMAL, "Bubbles", 150, 110, 110, 64, 0x9b5de5);
    add(ENTITY_COINFISH, "Goldie", -40, 170, 64, 40, 0xffd23f);
    add(ENTITY_COINFISH, "Penny", 300, -10, 60, 38, 0xf4a261);
    add(ENTITY_PET, "Snap", -330, -150, 70, 46, 0xe63946);
    add(ENTITY_FLOOR_DECO, "Castle", -130, -165, 120, 110, 0xa8dadc);
    add(ENTITY_FLOOR_PRODUCER, "Kelp farm", 110, -165, 120, 100, 0x2a9d8f);
    add(ENTITY_FLOOR_MACHINE, "Gym wheel", 310, -160, 110, 100, 0x6c757d);
    add(0, "Mail", -400, 20, 60, 70, 0xd62828, Thing::Prop::Mailbox);
    add(0, "Neighbours", 220, -70, 70, 60, 0x8d6e63, Thing::Prop::Signpost);
    add(0, "Bottle", -420, -70, 40, 60, 0x80ed99, Thing::Prop::Bottle);
    return things;
}

const char* const kFoodNames[3][4] = {
    {"Plankton", "Shrimp", "Krill", "Sea grapes"},
    {"Tonic", "Bandage", "Vitamin", "Antidote"},
    {"Fish flakes", "Coin feed", "Gold pellets", "Tiny tonic"},
};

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
