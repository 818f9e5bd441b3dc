/*
 * Composes the run's text, hands it with the replay code to the host page, writes both to a file
 * where there is one, and tells the player on the panel what came of it. The text, star row and
 * file name depend on their arguments alone, while Share gathers the live values at the press. The
 * outcome builds up in one string, which stays empty until something has worked.
 */
#include "progress/ShareRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "level/DailyTower.h"
#include "level/GameManager.h"
#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"
#include "stacking/PerfectDrops.h"

namespace cs {

void ShareRun::describe(Describe<ShareRun>& d)
{
    d.name("ShareRun")
        .field("Panel", &ShareRun::Panel)
        .field("MessageText", &ShareRun::MessageText)
        .field("ButtonSFX", &ShareRun::ButtonSFX)
        .field("title", &ShareRun::title)
        .operation("Share", &ShareRun::Share)
        .operation("Close", &ShareRun::Close);
}

std::string ShareRun::starRow(int height, int perfects)
{
    // Height is brought to 0 or more first, since std::clamp needs its upper bound no lower than
    // its lower one.
    height = std::max(0, height);
    perfects = std::clamp(perfects, 0, height);
    // Adding half the divisor rounds to the nearest star in whole numbers: 3 perfects of 7 give
    // (60 + 7) / 14 = 4. A height of 0 is kept away from the division.
    const int filled = height == 0 ? 0 : (perfects * kStars * 2 + height) / (height * 2);
    std::string row;
    for (int i = 0; i < kStars; ++i)
        row += i < filled ? "\u2605" : "\u2606";  // ★ and ☆
    return row;
}

std::string ShareRun::shareText(const std::string& title, const std::string& day, int height, int perfects)
{
    return "Crate Stack \u00b7 " + title + " " + day + "\n" + "Height " + std::to_string(height) + " \u00b7 " +
           std::to_string(perfects) + (perfects == 1 ? " perfect" : " perfects") + "\n" + starRow(height, perfects);
}

std::string ShareRun::fileName(const std::string& title, const std::string& day)
{
    return "share-" + title + "-" + day + ".txt";
}

std::string ShareRun::shareFile() const
{
    const std::string& save = store().path();
    if (save.empty() || !HostPage::hasFiles())
        return "";
    return (std::filesystem::path(save).parent_path() / fileName(title, DailyTower::day)).string();
}

void ShareRun::Share()
{
    playSoundOf(ButtonSFX);
    const GameManager* manager = GameManager::instan.get();
    const PerfectDrops* drops = PerfectDrops::instance.get();
    const std::string text = shareText(title, DailyTower::day, manager != nullptr ? manager->surv : 0, drops != nullptr ? drops->perfects() : 0);
    const std::string code = runtime().runCode();
    std::string where;
    // With no code nothing is shared or written, but the panel still opens with the text and the
    // reason.
    if (code.empty()) {
        where = "Not shared: this is a replay (or a run not recorded).";
    } else {
        const HostPage::Shared shared = HostPage::share(text, code);
        if (shared == HostPage::Shared::Sheet)
            where = "Handed to the share sheet with its replay code.";
        else if (shared == HostPage::Shared::Clipboard)
            where = "Copied to the clipboard with its replay code.";
        // Tried whatever the host page answered, so the file can be the only copy. Sharing the
        // same title and day again replaces it.
        if (const std::string file = shareFile(); !file.empty()) {
            std::ofstream out(file, std::ios::trunc);
            out << text << '\n' << code << '\n';
            // Closed before the test, so that a write failing only at the final flush also keeps
            // "Saved in" off the panel.
            out.close();
            if (out)
                where += (where.empty() ? "" : "\n") + std::string("Saved in ") + file;
        }
        if (where.empty())
            where = "Nowhere to put it here.";
    }
    setTextOf(MessageText, text + "\n\n" + where);
    setActiveOf(Panel, true);
}

void ShareRun::Close()
{
    playSoundOf(ButtonSFX);
    setActiveOf(Panel, false);
}

}  // namespace cs
