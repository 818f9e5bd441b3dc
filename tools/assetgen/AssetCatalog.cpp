/*
 * Builds the lists of pictures and sounds that the tool can generate, and writes such a list to a
 * directory. An entry pairs a file name with a function that makes the content, so building a list
 * paints and synthesises nothing; the maker runs when writeAsset reaches the entry. generateAssets
 * walks a list in order and stops at the first entry for which writeAsset returns a message. The
 * two lists are function-local statics, built on first use and handed out by const reference from
 * then on.
 */
#include "AssetCatalog.h"

#include <exception>
#include <ostream>
#include <system_error>

#include "CratePictures.h"
#include "FileWriters.h"
#include "Music.h"
#include "ScenePictures.h"
#include "Sounds.h"
#include "UiPictures.h"

namespace assetgen {
namespace {

// The braces follow the member order file, picture, sound, so the empty {} leaves the other maker
// unset. writeAsset relies on that to tell pictures from sounds.
Asset picture(std::string file, std::function<Image()> make) { return Asset{std::move(file), std::move(make), {}}; }
Asset sound(std::string file, std::function<Pcm()> make) { return Asset{std::move(file), {}, std::move(make)}; }

std::vector<Asset> buildCatalog() {
    std::vector<Asset> list;
    // The bound is inclusive because skin 0 is the default crate and the shop skins start at 1.
    // The lambda copies skin, since it runs long after the loop variable is gone.
    for (int skin = 0; skin <= kCrateSkinCount; ++skin) {
        list.push_back(picture(crateFileName(skin), [skin] { return makeCratePicture(skin); }));
    }
    list.push_back(picture("sky.png", makeSky));
    list.push_back(picture("sky_day.png", makeDaySky));
    list.push_back(picture("hills.png", makeHills));
    list.push_back(picture("stars.png", makeStars));
    list.push_back(picture("cloud.png", makeCloud));
    list.push_back(picture("platform.png", makePlatform));
    list.push_back(picture("ruby.png", makeRuby));
    list.push_back(picture("coin.png", makeCoin));
    list.push_back(picture("button.png", [] { return makeButton(ButtonColor::Orange); }));
    list.push_back(picture("button_blue.png", [] { return makeButton(ButtonColor::Blue); }));
    list.push_back(picture("button_green.png", [] { return makeButton(ButtonColor::Green); }));
    list.push_back(picture("panel.png", makePanel));
    list.push_back(picture("icon_box.png", makeBoxIcon));
    list.push_back(picture("cratestack.png", makeAppIcon));
    list.push_back(picture("ring.png", makeRing));
    list.push_back(picture("star.png", makeStar));
    list.push_back(sound("coin.wav", makeCoinSound));
    list.push_back(sound("land.wav", makeLandSound));
    list.push_back(sound("crash.wav", makeCrashSound));
    list.push_back(sound("lost.wav", makeLostSound));
    list.push_back(sound("won.wav", makeWonSound));
    list.push_back(sound("click.wav", makeClickSound));
    list.push_back(sound("gem.wav", makeGemSound));
    list.push_back(sound("music.wav", makeMusicLoop));
    // Steps count from 0 but file names from 1: step 0 becomes perfect1.wav and step 7
    // perfect8.wav.
    for (int step = 0; step < 8; ++step)
        list.push_back(sound("perfect" + std::to_string(step + 1) + ".wav", [step] { return makePerfectNote(step); }));
    list.push_back(sound("miss.wav", makeMissSound));
    list.push_back(sound("drop.wav", makeDropSound));
    list.push_back(sound("reward.wav", makeRewardSound));
    list.push_back(sound("purchase.wav", makePurchaseSound));
    return list;
}

// Empty string on success, otherwise why it failed.
std::string writeAsset(const Asset& asset, const std::filesystem::path& path) {
    // Makers can throw, as makeCratePicture does for a bad skin, while the writers return a
    // message. The catch turns both into the one string that the caller tests.
    try {
        if (asset.picture) return writePng(asset.picture(), path.string());
        if (asset.sound) return writeWav(asset.sound(), path.string());
        return "no generator for this file";
    } catch (const std::exception& e) {
        return std::string("generator failed: ") + e.what();
    }
}

// The web page's icons: the manifest names the first three, Safari the last.
std::vector<Asset> buildWebIcons() {
    return {picture("icon-192.png", [] { return makeHomeScreenIcon(192, IconShape::RoundedTile); }),
            picture("icon-512.png", [] { return makeHomeScreenIcon(512, IconShape::RoundedTile); }),
            picture("icon-maskable-512.png", [] { return makeHomeScreenIcon(512, IconShape::FullBleed); }),
            picture("apple-touch-icon.png", [] { return makeHomeScreenIcon(180, IconShape::FullBleed); })};
}

}  // namespace

const std::vector<Asset>& webIcons() {
    static const std::vector<Asset> icons = buildWebIcons();
    return icons;
}

const std::vector<Asset>& allAssets() {
    static const std::vector<Asset> catalog = buildCatalog();
    return catalog;
}

int generateAssets(const std::filesystem::path& outDir, std::ostream& out, std::ostream& err) {
    return generateAssets(allAssets(), outDir, out, err);
}

int generateAssets(const std::vector<Asset>& assets, const std::filesystem::path& outDir, std::ostream& out,
                   std::ostream& err) {
    // With an error_code, create_directories reports failure here instead of throwing, so the
    // caller gets the message and the return value 1.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // The second test covers a path that exists but is not a directory, which need not show up in
    // ec.
    if (ec || !std::filesystem::is_directory(outDir)) {
        err << "assetgen: cannot create output directory " << outDir.string() << ": "
            << (ec ? ec.message() : "a file of that name is in the way") << '\n';
        return 1;
    }
    for (const Asset& asset : assets) {
        const std::filesystem::path path = outDir / asset.file;
        const std::string problem = writeAsset(asset, path);
        if (!problem.empty()) {
            // Files written before the failing one stay in outDir; nothing is rolled back.
            err << "assetgen: failed to write " << path.string() << ": " << problem << '\n';
            return 1;
        }
        out << "assetgen: wrote " << path.string() << '\n';
    }
    return 0;
}

}  // namespace assetgen
