// Reading sound names from files.
#include "platform/audio/AudioClip.h"

#include "platform/audio/SoundBank.h"

namespace platform {

AudioClip FieldCodec<AudioClip>::parse(const Json& j, CompileContext&, const JsonPath& path) {
    if (j.is_null()) return {};
    if (j.is_string()) {
        std::string name = j.get<std::string>();
        // An empty name is accepted without a lookup and means no sound, as null does. An unknown
        // name falls through to the same error as a value of the wrong type.
        if (name.empty() || SoundBank::instance().find(name)) return AudioClip{std::move(name)};
    }
    std::string all;
    for (const std::string& n : SoundBank::instance().names()) all += (all.empty() ? "" : ", ") + n;
    throw LoadError(path, "expected a sound name (one of " + all + "), got " + describeJson(j));
}

}  // namespace platform
