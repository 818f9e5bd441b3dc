#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// The menu's way into the daily tower: its button plays today's tower, and
// its line says today's best and the days played in a row.
class DailyEntry : public Described<DailyEntry, Behaviour> {
public:
    Handle<Text> Info;             // "Today 12", or "New tower today"
    Handle<Text> Streak;           // "3 days in a row", under it (too long for one line)
    Handle<GameObject> ButtonSFX;  // holds the click sound

    void start() override;
    void Play();

    // What the two lines say for a day's best and a streak (an empty streak
    // line below two days).
    static std::string infoText(int todaysBest, bool playedToday);
    static std::string streakText(int streak);

    static void describe(Describe<DailyEntry>& d);
};

}  // namespace cs
