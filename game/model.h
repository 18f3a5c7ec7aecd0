// The stand-in game's model: the player, the things of the aquarium, and the few facts about them more than
// one area of the game reads. What only one area lists (the shop's goods, the people) lives in its file.
#pragma once

#include "host/element.h"

#include <cstdint>
#include <string>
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

// Something in the aquarium: a sea animal, a coin fish, a pet, a floor object, or a prop of the stand-in
// (the mailbox, the neighbour sign, the bottle, food placed in the water).
struct Thing {
    enum class Prop { None, Mailbox, Signpost, Bottle, Food };
    int kind = 0; // ENTITY_*
    Prop prop = Prop::None;
    int name = 0; // its name's string id (game/texts.h)
    float x = 0, y = 0, w = 80, h = 60;
    Rgba colour;
    // Moves, for the actor scenes and the idle swim.
    float speed = 40;
    float tx = 0, ty = 0;
    bool moving = false;
    int follow = -1; // index of the thing it moves towards
};

/// The aquarium as a new game finds it: two sea animals, two coin fish, a pet, three floor objects and the
/// props that lead to the mail, the neighbours and the bottle.
std::vector<Thing> StartingAquarium();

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
