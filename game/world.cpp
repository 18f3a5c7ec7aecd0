// The world: the aquarium's painting under the panels, its touches, its moves and the actor scenes.
#include "game/scene_actors.h"
#include "game/stand_in_game.h"
#include "game/texts.h"
#include "scenes/scenes.h"
#include "ui/bind_ui_files.h"
#include "ui/g_cross_bottle_popup.h"
#include "ui/g_seanimal_ringcmd.h"

#include <algorithm>
#include <cmath>

namespace reef::game {

namespace {

bool Creature(const Thing& t) {
    return t.kind & (ENTITY_SEANIMAL | ENTITY_COINFISH | ENTITY_PET);
}
bool FloorObject(const Thing& t) {
    return t.kind & (ENTITY_FLOOR_DECO | ENTITY_FLOOR_PRODUCER | ENTITY_FLOOR_MACHINE);
}

} // namespace

Vec2 StandInGame::ScreenOf(const Thing& t) const {
    Vec2 origin = host_.WorldOrigin();
    float zoom = host_.WorldZoom();
    return {(t.x - origin.x) * zoom, (t.y - origin.y) * zoom};
}

// Back to front: the floor objects and the props from the back of the sand forwards, the food, the
// creatures, and last the sea animal a scene moves, so that it swims in front of what it goes to.
const std::vector<int>& StandInGame::DepthOrder() const {
    order_.clear();
    const int moved = scene_ ? scene_->animal() : -1;
    auto layer = [&](const Thing& t) {
        if (t.prop == Thing::Prop::Food) return 1;
        return t.kind & (ENTITY_SEANIMAL | ENTITY_COINFISH | ENTITY_PET) ? 2 : 0;
    };
    for (int i = 0; i < static_cast<int>(things_.size()); ++i)
        if (i != moved) order_.push_back(i);
    // Things of a layer at one depth keep their order. (A sort that is stable by its index: a stable sort
    // takes a buffer from the heap on every frame.)
    std::sort(order_.begin(), order_.end(), [&](int a, int b) {
        const Thing &ta = things_[a], &tb = things_[b];
        if (layer(ta) != layer(tb)) return layer(ta) < layer(tb);
        if (layer(ta) == 0) {
            const float fa = ta.y - ta.h / 2, fb = tb.y - tb.h / 2;
            if (fa != fb) return fa > fb; // the foot further back first
        }
        return a < b;
    });
    if (moved >= 0 && moved < static_cast<int>(things_.size())) order_.push_back(moved);
    return order_;
}

bool StandInGame::SceneRunning() const {
    return scene_ != nullptr;
}

void StandInGame::OnWorldTouch(TouchPhase phase, Vec2 point) {
    // While a touch is held over the water to put feed, the food's picture follows it.
    feed_held_ = view_ == GS_VIEW_PUT_FEED && !scene_ && phase != TouchPhase::Up;
    feed_at_ = point;
    if (phase != TouchPhase::Up) return;
    if (view_ != GS_VIEW_BASE && view_ != GS_VIEW_TOPMENU && view_ != GS_VIEW_FLOOR_MENU &&
        view_ != GS_VIEW_PUT_FEED)
        return;
    float zoom = host_.WorldZoom();
    Vec2 origin = host_.WorldOrigin();
    Vec2 w{point.x / zoom + origin.x, point.y / zoom + origin.y};
    // The picture drawn in front is the one touched: the depth order's last.
    int hit = -1;
    const std::vector<int>& order = DepthOrder();
    for (auto i = order.rbegin(); i != order.rend(); ++i)
        if (Covers(things_[*i], w)) {
            hit = *i;
            break;
        }
    if (view_ == GS_VIEW_PUT_FEED) {
        if (scene_) return;
        // A pellet of the chosen food, sinking from where it was dropped.
        Thing food;
        food.kind = ENTITY_FOOD, food.prop = Thing::Prop::Food, food.name = kFoodNames[0][food_kind_ % 4];
        food.species = food_kind_ % 4; // its picture: the food's card
        food.x = food.tx = w.x, food.y = food.ty = w.y, food.w = 22, food.h = 22;
        things_.push_back(food);
        int animal = FindThing(ENTITY_SEANIMAL);
        RunScene("go_feed", animal, static_cast<int>(things_.size()) - 1);
        return;
    }
    if (view_ == GS_VIEW_FLOOR_MENU) {
        Thing* chosen = Selected();
        if (hit >= 0 &&
            (things_[hit].kind & (ENTITY_FLOOR_DECO | ENTITY_FLOOR_PRODUCER | ENTITY_FLOOR_MACHINE)))
            selected_ = hit;
        else if (chosen &&
                 (chosen->kind & (ENTITY_FLOOR_DECO | ENTITY_FLOOR_PRODUCER | ENTITY_FLOOR_MACHINE))) {
            chosen->x = chosen->tx = w.x;
            chosen->y = chosen->ty = std::min(w.y, kSandTop - 55 + chosen->h / 2); // on the sand
        }
        return;
    }
    if (hit < 0) {
        if (view_ == GS_VIEW_TOPMENU) host_.ChangeUIState(GS_VIEW_BASE, true);
        return;
    }
    const Thing& t = things_[hit];
    switch (t.prop) {
    case Thing::Prop::Mailbox: host_.ChangeUIState(GS_VIEW_MAILLIST, true); return;
    case Thing::Prop::Signpost: host_.ChangeUIState(GS_VIEW_SOCIAL, true); return;
    case Thing::Prop::Bottle: {
        using namespace g_cross_bottle_popup;
        for (int k = 0; k < kMessages; ++k)
            host_.SearchUI(TAG_CROSS_BOTTLE_POPUP, kFirstMessage + k)
                ->SetVisible(k == bottle_message_ % kMessages);
        ++bottle_message_;
        host_.PushPanel(TAG_CROSS_BOTTLE_POPUP, true);
        return;
    }
    default: break;
    }
    selected_ = hit;
    // The ring command stands at the sea animal, in the world.
    host_.SearchUI(TAG_SEANIMAL_RINGCMD, g_seanimal_ringcmd::kCamera)->SetWorldPosition(t.x, t.y);
    host_.ChangeUIState(GS_VIEW_TOPMENU, true, t.kind);
}

void StandInGame::OnTick(float seconds) {
    clock_ += seconds;
    bool arrived = false;
    const bool menus = view_ == GS_VIEW_TOPMENU || view_ == GS_VIEW_COMMAND || view_ == GS_VIEW_COMMAND_INFO;
    for (size_t i = 0; i < things_.size(); ++i) {
        Thing& t = things_[i];
        if (t.prop == Thing::Prop::Food && !t.moving) // food sinks to the sand
            t.y = std::max(kSandTop - 16, t.y - kSinking * seconds);
        if (!t.moving) {
            // The idle swim, held while the creature is the one whose menus are open.
            if (t.roam > 0 && !(menus && static_cast<int>(i) == selected_)) {
                t.phase += seconds * kSwimPace / t.roam;
                const float x = t.home_x + t.roam * std::sin(t.phase);
                if (x != t.x) t.facing_left = x < t.x;
                t.x = x;
            }
            continue;
        }
        float tx = t.tx, ty = t.ty;
        if (t.follow >= 0 && t.follow < static_cast<int>(things_.size()))
            tx = things_[t.follow].x, ty = things_[t.follow].y;
        float dx = tx - t.x, dy = ty - t.y, d = std::hypot(dx, dy), step = t.speed * seconds;
        if (std::fabs(dx) > 0.5f) t.facing_left = dx < 0;
        if (d <= step || d < 0.5f) {
            t.x = tx, t.y = ty, t.moving = false, t.follow = -1;
            // Where a move ends, its idle swim starts again.
            t.home_x = t.x, t.phase = 0;
            if (scene_ && static_cast<int>(i) == scene_->animal()) arrived = true;
        } else {
            t.x += dx / d * step;
            t.y += dy / d * step;
        }
    }
    if (focus_ >= 0 && focus_ < static_cast<int>(things_.size()))
        host_.SetWorldView(things_[focus_].x * 0.3f, things_[focus_].y * 0.3f, host_.WorldZoom());
    if (arrived && scene_) {
        scenes::resume(*scene_);
        if (scene_done_) SceneEnded();
    }
}

// A creature swims in where the water is emptiest: of a few places, the one furthest from every creature.
Vec2 StandInGame::OpenWater() const {
    Vec2 best{0, 150};
    float room = -1;
    for (int k = 0; k < 9; ++k) {
        const Vec2 at{-360 + 90.0f * k, 150 - 60.0f * (k % 4)};
        float nearest = 1e9f;
        for (const Thing& t : things_)
            if (Creature(t)) nearest = std::min(nearest, std::hypot(t.x - at.x, t.y - at.y));
        if (nearest > room) room = nearest, best = at;
    }
    return best;
}

// An object stands on the sand where it hides least of the objects standing there: in the row the tank's own
// objects stand in where there is room, else in a row in front of it; of the places that hide as little, the
// one furthest from its neighbours. Its centre is answered.
Vec2 StandInGame::OpenSand(float w, float h) const {
    constexpr float kRows[] = {kSandTop - 50, kSandTop - 80}; // where a foot stands, back to front
    constexpr float kMargin = 10;                             // from the tank's sides
    Vec2 best{0, kRows[0] + h / 2};
    float least = 1e18f, widest = -1e9f;
    for (float foot : kRows) {
        for (float x = -480 + w / 2 + kMargin; x <= 480 - w / 2 - kMargin; x += 10) {
            float hidden = 0, nearest = 1e9f;
            for (const Thing& t : things_) {
                const float t_foot = t.y - t.h / 2;
                if (Creature(t) || t.prop == Thing::Prop::Food || t_foot >= kSandTop)
                    continue; // not on the sand
                const float across = std::fabs(t.x - x) - (t.w + w) / 2;
                const float up = std::min(foot + h, t_foot + t.h) - std::max(foot, t_foot);
                if (across < 0 && up > 0) hidden += -across * up;
                nearest = std::min(nearest, across);
            }
            if (hidden < least - 1 || (hidden <= least + 1 && nearest > widest))
                least = hidden, widest = nearest, best = {x, foot + h / 2};
        }
        if (least < 1) break; // room enough in this row
    }
    return best;
}

void StandInGame::Furnish(int good) {
    if (int water = WaterOfGood(good); water >= 0) water_ = water;
    if (int sand = SandOfGood(good); sand >= 0) sand_ = sand;
    const int species = SpeciesOfGood(good);
    if (species < 0 || kSpecies[species].kind == 0) return;
    const Species& s = kSpecies[species];
    const bool creature = s.kind & (ENTITY_SEANIMAL | ENTITY_COINFISH | ENTITY_PET);
    Vec2 at = creature ? OpenWater() : OpenSand(s.w, s.h);
    Thing t = MakeThing(species, GoodName(good), at.x, at.y);
    if (creature) t.roam = 40, t.phase = static_cast<float>(things_.size());
    things_.push_back(t);
}

void StandInGame::RunScene(const char* name, int animal, int target) {
    if (scene_ || animal < 0 || target < 0) return;
    scene_ = std::make_unique<Scene>(*this, animal, target);
    scene_done_ = false;
    if (!scenes::start(*scene_, scenes::FindScene(name))) scene_.reset();
}

void StandInGame::SceneEnded() {
    int animal = scene_ ? scene_->animal() : -1;
    int target = scene_ ? scene_->target() : -1;
    scene_.reset();
    focus_ = -1;
    // The camera followed the sea animal; with the scene over it looks at the whole aquarium again.
    host_.SetWorldView(0, 0, host_.WorldZoom());
    if (target >= 0 && things_[target].prop == Thing::Prop::Food) {
        things_.erase(things_.begin() + target); // eaten
        if (animal > target) --animal;
        player_.energy = std::min(100, player_.energy + 10);
        cheer_ = animal, cheer_until_ = clock_ + 5, cheer_text_ = Say(host_, text::kYum, {{"energy", "10"}});
        GainExp(15);
        if (view_ == GS_VIEW_PUT_FEED) host_.ChangeUIState(GS_VIEW_BASE, true);
    } else if (target >= 0 && things_[target].kind == ENTITY_FLOOR_MACHINE) {
        // Its workout done, the sea animal swims out of the machine into open water again.
        if (animal >= 0) {
            Thing& t = things_[animal];
            t.tx = 0, t.ty = 40, t.moving = true, t.follow = -1; // open water
            cheer_ = animal, cheer_until_ = clock_ + 4,
            cheer_text_ = Say(host_, text::kStronger, {{"exp", "20"}});
        }
        player_.energy = std::max(0, player_.energy - 10);
        GainExp(20);
    }
}

namespace {

// The sea's frames ("sea" sheet): the waters, the back layer and the sands, each as drawn once at the
// screen's scale.
constexpr int kWaterFrame = 0, kBackFrame = 10, kSandFrame = 20;
constexpr float kWaterW = 960, kWaterH = 640, kBackH = 240, kSandH = 260;
// The motes drifting in the water: few and small, each its own piece, so that a frame redraws little.
constexpr int kMotes = 7;

} // namespace

void StandInGame::DrawWorld(Canvas& canvas, const UIHost& host) const {
    const float w = host.GetScreenWidth(), h = host.GetScreenHeight(), zoom = host.WorldZoom();
    const Vec2 origin = host.WorldOrigin();
    // The still layers: the water over the whole screen, the back layer of rocks and plants moving at
    // half the front's pace when the view moves, and the sand the objects stand on.
    canvas.Frame({0, 0}, "sea", kWaterFrame + water_, std::max(w / kWaterW, h / kWaterH));
    const float sand_top = (kSandTop - origin.y) * zoom;
    canvas.Frame({-origin.x * zoom * 0.5f, sand_top + kBackH / 2 - 30}, "sea", kBackFrame, 1);
    canvas.Frame({-origin.x * zoom, sand_top - (kSandH / 2 - 24) * zoom}, "sea", kSandFrame + sand_, zoom);
    for (int k = 0; k < kMotes; ++k) {
        // Rising slowly and swaying, each from its own place, round again once past the surface.
        const float span = h * 0.75f, rise = std::fmod(clock_ * (9 + 2.0f * k) + 97.0f * k, span);
        const float x = -w / 2 + w * (0.08f + 0.13f * k) + 10 * std::sin(clock_ * 0.7f + k);
        const float y = sand_top + rise, r = 2.0f + (k % 3);
        canvas.FillEllipse(Rect::Centered(x, y, r * 2, r * 2), Rgba{220, 245, 255, 90});
    }
    if (!game_opened_) return; // before the login the sea is empty
    DrawThings(canvas, zoom);
    if (feed_held_ && view_ == GS_VIEW_PUT_FEED) canvas.Frame(feed_at_, "commands", food_kind_ % 4, 0.5f);
    // The bubble shows once its sea animal has arrived where it was going, and gives way to the marker of
    // a selection.
    const bool menus = view_ == GS_VIEW_TOPMENU || view_ == GS_VIEW_COMMAND || view_ == GS_VIEW_COMMAND_INFO;
    if (cheer_ >= 0 && cheer_ < static_cast<int>(things_.size()) && clock_ < cheer_until_ &&
        !things_[cheer_].moving && !(menus && cheer_ == selected_)) {
        const Thing& t = things_[cheer_];
        Vec2 s = ScreenOf(t);
        Vec2 at{s.x, s.y + t.h * zoom / 2 + 26};
        float width = canvas.TextWidth(cheer_text_, 15) + 24;
        // A speech bubble: its tail points down at the sea animal that speaks.
        Painter& p = canvas.painter();
        const double tip = Canvas::Y(at.y - 24), root = Canvas::Y(at.y - 13);
        p.BeginPath();
        p.MoveTo(Canvas::X(at.x - 8), root);
        p.LineTo(Canvas::X(at.x), tip);
        p.LineTo(Canvas::X(at.x + 8), root);
        p.ClosePath();
        p.RoundRect(Canvas::X(at.x - width / 2), Canvas::Y(at.y + 15), width, 30, 12);
        p.Fill(Color::Of(Colour(0xfffbea)));
        p.Stroke(Color::Of(Colour(0xc9b88a)), StrokeStyle{1, LineJoin::Round});
        p.BeginPath();
        p.RoundRect(Canvas::X(at.x - width / 2 + 1), Canvas::Y(at.y + 14), width - 2, 28, 11);
        p.Fill(Color::Of(Colour(0xfffbea))); // over the tail's root, so that the two read as one bubble
        canvas.Text(at, cheer_text_, 15, Colour(0x2b2118));
    }
}

void StandInGame::DrawThings(Canvas& canvas, float zoom) const {
    // The object whose menus are open is the selected one; rearranging the floor names every floor object.
    const bool menus = view_ == GS_VIEW_TOPMENU || view_ == GS_VIEW_COMMAND || view_ == GS_VIEW_COMMAND_INFO;
    const bool editing = view_ == GS_VIEW_FLOOR_MENU;
    const Thing* selected =
        (menus || editing) && selected_ >= 0 && selected_ < static_cast<int>(things_.size())
            ? &things_[selected_]
            : nullptr;
    Painter& p = canvas.painter();
    for (int index : DepthOrder()) {
        const Thing& t = things_[index];
        const Vec2 s = ScreenOf(t);
        const float tw = t.w * zoom, th = t.h * zoom;
        if (&t == selected) {
            // A warm glow behind it.
            p.BeginPath();
            p.Ellipse(Canvas::X(s.x), Canvas::Y(s.y), tw * 0.75, th * 0.8);
            p.Fill(Gradient::Radial(Canvas::X(s.x), Canvas::Y(s.y), 0, Canvas::X(s.x), Canvas::Y(s.y),
                                    std::max(tw, th) * 0.8)
                       .Stop(0, {1, 0.92, 0.5, 0.55})
                       .Stop(1, {1, 0.85, 0.3, 0}));
        }
        if (t.prop == Thing::Prop::Food) {
            canvas.Frame(s, "commands", t.species, zoom * t.w / 80);
            continue;
        }
        if (!Creature(t) && t.y - t.h / 2 > kSandTop) {
            canvas.Frame(s, kSpeciesSheet, t.species, zoom); // afloat
        } else if (!Creature(t)) {
            // Standing on the sand: a soft shadow where it meets it.
            const float foot = s.y - th / 2 + 4 * zoom;
            canvas.FillEllipse(Rect::Centered(s.x, foot, tw * 0.9f, 14 * zoom), Rgba{10, 20, 30, 60});
            canvas.FillEllipse(Rect::Centered(s.x, foot, tw * 0.6f, 8 * zoom), Rgba{10, 20, 30, 60});
            canvas.Frame(s, kSpeciesSheet, t.species, zoom);
        } else {
            // Swimming: a gentle bob and, for a fish, a tail that beats about its root; the picture
            // turns to face the way it swims.
            const float bob = 3 * std::sin(clock_ * 2.1f + t.phase * 1.7f + index);
            p.Save();
            p.Translate(Canvas::X(s.x), Canvas::Y(s.y + bob * zoom));
            if (t.facing_left) p.Scale(-1, 1);
            if (t.kind == ENTITY_PET) {
                p.Frame(kSpeciesSheet, t.species, 0, 0, zoom);
            } else {
                const double root = -0.24 * tw, beat = 0.28 * std::sin(clock_ * (t.moving ? 14 : 7) + index);
                p.Save();
                p.Translate(root, 0);
                p.Rotate(beat);
                p.Translate(-root, 0);
                p.Frame(kSpeciesSheet, 200 + t.species, 0, 0, zoom);
                p.Restore();
                p.Frame(kSpeciesSheet, 100 + t.species, 0, 0, zoom);
            }
            p.Restore();
        }
        if (&t == selected) {
            // A marker over it.
            const double mx = Canvas::X(s.x), my = Canvas::Y(s.y + th / 2 + 22 * zoom);
            p.BeginPath();
            p.MoveTo(mx - 11 * zoom, my - 8 * zoom);
            p.LineTo(mx + 11 * zoom, my - 8 * zoom);
            p.LineTo(mx, my + 9 * zoom);
            p.ClosePath();
            p.Fill(Gradient::Linear(0, my - 8 * zoom, 0, my + 9 * zoom)
                       .Stop(0, {1, 0.9, 0.4, 1})
                       .Stop(1, {0.95, 0.6, 0.1, 1}));
            p.Stroke({0.35, 0.2, 0.05, 1}, StrokeStyle{1.5 * zoom, LineJoin::Round});
        }
    }
    // The names over every picture, each on a dark tag below its thing, so that it reads on the water and
    // on the sand alike and no creature swims over it.
    for (const Thing& t : things_) {
        if (&t != selected && !(editing && FloorObject(t))) continue;
        const Vec2 s = ScreenOf(t);
        const Vec2 at{s.x, s.y - t.h * zoom / 2 - 12};
        const std::string name = Say(host_, t.name);
        const float width = canvas.TextWidth(name, 15) + 14;
        canvas.FillRect(Rect::Centered(at.x, at.y, width, 20), Colour(0x0b2233, 190), 6);
        canvas.Text(at, name, 15, Colour(0xffffff));
    }
}

} // namespace reef::game
