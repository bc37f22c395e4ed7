// AudioClip: a field naming one of the game's sounds. Files give the name as a string; an
// unknown name refuses the file, with the list of names in the message.
#pragma once

#include <string>

#include "platform/core/Fields.h"

namespace platform {

struct AudioClip {
    std::string name;  // empty: no sound
    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

template <>
struct FieldCodec<AudioClip> {
    static AudioClip parse(const Json& j, CompileContext&, const JsonPath& path);
};

}  // namespace platform
