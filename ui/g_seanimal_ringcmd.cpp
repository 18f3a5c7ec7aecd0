// The ring of commands beside a selected sea animal, placed in the aquarium's world view at a size the
// world's zoom does not change: a turnable main ring of three commands and a hidden ring of skills. The game
// carries out the commands; the panel opens the main ring and keeps the rings' visibility and actions in
// step.
#include "ui/g_seanimal_ringcmd.h"
#include "ui/care_common.h"
#include "ui/panels.h"

#include <vector>

namespace {

// "dialmenu" frames: the disc, then one face per command, the usable look followed by the disabled look.
constexpr int kDisc = 0;
constexpr int kSkillDisabled = 6;
constexpr int kCostumeDisabled = 4;
constexpr int kGrowth = 7;

constexpr float kRingRadius = 200;
constexpr float kSlotStep = 35;

// A ring under the camera: its opening and closing actions, the disc, and the turnable ring with one button
// per face. The faces carry ids from first_face_id up where the game addresses them (0: no ids).
struct Ring {
    int open, close, rotate, first_button;
    std::vector<int> faces; // "dialmenu" frames, one per slot
    int first_face_id;
};

void g_seanimal_ringcmd_ring(reef::Element* camera, const Ring& ring) {
    reef::UIHost& host = Host();
    reef::Element* open = camera->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 0.1, 1.0, 0.9, 0));
    open->SetEventID(ring.open);
    reef::Element* close = open->AppendUI(host.MakeDoAction(AC_SCALEBY_EXPONENTIALOUT, 1.0, 0.01, 0.5, 0));
    close->SetEventID(ring.close);
    care::Image(close, 0, 0, "dialmenu", kDisc);
    reef::Element* rotate = close->AppendUI(host.MakeDoRotate(true, kRingRadius, kSlotStep));
    rotate->SetEventID(ring.rotate);
    int i = 0;
    for (int face : ring.faces) {
        reef::Element* slot = rotate->AppendUI(host.MakeDoRotateChild());
        reef::Element* button = slot->AppendUI(host.MakeDoClick(ring.first_button + i, 0, 0));
        reef::Element* image = care::Image(button, 0, 0, "dialmenu", face);
        if (ring.first_face_id != 0) image->SetEventID(ring.first_face_id + i);
        ++i;
    }
    rotate->SetCustomEvent(IE_ROTATE_ANGLEINFO, 180, 220);
    rotate->SetCustomEvent(IE_ROTATE_INIT);
}

void g_seanimal_ringcmd_action(int id, int option) {
    Host().SearchUI(Host().GetMyTagID(), id)->SetCustomEvent(option);
}

void g_seanimal_ringcmd_show(int id, bool shown) {
    Host().ShowUI(Host().GetMyTagID(), {id}, shown);
}

} // namespace

void g_seanimal_ringcmd_start() {
    reef::UIHost& host = Host();
    reef::Element* root = host.GetLastPanel();
    reef::Element* holder = root->AppendUI(host.MakeTag(0, 0));
    reef::Element* camera = holder->AppendUI(host.MakeCamera(0, 0));
    camera->SetEventID(g_seanimal_ringcmd::kCamera);
    camera->SetCustomEvent(IE_CAMERA_IGNORE_SCALE);

    // The main ring and its first button share id 2000; a search for 2000 finds the ring.
    g_seanimal_ringcmd_ring(camera, {g_seanimal_ringcmd::kMainOpening,
                                     g_seanimal_ringcmd::kMainClosing,
                                     g_seanimal_ringcmd::kMainRing,
                                     g_seanimal_ringcmd::kSkills,
                                     {kSkillDisabled, kCostumeDisabled, kGrowth},
                                     2100});
    g_seanimal_ringcmd_ring(camera, {g_seanimal_ringcmd::kSkillOpening,
                                     g_seanimal_ringcmd::kSkillClosing,
                                     g_seanimal_ringcmd::kSkillRing,
                                     g_seanimal_ringcmd::kFirstSkillButton,
                                     {kSkillDisabled, kCostumeDisabled},
                                     0});
}

void g_seanimal_ringcmd_push(Value) {
    g_seanimal_ringcmd_action(5000, IE_ACTION_INIT);
    g_seanimal_ringcmd_show(5000, true);
    g_seanimal_ringcmd_action(5001, IE_ACTION_INIT);
    g_seanimal_ringcmd_action(15000, IE_ACTION_INIT);
    g_seanimal_ringcmd_show(15000, false);
    g_seanimal_ringcmd_action(15001, IE_ACTION_INIT);
    g_seanimal_ringcmd_action(2000, IE_ROTATE_INIT);
    g_seanimal_ringcmd_action(11000, IE_ROTATE_INIT);
    g_seanimal_ringcmd_action(5000, IE_ACTION_START);
}

void g_seanimal_ringcmd_pop() {}

void g_seanimal_ringcmd_event(const UIEvent& evt) {
    if (evt.GetEventType() == UE_TOUCH_UP && evt.GetEventID() == 12000) {
        g_seanimal_ringcmd_action(15001, IE_ACTION_START);
        g_seanimal_ringcmd_action(5000, IE_ACTION_START);
        g_seanimal_ringcmd_show(5000, true);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 5001) {
        g_seanimal_ringcmd_show(5000, false);
        g_seanimal_ringcmd_action(5000, IE_ACTION_INIT);
        g_seanimal_ringcmd_action(5001, IE_ACTION_INIT);
    } else if (evt.GetEventType() == UE_ACTION_END && evt.GetEventID() == 15001) {
        g_seanimal_ringcmd_show(15000, false);
        g_seanimal_ringcmd_action(15000, IE_ACTION_INIT);
        g_seanimal_ringcmd_action(15001, IE_ACTION_INIT);
    }
}
