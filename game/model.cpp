/*
 * Holds the fixed facts about what can be in the tank and the functions that read them, along with
 * the making of texts and amounts. A thing is built from its species' row and keeps that row's
 * index, through which a touched point is later tested against the species' outline. Goods of the
 * shop are matched to species, waters and sands by searching the tables, with -1 for no match.
 * Texts come from the host's strings with their placeholders filled in. Things are referred to by
 * their place in things_, so the lookups at the end return an index or check one.
 */
#include "game/model.h"

#include "game/stand_in_game.h"
#include "game/texts.h"
#include "ui/bind_ui_files.h"

#include <iterator>

namespace reef::game {

namespace {

using P = Species::Part;
// Outlines, facing right: a fish is its body and its tail; a tall fish has fins above and below.
constexpr P kBody{P::Ellipse, -0.3f, -0.42f, 0.5f, 0.42f};
// The tip at -0.22 lies inside the body, whose left end is at -0.3, so no gap opens between them.
// On a clownfish 66 wide the tail runs from about x = -14.5 to -33.
constexpr P kTail{P::Triangle, -0.22f, 0, -0.5f, 0.4f, -0.5f, -0.4f};

} // namespace

// The order must match the species enum and the frames of the sheet, so a row put in the middle
// shifts every later one in all three. Parts left out are None and Covers skips them.
const Species kSpecies[] = {
    {good::kClownfish, ENTITY_COINFISH, 66, 42, {kBody, kTail}},
    {good::kGoldfish, ENTITY_COINFISH, 62, 42, {kBody, kTail}},
    {good::kAngelfish,
     ENTITY_COINFISH,
     58,
     70,
     {{P::Ellipse, -0.28f, -0.3f, 0.5f, 0.3f},
      {P::Triangle, -0.2f, 0.1f, 0.2f, 0.1f, -0.3f, 0.5f},
      {P::Triangle, -0.2f, -0.1f, 0.2f, -0.1f, -0.3f, -0.5f},
      kTail}},
    {-1 /* parrotfish */, ENTITY_SEANIMAL, 124, 72, {kBody, kTail}},
    {-1 /* royal tang */, ENTITY_SEANIMAL, 112, 70, {kBody, kTail}},
    {-1, // crab
     ENTITY_PET,
     76,
     50,
     {{P::Ellipse, -0.38f, -0.35f, 0.38f, 0.3f}, {P::Box, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {good::kCastle,
     ENTITY_FLOOR_DECO,
     130,
     130,
     {{P::Box, -0.4f, -0.5f, 0.4f, 0.15f},
      {P::Box, -0.5f, -0.5f, -0.22f, 0.42f},
      {P::Box, 0.22f, -0.5f, 0.5f, 0.42f},
      {P::Box, -0.14f, -0.5f, 0.14f, 0.5f}}},
    {good::kKelpFarm,
     ENTITY_FLOOR_PRODUCER,
     120,
     120,
     {{P::Box, -0.5f, -0.5f, 0.5f, -0.2f},
      {P::Ellipse, -0.42f, -0.3f, -0.08f, 0.5f},
      {P::Ellipse, -0.12f, -0.3f, 0.2f, 0.5f},
      {P::Ellipse, 0.12f, -0.3f, 0.44f, 0.36f}}},
    {good::kGymWheel,
     ENTITY_FLOOR_MACHINE,
     116,
     116,
     {{P::Ellipse, -0.42f, -0.34f, 0.42f, 0.5f}, {P::Box, -0.5f, -0.5f, 0.5f, -0.34f}}},
    {good::kCoralArch,
     ENTITY_FLOOR_DECO,
     130,
     100,
     {{P::Box, -0.5f, -0.5f, -0.22f, 0.3f},
      {P::Box, 0.22f, -0.5f, 0.5f, 0.3f},
      {P::Ellipse, -0.5f, 0, 0.5f, 0.5f}}},
    {good::kTreasureChest, ENTITY_FLOOR_DECO, 100, 80, {{P::Box, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {good::kPearlBed, ENTITY_FLOOR_PRODUCER, 110, 70, {{P::Ellipse, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {good::kShellPress, ENTITY_FLOOR_PRODUCER, 100, 100, {{P::Box, -0.45f, -0.5f, 0.45f, 0.5f}}},
    {good::kBrainMaze, ENTITY_FLOOR_MACHINE, 110, 90, {{P::Ellipse, -0.5f, -0.5f, 0.5f, 0.5f}}},
    {good::kCharmMirror,
     ENTITY_FLOOR_MACHINE,
     80,
     120,
     {{P::Ellipse, -0.45f, -0.2f, 0.45f, 0.5f},
      {P::Box, -0.12f, -0.5f, 0.12f, 0},
      {P::Box, -0.4f, -0.5f, 0.4f, -0.38f}}},
    {-1 /* mailbox */, 0, 60, 88, {{P::Box, -0.5f, 0.05f, 0.5f, 0.5f}, {P::Box, -0.12f, -0.5f, 0.12f, 0.1f}}},
    {-1 /* signpost */, 0, 84, 84, {{P::Box, -0.5f, 0.1f, 0.5f, 0.5f}, {P::Box, -0.1f, -0.5f, 0.1f, 0.2f}}},
    {-1 /* bottle */, 0, 46, 72, {{P::Ellipse, -0.5f, -0.5f, 0.5f, 0.3f}, {P::Box, -0.2f, 0, 0.2f, 0.5f}}},
};
// Counted here because the header declares the array without a size.
const int kSpeciesCount = static_cast<int>(std::size(kSpecies));

// The test for good >= 0 matters: several rows hold -1, and without it a call with -1 would return
// the parrotfish.
int SpeciesOfGood(int good) {
    for (int i = 0; i < kSpeciesCount; ++i)
        if (good >= 0 && good == kSpecies[i].good) return i;
    return -1;
}

// The -1 in front holds place 0 for the new game's own water or sand, which no good brings; the
// lookups below thus give 1 to 3, or -1.
const int kWaterGoods[4] = {-1, good::kDeepBlue, good::kLagoon, good::kNightSea};
const int kSandGoods[4] = {-1, good::kWhiteSand, good::kPebbles, good::kBlackSand};

namespace {

// As in SpeciesOfGood, a negative good must not match the -1 entry. The lagoon is found at 2 among
// the waters, while -1 gives -1 and not 0.
int Found(int good, const int* goods, int count) {
    for (int i = 0; i < count; ++i)
        if (good >= 0 && good == goods[i]) return i;
    return -1;
}

// Which side of the line from a to b the point p lies on.
float Side(float ax, float ay, float bx, float by, float px, float py) {
    // A cross product: positive when p is left of the direction from a to b with y up, negative
    // when right, 0 on the line. For a (0, 0), b (1, 0) and p (0, 1) it is 1.
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

} // namespace

int WaterOfGood(int good) {
    return Found(good, kWaterGoods, kWaterCount);
}

int SandOfGood(int good) {
    return Found(good, kSandGoods, kSandCount);
}

// Turns the point into shares of the species' box and tries each part until one holds it. On a
// right-facing clownfish of 66 by 42, the point (-30, 0) becomes u = -0.45, v = 0: outside the
// body but within the tail. Facing left, u is 0.45 and the body holds it.
bool Covers(const Species& species, bool facing_left, Vec2 local) {
    // Keeps the divisions below from a box without size.
    if (species.w <= 0 || species.h <= 0) return false;
    // The outlines are drawn facing right, so for a left-facing thing the point is mirrored
    // instead of every part.
    const float u = (facing_left ? -local.x : local.x) / species.w, v = local.y / species.h;
    for (const Species::Part& p : species.parts) {
        switch (p.kind) {
        case P::None: break;
        case P::Ellipse: {
            const float rx = (p.x1 - p.x0) / 2, ry = (p.y1 - p.y0) / 2;
            const float dx = (u - (p.x0 + p.x1) / 2) / rx, dy = (v - (p.y0 + p.y1) / 2) / ry;
            // Scaled by its half axes, the ellipse becomes a circle of radius 1 about its centre.
            // One without width or height holds no point.
            if (rx > 0 && ry > 0 && dx * dx + dy * dy <= 1) return true;
            break;
        }
        case P::Box:
            if (u >= p.x0 && u <= p.x1 && v >= p.y0 && v <= p.y1) return true;
            break;
        case P::Triangle: {
            const float a = Side(p.x0, p.y0, p.x1, p.y1, u, v), b = Side(p.x1, p.y1, p.x2, p.y2, u, v),
                        c = Side(p.x2, p.y2, p.x0, p.y0, u, v);
            // The point is inside when it lies on the same side of all three edges, and an edge
            // itself counts. Both signs are accepted because corners may run either way round: the
            // angelfish's upper fin runs anticlockwise, its lower one clockwise.
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
            break;
        }
        }
    }
    return false;
}

bool Covers(const Thing& thing, Vec2 world) {
    // A food's species is a frame of another sheet, so it must not be used as an index here; food
    // is therefore not hit by this test.
    if (thing.species < 0 || thing.species >= kSpeciesCount || thing.prop == Thing::Prop::Food) return false;
    return Covers(kSpecies[thing.species], thing.facing_left, {world.x - thing.x, world.y - thing.y});
}

// The species must be a valid index, as it is not checked. Place, target and home all start at the
// given point, so the new thing has nowhere to go yet.
Thing MakeThing(int species, int name, float x, float y) {
    Thing t;
    const Species& s = kSpecies[species];
    t.kind = s.kind, t.species = species, t.name = name, t.w = s.w, t.h = s.h;
    t.x = t.tx = t.home_x = x, t.y = t.ty = y;
    return t;
}

// Creatures get a roam and differing phases so that they do not swim in step; whatever is added
// without a roam stays at 0 and stands still.
std::vector<Thing> StartingAquarium() {
    std::vector<Thing> things;
    // Creatures swim to and fro about where they start; the rest stands still.
    auto add = [&](int species, int name, float x, float y, float roam = 0, float phase = 0,
                   Thing::Prop prop = Thing::Prop::None) {
        Thing t = MakeThing(species, name, x, y);
        t.roam = roam, t.phase = phase, t.prop = prop;
        things.push_back(t);
    };
    using namespace species;
    add(kParrotfish, text::kCoral, -250, 60, 60, 0.4f);
    add(kRoyalTang, text::kBubbles, -20, 30, 70, 2.2f);
    add(kGoldfish, text::kGoldie, -130, 170, 50, 4.0f);
    add(kClownfish, text::kPenny, 330, -20, 40, 1.3f);
    add(kCrab, text::kSnap, -300, -200, 24, 0.8f);
    // Positions are centres. The castle is 130 high, so its foot is at -158 - 65 = -223, which is
    // 53 points below the top of the sand.
    add(kCastle, GoodName(good::kCastle), -150, -158);
    add(kKelpFarm, GoodName(good::kKelpFarm), 90, -155);
    add(kGymWheel, GoodName(good::kGymWheel), 345, -152);
    add(kMailbox, text::kMail, -415, -168, 0, 0, Thing::Prop::Mailbox);
    add(kSignpost, text::kNeighbours, 215, -168, 0, 0, Thing::Prop::Signpost);
    // The bottle floats where the cross bottle's bubble points its tail.
    add(kBottle, text::kBottle, 145, 95, 0, 0, Thing::Prop::Bottle);
    return things;
}

const int kFoodNames[3][4] = {
    {GoodName(good::kPlankton), GoodName(good::kShrimp), GoodName(good::kKrill), text::kSeaGrapes},
    {GoodName(good::kTonic), GoodName(good::kBandage), GoodName(good::kVitamin), text::kAntidote},
    {text::kFishFlakes, text::kCoinFeed, text::kGoldPellets, text::kTinyTonic},
};

// Replaces each {name} by the argument of that name. An unknown id gives its number, such as #12,
// instead of an empty text; a name without an argument stays as written.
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
                    // Continues after the placeholder in the source text, so braces inside an
                    // inserted value are not expanded.
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unmatched brace is copied alone and the scan goes on right behind it, so with level 8
        // the text {{level} gives {8.
        out += text[i++];
    }
    return out;
}

std::string Money(long value) {
    std::string digits = std::to_string(value);
    // Works from the right, so a comma does not shift the places still to come: 1000000 becomes
    // 1000,000 and then 1,000,000. The loop ends before place 0, so 500 gets no comma in front.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

// Both kind and prop must match, and the first in the aquarium's order wins; -1 means there is
// none.
int StandInGame::FindThing(int kind, Thing::Prop prop) const {
    for (size_t i = 0; i < things_.size(); ++i)
        if (things_[i].kind == kind && things_[i].prop == prop) return static_cast<int>(i);
    return -1;
}

// Null when nothing is selected or the index is out of range. The pointer leads into things_, so
// it must not be kept across a change that adds or removes things.
Thing* StandInGame::Selected() {
    return selected_ >= 0 && selected_ < static_cast<int>(things_.size()) ? &things_[selected_] : nullptr;
}

} // namespace reef::game
