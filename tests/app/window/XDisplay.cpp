/*
 * Settles once per process which X server the window tests use, and opens sessions on it.
 * EnsureXDisplay keeps a non-empty $DISPLAY; otherwise StartXvfb forks a server and puts its
 * number in $DISPLAY. The outcome is cached, so later calls get the same answer and reason.
 * StartSession does not check for a display itself.
 */
#include "XDisplay.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace svtest {
namespace {

// The Xvfb this program started, stopped at exit.
struct PrivateServer {
    pid_t pid = -1;
    // The guard matters: kill with pid -1 would signal every process it may reach.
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
    // The child inherits the pipe's write end across exec, so its number can go on the command
    // line.
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = ::fork();
    if (pid < 0) {
        why = "cannot start Xvfb (fork failed)";
        return false;
    }
    if (pid == 0) {
        // The server goes when this test program does, however it ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // With the parent's write end closed, a dying server ends the pipe and the read below stops
    // waiting.
    server.pid = pid;
    // Xvfb writes its display number once it is ready to take clients; nothing means it died.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The 15 seconds limit each wait, not the whole loop. Reading "99" and a newline gives ":99".
    while (::poll(&p, 1, 15000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    ::close(fds[0]);
    if (number.empty()) {
        int status = 0;
        // 127 is the child's own exit code when execlp fails; WNOHANG avoids blocking on a live
        // server.
        const bool missing =
            ::waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127;
        why = missing ? "no X server: $DISPLAY is not set and Xvfb is not installed (apt-get install xvfb)"
                      : "no X server: Xvfb started but never said which display it serves";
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

std::unique_ptr<app::WindowedSession> StartSession(const app::SessionOptions& options, std::string& skipped) {
    std::string error;
    auto session = app::WindowedSession::Start(options, error);
    // Matches only at the start of the message; other failures reach the EXPECT below, leaving
    // skipped untouched.
    if (!session && error.rfind("cannot start the video system", 0) == 0) {
        skipped = "no usable X display: " + error;
        return nullptr;
    }
    EXPECT_TRUE(session) << error;
    return session;
}

}  // namespace svtest
