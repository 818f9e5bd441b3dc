#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"
#include "progress/FallCause.h"
#include "progress/PoseRing.h"

namespace cs {

// "Watch again" on the crash panel: the last seconds before the crash
// once more, at a quarter of the speed, with the crate whose tipping
// started the fall ringed and the edge it tipped over marked. It plays from
// the poses of the crates that moved (PoseRing), kept as the run goes and
// no longer once the crash is a second old, on sprites in the crates'
// places: nothing is simulated again. "Save" keeps the run's replay code,
// which opens at the fall: a watch of it plays the run through unseen, then
// this look back (playFrom).
class FallReplay final : public Described<FallReplay, Behaviour> {
public:
    Handle<GameObject> Panel;       // the strip shown while the fall plays
    Handle<Text> Caption;
    Handle<GameObject> EndPanel;    // the crash panel, out of the way meanwhile
    Handle<GameObject> Actor;       // template: a sprite that plays one crate
    Handle<GameObject> TipMark;     // template: the ring round the tipping crate
    Handle<GameObject> ContactMark; // template: the mark on the edge that gave way
    Handle<GameObject> ButtonSFX;
    // The panel's buttons: a saved fall being watched has no Save (the
    // watcher already holds its code), and its Back stands alone, centred.
    Handle<GameObject> SaveButton;
    Handle<GameObject> BackButton;
    float seconds = 5.0f;           // how far it looks back before the crash (and one second after it)
    float speed = 0.25f;
    // Canvas y where the HUD ends: the look back widens the view until the
    // highest crate it plays (the one swinging before its drop) is below it.
    float playTop = 190.0f;

    void start() override;
    void update() override;

    void WatchAgain();
    void Save();
    void Back();

    // A watched code that opens at the fall, played to its end: the look back
    // from that frame of the run (as Save counted it), or from as far back as
    // the poses go, with Back alone on its panel. False where there is
    // nothing to play it with.
    bool playFrom(long runFrame);
    // The frame of the run the look back shows now, -1 while none plays.
    long shownFrame() const;
    // Whether the look back has played to its last frame (it holds there).
    bool playedThrough() const;

    // What Save writes beside the save: the moment of the fall and the code.
    static std::string savedText(const std::string& scene, const std::string& day, float fallsAtSeconds,
                                 const std::string& code);

    static void describe(Describe<FallReplay>& d);
    // Tests: the poses kept so far.
    const PoseRing& ring() const { return ring_; }

private:
    struct Known {
        Handle<GameObject> crate;
        std::string picture;
        std::int64_t firstSeen = 0;  // the frame it first moved (a made crate moves from the start)
    };
    struct Playing {
        Handle<GameObject> actor;
        std::vector<PoseRing::Pose> track;
        FallCause::Still end;
        bool madeMeanwhile = false;  // made during the look back: not there before its first pose
    };

    void record();
    std::uint32_t numberOf(GameObject& crate);
    // The look back from `from` (a frame of the runtime; -1: the seconds
    // before the crash) to a second after the crash.
    bool show(std::int64_t from);
    void stopShowing();
    // The panel as a saved fall shows it (Back alone), or as Watch again does.
    void showSave(bool shown);
    void placeActors(float frame);
    // The view widened, its bottom kept, so that `highest` (world y) shows
    // under the HUD; the view as it was comes back when the look back ends.
    void frameLookBack(float highest);
    void restoreView();
    FallCause::Ground ground() const;
    std::string saveFile() const;

    PoseRing ring_;
    std::unordered_map<const GameObject*, std::uint32_t> numbers_;
    std::vector<Known> known_;  // by number
    std::int64_t runStart_ = 0;
    std::int64_t crashedAt_ = -1;
    bool playing_ = false;
    float from_ = 0.0f;   // frames of the look back, as played: from_ to to_
    float to_ = 0.0f;
    float at_ = 0.0f;
    FallCause cause_;
    std::vector<Playing> actors_;
    std::vector<Handle<GameObject>> hidden_;
    Handle<GameObject> tipMark_;
    Handle<GameObject> contactMark_;
    Vec3 backAt_;  // Back's place beside Save, as the scene has it
    bool viewWidened_ = false;
    float viewY_ = 0.0f;     // the camera's y and size before the look back widened them
    float viewSize_ = 0.0f;
};

}  // namespace cs
