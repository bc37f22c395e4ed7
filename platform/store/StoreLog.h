// How the store reports to the developer without depending on the engine's log.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Receives one plain text line for each thing a developer should hear about (a damaged file set
// aside, a write that failed). Matches Log::Sink, so `[&log](auto l) { log.line(l); }` fits.
using StoreLog = std::function<void(std::string_view)>;

// Sends the line to `log`, or to stderr when no log was given: a store never stays silent.
// Line breaks inside become spaces.
void storeSay(const StoreLog& log, std::string_view line);

}  // namespace platform
