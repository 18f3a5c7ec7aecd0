#include "game/model.h"

#include "game/stand_in_game.h"
#include "ui/bind_ui_files.h"

#include <iterator>

namespace reef::game {

namespace {

using P = Species::Part;
// Outlines, facing right: a fish is its body and its tail; a tall fish has fins above and below.
constexpr P kBody{P::Ellipse, -0.3f, -0.42f, 0.5f, 0.42f};
constexpr P kTail{P::Triangle, -0.22f, 0, -0.5f, 0.4f, -0.5f, -0.4f};

} // namespace

const Species kSpecies[] = {
    {"Clownfish", ENTITY_COINFISH, 66, 42, {kBody, kTail}},
    {"Goldfish", ENTITY_COINFISH, 62, 42, {kBody, kTail}},
    {"Angelfish",
     ENTITY_COINFISH,
     58,
     70,
     {{P::Ellipse, -0.28f, -0.3f, 0.5f, 0.3f},
      {P::Triangle, -0.2f, 0.1f, 0.2f, 0.1f, -0.3f, 0.5f},
      {P::Triangle, -0.2f, -0.1f, 0.2f, -0.1f, -0.3f, -0.5f},
      kTail}},
    {"Parrotfish", ENTITY_SEANIMAL, 124, 72, {kBody, kTail}},
    {"Royal tang", ENTITY_SEANIMAL, 112, 70, {kBody, kTail}},
    {"Crab",
     ENTITY_PET,
     76,
     50,
     {{P::Ellipse, -0.38f, -0.35f, 0.38f, 0.3f}, {P::Box, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {"Castle",
     ENTITY_FLOOR_DECO,
     130,
     130,
     {{P::Box, -0.4f, -0.5f, 0.4f, 0.15f},
      {P::Box, -0.5f, -0.5f, -0.22f, 0.42f},
      {P::Box, 0.22f, -0.5f, 0.5f, 0.42f},
      {P::Box, -0.14f, -0.5f, 0.14f, 0.5f}}},
    {"Kelp farm",
     ENTITY_FLOOR_PRODUCER,
     120,
     120,
     {{P::Box, -0.5f, -0.5f, 0.5f, -0.2f},
      {P::Ellipse, -0.42f, -0.3f, -0.08f, 0.5f},
      {P::Ellipse, -0.12f, -0.3f, 0.2f, 0.5f},
      {P::Ellipse, 0.12f, -0.3f, 0.44f, 0.36f}}},
    {"Gym wheel",
     ENTITY_FLOOR_MACHINE,
     116,
     116,
     {{P::Ellipse, -0.42f, -0.34f, 0.42f, 0.5f}, {P::Box, -0.5f, -0.5f, 0.5f, -0.34f}}},
    {"Coral arch",
     ENTITY_FLOOR_DECO,
     130,
     100,
     {{P::Box, -0.5f, -0.5f, -0.22f, 0.3f},
      {P::Box, 0.22f, -0.5f, 0.5f, 0.3f},
      {P::Ellipse, -0.5f, 0, 0.5f, 0.5f}}},
    {"Treasure chest", ENTITY_FLOOR_DECO, 100, 80, {{P::Box, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {"Pearl bed", ENTITY_FLOOR_PRODUCER, 110, 70, {{P::Ellipse, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {"Shell press", ENTITY_FLOOR_PRODUCER, 100, 100, {{P::Box, -0.45f, -0.5f, 0.45f, 0.5f}}},
    {"Brain maze", ENTITY_FLOOR_MACHINE, 110, 90, {{P::Ellipse, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {"Charm mirror",
     ENTITY_FLOOR_MACHINE,
     80,
     120,
     {{P::Ellipse, -0.45f, -0.2f, 0.45f, 0.5f},
      {P::Box, -0.12f, -0.5f, 0.12f, 0},
      {P::Box, -0.4f, -0.5f, 0.4f, -0.38f}}},
    {"Mailbox", 0, 60, 88, {{P::Box, -0.5f, 0.05f, 0.5f, 0.5f}, {P::Box, -0.12f, -0.5f, 0.12f, 0.1f}}},
    {"Signpost", 0, 84, 84, {{P::Box, -0.5f, 0.1f, 0.5f, 0.5f}, {P::Box, -0.1f, -0.5f, 0.1f, 0.2f}}},
    {"Bottle", 0, 46, 72, {{P::Ellipse, -0.5f, -0.5f, 0.5f, 0.3f}, {P::Box, -0.2f, 0, 0.2f, 0.5f}}},
};
const int kSpeciesCount = static_cast<int>(std::size(kSpecies));

int SpeciesNamed(std::string_view name) {
    for (int i = 0; i < kSpeciesCount; ++i)
        if (name == kSpecies[i].name) return i;
    return -1;
}

namespace {

int Named(std::string_view name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    return -1;
}

// Which side of the line from a to b the point p lies on.
float Side(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

int WaterNamed(std::string_view name) {
    return Named(name, kWaters, kWaterCount);
}

int SandNamed(std::string_view name) {
    return Named(name, kSands, kSandCount);
}

bool Covers(const Species& species, bool facing_left, Vec2 local) {
    if (species.w <= 0 || species.h <= 0) return false;
    const float u = (facing_left ? -local.x : local.x) / species.w, v = local.y / species.h;
    for (const Species::Part& p : species.parts) {
        switch (p.kind) {
        case P::None: break;
        case P::Ellipse: {
            const float rx = (p.x1 - p.x0) / 2, ry = (p.y1 - p.y0) / 2;
            const float dx = (u - (p.x0 + p.x1) / 2) / rx, dy = (v - (p.y0 + p.y1) / 2) / ry;
            if (rx > 0 && ry > 0 && dx * dx + dy * dy <= 1) return true;
            break;
        }
        case P::Box:
            if (u >= p.x0 && u <= p.x1 && v >= p.y0 && v <= p.y1) return true;
            break;
        case P::Triangle: {
            const float a = Side(p.x0, p.y0, p.x1, p.y1, u, v), b = Side(p.x1, p.y1, p.x2, p.y2, u, v),
                        c = Side(p.x2, p.y2, p.x0, p.y0, u, v);
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
            break;
        }
        }
    }
    return false;
}

bool Covers(const Thing& thing, Vec2 world) {
    if (thing.species < 0 || thing.species >= kSpeciesCount || thing.prop == Thing::Prop::Food) return false;
    return Covers(kSpecies[thing.species], thing.facing_left, {world.x - thing.x, world.y - thing.y});
}

Thing MakeThing(int species, const char* name, float x, float y) {
    Thing t;
    const Species& s = kSpecies[species];
    t.kind = s.kind, t.species = species, t.name = name, t.w = s.w, t.h = s.h;
    t.x = t.tx = t.home_x = x, t.y = t.ty = y;
    return t;
}

std::vector<Thing> StartingAquarium() {
    std::vector<Thing> things;
    // Creatures swim to and fro about where they start; the rest stands still.
    auto add = [&](const char* species, const char* name, float x, float y, float roam = 0, float phase = 0,
                   Thing::Prop prop = Thing::Prop::None) {
        Thing t = MakeThing(SpeciesNamed(species), name, x, y);
        t.roam = roam, t.phase = phase, t.prop = prop;
        things.push_back(t);
    };
    add("Parrotfish", "Coral", -250, 60, 60, 0.4f);
    add("Royal tang", "Bubbles", -20, 30, 70, 2.2f);
    add("Goldfish", "Goldie", -130, 170, 50, 4.0f);
    add("Clownfish", "Penny", 330, -20, 40, 1.3f);
    add("Crab", "Snap", -300, -200, 24, 0.8f);
    add("Castle", "Castle", -150, -158);
    add("Kelp farm", "Kelp farm", 90, -155);
    add("Gym wheel", "Gym wheel", 345, -152);
    add("Mailbox", "Mail", -415, -168, 0, 0, Thing::Prop::Mailbox);
    add("Signpost", "Neighbours", 215, -168, 0, 0, Thing::Prop::Signpost);
    // The bottle floats where the cross bottle's bubble points its tail.
    add("Bottle", "Bottle", 145, 95, 0, 0, Thing::Prop::Bottle);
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
