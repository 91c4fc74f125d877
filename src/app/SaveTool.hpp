#pragma once
// `sarvorak save ...`: shows, edits and resets the saved progress without starting the game.
//
//   sarvorak save show                          every stored key with type and value, and the stars
//   sarvorak save stars                         the 100 star ratings on one line
//   sarvorak save set-star GLOBAL_LEVEL VALUE   set one level's rating (1..100, 0..8)
//   sarvorak save reset --yes                   back both files up, then remove them
//
// Every command takes --data-dir D. A damaged file is reported (exit status 1) and left as it is.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// args: what follows "save" on the command line. Returns the exit status: 0 done, 1 a file is
// damaged or could not be written, 2 a usage error.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunSaveTool(const std::vector<std::string>& args);
std::string SaveToolUsage();

}  // namespace app
