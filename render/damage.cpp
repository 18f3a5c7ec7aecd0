#include "render/damage.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <functional>

namespace reef::render {

namespace {

// Two rectangles become one when the pixels their bounding box adds are few: at most this many, or a
// quarter of what they hold. A redraw pays per rectangle (a clip, a test of every piece against it) and
// per pixel; many small ones close together cost more than the box around them.
constexpr long kMergeSlack = 1024;
// More rectangles than this are merged, cheapest first, whatever they add.
constexpr size_t kMaxRects = 12;
// Unchanged pieces are looked for this far ahead in the previous frame, past pieces that went.
constexpr size_t kLookAhead = 32;

long Added(const PixelRect& a, const PixelRect& b) {
    return a.united(b).area() - a.area() - b.area() + a.intersected(b).area();
}

bool ShouldMerge(const PixelRect& a, const PixelRect& b) {
    return a.intersects(b) || Added(a, b) <= std::max(kMergeSlack, (a.area() + b.area()) / 4);
}

bool Same(const FrameShot& fa, const Shot& a, const FrameShot& fb, const Shot& b) {
    return a.hash == b.hash && a.bounds == b.bounds && a.reads == b.reads && a.values == b.values &&
           fa.TextOf(a) == fb.TextOf(b);
}

uint64_t Mix(uint64_t h, uint32_t word) {
    return (h ^ word) * 0x100000001B3ull;
}

} // namespace

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect PixelRect::Covering(double x, double y, double w, double h) {
    if (!(w > 0) || !(h > 0)) return {};
    // Held well inside int, whatever a piece's transform made of it.
    auto whole = [](double v) { return int(std::clamp(v, -1e8, 1e8)); };
    return {whole(std::floor(x)), whole(std::floor(y)), whole(std::ceil(x + w)), whole(std::ceil(y + h))};
}

void FrameShot::Clear() {
    width = height = 0;
    scale = 0;
    background = 0;
    shots.clear();
    strings.clear();
}

Shot& FrameShot::Add(std::string_view text) {
    Shot& shot = shots.emplace_back();
    shot.text = uint32_t(strings.size());
    shot.text_size = uint32_t(text.size());
    strings.append(text);
    return shot;
}

void FrameShot::AddText(Shot& shot, std::string_view text) {
    assert(shot.text + shot.text_size == strings.size());
    strings.append(text);
    shot.text_size += uint32_t(text.size());
}

void FrameShot::Seal(Shot& shot) const {
    uint64_t h = 0xCBF29CE484222325ull;
    for (const PixelRect* r : {&shot.bounds, &shot.reads})
        for (int v : {r->x0, r->y0, r->x1, r->y1}) h = Mix(h, uint32_t(v));
    for (uint32_t v : shot.values) h = Mix(h, v);
    shot.hash = Mix(h, uint32_t(std::hash<std::string_view>()(TextOf(shot))));
}

bool Damage::Touches(const PixelRect& r) const {
    for (const PixelRect& d : rects)
        if (d.intersects(r)) return true;
    return false;
}

long Damage::Area() const {
    long sum = 0;
    for (const PixelRect& d : rects) sum += d.area();
    return sum;
}

void Damage::AddWhole() {
    whole = true;
    rects.clear();
    rects.push_back({0, 0, width, height});
}

void Damage::Add(PixelRect r) {
    if (whole) return;
    r = r.intersected({0, 0, width, height});
    if (r.empty()) return;
    for (const PixelRect& d : rects)
        if (d.contains(r)) return;
    rects.push_back(r);
    MergeFrom(rects.size() - 1);
    while (rects.size() > kMaxRects) {
        size_t best_a = 0, best_b = 1;
        long best = -1;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                if (long added = Added(rects[a], rects[b]); best < 0 || added < best) {
                    best = added;
                    best_a = a, best_b = b;
                }
        rects[best_a] = rects[best_a].united(rects[best_b]);
        rects[best_b] = rects.back();
        rects.pop_back();
        MergeFrom(best_a < rects.size() ? best_a : best_b);
    }
}

// Merges the rectangle at `index` with every other it should join, until none is left: the rectangles
// then never overlap.
void Damage::MergeFrom(size_t index) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t j = 0; j < rects.size(); ++j) {
            if (j == index || !ShouldMerge(rects[index], rects[j])) continue;
            rects[index] = rects[index].united(rects[j]);
            rects[j] = rects.back();
            rects.pop_back();
            if (index == rects.size()) index = j; // it was the last, and moved into j's place
            merged = true;
            break;
        }
    }
}

void FindDamage(const FrameShot& before, const FrameShot& after, Damage& out) {
    out.Clear();
    out.width = after.width;
    out.height = after.height;
    if (before.width == 0 || before.width != after.width || before.height != after.height ||
        before.scale != after.scale || before.background != after.background) {
        out.AddWhole();
        return;
    }
    const std::vector<Shot>& old = before.shots;
    const std::vector<Shot>& now = after.shots;
    // The same pieces at the start and at the end, as most frames are.
    size_t head = 0;
    while (head < old.size() && head < now.size() && Same(before, old[head], after, now[head])) ++head;
    size_t old_end = old.size(), now_end = now.size();
    while (old_end > head && now_end > head && Same(before, old[old_end - 1], after, now[now_end - 1])) {
        --old_end;
        --now_end;
    }
    // Between them, pieces matched in order; what is left unmatched on either side went or came.
    size_t o = head;
    for (size_t k = head; k < now_end; ++k) {
        size_t found = old_end;
        for (size_t m = o; m < old_end && m < o + kLookAhead; ++m)
            if (Same(before, old[m], after, now[k])) {
                found = m;
                break;
            }
        if (found == old_end) {
            out.Add(now[k].bounds);
            continue;
        }
        for (; o < found; ++o) out.Add(old[o].bounds);
        ++o;
    }
    for (; o < old_end; ++o) out.Add(old[o].bounds);
    if (out.rects.empty()) return;

    // Pieces that read what lies beneath them, reached by the damage, are drawn again whole and read anew.
    const PixelRect frame{0, 0, after.width, after.height};
    for (bool grew = true; grew && !out.whole;) {
        grew = false;
        for (const Shot& s : now) {
            if (s.reads.empty()) continue;
            PixelRect box = s.reads.united(s.bounds).intersected(frame);
            if (!out.Touches(box)) continue;
            bool inside = false;
            for (const PixelRect& d : out.rects) inside = inside || d.contains(box);
            if (inside) continue;
            out.Add(box);
            grew = true;
        }
    }
}

} // namespace reef::render
