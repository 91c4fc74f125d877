#include "XDisplay.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace svtest {
namespace {

// The Xvfb this program started, stopped at exit.
struct PrivateServer {
    pid_t pid = -1;
    ~PrivateServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
};
PrivateServer server;

bool StartXvfb(std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "cannot make a pipe for Xvfb";
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
                          "1280x720x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        why = "no X server: $DISPLAY is not set and Xvfb cannot be started (install xvfb)";
        return false;
    }
    server.pid = pid;
    // Xvfb writes its display number once it is ready to take clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 15000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (number.empty()) {
        why = "no X server: Xvfb started but never said which display it serves";
        return false;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

}  // namespace

bool EnsureXDisplay(std::string& why) {
    static int state = 0;  // 0 not tried, 1 ready, -1 unavailable
    static std::string reason;
    if (state == 0) {
        const char* d = std::getenv("DISPLAY");
        state = (d && *d) || StartXvfb(reason) ? 1 : -1;
        // No sound card is needed for window tests.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    why = reason;
    return state == 1;
}

}  // namespace svtest
