#pragma once
// A fresh folder for one test (under /tmp unless told), removed with
// everything in it when the TempDir goes (write bits are given back first, so
// read-only folders made by a test go too).
#include <string>
#include <string_view>

class TempDir {
public:
    // Throws when the folder cannot be made there.
    explicit TempDir(const std::string& under = "/tmp");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a separator at its end.
    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string file(std::string_view name) const;
    // Writes the bytes to the file `name` in the folder (replacing it) and
    // returns its full path.
    std::string write_file(std::string_view name, std::string_view bytes) const;
    // The whole file; empty when it cannot be read.
    std::string read_file(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    std::string path_;
};
