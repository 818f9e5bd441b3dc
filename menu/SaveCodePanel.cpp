/*
 * Carries progress between the settings store and a text code, by way of the clipboard and, where
 * the player has files, a file beside the save. Import only reads a code and keeps the result in
 * pending_; ConfirmImport is the one step that writes to the store, and Close drops the result.
 * Each outcome is drawn by show on the same panel, either as a message with Done or as a question
 * with Yes and No.
 */
#include "menu/SaveCodePanel.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu/SettingsPanel.h"
#include "platform/base/HostPage.h"
#include "platform/core/Runtime.h"
#include "platform/store/SettingsStore.h"

namespace cs {

void SaveCodePanel::describe(Describe<SaveCodePanel>& d)
{
    d.name("SaveCodePanel")
        .field("Panel", &SaveCodePanel::Panel)
        .field("TitleText", &SaveCodePanel::TitleText)
        .field("MessageText", &SaveCodePanel::MessageText)
        .field("YesButton", &SaveCodePanel::YesButton)
        .field("NoButton", &SaveCodePanel::NoButton)
        .field("DoneButton", &SaveCodePanel::DoneButton)
        .field("ButtonSFX", &SaveCodePanel::ButtonSFX)
        .operation("Export", &SaveCodePanel::Export)
        .operation("Import", &SaveCodePanel::Import)
        .operation("ConfirmImport", &SaveCodePanel::ConfirmImport)
        .operation("Close", &SaveCodePanel::Close);
}

std::string SaveCodePanel::grouped(const std::string& code)
{
    std::string out;
    for (std::size_t i = 0; i < code.size(); i += 8) {
        // Groups of 8 characters, four to a line: a space goes before characters 8, 16 and 24, and
        // a line break before 32. A code of 20 characters comes out as groups of 8, 8 and 4.
        if (i > 0)
            out += i % 32 == 0 ? '\n' : ' ';
        out += code.substr(i, 8);
    }
    return out;
}

// Beside the save file; "" where the player has no files to see (a browser,
// or a store kept in memory).
std::string SaveCodePanel::codeFile() const
{
    const std::string& save = store().path();
    if (save.empty() || !HostPage::hasFiles())
        return "";
    return (std::filesystem::path(save).parent_path() / kFileName).string();
}

void SaveCodePanel::Export()
{
    playSoundOf(ButtonSFX);
    const std::string code = SaveCode::make(store().entries());
    std::string where;
    if (HostPage::copyText(code))
        where = "Copied to the clipboard.";
    if (const std::string file = codeFile(); !file.empty()) {
        std::ofstream out(file, std::ios::trunc);
        out << code << '\n';
        // Closed before the test below, because buffered text may fail to be written only now; the
        // file is named to the player only if that worked too.
        out.close();
        if (out)
            where += (where.empty() ? "" : "\n") + std::string("Saved in ") + file;
    }
    show("Your save code", grouped(code) + "\n\n" + (where.empty() ? "Write it down to keep it." : where) +
                               "\nImport it on another device.",
         false);
}

std::string SaveCodePanel::pastedCode() const
{
    std::string text = HostPage::pasteText("Paste your Crate Stack save code:");
    // Finding "CS" only decides whether the file is tried; SaveCode::read judges the code itself.
    if (text.find("CS") != std::string::npos)
        return text;
    // A desktop clipboard without a code: the file Export wrote, where the
    // player may have put the code from another device.
    if (const std::string file = codeFile(); !file.empty()) {
        std::ifstream in(file);
        std::stringstream content;
        content << in.rdbuf();
        // A file that could not be opened leaves the stream failed, and the pasted text is
        // returned instead, so Import's message is about that.
        if (in)
            return content.str();
    }
    return text;
}

void SaveCodePanel::Import()
{
    playSoundOf(ButtonSFX);
    // A failed reading also replaces the earlier one, so a good code from a previous Import cannot
    // be confirmed after a bad one.
    pending_ = SaveCode::read(pastedCode());
    if (!pending_.ok()) {
        show("Import", pending_.error + "\nNothing has changed.", false);
        return;
    }
    const int crates = pending_.ownedCrates();
    show("Import this save?",
         "It holds " + std::to_string(pending_.balance()) + " coins and " + std::to_string(crates) +
             (crates == 1 ? " crate" : " crates") + ".\nIt replaces the progress here.",
         true);
}

void SaveCodePanel::ConfirmImport()
{
    playSoundOf(ButtonSFX);
    if (!pending_.ok())
        return;
    // The entries must be written before pending_ is cleared on the next line. The result only
    // picks the message: the scene is reloaded whether or not the save succeeded.
    const bool saved = store().setInts(SaveCode::replacing(store().entries(), pending_.entries));
    pending_ = {};
    SettingsPanel::applyStored(runtime());
    show("Imported", saved ? "Your progress is here now." : "Your progress is here now, but it could not be saved yet.",
         false);
    // The menu shows the new balance and what it unlocks.
    runtime().requestSceneLoad(runtime().activeSceneName());
}

void SaveCodePanel::Close()
{
    playSoundOf(ButtonSFX);
    pending_ = {};
    setActiveOf(Panel, false);
}

void SaveCodePanel::show(const std::string& title, const std::string& message, bool asking)
{
    setTextOf(TitleText, title);
    setTextOf(MessageText, message);
    // Yes and No show exactly when Done does not, so a question cannot be dismissed with Done.
    setActiveOf(YesButton, asking);
    setActiveOf(NoButton, asking);
    setActiveOf(DoneButton, !asking);
    // Opened last, when the texts and buttons are already set for this message.
    setActiveOf(Panel, true);
}

}  // namespace cs
