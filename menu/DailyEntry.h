#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The menu's way into the daily tower: its button plays today's tower, and
// its line says today's best and the days played in a row.
class DailyEntry : public Described<DailyEntry, Behaviour> {
public:
    Handle<Text> Info;             // "Today 12 · 3 days in a row"
    Handle<GameObject> ButtonSFX;  // holds the click sound

    void start() override;
    void Play();

    // What the line says for a day's best and a streak.
    static std::string infoText(int todaysBest, bool playedToday, int streak);

    static void describe(Describe<DailyEntry>& d);
};

}  // namespace cs
