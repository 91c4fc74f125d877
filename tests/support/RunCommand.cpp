/*
 * Runs a command through the shell, reading its output to the end before asking for its status.
 */
#include "support/RunCommand.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace svtest {

CommandRun RunCommand(const std::string& command) {
    CommandRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string LastLine(const std::string& text) {
    // The copy loses its trailing newlines first: "a\nb\n\n" gives "b", and a text of newlines
    // alone gives an empty string.
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    const size_t nl = t.rfind('\n');
    return nl == std::string::npos ? t : t.substr(nl + 1);
}

}  // namespace svtest
