#pragma once
// The program as a companion that keeps running beside the chat: one
// instance per desktop session, which a later start brings to the front or
// asks for the picker; started for the picker, it runs hidden.
#include <memory>

#include "companion/command_line.hpp"
#include "host/text.hpp"

class Program;
class Tray;

// The tray icon of the started program, where the desktop shows a tray
// (else none): its menu works the program and its window, and closing the
// window hides it when the seller chose so.
std::unique_ptr<Tray> make_tray(Program& program);

// Runs the session's instance in the folder, or hands the request (Window or
// Pick) to the one that runs. Needs a QApplication. Returns the exit status:
// 0, or 1 when a running instance did not answer.
int run_companion(const Text& program_directory, companion::StartRequest request);
