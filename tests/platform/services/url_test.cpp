// Which links may be opened, and starting the opener without a shell.
#include "platform/services/url.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/services/log.h"
#include "platform/store/temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

// Checks which links are accepted, how links are printed in messages, and how both openers act on
// that verdict. Tables pin the rules, the recording opener applies them without starting anything,
// and the system opener runs a small script that writes its arguments to a temporary file. Opening
// does not wait for the program: open() returns while the child is still counted, and a test must
// reap it before reading its output.
TEST(Url, ValidatesLinks) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/", true},
        {"HTTPS://Example.COM/Path?q=1#top", true},
        {"HtTp://a", true},
        {"https://play.example.com/store/apps/details?id=com.game.ironshift", true},
        {"https://user@host.example/x", true},
        {"https://host.example:8443/x", true},
        {"https://[2001:db8::1]/x", true},
        {"https://a/b?x=$(touch%20y);z", true},  // harmless without a shell
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"mailto:a@b.c", false},
        {"example.com", false},
        {"http://", false},
        {"https://", false},
        {"https:///path", false},
        {"http://?q", false},
        {"https://user@/x", false},
        {"https://:80/x", false},
        {"https://x y", false},
        {"http://a\n", false},
        {"http://a\tb", false},
        {"http://a/\x7f", false},
        {" -x", false},
        {"-https://x", false},
        {"https://-x.example", false},
        {"https://.example", false},
        {"http:/example.com", false},
        {"https://exa\"mple.com", false},
        {"https://example.com/<script>", false},
        {"https://example.com/a`b", false},
        {"https://caf\xc3\xa9.example", false},
        {"https://host:80x/", false},
        {"https://[2001:db8::1/x", false},
        {"https://[]/x", false},
        {"https://ho st/", false},
    };
    for (const auto& c : cases) {
        // Some rows contain control characters, so the failure message shows the escaped form.
        EXPECT_EQ(isOpenableUrl(c.url), c.ok) << printableUrl(c.url) << " (" << urlRefusal(c.url) << ")";
        // The refusal reason must be empty exactly when the link is openable, so the two functions
        // cannot disagree.
        EXPECT_EQ(urlRefusal(c.url).empty(), c.ok);
    }
}

TEST(Url, RejectsLinksTooLongAndNulsInside) {
    // The prefix has 10 characters, so 5010 is too long and 1010 is accepted. The exact limit lies
    // somewhere between and is not fixed here.
    EXPECT_FALSE(isOpenableUrl("https://a/" + std::string(5000, 'x')));
    EXPECT_TRUE(isOpenableUrl("https://a/" + std::string(1000, 'x')));
    EXPECT_FALSE(isOpenableUrl(std::string_view("https://a/\0b", 12)));
}

TEST(Url, PrintableFormEscapesControls) {
    // A newline becomes \x0a and a quote \x22, so the result stays on one line and its closing
    // quote is clear.
    EXPECT_EQ(printableUrl("http://a\n"), "\"http://a\\x0a\"");
    EXPECT_EQ(printableUrl("x\"y"), "\"x\\x22y\"");
    // Long links are shortened: 300 characters come out as 205, made of 200 kept, 2 quotes and 3
    // more.
    EXPECT_EQ(printableUrl(std::string(300, 'a')).size(), 200u + 2u + 3u);
}

TEST(Url, RecordingOpenerChecksLikeTheRealOne) {
    RecordingUrlOpener opener;
    int warnings = 0;
    diag::setObserver([&](diag::Severity, std::string_view tag, std::string_view) { warnings += tag == "url"; });
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(opener.open("https://example.com/rate"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_TRUE(opener.open("http://example.com/more"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    diag::setObserver(nullptr);
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.com/rate", "http://example.com/more"}));
    EXPECT_EQ(opener.refused(), (std::vector<std::string>{"javascript:alert(1)"}));
    // Three links were tried, but only the refused one may warn.
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(err.find("ironshift: [url] refused to open \"javascript:alert(1)\""), std::string::npos) << err;
}

// A stand-in for xdg-open that writes each argument it got on its own line.
std::filesystem::path writeFakeOpener(const TempDir& dir) {
    const auto script = dir / "fake-open";
    // Writes to a .tmp file and then renames it, so args.txt appears only once it is complete.
    testing::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                   (dir / "args.txt").string() + ".tmp\"\nmv \"" + (dir / "args.txt").string() +
                                   ".tmp\" \"" + (dir / "args.txt").string() + "\"\n");
    // The opener runs the script directly as a program, so it needs the execute bits.
    chmod(script.c_str(), 0755);
    return script;
}

// Waits for the opener to exit; gives up after a generous while so a hang fails rather than stalls.
void reapAll(SystemUrlOpener& opener) {
    // 1000 rounds of 10 ms allow about 10 seconds. Giving up reports nothing here, so callers must
    // check runningChildren() themselves.
    for (int i = 0; i < 1000 && opener.runningChildren() > 0; ++i) {
        opener.reapFinished();
        if (opener.runningChildren() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(Url, SystemOpenerPassesTheLinkAsOneArgument) {
    TempDir dir;
    SystemUrlOpener opener(writeFakeOpener(dir).string());
    // A shell would act on the $(...), the semicolon, the ampersand and the quotes. Started
    // without one, the program gets them all unchanged.
    const std::string link = "https://example.com/a?b=$(touch%20pwned);c&d='e'";
    ASSERT_TRUE(opener.open(link));
    // Still 1 even if the script has already finished, because a child is counted until it is
    // reaped.
    EXPECT_EQ(opener.runningChildren(), 1u);
    reapAll(opener);
    EXPECT_EQ(opener.runningChildren(), 0u) << "the opener was never reaped";
    // The script writes one line per argument, so a single line equal to the link proves it was
    // neither split nor altered.
    EXPECT_EQ(testing::readLines(dir / "args.txt"), std::vector<std::string>{link});
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(Url, SystemOpenerStartsNothingForARefusedLink) {
    TempDir dir;
    SystemUrlOpener opener(writeFakeOpener(dir).string());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    // A leading "-" could be taken for an option by the program that is started.
    EXPECT_FALSE(opener.open("-https://x"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opener.runningChildren(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));
}

TEST(Url, SystemOpenerReportsAMissingProgram) {
    TempDir dir;
    SystemUrlOpener opener((dir / "no-such-opener").string());
    int warnings = 0;
    diag::setObserver([&](diag::Severity, std::string_view tag, std::string_view) { warnings += tag == "url"; });
    ::testing::internal::CaptureStderr();
    // A missing program makes open() itself return false, with one warning and no child left to
    // reap.
    EXPECT_FALSE(opener.open("https://example.com"));
    ::testing::internal::GetCapturedStderr();
    diag::setObserver(nullptr);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(opener.runningChildren(), 0u);
}

}  // namespace
}  // namespace platform
