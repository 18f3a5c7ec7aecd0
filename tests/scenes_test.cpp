/*
 * Runs scene sequences and checks the commands they give, the moment they end and the frames they
 * hold. Control goes from the start of a scene to its first wait, and each resume carries it to
 * the next wait or, from the last one, to End. The parameterised tests drive every scene in the
 * table through a RecordingScene, which turns commands into words; GameScene serves the tests
 * where a move has to fail, resume the scene or lead to another one. Frame counts outlive a single
 * scene object, so tests compare them with a reading taken earlier.
 */
#include "scenes/recording.h"
#include "scenes/scenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace reef::scenes {
namespace {

using Words = std::vector<std::string>;

// Each scene: the words recorded by start, then by each resume; End comes with the last resume.
struct SceneCase {
    // Passed to Start and also used as the generated test's name suffix, so it must be unique in
    // the table and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<Words> steps;
};

// ctest names a parameterised test after its parameter's printed form: a readable, stable one.
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

const SceneCase kSceneCases[] = {
    {"go_feed", {{"speed:0:300", "to_actor:0:1"}, {"end"}}},
    {"go_machine", {{"speed:0:200", "camfocus:0", "to_actor:0:1"}, {"end"}}},
    {"scene001",
     {{"speed:0:50", "to_pos:0:200,0"},
      {"speed:0:30", "to_pos:0:200,100"},
      {"speed:0:100", "to_pos:0:-200,-100"},
      {"speed:0:200", "to_pos:0:200,100"},
      {"end"}}},
};

class SceneRun : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneRun, GivesItsCommandsStepByStepAndEndsOnItsLastResume) {
    const SceneCase& c = GetParam();
    RecordingScene obj;
    ASSERT_TRUE(obj.Start(c.name));

    // Grows with each step, because Commands returns everything recorded so far: for go_feed, two
    // words after Start and three after the resume.
    Words expected;
    for (size_t step = 0; step < c.steps.size(); ++step) {
        // Step 0 is what Start itself records, so a scene of n steps takes n - 1 resumes.
        if (step > 0) obj.Resume();
        expected.insert(expected.end(), c.steps[step].begin(), c.steps[step].end());
        SCOPED_TRACE("after " + std::to_string(step) + " resumes");
        EXPECT_EQ(obj.Commands(), expected);
        bool last = step + 1 == c.steps.size();
        EXPECT_EQ(obj.Ended(), last);
        EXPECT_EQ(obj.State(), last ? SceneState::Finished : SceneState::Suspended);
    }
    EXPECT_EQ(obj.EndCount(), 1);
}

TEST_P(SceneRun, NeverResumedStaysAtItsFirstWait) {
    RecordingScene obj;
    ASSERT_TRUE(obj.Start(GetParam().name));
    EXPECT_EQ(obj.State(), SceneState::Suspended);
    EXPECT_FALSE(obj.Ended());
    EXPECT_EQ(obj.Commands(), GetParam().steps.front());
}

TEST_P(SceneRun, AllocatesItsFrameOnceAndNothingPerWait) {
    const FrameCounts before = SceneFrames();
    RecordingScene obj;
    ASSERT_TRUE(obj.Start(GetParam().name));
    EXPECT_EQ(SceneFrames().allocated, before.allocated + 1);
    EXPECT_EQ(SceneFrames().live, before.live + 1);

    while (!obj.Ended()) obj.Resume();
    // The total keeps counting a frame after it is freed, so a wait that allocated and released
    // one of its own would show here but not in the live count.
    EXPECT_EQ(SceneFrames().allocated, before.allocated + 1);
    EXPECT_EQ(SceneFrames().live, before.live); // freed at its end
}

