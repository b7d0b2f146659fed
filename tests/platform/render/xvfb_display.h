// XvfbDisplay: gives the window tests a display. Uses $DISPLAY when set; otherwise
// starts `Xvfb :N` on a free display number (fork + exec, no shell) once for
// the test process, and stops it when the process exits. (SDL keeps its display
// connection open between windows, so the server must outlive every test.)
#pragma once

#include <signal.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay() {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing) {
            ready_ = true;
            return;
        }
        for (int n = 90 + static_cast<int>(getpid() % 100); n < 400; ++n) {
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (std::filesystem::exists(sock) || std::filesystem::exists(lock)) continue;
            if (start(n, sock)) return;
        }
        if (problem_.empty()) problem_ = "no free display number";
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            unsetenv("DISPLAY");
        }
    }
    // The one display of this test process, started on first use.
    static XvfbDisplay& shared() {
        static XvfbDisplay display;
        return display;
    }

    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return ready_; }
    const std::string& problem() const { return problem_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string problem_;

    // The Xvfb binary on PATH, resolved before forking.
    static std::string findXvfb() {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        std::size_t from = 0;
        while (from <= dirs.size()) {
            const std::size_t to = std::min(dirs.find(':', from), dirs.size());
            const std::filesystem::path candidate = std::filesystem::path(dirs.substr(from, to - from)) / "Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
            from = to + 1;
        }
        return {};
    }

    bool start(int n, const std::string& sock) {
        const std::string exe = findXvfb();
        if (exe.empty()) {
            problem_ = "Xvfb cannot be started (is the xvfb package installed?)";
            return true;  // no point trying other numbers
        }
        const std::string display = ":" + std::to_string(n);
        std::vector<std::string> args = {"Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // The server dies with the test process, even when the test crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        if (pid_ < 0) {
            problem_ = "cannot fork for Xvfb";
            return true;
        }
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {  // died: probably the number was taken
                pid_ = -1;
                return false;
            }
            if (std::filesystem::exists(sock)) {
                setenv("DISPLAY", display.c_str(), 1);
                ready_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        problem_ = "Xvfb did not come up within 5 s";
        return true;
    }
};

}  // namespace testsupport
