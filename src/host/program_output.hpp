#pragma once
// Runs a helper program to its end and takes what it writes: no shell, the
// arguments passed as they are, standard input and error on /dev/null, none
// of this process's other files handed on. The helper dies with the thread
// that started it (and so with the program) and is always reaped.
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "host/text.hpp"

// As much as any answer the program takes from the network.
inline constexpr std::size_t kMaxProgramOutput = 16u << 20;
// A password or two: what a helper is given on its standard input.
inline constexpr std::size_t kMaxProgramInput = 4096;

// The standard output of `program` (a path) run with the arguments. Empty
// when it cannot be started, ends with a status other than 0 or by a signal,
// writes more than max_bytes, or when `stop` is requested: the helper is then
// killed at once, and the call returns once it is gone.
Bytes program_output(const std::string& program, const std::vector<std::string>& arguments,
                     const std::stop_token& stop = {}, std::size_t max_bytes = kMaxProgramOutput);

// As above, with `input` (at most kMaxProgramInput bytes, else nothing is
// run) on its standard input: what must not be seen in its arguments, which
// every user of the machine can read.
Bytes program_output(const std::string& program, const std::vector<std::string>& arguments,
                     std::string_view input, const std::stop_token& stop = {},
                     std::size_t max_bytes = kMaxProgramOutput);
