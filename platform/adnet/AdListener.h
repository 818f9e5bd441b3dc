#pragma once

#include <optional>
#include <string>

namespace cs {

// How a shown ad ended, as the ad client reports it with every finish notification.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "failed", "skipped" or "finished".
inline const char* showResultName(ShowResult result)
{
    switch (result) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
    }
    return "failed";
}

inline std::optional<ShowResult> showResultNamed(const std::string& name)
{
    for (ShowResult r : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished})
        if (name == showResultName(r))
            return r;
    return std::nullopt;
}

// What a listener of the ad client hears, always on the game thread between
// frames. A listener must be a component (a behaviour): its registration ends
// when it is destroyed.
class AdListener {
public:
    virtual ~AdListener() = default;

    virtual void OnAdReady(const std::string& placementId) = 0;
    virtual void OnAdError(const std::string& message) = 0;
    virtual void OnAdStarted(const std::string& placementId) = 0;
    virtual void OnAdFinished(const std::string& placementId, ShowResult showResult) = 0;
};

}  // namespace cs
