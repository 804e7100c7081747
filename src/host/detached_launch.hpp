#pragma once
// Starts a program on its own, the way a desktop starts an application: no
// shell, the arguments passed as they are, nothing of this process's open
// files handed on, and no tie to this process (it is not our child, so it
// outlives us and never waits to be reaped).
#include <string>
#include <vector>

// The program is looked up on PATH unless it names a path. False when it
// cannot be found or started; what it does afterwards is not reported.
bool launch_detached(const std::string& program, const std::vector<std::string>& arguments);

// Hands the address to the desktop's open command (xdg-open) as one argument.
bool open_with_desktop(const std::string& address);
