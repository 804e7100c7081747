#include "host/host_services.hpp"

#include "host/charset.hpp"
#include "host/ini_file.hpp"

// The file and character-set operations are the same for every
// binding; a test binding may still override them.

Text HostServices::ini_read(const Text& file, const Text& section, const Text& key)
{
    return ::ini_read(file, section, key);
}

bool HostServices::ini_write(const Text& file, const Text& section, const Text& key,
                             const Text& value)
{
    return ::ini_write(file, section, key, value);
}

void HostServices::ini_write_in_order(const Text& file, const std::vector<IniEntry>& entries,
                                      const std::function<void(bool written)>& done)
{
    const bool written = ::ini_write_all(file, entries);
    if (done)
        done(written);
}

void HostServices::write_in_order(const std::function<void()>& write,
                                  const std::function<void()>& done)
{
    write();
    done();
}

void HostServices::finish_ini_writes()
{
}

Bytes HostServices::convert_encoding(const Bytes& input, const Text& from, const Text& to)
{
    return ::convert_encoding(input, from, to);
}
