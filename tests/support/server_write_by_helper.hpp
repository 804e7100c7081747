#pragma once
// A publish's writes to the server (put, delete) through the fetch helper of
// the build, as the program makes them through its own.
#include <string>
#include <string_view>
#include <vector>

#include "host/program_output.hpp"
#include "test_places.hpp"

inline std::string server_write_by_helper(const std::vector<std::string>& arguments,
                                          std::string_view input)
{
    const Bytes report = program_output(TOOLBOX_FETCH, arguments, input);
    return {report.begin(), report.end()};
}
