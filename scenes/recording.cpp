/*
 * Writes the commands that a scene gives as words in one list, which the scene object owns. Both
 * actors hold a reference to that object and append to the same list, so the words stand in the
 * order the commands came, with `end` among them. Start passes a null from FindScene on, since the
 * runner answers false to it.
 */
#include "scenes/recording.h"

#include "scenes/scenes.h"

#include "compat/charconv.h"

namespace reef::scenes {

std::string FormatNumber(double value) {
    // The shortest form of a double has at most 24 characters, as in -2.2250738585072014e-308, so
    // 32 hold it.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) return "?";
    return std::string(text, end);
}

RecordingScene::RecordingScene() : actors_{{*this, 0}, {*this, 1}} {}

Actor& RecordingScene::GetActor(int index) {
    if (index < 0 || index >= kActors) return inert_;
    return actors_[index];
}

void RecordingScene::End() {
    ++ends_;
    commands_.push_back("end");
}

bool RecordingScene::Start(std::string_view name) {
    return start(*this, FindScene(name));
}

std::string RecordingScene::CommandsText() const {
    std::string text;
    for (const std::string& command : commands_) {
        if (!text.empty()) text += ' ';
        text += command;
    }
    return text;
}

std::string RecordingScene::NameOf(const Actor& actor) const {
    // Compared by address: the inert actor, or one of another scene object, matches neither.
    for (int i = 0; i < kActors; ++i)
        if (&actor == &actors_[i]) return std::to_string(i);
    return "?";
}

void RecordingScene::RecordingActor::_set_speed(double speed) {
    owner_.commands_.push_back("speed:" + std::to_string(index_) + ":" + FormatNumber(speed));
}

void RecordingScene::RecordingActor::_move_to_actor(Actor& target) {
    owner_.commands_.push_back("to_actor:" + std::to_string(index_) + ":" + owner_.NameOf(target));
}

void RecordingScene::RecordingActor::_move_to_pos(double x, double y) {
    owner_.commands_.push_back("to_pos:" + std::to_string(index_) + ":" + FormatNumber(x) + "," +
                               FormatNumber(y));
}

void RecordingScene::RecordingActor::_set_camfocus(bool on) {
    owner_.commands_.push_back((on ? "camfocus:" : "camfocus_off:") + std::to_string(index_));
}

} // namespace reef::scenes
