// The texts the stand-in game writes and paints: string ids of the language's table (20000 and up, beside
// the panels' own), and how a text's named placeholders are filled. A translation may put `{count}`,
// `{price}` and the rest wherever its sentence needs them; numbers go in already written as the game shows
// them (grouped amounts, plain counts).
//
// Texts the panels fix as they stand stay the panels': the command card's "h" and "m" units, "USE".
#pragma once

#include "host/ui_host.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace reef::game {

namespace text {
enum : int {
    // Words the panels' own table already has, used by the game for the same things.
    kSpeedUp = 46,
    kMedicine = 53,
    kRest = 88,
    kBody = 100,
    kSense = 102,
    kCharm = 103,
    kLuck = 104,
    kNeighbours = 1075,
    kUserDataReset = 1080,
    kCoinFish = 4,
    kDelete = 71,
    kVisit = 72,
    kSearch = 73,
    kWrite = 69,
    kFry = 10102,

    // Popups and labels.
    kNothing = 20000,
    kClass = 20001,     // {grade}
    kFinishNow = 20002, // {price}
    kStored = 20003,
    kWentIntoBag = 20004, // {name}
    kItWentIntoBag = 20005,
    kEveryoneBetter = 20006,
    kCardTime = 20007, // {hours} {minutes}
    kResetWarning = 20008,
    kRevive = 20009,
    kReviveBody = 20010, // {price}
    kClose = 20011,
    kNotEnoughCoins = 20012,
    kSellOrWait = 20013,
    kWaterClear = 20014,
    kFilters = 20015, // {count}
    kDegrees = 20016, // {degrees}
    kInDays = 20017,  // {count}
    kBuyConch = 20018,
    kConchForCoins = 20019, // {conch} {coins}
    kExperience = 20020,
    kLevelProgress = 20021, // {level} {exp} {next}
    kToNextLevel = 20022,   // {count} {level}
    kLevel = 20023,         // {level}
    kPlusCoins = 20024,     // {coins}
    kPlusConch = 20025,     // {conch}
    kSell = 20026,
    kCoins = 20027,        // {amount}: a price, or a good of coins
    kConch = 20028,        // {amount}
    kOwned = 20029,        // {count}
    kBuyGood = 20030,      // {name}
    kBuyFor = 20031,       // {price}
    kSellGood = 20032,     // {name}
    kSellForConch = 20033, // {price}
    kHandyThing = 20034,
    kDays = 20035,         // {count}
    kSellSome = 20036,     // {count} {most} {price}
    kPerDay = 20037,       // {coins}
    kBagSpace = 20038,     // {used} {size}
    kLv = 20039,           // {level}
    kCollectionOf = 20040, // {set}
    kFound = 20041,        // {found} {total}
    kFoundAll = 20042,     // {found} {total}
    kYum = 20043,          // {energy}
    kStronger = 20044,     // {exp}
    kValue = 20045,        // {value}: a value beside its row's name
    kPercent = 20046,      // {percent}
    kTimes = 20047,        // {times}
    kEnergy = 20048,       // {amount}: a good of energy
    kEnergyFull = 20049,
    kChooseNeighbour = 20050,
    kNeighbour = 20051,
    kNeighbourInfo = 20052, // {level} {count}
    kOffToVisit = 20053,
    kPlayersFound = 20054, // {count}
    kMessageSent = 20055,
    kNextGrade = 20056, // {grade}

    // Goods, by their picture's frame in "goods": 20100 + frame.
    kFirstGood = 20100,
    // Foods and medicines that are no goods of the shop.
    kSeaGrapes = 20160,
    kAntidote,
    kFishFlakes,
    kCoinFeed,
    kGoldPellets,
    kTinyTonic,
    // What a producer makes.
    kFirstProduce = 20170, // eight
    // The machines' trainings that have no word of the panels'.
    kBrain = 20180,
    kStretch,
    kSprint,
    // The aquarium's own sea animals, coin fish and pet, and the props.
    kCoral = 20200,
    kBubbles,
    kGoldie,
    kPenny,
    kSnap,
    kMail,
    kBottle,
    // The other players.
    kFirstPerson = 20300,  // sixteen
    kFirstMessage = 20320, // five
    kFirstSet = 20330,     // six
};
} // namespace text

/// The goods, by their picture's frame in the "goods" sheet; a good's name is the string GoodName answers.
namespace good {
enum : int {
    kClownfish,
    kGoldfish,
    kAngelfish,
    kCoralArch,
    kSellFace,
    kCastle,
    kKelpFarm,
    kGymWheel,
    kTreasureChest,
    kPearlBed,
    kShellPress,
    kBrainMaze,
    kCharmMirror,
    kDeepBlue,
    kWhiteSand,
    kLagoon,
    kNightSea,
    kPebbles,
    kBlackSand,
    kPlankton,
    kShrimp,
    kTonic,
    kKrill,
    kBandage,
    kVitamin,
    kTankExtension,
    kStarterPack,
    kDeluxePack,
    kSecondFloor,
    kWideGlass,
    kPartyPack,
    kCoins,
    kConch,
    kEnergy, // the currencies' pictures: their names tell the amount
    kPictures
};
} // namespace good
constexpr int GoodName(int good) {
    return text::kFirstGood + good;
}

/// A value for a placeholder: `{name}` in the text is replaced by `value`.
using TextArg = std::pair<std::string_view, std::string>;

/// The text of `id` in the host's language, its placeholders filled; "#<id>" when the table has none.
std::string Say(const UIHost& host, int id, std::initializer_list<TextArg> args = {});

} // namespace reef::game
