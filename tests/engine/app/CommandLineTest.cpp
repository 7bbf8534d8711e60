/*
 * Runs the command-line parser over a table of argument lists and checks either the options it
 * fills in or the exact message it gives. Each row pairs its arguments with an expected error, and
 * an empty error means the parse must succeed and the options must match. Messages are compared
 * word for word, so rewording one in the parser means changing its rows here. A separate test
 * looks for the flags in the usage text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace {

using engine::CommandLine;

struct FlagCase {
    // The views don't own their text; the rows use string literals, which live as long as the
    // program.
    std::vector<std::string_view> args;  // after the program name
    std::string error;                   // empty: parses
    CommandLine::Options expected;
};

// Names the case in test output.
void PrintTo(const FlagCase& c, std::ostream* os) {
    // GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same
    // namespace as FlagCase.
    for (std::string_view a : c.args) {
        *os << a << ' ';
    }
}

// Starts from default options and lets the callback change some, so a row states only what its
// flags set and the rest is still checked against the defaults.
CommandLine::Options Opts(auto&& fill) {
    CommandLine::Options o;
    fill(o);
    return o;
}

class CommandLineParse : public testing::TestWithParam<FlagCase> {};

TEST_P(CommandLineParse, GivesOptionsOrTheReason) {
    // Parse takes the program name as the first element, so it goes in front of each row's
    // arguments.
    std::vector<std::string_view> args{"eightlanes"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    CommandLine::Options out;
    out.headless = true;  // leftovers of an earlier parse must not survive
    std::string error;
    const bool ok = CommandLine::Parse(args, out, error);
    // The message is compared before the early return, and the result must be true exactly when no
    // message is expected. After a failure the contents of out are not checked.
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(ok, GetParam().error.empty());
    if (!ok) {
        return;
    }
    // Fields are compared one by one so that a failure names the field. A field added to Options
    // goes unchecked until it gets its own line here.
    const CommandLine::Options& e = GetParam().expected;
    EXPECT_EQ(out.showHelp, e.showHelp);
    EXPECT_EQ(out.showVersion, e.showVersion);
    EXPECT_EQ(out.headless, e.headless);
    EXPECT_EQ(out.seed, e.seed);
    EXPECT_EQ(out.dataDir, e.dataDir);
    EXPECT_EQ(out.frames, e.frames);
    EXPECT_EQ(out.screenshotPath, e.screenshotPath);
    EXPECT_EQ(out.viewerSkeleton, e.viewerSkeleton);
    EXPECT_EQ(out.sandbox, e.sandbox);
    EXPECT_EQ(out.language, e.language);
    EXPECT_EQ(out.battle, e.battle);
    EXPECT_EQ(out.autoplay, e.autoplay);
    EXPECT_EQ(out.autoplayNoAbilities, e.autoplayNoAbilities);
    EXPECT_EQ(out.reportPath, e.reportPath);
}

// The rows tell a missing value from an empty one: --lang alone "got nothing", --lang= needs a
// non-empty value, and for a number --seed= is reported as got "". An unknown flag is named
// without its value, so --foo=1 and --foo give the same message.
INSTANTIATE_TEST_SUITE_P(
    Flags, CommandLineParse,
    testing::Values(
        FlagCase{{}, "", {}},
        FlagCase{{"--version"}, "", Opts([](auto& o) { o.showVersion = true; })},
        FlagCase{{"--help"}, "", Opts([](auto& o) { o.showHelp = true; })},
        FlagCase{{"--headless", "--frames", "600", "--seed", "0"}, "", Opts([](auto& o) {
                     o.headless = true;
                     o.frames = 600;
                     // Zero is a valid seed, whereas --frames refuses it.
                     o.seed = 0;
                 })},
        FlagCase{{"--seed=18446744073709551615", "--data-dir=/tmp/a b"}, "", Opts([](auto& o) {
                     // This is 2^64 - 1, the largest seed that fits. The row further down with one
                     // more, ending in 616, must be refused and not wrap to 0.
                     o.seed = UINT64_MAX;
                     o.dataDir = "/tmp/a b";
                 })},
        FlagCase{{"--screenshot", "out.png", "--screenshot", "last.png"}, "", Opts([](auto& o) {
                     // A repeated flag is no error: the last value wins.
                     o.screenshotPath = "last.png";
                 })},
        FlagCase{{"--viewer", "zombie1", "--frames=90"}, "", Opts([](auto& o) {
                     o.viewerSkeleton = "zombie1";
                     o.frames = 90;
                 })},
        FlagCase{{"--sandbox", "defenders", "--headless"}, "", Opts([](auto& o) {
                     o.sandbox = "defenders";
                     o.headless = true;
                 })},
        FlagCase{{"--sandbox="}, "--sandbox needs a non-empty value", {}},
        FlagCase{{"--lang", "ru", "--headless"}, "", Opts([](auto& o) {
                     o.language = "ru";
                     o.headless = true;
                 })},
        FlagCase{{"--lang=en"}, "", Opts([](auto& o) { o.language = "en"; })},
        FlagCase{{"--battle", "--autoplay", "--report", "r.json"}, "", Opts([](auto& o) {
                     o.battle = true;
                     o.autoplay = true;
                     o.reportPath = "r.json";
                 })},
        // Without the abilities is still the computer playing.
        FlagCase{{"--battle", "--autoplay-no-abilities"}, "", Opts([](auto& o) {
                     o.battle = true;
                     o.autoplay = true;
                     o.autoplayNoAbilities = true;
                 })},
        FlagCase{{"--autoplay-no-abilities=1"}, "--autoplay-no-abilities takes no value", {}},
        FlagCase{{"--lang"}, "--lang needs a value, got nothing", {}},
        FlagCase{{"--lang="}, "--lang needs a non-empty value", {}},
        FlagCase{{"--viewer"}, "--viewer needs a value, got nothing", {}},
        FlagCase{{"--viewer="}, "--viewer needs a non-empty value", {}},
        FlagCase{{"--foo"}, "unknown flag \"--foo\"", {}},
        FlagCase{{"--foo=1"}, "unknown flag \"--foo\"", {}},
        FlagCase{{"-h"}, "unknown flag \"-h\"", {}},
        FlagCase{{"stray"}, "unexpected argument \"stray\"", {}},
        FlagCase{{"--frames", "x"}, "--frames needs a positive integer, got \"x\"", {}},
        FlagCase{{"--frames", "0"}, "--frames needs a positive integer, got \"0\"", {}},
        FlagCase{{"--frames", "-3"}, "--frames needs a positive integer, got \"-3\"", {}},
        FlagCase{{"--frames", "+3"}, "--frames needs a positive integer, got \"+3\"", {}},
        FlagCase{{"--frames", "12abc"}, "--frames needs a positive integer, got \"12abc\"", {}},
        FlagCase{{"--frames"}, "--frames needs a positive integer, got nothing", {}},
        FlagCase{{"--seed", "18446744073709551616"},
                 "--seed needs a non-negative integer, got \"18446744073709551616\"",
                 {}},
        // What came from the command line is quoted as JSON strings are: one line, no escapes.
        FlagCase{{"--seed", "1\n2"}, "--seed needs a non-negative integer, got \"1\\n2\"", {}},
        FlagCase{{"--frames=\x1b[2J"}, "--frames needs a positive integer, got \"\\u001b[2J\"", {}},
        FlagCase{{"--\x1b]0;title\x07"}, "unknown flag \"--\\u001b]0;title\\u0007\"", {}},
        FlagCase{{"two\nlines"}, "unexpected argument \"two\\nlines\"", {}},
        FlagCase{{"--seed="}, "--seed needs a non-negative integer, got \"\"", {}},
        FlagCase{{"--data-dir", ""}, "--data-dir needs a non-empty value", {}},
        FlagCase{{"--screenshot"}, "--screenshot needs a value, got nothing", {}},
        FlagCase{{"--headless=yes"}, "--headless takes no value", {}}));

TEST(CommandLine, UsageNamesEveryFlag) {
    const std::string usage = CommandLine::Usage();
    // The list is written by hand, so a new flag is covered only once it is added here. EXPECT
    // lets the loop go on after a failure.
    for (const char* flag : {"--headless", "--seed", "--data-dir", "--frames", "--screenshot",
                             "--viewer", "--sandbox", "--lang", "--battle", "--autoplay",
                             "--autoplay-no-abilities", "--report", "--version", "--help"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
