// Ad network A as the game's ad controller sees it: a video network initialised once with a game
// id, whose placements are loaded and shown by id and report back through listeners.
#pragma once

#include <string>
#include <string_view>

namespace platform::ads {

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError { NOT_INITIALIZED, NOT_READY, VIDEO_PLAYER_ERROR, INVALID_ARGUMENT, NO_CONNECTION,
                       ALREADY_SHOWING, INTERNAL_ERROR, TIMEOUT };
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

std::string_view ErrorName(InitializationError e);
std::string_view ErrorName(LoadError e);
std::string_view ErrorName(ShowError e);

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) = 0;
    virtual void Load(const std::string& placementId, LoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, ShowListener* listener) = 0;
    // Nothing more reaches this listener (it is going away).
    virtual void Forget(const void* listener) = 0;
};

}  // namespace platform::ads