TEST_P(SceneRun, DestroyedWhileSuspendedFreesItsSequence) {
    const FrameCounts before = SceneFrames();
    // Covers every wait: scene001 has five steps, so it is destroyed after 0, 1, 2 and 3 resumes.
    // Adding 1 on the left, rather than subtracting it from the unsigned size, avoids wrapping
    // round on an empty list.
    for (size_t resumes = 0; resumes + 1 < GetParam().steps.size(); ++resumes) {
        auto obj = std::make_unique<RecordingScene>();
        ASSERT_TRUE(obj->Start(GetParam().name));
        for (size_t i = 0; i < resumes; ++i) obj->Resume();
        ASSERT_EQ(obj->State(), SceneState::Suspended);
        // Destroys the object here rather than at the end of the loop body, so that the count
        // below is read afterwards.
        obj.reset();
        EXPECT_EQ(SceneFrames().live, before.live) << "destroyed after " << resumes << " resumes";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneRun, ::testing::ValuesIn(kSceneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneRunner, ResumeAfterTheEndOnlyCallsEndAgain) {
    RecordingScene obj;
    ASSERT_TRUE(obj.Start("go_feed"));
    obj.Resume();
    const size_t allocated = SceneFrames().allocated;
    obj.Resume();
    EXPECT_EQ(obj.Commands(), (Words{"speed:0:300", "to_actor:0:1", "end", "end"}));
    EXPECT_EQ(obj.EndCount(), 2);
    EXPECT_EQ(SceneFrames().allocated, allocated);
}

TEST(SceneRunner, ResumeBeforeAnyStartDoesNothing) {
    RecordingScene obj;
    obj.Resume();
    EXPECT_TRUE(obj.Commands().empty());
    EXPECT_EQ(obj.State(), SceneState::Idle);
}

TEST(SceneRunner, StartIsRefusedWhileASequenceIsSuspended) {
    RecordingScene obj;
    ASSERT_TRUE(obj.Start("scene001"));
    const size_t allocated = SceneFrames().allocated;

    EXPECT_FALSE(obj.Start("go_feed"));
    EXPECT_FALSE(obj.Start("scene001"));
    EXPECT_EQ(SceneFrames().allocated, allocated);
    EXPECT_EQ(obj.Commands(), (Words{"speed:0:50", "to_pos:0:200,0"}));

    // The scene in progress goes on where it waited.
    obj.Resume();
    EXPECT_EQ(obj.Commands().back(), "to_pos:0:200,100");
    EXPECT_EQ(obj.State(), SceneState::Suspended);
}

TEST(SceneRunner, StartRunsANewSequenceOnceTheLastHasFinished) {
    RecordingScene obj;
    ASSERT_TRUE(obj.Start("go_feed"));
    obj.Resume();
    ASSERT_TRUE(obj.Start("go_machine"));
    obj.Resume();
    // Start does not clear the recorder: words and the end count run on across both scenes.
    EXPECT_EQ(obj.Commands(), (Words{"speed:0:300", "to_actor:0:1", "end", "speed:0:200", "camfocus:0",
                                     "to_actor:0:1", "end"}));
    EXPECT_EQ(obj.EndCount(), 2);
}

TEST(SceneRunner, UnknownSceneStartsNothing) {
    EXPECT_EQ(FindScene("go_feed"), &go_feed::scene);
    EXPECT_EQ(FindScene("go_machine"), &go_machine::scene);
    EXPECT_EQ(FindScene("scene001"), &scene001::scene);
    // Names match exactly, so a different case or a trailing space finds nothing.
    for (const char* name : {"", "scene002", "GO_FEED", "go_feed "})
        EXPECT_EQ(FindScene(name), nullptr) << name;

    RecordingScene obj;
    EXPECT_FALSE(obj.Start("scene002"));
    // Null is what FindScene gives for an unknown name, so its result can be handed to start
    // unchecked.
    EXPECT_FALSE(start(obj, nullptr));
    EXPECT_TRUE(obj.Commands().empty());
    EXPECT_EQ(obj.State(), SceneState::Idle);
}

// A game's scene object: its animal moves at the speed last set, and can be told to end its moves at once
// (resuming the scene from inside the move), to fail a move, or to start another scene when this one ends.
class GameScene : public SceneObject {
  public:
    // Keeps the speed in force when the move was made; a later speed change leaves it as it is.
    struct Move {
        double speed;
        double x, y;
    };
    class Animal : public Actor {
      public:
        explicit Animal(GameScene& owner) : owner_(owner) {}
        void _set_speed(double speed) override { speed_ = speed; }
        // Recorded as a move to 0,0, so the entry does not tell which actor was the goal.
        void _move_to_actor(Actor&) override { Moved(0, 0); }
        void _move_to_pos(double x, double y) override { Moved(x, y); }
        void _set_camfocus(bool) override {}

      private:
        // A failing move throws before it is recorded. A successful one is recorded before resume
        // is called, so its entry is in place whatever that resume sets going.
        void Moved(double x, double y) {
            if (owner_.fail_moves) throw std::runtime_error("no path");
            owner_.moves.push_back({speed_, x, y});
            if (owner_.moves_end_at_once) resume(owner_);
        }
        GameScene& owner_;
        double speed_ = 1;
    };

    Actor& GetActor(int index) override { return index == 0 ? static_cast<Actor&>(animal) : target; }
    void End() override {
        ++ends;
        // Clears the pointer before starting, so the next scene's own End finds null and the chain
        // stops there.
        if (then) start(*this, std::exchange(then, nullptr));
    }

    // The owner is still being constructed at this point, which is fine because Animal only stores
    // the reference and first uses it on a move.
    Animal animal{*this};
    Animal target{*this};
    std::vector<Move> moves;
    int ends = 0;
    bool moves_end_at_once = false;
    bool fail_moves = false;
    SceneEntry then = nullptr;
};

TEST(SceneRunner, EachLegOfThePathRunsAtTheSpeedSetBeforeIt) {
    GameScene obj;
    ASSERT_TRUE(start(obj, scene001::scene));
    // Start makes the first leg and three resumes the other three; a fourth would reach End, so
    // the end count is still 0 below.
    for (int i = 0; i < 3; ++i) resume(obj);
    ASSERT_EQ(obj.moves.size(), 4u);
    const double speeds[] = {50, 30, 100, 200};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(obj.moves[i].speed, speeds[i]) << "leg " << i + 1;
    EXPECT_LT(obj.moves[1].speed, obj.moves[0].speed);
    EXPECT_EQ(obj.ends, 0);
}

TEST(SceneRunner, AResumeFromInsideAMoveContinuesAtTheNextWait) {
    GameScene obj;
    obj.moves_end_at_once = true;
    const FrameCounts before = SceneFrames();
    // Each of the four moves calls resume before the sequence has reached its wait. Three of these
    // lead to the next leg and the last to End, so start returns with the scene already finished.
    ASSERT_TRUE(start(obj, scene001::scene));
    EXPECT_EQ(obj.moves.size(), 4u);
    EXPECT_EQ(obj.ends, 1);
    EXPECT_EQ(obj.State(), SceneState::Finished);
    EXPECT_EQ(SceneFrames().live, before.live);
}

TEST(SceneRunner, AFailingCommandFreesTheSequenceWithoutEnd) {
    GameScene obj;
    obj.fail_moves = true;
    const FrameCounts before = SceneFrames();
    EXPECT_THROW(start(obj, go_feed::scene), std::runtime_error);
    // A failure leads back to Idle, not Finished, since End was not called.
    EXPECT_EQ(obj.State(), SceneState::Idle);
    EXPECT_EQ(obj.ends, 0);
    EXPECT_EQ(SceneFrames().live, before.live);

    // The object is free for the next scene; a failure on a resume is handled the same way.
    obj.fail_moves = false;
    ASSERT_TRUE(start(obj, scene001::scene));
    obj.fail_moves = true;
    EXPECT_THROW(resume(obj), std::runtime_error);
    EXPECT_EQ(obj.State(), SceneState::Idle);
    EXPECT_EQ(SceneFrames().live, before.live);
    // With the state Idle there is nothing to continue, and End is not called, unlike a resume
    // after a finished scene.
    resume(obj);
    EXPECT_EQ(obj.ends, 0);
}

TEST(SceneRunner, EndMayStartTheNextScene) {
    GameScene obj;
    obj.then = scene001::scene;
    ASSERT_TRUE(start(obj, go_feed::scene));
    // Ends go_feed, whose End starts scene001 before this call returns. The state seen below is
    // therefore the new scene's, and the second move is its first leg, at speed 50.
    resume(obj);
    EXPECT_EQ(obj.ends, 1);
    EXPECT_EQ(obj.State(), SceneState::Suspended);
    ASSERT_EQ(obj.moves.size(), 2u);
    EXPECT_EQ(obj.moves[1].speed, 50);
}

TEST(RecordingScene, NamesActorsByIndexAndWritesNumbersShortest) {
    RecordingScene obj;
    // Only supplies an actor that obj does not know, which is written as "?".
    GameScene other;
    Actor& a = obj.GetActor(0);
    a._set_speed(2);
    a._set_speed(0.5);
    a._move_to_pos(100, -50);
    a._move_to_pos(-0.25, 1e21);
    a._move_to_actor(obj.GetActor(0));
    obj.GetActor(1)._move_to_actor(other.GetActor(0)); // not one of its actors
    obj.GetActor(1)._set_camfocus(false);
    obj.GetActor(2)._set_speed(9); // no such actor: ignored
    obj.GetActor(-1)._set_camfocus(true);
    // Nine calls leave seven words, since those on actors 2 and -1 are dropped.
    EXPECT_EQ(obj.CommandsText(), "speed:0:2 speed:0:0.5 to_pos:0:100,-50 to_pos:0:-0.25,1e+21 to_actor:0:0 "
                                  "to_actor:1:? camfocus_off:1");
}

} // namespace
} // namespace reef::scenes
