#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// On the level's camera: the sky changes with the view's height above where
// it started, smoothly, through day, evening, night with stars, and space.
// The camera's background colour runs through the four colours; the day's
// picture (a sprite that fills the view) fades out towards evening and the
// stars (another) fade in towards night. Both follow the view as it widens.
// The wind's clouds, where the level has them, thin out from night to space:
// up there the streamer alone shows the wind.
class SkyByHeight : public Described<SkyByHeight, Behaviour> {
public:
    Handle<GameObject> Day;    // a sprite filling the view: the day's sky
    Handle<GameObject> Stars;  // a sprite filling the view: the stars
    Handle<GameObject> Clouds; // optional: a group of cloud sprites
    Color day{118, 186, 232, 255};
    Color evening{236, 138, 96, 255};
    Color night{22, 30, 74, 255};
    Color space{4, 4, 14, 255};
    float eveningAt = 120.0f;  // world units the view has climbed
    float nightAt = 260.0f;
    float spaceAt = 480.0f;

    void start() override;
    void update() override;
    std::string validate() const override;

    // The sky's colour and the stars' share (0 to 1) at a climb of `height`.
    Color colourAt(float height) const;
    float starsAt(float height) const;
    float dayAt(float height) const;
    float cloudsAt(float height) const;  // share of the clouds' own opacity

    static void describe(Describe<SkyByHeight>& d);

private:
    void fill(const Handle<GameObject>& layer, float share, const Camera& camera);
    void thinClouds(float share);

    float startY_ = 0.0f;
    std::vector<unsigned char> cloudAlpha_;  // each cloud's opacity as the scene gave it
};

}  // namespace cs
