#pragma once
// Starts a program on its own, the way a desktop starts an application: no
// shell, the arguments passed as they are, nothing of this process's open
// files handed on, and no tie to this process (it is not our child, so it
// outlives us and never waits to be reaped).
#include <chrono>
#include <string>
#include <vector>

// The program is looked up on PATH unless it names a path. False when it
// cannot be found or started, or when it ends with a status other than 0
// within `watch`; a program still running by then counts as started well
// (without a watch nothing after its start is reported).
bool launch_detached(const std::string& program, const std::vector<std::string>& arguments,
                     std::chrono::milliseconds watch = {});

// Hands the address to the desktop's open command (xdg-open) as one argument;
// false when it is missing or says it failed. It normally ends as soon as it
// has handed the address on; with no desktop of its own it may wait for the
// browser it started, so it is watched a few seconds at most.
bool open_with_desktop(const std::string& address);
