// Opening web links in the player's browser, with the link checked first.
#include "platform/services/url.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/services/log.h"

// Decides whether a link may be handed to another program, and hands it over. The check runs from
// cheap whole-string tests to the scheme and then the host, and stops at the first reason to
// refuse; an empty reason means the link passed. Both openers apply that same check first, so the
// recording one refuses exactly what the system one would. The system opener starts a child
// process without waiting and keeps its pid until a later reap collects it.
extern char** environ;

namespace platform {
namespace {

constexpr std::size_t kMaxUrlLength = 2048;

bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The sizes are compared first because std::equal reads as many characters from b as a holds. Only
// ASCII letters are folded, so the locale has no effect.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Characters that never appear unencoded in a link and that programs down the line may
// give a meaning of their own.
bool isStrayCharacter(char c) { return std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos; }

// Takes the part between "://" and the path, and returns why its host or port is refused, or an
// empty view. The reasons are string literals, so the returned view stays valid after the link is
// gone.
std::string_view hostRefusal(std::string_view authority) {
    // Drop user:password@ in front of the host.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    std::string_view rest;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return "has an unclosed [ in its host";
        host = authority.substr(1, close - 1);
        // Whatever follows the bracket is left for the port check: "[::1]:80" gives host "::1" and
        // rest ":80", while "[::1]x" leaves "x" and is refused.
        rest = authority.substr(close + 1);
        if (host.empty()) return "has no host";
        for (char c : host) {
            if (!isHex(c) && c != ':' && c != '.') return "has a malformed IPv6 host";
        }
    } else {
        const auto colon = authority.find(':');
        // Without a colon the position is npos, and substr then takes the whole authority as the
        // host.
        host = authority.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (host.empty()) return "has no host";
        if (host.front() == '-' || host.front() == '.') return "has a host starting with '-' or '.'";
        for (char c : host) {
            if (!isAlnum(c) && c != '-' && c != '.' && c != '_' && c != '~' && c != '%') {
                return "has a character a host cannot have";
            }
        }
    }
    if (!rest.empty()) {
        if (rest.front() != ':') return "has junk after its host";
        // The digits after the colon are tested one by one, so a bare ":" with nothing behind it
        // passes.
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return "has a port that is not a number";
        }
    }
    return {};
}

}  // namespace

std::string_view urlRefusal(std::string_view url) {
    if (url.empty()) return "is empty";
    if (url.size() > kMaxUrlLength) return "is too long";
    // A program given this as its argument could read a leading dash as an option. The empty test
    // above has to come first, since front() needs a character.
    if (url.front() == '-') return "starts with '-'";
    for (char ch : url) {
        // Plain char may be signed; without the cast a byte such as 0xc3 could be negative and be
        // reported as a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "contains whitespace or a control character";
        if (c >= 0x80) return "contains non-ASCII characters (they must be percent-encoded)";
        if (isStrayCharacter(ch)) return "contains a character a link cannot have";
    }
    const auto sep = url.find("://");
    if (sep == std::string_view::npos) return "is not an http or https link";
    const std::string_view scheme = url.substr(0, sep);
    if (!equalsNoCase(scheme, "http") && !equalsNoCase(scheme, "https")) return "is not an http or https link";
    std::string_view afterScheme = url.substr(sep + 3);
    const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    return hostRefusal(authority);
}

bool isOpenableUrl(std::string_view url) { return urlRefusal(url).empty(); }

std::string printableUrl(std::string_view url) {
    // Counts bytes of the link, not of the output: an escaped byte takes four characters, as a
    // newline becomes \x0a. The dots go after the closing quote, so they cannot be mistaken for
    // part of the link.
    constexpr std::size_t kShown = 200;
    std::string out = "\"";
    for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            static const char* digits = "0123456789abcdef";
            out += "\\x";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    out.push_back('"');
    if (url.size() > kShown) out += "...";
    return out;
}

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

// Openers still running are left alone; the destructor does not wait for them.
SystemUrlOpener::~SystemUrlOpener() { reapFinished(); }

bool SystemUrlOpener::open(std::string_view url) {
    reapFinished();
    if (const std::string_view why = urlRefusal(url); !why.empty()) {
        diag::warn("url", "refused to open " + printableUrl(url) + ": it " + std::string(why));
        return false;
    }
    // The argument array needs writable, null-terminated strings, and a string_view promises
    // neither.
    std::string link(url);
    char* argv[] = {program_.data(), link.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

    // The opener gets a clean signal state and its own session, so a Ctrl-C on the game
    // does not close the browser it starts.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across an exec, so these are put back to their defaults for the
    // child.
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The mask and default set stored above take effect only when their flags are set here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    // The error comes back as the return value and not through errno, which is why rc goes to
    // strerror below.
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        diag::warn("url", "cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void SystemUrlOpener::reapFinished() {
    std::erase_if(children_, [](int pid) {
        int status = 0;
        // WNOHANG returns 0 for a child that is still running, so its pid stays in the list for
        // the next pass.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // ECHILD: someone else reaped it (a SIGCHLD handler or SIG_IGN); it is gone either way.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool RecordingUrlOpener::open(std::string_view url) {
    if (const std::string_view why = urlRefusal(url); !why.empty()) {
        diag::warn("url", "refused to open " + printableUrl(url) + ": it " + std::string(why));
        refused_.emplace_back(url);
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

}  // namespace platform
