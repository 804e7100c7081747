#pragma once
// Runs a helper program to its end and takes what it writes: no shell, the
// arguments passed as they are, standard input and error on /dev/null, none
// of this process's other files handed on. The helper dies with the thread
// that started it (and so with the program) and is always reaped.
#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

#include "host/text.hpp"

// As much as any answer the program takes from the network.
inline constexpr std::size_t kMaxProgramOutput = 16u << 20;

// The standard output of `program` (a path) run with the arguments. Empty
// when it cannot be started, ends with a status other than 0 or by a signal,
// writes more than max_bytes, or when `stop` is requested: the helper is then
// killed at once, and the call returns once it is gone.
Bytes program_output(const std::string& program, const std::vector<std::string>& arguments,
                     const std::stop_token& stop = {}, std::size_t max_bytes = kMaxProgramOutput);
