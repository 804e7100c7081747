// toolbox-fetch ADDRESS: writes the body of the answer to an HTTP GET of the
// address to the standard output, as http_get_success gives it (nothing when
// there is no answer or it is no success), and ends with status 0. The program runs it for its one
// fetch of a run, so that libcurl and the TLS libraries are loaded by this short- lived helper and
// never by the program itself.
#include <cerrno>
#include <unistd.h>

#include "host/http_client.hpp"

namespace {

bool write_all(const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    return write_all(http_get_success(argv[1])) ? 0 : 1;
}
