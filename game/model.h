// The stand-in game's model: the player, the things of the aquarium, and the few facts about them more than
// one area of the game reads. What only one area lists (the shop's goods, the people) lives in its file.
#pragma once

#include "host/element.h"
#include "host/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reef::game {

struct Player {
    int level = 7;
    int exp = 60, exp_next = 100;
    int water = 70, capacity = 55, energy = 80;
    long coins = 12500;
    int conch = 35;
    int language = 1; // the options popup's stepped choice: the place in its list of five names
    bool music = true, effects = true;
    bool tutorial_seen = false;
};

/// What a thing of the aquarium is: a creature's species, an object's type or a prop's. Its picture is its
/// frame of the "species" sheet (the frame is its index in kSpecies), drawn alike in the tank and on every
/// panel that shows it; a good of the shop that puts something in the tank names its species.
struct Species {
    // A piece of its outline, facing right, in shares of its box from its centre (-0.5 to 0.5 each way, y
    // up): an ellipse or a box from (x0, y0) to (x1, y1), or a triangle with a third corner (x2, y2).
    struct Part {
        enum Kind : uint8_t { None, Ellipse, Box, Triangle } kind = None;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    int good;   // the shop's good (its "goods" frame) that puts it in the tank, -1 for none
    int kind;   // ENTITY_* of what it is in the tank, 0 for a prop
    float w, h; // its size in the tank, in points
    Part parts[4];
};
inline constexpr const char* kSpeciesSheet = "species";
/// The species, by their index in kSpecies (their frame of the "species" sheet).
namespace species {
enum : int {
    kClownfish,
    kGoldfish,
    kAngelfish,
    kParrotfish,
    kRoyalTang,
    kCrab,
    kCastle,
    kKelpFarm,
    kGymWheel,
    kCoralArch,
    kTreasureChest,
    kPearlBed,
    kShellPress,
    kBrainMaze,
    kCharmMirror,
    kMailbox,
    kSignpost,
    kBottle,
};
} // namespace species
extern const Species kSpecies[];
extern const int kSpeciesCount;
/// The species a good of the shop (its "goods" frame) puts in the tank, or -1.
int SpeciesOfGood(int good);
/// Whether a point `local` (points from the thing's centre) lies on the species' outline at its size.
bool Covers(const Species& species, bool facing_left, Vec2 local);

/// The waters and the sands a tank can have, by the background good of the shop that brings each ("goods"
/// frames); the first of each, the new game's reef and golden sand, is no good's.
extern const int kWaterGoods[4];
extern const int kSandGoods[4];
inline constexpr int kWaterCount = 4, kSandCount = 4;
/// The index in kWaterGoods (or kSandGoods) of that good, or -1.
int WaterOfGood(int good);
int SandOfGood(int good);

// Something in the aquarium: a sea animal, a coin fish, a pet, a floor object, or a prop of the stand-in
// (the mailbox, the neighbour sign, the bottle, food placed in the water).
struct Thing {
    enum class Prop { None, Mailbox, Signpost, Bottle, Food };
    int kind = 0; // ENTITY_*
    Prop prop = Prop::None;
    int species = -1; // index in kSpecies; a food's frame of the "commands" sheet
    int name = 0;     // its name's string id (game/texts.h)
    float x = 0, y = 0, w = 80, h = 60;
    bool facing_left = false;
    // Moves, for the actor scenes and the idle swim.
    float speed = 40;
    float tx = 0, ty = 0;
    bool moving = false;
    int follow = -1; // index of the thing it moves towards
    // The idle swim: to and fro across `home_x`, `roam` points each way, starting at `phase` (radians).
    float home_x = 0, roam = 0, phase = 0;
};

/// The top of the sand in world points: floor objects stand below it, food sinks onto it.
inline constexpr float kSandTop = -170;
inline constexpr float kSinking = 40;  // how fast food sinks, points a second
inline constexpr float kSwimPace = 24; // how fast a creature swims about, points a second at most

/// A thing of a species at a place, at the species' size.
Thing MakeThing(int species, int name, float x, float y);
/// The aquarium as a new game finds it: two sea animals, two coin fish, a pet, three floor objects and the
/// props that lead to the mail, the neighbours and the bottle.
std::vector<Thing> StartingAquarium();
/// Whether the point `world` (world points) lies on the thing's picture.
bool Covers(const Thing& thing, Vec2 world);

/// The foods' names (string ids), by the total command's tab (food, medicine, coin fish food) and card.
extern const int kFoodNames[3][4];

inline constexpr int kNeighbours = 16; // two full pages of the neighbour list

/// A colour from 0xRRGGBB.
constexpr Rgba Colour(uint32_t rgb, uint8_t a = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a};
}

/// An amount with its thousands grouped: 12,500.
std::string Money(long value);

} // namespace reef::game
