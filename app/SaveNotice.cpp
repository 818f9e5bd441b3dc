#include "app/SaveNotice.h"

#include "platform/base/Canvas.h"
#include "platform/core/Runtime.h"
#include "platform/render/OverlayPalette.h"
#include "platform/store/HostStorage.h"

namespace cs {

namespace {
using overlay::kGold;
using overlay::kNight;
using overlay::kWhite;
constexpr Color kWarningStrip{150, 30, 30, 235};
}  // namespace

std::string SaveNotice::textFor(Runtime& runtime)
{
    // The file reaches the folder, but the folder is not kept (a browser
    // refusing its storage): as lost to the player as a failed write.
    if (!HostStorage::trouble().empty())
        return "Progress is not being saved: " + HostStorage::trouble();
    const SettingsStore& store = runtime.store();
    if (store.allSaved() && store.error().empty())
        return "";
    return "Progress is not being saved: " + (store.error().empty() ? std::string("the save file is unavailable")
                                                                     : store.error());
}

SceneRenderer::Overlay SaveNotice::whileNotSaving(Runtime& runtime)
{
    return [rt = &runtime](SceneRenderer& r) {
        const std::string text = textFor(*rt);
        if (text.empty())
            return;
        // A thin strip along the top edge, above every scene's labels and crates.
        const float width = static_cast<float>(kCanvasWidth);
        r.drawRect(0.0f, 0.0f, width, 20.0f, kWarningStrip);
        r.drawText(text, 8.0f, 0.0f, width - 16.0f, 20.0f, 14, kWhite);
    };
}

SceneRenderer::Overlay SaveNotice::folderInUse(std::string folder)
{
    return [folder = std::move(folder)](SceneRenderer& r) {
        r.drawRect(0.0f, 0.0f, static_cast<float>(kCanvasWidth),
                   static_cast<float>(kCanvasHeight), kNight);
        r.drawText("Crate Stack is already running", 20.0f, 300.0f, 500.0f, 60.0f, 32, kGold);
        r.drawText("Another game is using the saved progress in", 20.0f, 390.0f, 500.0f, 40.0f, 22, kWhite, false);
        r.drawText(folder, 20.0f, 430.0f, 500.0f, 40.0f, 22, kWhite);
        r.drawText("Close it first, or start this one\nwith --data-dir and another folder.", 20.0f, 480.0f, 500.0f, 80.0f,
                   22, kWhite, false);
        r.drawText("Tap or close the window to quit", 20.0f, 640.0f, 500.0f, 40.0f, 20, kGold, false);
    };
}

}  // namespace cs
