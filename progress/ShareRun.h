#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Components.h"

namespace cs {

// "Share" on the end panel of an endless run or a daily tower: a short text
// that gives nothing of the tower away (the day, the height, the perfects
// and a row of stars for the share of perfect drops), and the run's replay
// code. In a browser they go to the share sheet or the clipboard; on a
// desktop to the clipboard and to a file in the data folder. A panel shows
// the text and where it went.
class ShareRun : public Described<ShareRun, Behaviour> {
public:
    Handle<GameObject> Panel;
    Handle<Text> MessageText;
    Handle<GameObject> ButtonSFX;
    std::string title = "Endless";  // what the text calls the level: "Endless", "Daily"

    static constexpr int kStars = 10;

    // The text for a run of `height` crates with `perfects` perfect drops on `day` (YYYY-MM-DD).
    static std::string shareText(const std::string& title, const std::string& day, int height, int perfects);
    // The row of stars: kStars, as many filled as the share of perfect drops (rounded).
    static std::string starRow(int height, int perfects);
    // The file a share of that level and day is kept in, in the data folder.
    static std::string fileName(const std::string& title, const std::string& day);

    void Share();
    void Close();

    static void describe(Describe<ShareRun>& d);

private:
    // Beside the save; "" where the player has no files to see.
    std::string shareFile() const;
};

}  // namespace cs
