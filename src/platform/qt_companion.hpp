#pragma once
// The program as a companion that keeps running beside the chat: one
// instance per desktop session, which a later start brings to the front or
// asks for the picker; started for the picker, it runs hidden.
#include "companion/command_line.hpp"
#include "host/text.hpp"

// Runs the session's instance in the folder, or hands the request (Window or
// Pick) to the one that runs. Needs a QApplication. Returns the exit status:
// 0, or 1 when a running instance did not answer.
int run_companion(const Text& program_directory, companion::StartRequest request);
