/*
 * Turns each canvas call into one entry of ops_, with the characters of texts and sheet names
 * appended to one shared string, and later paints a chosen entry on another canvas. Entries find
 * their characters by offset and length, so growth of the string leaves earlier entries valid.
 * Clips are entries like the rest, so a replay has the right clip only if the pushes and pops
 * before an entry are replayed too, in order.
 */
#include "render/recording_canvas.h"

namespace reef::render {

// The reference holds only until the next Add, which may move the vector's storage. After "Go", a
// sheet called "boats" gets text 2 and text_size 5.
PaintOp& RecordingCanvas::Add(PaintOp::Kind kind, std::string_view text) {
    PaintOp& op = ops_.emplace_back();
    op.kind = kind;
    op.text = uint32_t(strings_.size());
    op.text_size = uint32_t(text.size());
    strings_.append(text);
    return op;
}

void RecordingCanvas::FillRect(const Rect& r, Rgba color, float corner_radius) {
    PaintOp& op = Add(PaintOp::Kind::FillRect);
    op.r = r, op.color = color, op.a = corner_radius;
}

void RecordingCanvas::StrokeRect(const Rect& r, Rgba color, float width) {
    PaintOp& op = Add(PaintOp::Kind::StrokeRect);
    op.r = r, op.color = color, op.a = width;
}

void RecordingCanvas::FillEllipse(const Rect& r, Rgba color) {
    PaintOp& op = Add(PaintOp::Kind::FillEllipse);
    op.r = r, op.color = color;
}

void RecordingCanvas::Text(Vec2 center, const std::string& text, float size, Rgba color) {
    PaintOp& op = Add(PaintOp::Kind::Text, text);
    op.at = center, op.a = size, op.color = color;
}

// The guess counts bytes: "Play" at size 20 gives 0.6 * 20 * 4 = 48.
float RecordingCanvas::TextWidth(const std::string& text, float size) {
    // Without a measure (no renderer behind it), a fair guess for a Latin text.
    return measure_ ? measure_(text, size) : 0.6f * size * float(text.size());
}

void RecordingCanvas::Frame(Vec2 center, std::string_view sheet, int frame, float scale) {
    PaintOp& op = Add(PaintOp::Kind::Frame, sheet);
    op.at = center, op.frame = frame, op.a = scale;
}

void RecordingCanvas::PushClip(const Rect& r) {
    Add(PaintOp::Kind::PushClip).r = r;
}

void RecordingCanvas::PopClip() {
    Add(PaintOp::Kind::PopClip);
}

void RecordingCanvas::Replay(size_t index, Canvas& to) {
    const PaintOp& op = ops_[index];
    switch (op.kind) {
    case PaintOp::Kind::FillRect: to.FillRect(op.r, op.color, op.a); break;
    case PaintOp::Kind::StrokeRect: to.StrokeRect(op.r, op.color, op.a); break;
    case PaintOp::Kind::FillEllipse: to.FillEllipse(op.r, op.color); break;
    case PaintOp::Kind::Text:
        scratch_.assign(TextOf(op)); // in storage kept from call to call
        to.Text(op.at, scratch_, op.a, op.color);
        break;
    case PaintOp::Kind::Frame: to.Frame(op.at, TextOf(op), op.frame, op.a); break;
    case PaintOp::Kind::PushClip: to.PushClip(op.r); break;
    case PaintOp::Kind::PopClip: to.PopClip(); break;
    }
}

} // namespace reef::render
