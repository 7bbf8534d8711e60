/*
 * Turns the argument list into Options in one pass, driven by a table of known flags. Parse looks
 * each argument up, then either sets a switch or takes a value, from behind the equals sign or
 * from the next argument, and stores it. The first argument that does not fit ends the pass with a
 * reason, leaving the options holding what was read before it. A new flag needs a table row and a
 * branch in SetSwitch or Store: with the row alone it is accepted but has no effect.
 */
#include "engine/app/CommandLine.h"

#include <charconv>

#include "engine/data/JsonText.h"

namespace engine {

namespace {

// Flags that take a value, and how to store it.
enum class ValueKind { NONE, UNSIGNED, POSITIVE, TEXT };

struct FlagInfo {
    std::string_view name;
    ValueKind kind;
};

constexpr FlagInfo kFlags[] = {
    {"--help", ValueKind::NONE},       {"--version", ValueKind::NONE},
    {"--headless", ValueKind::NONE},   {"--seed", ValueKind::UNSIGNED},
    {"--data-dir", ValueKind::TEXT},   {"--frames", ValueKind::POSITIVE},
    {"--screenshot", ValueKind::TEXT}, {"--viewer", ValueKind::TEXT},
    {"--sandbox", ValueKind::TEXT},    {"--lang", ValueKind::TEXT},
    {"--battle", ValueKind::NONE},     {"--autoplay", ValueKind::NONE},
    {"--report", ValueKind::TEXT},     {"--autoplay-no-abilities", ValueKind::NONE},
};

// Names must match in full, so "--frame" is not taken for "--frames". The pointer refers to the
// static table and stays valid for the whole run.
const FlagInfo* FindFlag(std::string_view name) {
    for (const FlagInfo& f : kFlags) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

std::string Describe(ValueKind kind) {
    switch (kind) {
        case ValueKind::UNSIGNED:
            return "a non-negative integer";
        case ValueKind::POSITIVE:
            return "a positive integer";
        case ValueKind::TEXT:
        case ValueKind::NONE:
            break;
    }
    return "a value";
}

// Accepts decimal digits only, up to the end of the text. For "12x" the conversion stops at the x,
// so ptr is not end and the text is refused; a number too large for 64 bits fails through ec.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Stores one flag's value; false with the reason when it does not fit.
bool Store(const FlagInfo& flag, std::string_view value, CommandLine::Options& out,
           std::string& error) {
    uint64_t number = 0;
    const bool numeric = flag.kind == ValueKind::UNSIGNED || flag.kind == ValueKind::POSITIVE;
    // Zero is refused for --frames because HeadlessLoop reads a frame count of 0 as no limit,
    // which would turn a bounded run into an endless one.
    if (numeric &&
        (!ParseUnsigned(value, number) || (flag.kind == ValueKind::POSITIVE && number == 0))) {
        error = std::string(flag.name) + " needs " + Describe(flag.kind) + ", got " +
                JsonText::Quote(value);
        return false;
    }
    // "--lang=" arrives here with an empty value. It is refused because an empty string in Options
    // stands for a flag that was not given.
    if (flag.kind == ValueKind::TEXT && value.empty()) {
        error = std::string(flag.name) + " needs a non-empty value";
        return false;
    }
    if (flag.name == "--seed") {
        out.seed = number;
    } else if (flag.name == "--frames") {
        out.frames = number;
    } else if (flag.name == "--data-dir") {
        out.dataDir = value;
    } else if (flag.name == "--screenshot") {
        out.screenshotPath = value;
    } else if (flag.name == "--viewer") {
        out.viewerSkeleton = value;
    } else if (flag.name == "--sandbox") {
        out.sandbox = value;
    } else if (flag.name == "--lang") {
        out.language = value;
    } else if (flag.name == "--report") {
        out.reportPath = value;
    }
    return true;
}

void SetSwitch(std::string_view name, CommandLine::Options& out) {
    if (name == "--help") {
        out.showHelp = true;
    } else if (name == "--version") {
        out.showVersion = true;
    } else if (name == "--headless") {
        out.headless = true;
    } else if (name == "--battle") {
        out.battle = true;
    } else if (name == "--autoplay") {
        out.autoplay = true;
    } else if (name == "--autoplay-no-abilities") {
        // Switches autoplay on as well, so this flag works without --autoplay beside it.
        out.autoplay = true;
        out.autoplayNoAbilities = true;
    }
}

}  // namespace

bool CommandLine::Parse(const std::vector<std::string_view>& args, Options& out,
                        std::string& error) {
    // Starting from the defaults keeps flags of an earlier call from surviving when the caller
    // passes the same Options again, as Launcher does with its member.
    out = Options{};
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const size_t equals = arg.find('=');
        // In "--seed=5" equals is 6 and the name is "--seed"; without an equals sign it is npos
        // and the name is the whole argument. Only the first equals sign splits, so a value may
        // contain more of them.
        const std::string_view name = arg.substr(0, equals);
        const FlagInfo* flag = arg.starts_with("--") ? FindFlag(name) : nullptr;
        if (flag == nullptr) {
            error = arg.starts_with("-") ? "unknown flag " + JsonText::Quote(name)
                                         : "unexpected argument " + JsonText::Quote(arg);
            return false;
        }
        if (flag->kind == ValueKind::NONE) {
            if (equals != std::string_view::npos) {
                error = std::string(name) + " takes no value";
                return false;
            }
            SetSwitch(name, out);
            continue;
        }
        if (equals == std::string_view::npos && i + 1 >= args.size()) {
            error = std::string(name) + " needs " + Describe(flag->kind) + ", got nothing";
            return false;
        }
        // Taking the next argument also moves i past it, so the loop does not read the value as a
        // flag. It is taken as it stands, even if it begins with dashes.
        const std::string_view value =
            equals != std::string_view::npos ? arg.substr(equals + 1) : args[++i];
        if (!Store(*flag, value, out, error)) {
            return false;
        }
    }
    return true;
}

// The views point into argv. The text fields of Options are strings of their own, so nothing
// refers to args once this returns.
bool CommandLine::Parse(int argc, const char* const* argv, Options& out, std::string& error) {
    std::vector<std::string_view> args(argv, argv + argc);
    return Parse(args, out, error);
}

std::string CommandLine::Usage() {
    return "Usage: eightlanes [flags]\n"
           "  --headless         run without a window or an audio device\n"
           "  --seed N           seed of the game's random numbers\n"
           "  --data-dir DIR     keep settings and logs in DIR\n"
           "  --frames N         run N frames, then exit\n"
           "  --screenshot FILE  save the last frame as a PNG image, then exit\n"
           "  --viewer SKELETON  play the animations of assets/skeletons/SKELETON.json\n"
           "  --viewer FILE      play the animations of the skeleton file FILE\n"
           "  --sandbox NAME     open a developer stage: defenders, fight, hud or ui\n"
           "  --lang CODE        the texts' language, as in assets/lang (default: the system's)\n"
           "  --battle           run one whole battle headless at full speed, then exit\n"
           "  --autoplay         the computer plays the hero (with --battle)\n"
           "  --autoplay-no-abilities  the same, casting none of the hero's abilities\n"
           "  --report FILE      write the battle's report to FILE as JSON (with --battle)\n"
           "  --version          print the version and exit\n"
           "  --help             print this help and exit\n";
}

}  // namespace engine
