/*
 * Turns the command line into one Options value, or refuses it with a message and an exit status.
 * The small parsers and validators come first and parseOptions uses them in three stages: it binds
 * each option to a field or a local string, lets CLI11 parse and run the attached validators, then
 * converts the local strings and checks combinations by hand. The locals mean nothing until the
 * parse has run, so the hand checks must stay after it. The first problem found ends the work, and
 * main then returns the status before any engine is made. Where absence matters, an empty optional
 * or a "given" flag records it, so a typed value can be told from an equal default.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "game/trace/Trace.h"
#include "game/ui/Language.h"
#include "platform/core/Time.h"
#include "platform/render/RenderScale.h"

namespace app {

namespace {

std::filesystem::path defaultAssets() {
    // The repository's assets/, beside the build folder that holds the executable.
    std::error_code ec;
    // Linux exposes the running executable as this link, so the result does not depend on the
    // working directory. A failure lands in ec instead of throwing and leads to the fallback
    // below.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up: /r/build/game gives /r/build, then /r, and so /r/assets.
        const auto candidate = exe.parent_path().parent_path() / "assets";
        // Looking for scenes/ inside keeps an unrelated folder that happens to be called assets
        // from being picked.
        if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate;
    }
    // A path fixed when the program was built; it is returned without checking that it exists.
    return RIDGELINE_SOURCE_ASSETS;
}

// "WxH" with both sides from 16 to 8192.
bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
    // height, which the digit test refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto number = [](const std::string& s, int& out) {
        // Four digits at most and nothing but digits, so std::stoi below can neither throw nor
        // overflow. 9999 gets through here and is stopped by the range test.
        if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return out >= 16 && out <= 8192;
    };
    // The width may already be written when the height is refused; the caller drops the whole
    // Options in that case.
    return number(text.substr(0, x), w) && number(text.substr(x + 1), h);
}

// A name of an answer code, a number, or "none"; the Java side reads the same text.
bool parseSdkAnswer(const std::string& text, std::string& out) {
    // The right-hand side is what ends up in Options::sdkAnswer, so "succ" and "1" give the same
    // result.
    static const std::pair<const char*, const char*> names[] = {
        {"error", "0"}, {"succ", "1"}, {"show", "2"}, {"close", "3"}, {"click", "4"}, {"none", "none"}};
    for (const auto& [name, value] : names)
        if (text == name) {
            out = value;
            return true;
        }
    // Not a name, so it must be a 32-bit integer in full: "-7" passes, while "+7", "7a" and
    // 3000000000 are refused. The code serves as a check and is then dropped; the text itself is
    // passed on as typed.
    std::int32_t code = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = text;
    return true;
}

// Digits after an optional sign, nothing else: the number readers take "0x10" for 16 and
// "0b11" for 3, which no one means on this command line.
bool decimal(const std::string& text, bool fraction) {
    // Skips one leading sign, so "-5" is tested from the 5 on, and a lone "-" ends up with nothing
    // left and is refused.
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // The first character after the sign must be a digit, or a dot when fractions are allowed,
    // which shuts out "nan" and "inf". The cast is needed because isdigit is undefined for
    // negative char values.
    if (start == text.size() || (!std::isdigit(static_cast<unsigned char>(text[start])) && !(fraction && text[start] == '.')))
        return false;
    // With fraction set this tests the characters, not their order: "1e-4" passes, but so does
    // "1-2". kFinite catches the latter with strtod.
    return text.find_first_not_of(fraction ? "0123456789.eE+-" : "0123456789", start) == std::string::npos;
}

// In a CLI11 validator an empty string means the value is accepted and any other string is the
// error shown. Attach it ahead of a range check, so that odd notations are refused before a range
// is applied to them.
const CLI::Validator kDecimalWhole(
    [](std::string& text) -> std::string { return decimal(text, false) ? "" : "expected a whole number in decimal digits, got " + text; },
    "DECIMAL");

// A path a file is written to: a new one, a regular file, or a device such as /dev/null. A
// named pipe with no reader would hold the run at its opening for ever, and a folder or a
// socket cannot be written.
std::string writableFile(const std::filesystem::path& file) {
    // The error_code form reports a missing file as a status instead of throwing. A status that
    // cannot be read also counts as not existing here and passes, so opening the file can still
    // fail later.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status) ||
        std::filesystem::is_character_file(status))
        return {};
    // A non-empty return is the problem to print; the caller puts the option's name in front.
    // Links are followed, so a link to a folder is named as a folder.
    return file.string() + ": not a regular file" +
           (std::filesystem::is_fifo(status) ? " (a named pipe)" : std::filesystem::is_directory(status) ? " (a folder)" : "");
}

// A number that is not NaN or an infinity: CLI11 reads "nan" and "inf" as numbers, and NaN
// passes every range check.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // Each test stops something the others let through: decimal refuses "0x10", the end
        // pointer refuses "1-2" because strtod stops at the minus, and isfinite refuses "1e999",
        // which overflows to infinity.
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (!decimal(text, true) || end == text.c_str() || *end != '\0' || !std::isfinite(v))
            return "expected a finite number in decimal digits, got " + text;
        return {};
    },
    "FINITE");

// A whole number of 64 bits or fewer, digits only (no sign, no exponent).
template <class T>
bool parseWhole(const std::string& text, T& out) {
    // Needed besides from_chars, which would take a minus sign when T is signed.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // Overflow is reported through ec rather than wrapped: 18446744073709551616, one past the
    // largest 64-bit unsigned value, is refused for a seed.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "shot,enemy_hit": known event types, separated by commas, none empty.
bool parseTraceTypes(const std::string& text, std::vector<std::string>& out) {
    // On a false return this may hold the types before the bad one; the caller then refuses the
    // command line, so they are not used.
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "shot,enemy_hit" the first comma is at 4, giving "shot", and the next start is 5,
        // where no comma follows and the rest is taken. After a trailing comma start equals the
        // size, which substr allows; it yields an empty type that is looked up like any other.
        const std::string type = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto& known = game::kTraceEventTypes;
        if (std::find(known.begin(), known.end(), type) == known.end()) return false;
        // Order and duplicates are kept as typed.
        out.push_back(type);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// "auto", or a plain decimal number in the render scale's range.
bool parseRenderScale(const std::string& text, Options& o) {
    if (text == "auto") {
        // renderScale keeps its default of 1 beside this flag.
        o.autoRenderScale = true;
        return true;
    }
    // The character set leaves out signs and exponents, so "1e-1" is refused although strtof would
    // read it.
    if (text.empty() || text.size() > 8 || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof stops at the second dot of "0.5.1" and reads nothing from ".", so in both cases end
    // points at a leftover character and the text is refused.
    if (*end != '\0' || !(v >= platform::kMinRenderScale && v <= platform::kMaxRenderScale)) return false;
    o.renderScale = v;
    return true;
}

}  // namespace

// On success exitCode is left as the caller set it; each return of nullopt sets it first.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Ridgeline: a cover shooter. Without --headless it opens a window."};
    // Bound as plain text and converted after the parse, so overflow and bad forms get the
    // messages written below.
    std::string dataDir, assets, window, frames, seed;
    cli.add_flag("--headless", o.headless, "Run without a window or audio device, at a fixed frame time");
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds when headless (default 1/60)")
        ->check(kFinite)
        ->check(CLI::Range(1e-4f, 1.0f));
    cli.add_option("--frames", frames, "Stop after this many frames")->type_name("N");
    // PositiveNumber refuses 0, which the range alone would let through; the range adds the upper
    // limit.
    cli.add_option("--seconds", o.seconds, "Stop after this much simulated time")
        ->check(kFinite)
        ->check(CLI::PositiveNumber)
        ->check(CLI::Range(0.0, platform::kMaxSimulatedSeconds));
    cli.add_option("--seed", seed, "Seed of the random source (a whole number of 64 bits)");
    cli.add_option("--data-dir", dataDir, "Where progress is saved (default $XDG_DATA_HOME/ridgeline)");
    cli.add_option("--cache-dir", o.cacheDir,
                   "Where baked navigation meshes are kept between runs (default $XDG_CACHE_HOME/ridgeline)");
    cli.add_option("--assets", assets, "The assets folder (default: the repository's assets/)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scene, "The scene to start (default main)");
    cli.add_option("--window", window, "Window or headless screen size as WxH (default 540x960)");
    std::string renderScale;
    cli.add_option("--render-scale", renderScale,
                   "Draw the 3D view at this fraction of the window (0.25 to 1, default 1) and stretch it up, the UI "
                   "at full size; auto: lower it while frames run long and raise it again when there is room");
    cli.add_option("--level", o.level, "Store this level number as the one to play next, then start")
        ->check(kDecimalWhole)
        ->check(CLI::Range(1, 1000000));
    std::string aim;
    cli.add_option("--aim", aim,
                   "Store how a drag aims: part (turns at a fixed rate while the finger moves) or direct (turns with "
                   "the finger's movement); unstored, the mouse aims directly and a touch at the fixed rate")
        ->check(CLI::IsMember({"part", "direct"}));
    cli.add_option("--aim-sensitivity", o.aimSensitivity,
                   "Store direct aim's sensitivity in percent (10 to 400; 100 turns 90 degrees a screen width)")
        ->check(CLI::Range(10, 400));
    cli.add_option("--lang", o.language, "Show the game in this language, over the settings screen's choice: zh or en");
    cli.add_option("--trace", o.traceFile, "Write one JSON line per game event to this file");
    std::string traceOnly;
    cli.add_option("--trace-only", traceOnly, "With --trace: write only events of these types (TYPE,TYPE,...)");
    cli.add_option("--input", o.inputFile, "Play the timed pointer actions, or the recorded session, of this JSON file")
        ->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordFile, "In a window: write what the pointer did, frame by frame, to this file for --input");
    auto* shot = cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame at --at seconds and exit (needs the window)");
    // Zero is allowed here, unlike --seconds, since it means the first frame. The needs() call
    // makes CLI11 refuse --at without --screenshot.
    cli.add_option("--at", o.screenshotAt, "Simulated time of the --screenshot frame (default 0: the first frame)")
        ->check(kFinite)
        ->check(CLI::Range(0.0, platform::kMaxSimulatedSeconds))
        ->needs(shot);
    std::string botProfile;
    // The value is optional: a bare --autoplay takes "sharp" from default_str. Without the option
    // botProfile stays empty, so the code below asks for the count, not the text.
    auto* autoplay = cli.add_option("--autoplay", botProfile,
                                    "Let the bot play, through the pointer as a person would: sharp (the default) or "
                                    "human (a person's reaction, pace and aim, drawn from --seed)")
                         ->expected(0, 1)
                         ->default_str("sharp")
                         ->check(CLI::IsMember({"sharp", "human"}));
    cli.add_option("--levels", o.levels, "With --autoplay: stop after this many level results (won or lost)")
        ->check(kDecimalWhole)
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--report", o.reportFile, "With --autoplay: write what happened in each level to this JSON file");
    std::string nativeSdk = "none", sdkAnswer = "succ";
    cli.add_option("--native-sdk", nativeSdk,
                   "none: no native SDK, every video request answers ERROR (default); jvm: a JVM with our stand-in Java side")
        ->check(CLI::IsMember({"none", "jvm"}));
    cli.add_option("--sdk-answer", sdkAnswer,
                   "With --native-sdk jvm: what the Java side answers each request: succ, error, show, close, click, "
                   "an integer code, or none (default succ)");
    cli.add_option("--sdk-channel", o.sdkChannel, "With --native-sdk jvm: the store channel the Java side reports (default 0)")
        ->check(kDecimalWhole);
    cli.add_option("--sdk-delay", o.sdkDelayMs, "With --native-sdk jvm: milliseconds before each answer (default 100)")
        ->check(kDecimalWhole)
        ->check(CLI::Range(0, 60000));
    cli.add_option("--ad-fill", o.adFill, "Which simulated ad networks have ads to show: both (default), a, b or none")
        ->check(CLI::IsMember({"both", "a", "b", "none"}));
    cli.add_option("--ad-video", o.adVideo,
                   "How a simulated video ends by itself (headless; in a window only fail does): complete (default), skip or fail")
        ->check(CLI::IsMember({"complete", "skip", "fail"}));
    // The & joins both checks into one validator that passes when both do.
    cli.add_option("--ad-seconds", o.adSeconds, "How long a simulated video plays (default 5)")
        ->check(kFinite & CLI::Range(0.0f, 600.0f));
    cli.add_option("--bake-levels", o.bakeLevelsDir,
                   "Bake every level's navigation mesh into this folder (the bakes shipped in assets/nav) and exit");
    cli.add_flag("--check-levels", o.checkLevels, "Check every level file against the level data limits and exit (2 on a problem)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well, with code 0; its various error codes are folded into 2.
        // The exit call below prints the help or the error and does not end the process.
        exitCode = e.get_exit_code() == 0 ? 0 : 2;
        cli.exit(e);
        return std::nullopt;
    }
    // Prints, sets the status and returns the empty result, so a check can refuse in a single
    // return statement.
    auto refuse = [&exitCode](const std::string& line) -> std::optional<Options> {
        std::fprintf(stderr, "%s\n", line.c_str());
        exitCode = 2;
        return std::nullopt;
    };
    // An empty path given on purpose would silently mean the default, or nothing.
    for (const char* name : {"--data-dir", "--cache-dir", "--assets", "--scene", "--trace", "--input", "--record", "--screenshot", "--report", "--bake-levels"})
        if (cli.count(name) && cli.get_option(name)->as<std::string>().empty())
            return refuse(std::string(name) + ": expected a path, got an empty one");
    if (!frames.empty()) {
        std::int64_t n = 0;
        // Zero has the right form for parseWhole, so it needs its own test; a number beyond 64
        // bits already fails in parseWhole.
        if (!parseWhole(frames, n) || n < 1)
            return refuse("--frames: expected a whole number from 1 to " + std::to_string(INT64_MAX) + ", got " + frames);
        o.frames = n;
    }
    // Asks for the count rather than the text, so that an explicitly empty list reaches the parser
    // and is refused instead of meaning "all types".
    if (cli.count("--trace-only")) {
        if (o.traceFile.empty()) return refuse("--trace-only works only with --trace");
        if (!parseTraceTypes(traceOnly, o.traceOnly)) {
            std::string known;
            for (std::string_view t : game::kTraceEventTypes) known += (known.empty() ? "" : ", ") + std::string(t);
            return refuse("--trace-only: expected event types separated by commas (" + known + "), got \"" + traceOnly + "\"");
        }
    }
    // Given but empty is no value, not the default.
    o.seedGiven = cli.count("--seed") > 0;
    // seedGiven separates a typed 0 from the default 0: main compares the seed with a recorded
    // session's when it was typed, and otherwise uses the recorded one.
    if (o.seedGiven && !parseWhole(seed, o.seed))
        return refuse("--seed: expected a whole number from 0 to " + std::to_string(UINT64_MAX) + ", got \"" + seed + "\"");
    for (const char* name : {"--trace", "--report", "--record", "--screenshot"}) {
        if (!cli.count(name)) continue;
        // Checked before anything is opened, so a named pipe is turned down before a run could
        // hang on it.
        if (const std::string problem = writableFile(cli.get_option(name)->as<std::string>()); !problem.empty())
            return refuse(std::string(name) + ": " + problem);
    }
    if (cli.count("--window")) {
        if (!parseSize(window, o.windowWidth, o.windowHeight)) {
            std::fprintf(stderr, "--window: expected WxH from 16x16 to 8192x8192, such as 540x960, got \"%s\"\n",
                         window.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        // Tells a typed 540x960 from the default: a headless run without it uses 1080x1920, and a
        // recorded session refuses a different size when it is set.
        o.windowGiven = true;
    }
    if (cli.count("--render-scale") && !parseRenderScale(renderScale, o))
        return refuse("--render-scale: expected a number from 0.25 to 1 or auto, got \"" + renderScale + "\"");
    if (cli.count("--lang")) {
        std::string known;
        bool found = false;
        for (const game::Language& l : game::kLanguages) {
            // The loop goes on after a match so that the list of names is complete for the
            // message.
            known += (known.empty() ? "" : " or ") + std::string(l.name);
            found = found || l.name == o.language;
        }
        if (!found) return refuse("--lang: expected " + known + ", got \"" + o.language + "\"");
    }
    // IsMember has already limited the text to the two words, so anything but "direct" is "part".
    // Left unset, main writes nothing and the stored choice stands.
    if (!aim.empty()) o.aimMode = aim == "direct" ? 2 : 1;
    o.autoplay = autoplay->count() > 0;
    o.humanBot = o.autoplay && botProfile == "human";
    o.nativeSdkJvm = nativeSdk == "jvm";
    // Runs even when the option was not given, and turns the local default "succ" into the code
    // "1".
    if (!parseSdkAnswer(sdkAnswer, o.sdkAnswer)) {
        std::fprintf(stderr, "--sdk-answer: expected succ, error, show, close, click, none or an integer code, got \"%s\"\n",
                     sdkAnswer.c_str());
        exitCode = 2;
        return std::nullopt;
    }
    // Left unset, the choice of folder falls to resolveDataDir in main.
    if (!dataDir.empty()) o.dataDir = dataDir;
    o.assetsDir = assets.empty() ? defaultAssets() : std::filesystem::path(assets);
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "--screenshot draws with the window's renderer and cannot be taken --headless; "
                             "without a display run it under xvfb-run\n");
        exitCode = 2;
        return std::nullopt;
    }
    // levels is an optional, so this tests whether it was given. When both options are present the
    // message names --levels.
    if (!o.autoplay && (o.levels || !o.reportFile.empty())) {
        std::fprintf(stderr, "%s works only with --autoplay\n", o.levels ? "--levels" : "--report");
        exitCode = 2;
        return std::nullopt;
    }
    // Both would install themselves as the source of pointer input, and there is one pointer.
    if (o.autoplay && !o.inputFile.empty()) {
        std::fprintf(stderr, "--autoplay and --input both drive the pointer; use one of them\n");
        exitCode = 2;
        return std::nullopt;
    }
    if (!o.recordFile.empty() && o.headless)
        return refuse("--record works only in a window: a headless run is already replayed by its own options");
    // A recorded session ends by itself; a list of actions is told when it ends once it is read.
    if (o.headless && !o.frames && !o.seconds && !o.checkLevels && !o.autoplay && o.inputFile.empty()) {
        std::fprintf(stderr, "--headless needs --frames or --seconds (or --autoplay) to know when to stop\n");
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

}  // namespace app
