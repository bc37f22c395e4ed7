// AudioClip: a field naming a sound of the sound bank. A name not in the bank refuses the file,
// with the bank's names in the message.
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
