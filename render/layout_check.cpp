// The layout check over a drawn screen's trace: overlap, overflow, cut, contrast, placeholder and glyph.
#include "render/layout_check.h"
#include "render/image_painter.h"

#include "render/render.h"
#include "render/string_check.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reef::render {

namespace {

// Whether `inner` lies within `outer` grown by `slack` on every side.
bool Within(const Rect& inner, const Rect& outer, float slack) {
    return inner.x0 >= outer.x0 - slack && inner.y0 >= outer.y0 - slack && inner.x1 <= outer.x1 + slack &&
           inner.y1 <= outer.y1 + slack;
}

// Whether two rectangles share more than `slack` in both directions.
bool Meet(const Rect& a, const Rect& b, float slack) {
    Rect c = a.intersected(b);
    return c.w() > slack && c.h() > slack;
}

double Channel(uint8_t v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(Rgba c) {
    return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

Rgba Over(Rgba top, Rgba under) {
    double a = top.a / 255.0;
    auto mix = [a](uint8_t t, uint8_t u) { return uint8_t(std::lround(t * a + u * (1 - a))); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

std::string Hex(Rgba c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

int IdOf(const DrawnText& t) {
    return t.element ? t.element->id() : t.area_id;
}

std::string Who(const DrawnText& t) {
    return Quoted(t.text) + (t.element ? "" : t.tag ? " (painted by the game)" : " (painted in the world)");
}

LayoutFinding Finding(FindingKind kind, const DrawnText& t, std::string detail) {
    LayoutFinding f;
    f.kind = kind;
    f.tag = t.tag;
    f.ids = {IdOf(t)};
    f.tags = {t.tag};
    f.rects = {t.Ink()};
    f.detail = std::move(detail);
    return f;
}

// Whether a text holds something to read, a letter or a digit: a marker or a picture glyph alone (an arrow,
// an emoji drawn in its own colours) is looked at, not read, and has no contrast to keep.
bool Readable(const std::string& text) {
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return true;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
        if (g_unichar_isalnum(g_utf8_get_char(p))) return true;
    return false;
}

// A finding with the area it involves as its second element.
LayoutFinding With(LayoutFinding f, const DrawnArea& a) {
    f.ids.push_back(a.element ? a.element->id() : 0);
    f.tags.push_back(a.tag);
    f.rects.push_back(a.area);
    return f;
}

// Whether some of `r` still shows once every opaque area drawn after `order` is laid over it: what is
// left of it after each such area is cut out, a part wider and taller than `slack`.
bool SeenAfter(const Rect& r, size_t order, const std::vector<DrawnArea>& areas, float slack) {
    std::vector<Rect> left{r}, next;
    for (const DrawnArea& a : areas) {
        if (a.order < order || !a.opaque) continue;
        next.clear();
        for (const Rect& p : left) {
            const Rect c = p.intersected(a.area);
            if (c.empty()) {
                next.push_back(p);
                continue;
            }
            // The parts of p beside the cut: below, above, left, right.
            for (const Rect& q : {Rect{p.x0, p.y0, p.x1, c.y0}, Rect{p.x0, c.y1, p.x1, p.y1},
                                  Rect{p.x0, c.y0, c.x0, c.y1}, Rect{c.x1, c.y0, p.x1, c.y1}})
                if (q.w() > slack && q.h() > slack) next.push_back(q);
        }
        left.swap(next);
        if (left.empty()) return false;
    }
    return true;
}

bool InSlide(const Rect& clip, const Rect& screen) {
    return clip.x0 > screen.x0 + 0.5f || clip.y0 > screen.y0 + 0.5f || clip.x1 < screen.x1 - 0.5f ||
           clip.y1 < screen.y1 - 0.5f;
}

// Whether an element or one of its visible descendants draws a picture or a text: a button with a face, not
// an invisible catcher of touches made of an event box alone.
bool HasLook(const Element* e) {
    if (!e->visible()) return false;
    switch (e->kind()) {
    case ElementKind::Image:
    case ElementKind::ImageGage:
    case ElementKind::ImageSlideGage:
    case ElementKind::Animation:
    case ElementKind::Text:
    case ElementKind::NumberFont: return true;
    default: break;
    }
    for (const Element* c = e->first_child(); c; c = c->next_sibling())
        if (HasLook(c)) return true;
    return false;
}

// Touchable elements with a look, partly off the screen, outside every slide's view.
void FindCut(const UIHost& host, const Element* e, int tag, const Rect& screen, float slack,
             std::vector<LayoutFinding>& out) {
    if (!e->visible()) return;
    bool touchable = e->kind() == ElementKind::Click || e->kind() == ElementKind::Check ||
                     e->kind() == ElementKind::ImageSlideGage;
    if (touchable && HasLook(e) && host.IsShown(e)) {
        Rect hit = host.HitArea(e);
        if (!hit.empty() && Meet(hit, screen, 0) && !Within(hit, screen, slack) &&
            !InSlide(host.ClipArea(e), screen)) {
            LayoutFinding f;
            f.kind = FindingKind::Cut;
            f.tag = tag;
            f.ids = {e->id()};
            f.tags = {tag};
            f.rects = {hit};
            f.detail = std::string(KindName(e->kind())) + " partly off the screen";
            out.push_back(std::move(f));
        }
    }
    for (const Element* c = e->first_child(); c; c = c->next_sibling())
        FindCut(host, c, tag, screen, slack, out);
}

} // namespace

Rect DrawnText::Ink() const {
    Rect all;
    for (const Rect& line : ink) all = all.united(line);
    return all;
}

const char* FindingName(FindingKind kind) {
    switch (kind) {
    case FindingKind::Overlap: return "overlap";
    case FindingKind::Overflow: return "overflow";
    case FindingKind::Cut: return "cut";
    case FindingKind::Contrast: return "contrast";
    case FindingKind::Placeholder: return "placeholder";
    case FindingKind::Glyph: return "glyph";
    }
    return "?";
}

double ContrastRatio(Rgba a, Rgba b) {
    double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<LayoutFinding> CheckLayout(const UIHost& host, const DrawTrace& trace, const LayoutRules& rules) {
    std::vector<LayoutFinding> out;
    const float slack = rules.tolerance;
    const Rect screen = Rect::Centered(0, 0, trace.screen_w, trace.screen_h);

    // What is seen of each text: the part of its ink inside its clip, unless an opaque area drawn later
    // covers all of it.
    std::vector<const DrawnText*> seen;
    for (const DrawnText& t : trace.texts) {
        Rect ink = t.Ink().intersected(t.clip);
        if (ink.empty()) continue;
        bool hidden = false;
        const DrawnArea* over = nullptr; // an opaque area of its own panel drawn over part of it
        for (const DrawnArea& a : trace.areas) {
            if (a.order < t.order || !a.opaque) continue;
            if (Within(ink, a.area, 0)) {
                hidden = true;
                break;
            }
            // In the world things swim past each other's names; a panel's own picture over its text is a
            // fault.
            if (!over && t.tag != 0 && a.tag == t.tag && Meet(ink, a.area, slack)) over = &a;
        }
        if (hidden) continue;
        seen.push_back(&t);
        if (over)
            out.push_back(
                With(Finding(FindingKind::Overlap, t, Who(t) + " partly covered by an image drawn over it"),
                     *over));
    }

    // Overlap: two seen texts whose inked lines meet. Two texts built as one, the same string at the same
    // place (a text and its shadow), are one text on the screen; so are a control's looks at one place
    // while no game chooses among them.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j) {
            const DrawnText& a = *seen[i];
            const DrawnText& b = *seen[j];
            bool one_place = a.tag == b.tag && std::fabs(a.position.x - b.position.x) < 3 &&
                             std::fabs(a.position.y - b.position.y) < 3;
            if (one_place && (a.text == b.text || (rules.looks_shown && a.element && b.element))) continue;
            // What lies beneath a popup's scrim is its background, not a text competing with the popup's.
            const size_t lo = std::min(a.order, b.order), hi = std::max(a.order, b.order);
            if (std::any_of(trace.scrims.begin(), trace.scrims.end(),
                            [&](size_t s) { return lo < s && s <= hi; }))
                continue;
            // Where they meet must show both: not under an opaque area drawn after the earlier of them.
            bool meet = false;
            for (const Rect& la : a.ink)
                for (const Rect& lb : b.ink) {
                    const Rect both = la.intersected(a.clip).intersected(lb.intersected(b.clip));
                    meet = meet || (Meet(both, both, slack) &&
                                    SeenAfter(both, std::min(a.order, b.order) + 1, trace.areas, slack));
                }
            if (!meet) continue;
            LayoutFinding f =
                Finding(FindingKind::Overlap, a, Who(a) + " and " + Who(b) + " print over each other");
            f.ids.push_back(IdOf(b));
            f.tags.push_back(b.tag);
            f.rects.push_back(b.Ink());
            out.push_back(std::move(f));
        }

    for (const DrawnText* p : seen) {
        const DrawnText& t = *p;
        Rect ink = t.Ink();
        // Off the screen: a text placed on the screen runs off it (overflow); one placed off it is cut.
        // Inside a slide's view, and in the world the camera moves over, a text scrolls in and out of sight.
        bool scrolls = InSlide(t.clip, screen) || (!t.element && t.tag == 0);
        if (!Within(ink, screen, slack) && !scrolls) {
            bool placed_on = screen.contains(t.position);
            out.push_back(Finding(placed_on ? FindingKind::Overflow : FindingKind::Cut, t,
                                  Who(t) + (placed_on ? " runs off the screen" : " partly off the screen")));
            continue;
        }
        // Overflow: a text cut short with an ellipsis, its box too small for it even at its least size.
        if (t.ellipsized) {
            out.push_back(
                Finding(FindingKind::Overflow, t, Who(t) + " is cut short: its box cannot hold it"));
            continue;
        }
        // Overflow: the topmost picture of its own panel under its position holds its position but not its
        // ink.
        const DrawnArea* on = nullptr;
        for (const DrawnArea& a : trace.areas)
            if (a.order < t.order && a.image && a.tag == t.tag && a.area.contains(t.position)) on = &a;
        if (on && !Within(ink.intersected(t.clip), on->area, slack))
            out.push_back(
                With(Finding(FindingKind::Overflow, t, Who(t) + " runs out of the picture it sits on"), *on));
    }

    // Contrast: the glyphs' colour against what lies right behind them, for texts that are read.
    for (const DrawnText* p : seen) {
        const DrawnText& t = *p;
        if (t.behind.a == 0 || !Readable(t.text)) continue;
        Rgba glyphs = Over(t.color, t.behind);
        double ratio = ContrastRatio(glyphs, t.behind);
        if (ratio >= rules.min_contrast) continue;
        char figures[96];
        std::snprintf(figures, sizeof figures, " %.2f : 1 (%s on %s%s)", ratio, Hex(glyphs).c_str(),
                      Hex(t.behind).c_str(), t.outlined ? ", its outline" : "");
        out.push_back(Finding(FindingKind::Contrast, t, Who(t) + figures));
    }

    // Placeholders the game should have replaced.
    if (!rules.placeholders.empty())
        for (const DrawnText* p : seen)
            if (p->element && std::find(rules.placeholders.begin(), rules.placeholders.end(), p->text) !=
                                  rules.placeholders.end())
                out.push_back(Finding(FindingKind::Placeholder, *p, Who(*p) + " is still the placeholder"));

    // Boxes where no installed font has the character.
    for (const DrawnText* p : seen) {
        if (p->boxes.empty()) continue;
        std::string which;
        for (const std::string& character : p->boxes)
            which += (which.empty() ? "" : ", ") + CharacterName(character);
        out.push_back(Finding(FindingKind::Glyph, *p,
                              Who(*p) + " shows a box for " + which + ": no installed font draws it"));
    }

    const std::vector<int>& stack = host.Stack();
    for (size_t i = size_t(std::max(0, host.DrawStart())); i < stack.size(); ++i) {
        const Panel* panel = host.FindPanel(stack[i]);
        if (panel && panel->root) FindCut(host, panel->root, panel->tag, screen, slack, out);
    }
    return out;
}

std::vector<LayoutFinding> CheckLayout(const UIHost& host, const WorldPainter* painter,
                                       const LayoutRules& rules) {
    Renderer renderer;
    DrawTrace trace;
    renderer.SetTrace(&trace);
    Image image;
    renderer.Render(host, painter, image, 1);
    return CheckLayout(host, trace, rules);
}

void MarkFindings(Image& image, const UIHost& host, const std::vector<LayoutFinding>& findings,
                  float pixels_per_point) {
    ImagePainter painter(image);
    if (!painter) return;
    Painter& pen = painter.pen();
    double ppp = pixels_per_point > 0 ? pixels_per_point : 1;
    double half_w = host.GetScreenWidth() / 2, half_h = host.GetScreenHeight() / 2;
    static const double kColors[][3] = {
        {1, 0.15, 0.55}, {1, 0.55, 0}, {0.2, 0.9, 1}, {1, 1, 0.2}, {0.7, 0.4, 1}};
    for (size_t i = 0; i < findings.size(); ++i) {
        const double* c = kColors[int(findings[i].kind) % 5];
        for (const Rect& r : findings[i].rects) {
            double x = (r.x0 + half_w) * ppp, y = (half_h - r.y1) * ppp;
            pen.BeginPath();
            pen.Rect(x - 1.5, y - 1.5, r.w() * ppp + 3, r.h() * ppp + 3);
            pen.Stroke(Color{c[0], c[1], c[2], 0.95}, StrokeStyle{2});
        }
        if (findings[i].rects.empty()) continue;
        const Rect& r = findings[i].rects.front();
        char label[24];
        std::snprintf(label, sizeof label, "%zu", i + 1);
        const TextRun words = painter.Words(label, ppp, true);
        const double w = std::ceil(words.w), h = std::ceil(words.h); // on whole pixels
        double x = std::clamp((r.x0 + half_w) * ppp - 2, 0.0, double(image.width - w - 4));
        double y = std::clamp((half_h - r.y1) * ppp - h - 3, 0.0, double(image.height - h - 2));
        pen.BeginPath();
        pen.Rect(x, y, w + 4, h + 2);
        pen.Fill(Color{c[0], c[1], c[2], 0.95});
        pen.BeginPath();
        pen.ShowRun(words, x + 2, y + 1, Color{0, 0, 0, 1});
    }
}

} // namespace reef::render
