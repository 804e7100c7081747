#pragma once
// A folder of its own holding a copy of the program, so that the copy keeps
// its settings and library files there (a portable copy); removed with it.
#include <filesystem>
#include <string>

class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& program);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string folder() const { return folder_.string(); }
    std::string program() const { return (folder_ / "toolbox").string(); }

private:
    std::filesystem::path folder_;
};
