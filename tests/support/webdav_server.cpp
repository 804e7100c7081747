#include "support/webdav_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kApache = "/usr/sbin/apache2";
constexpr const char* kHtpasswd = "/usr/bin/htpasswd";
constexpr const char* kModules = "/usr/lib/apache2/modules/";
constexpr const char* kServerUser = "www-data";
constexpr int kPortTries = 5;
// Bounds on waiting for Apache to listen and to end, not expectations.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(20);

// A port on 127.0.0.1 free a moment ago.
int free_port()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

bool accepts(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(s);
    return connected;
}

std::string whole_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_whole_file(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Runs the program with `input` on its standard input; its exit status.
int run_with_input(const std::vector<std::string>& arguments, std::string_view input)
{
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return -1;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_ends[0], STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipe_ends[0]);
    std::size_t done = 0;
    while (child > 0 && done < input.size()) {
        const ssize_t n = write(pipe_ends[1], input.data() + done, input.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    close(pipe_ends[1]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The lines of an Apache log, read by `read_one`, once it holds at least
// `at_least` of them or the bound passed.
template <typename Line, typename ReadOne>
std::vector<Line> logged_lines(const std::string& path, std::size_t at_least, ReadOne read_one)
{
    const auto give_up = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        std::vector<Line> lines;
        std::istringstream log(whole_file(path));
        for (Line line; read_one(log, line);)
            lines.push_back(line);
        if (lines.size() >= at_least || std::chrono::steady_clock::now() >= give_up)
            return lines;
        std::this_thread::sleep_for(kPoll);
    }
}

std::string configuration(const std::string& root, int port, bool as_root)
{
    std::ostringstream c;
    for (const char* module : {"mpm_event", "authn_core", "authn_file", "authz_core", "authz_user",
                               "auth_basic", "dav", "dav_fs"})
        c << "LoadModule " << module << "_module " << kModules << "mod_" << module << ".so\n";
    if (as_root)
        c << "User " << kServerUser << "\nGroup " << kServerUser << "\n";
    c << "ServerRoot " << root << "\n"
      << "ServerName 127.0.0.1\n"
      << "Listen 127.0.0.1:" << port << "\n"
      << "PidFile " << root << "/run/apache.pid\n"
      << "DefaultRuntimeDir " << root << "/run\n"
      << "ErrorLog " << root << "/error.log\n"
      << "LogLevel warn\n"
      << "LogFormat \"%m %U %>s %B %O\" requests\n"
      << "CustomLog " << root << "/requests.log requests\n"
      << "LogFormat \"%>s %I %O\" traffic\n"
      << "CustomLog " << root << "/traffic.log traffic\n"
      << "StartServers 1\nServerLimit 2\nThreadsPerChild 25\nMaxRequestWorkers 50\n"
      << "MinSpareThreads 5\nMaxSpareThreads 50\n"
      << "KeepAlive On\n"
      << "DocumentRoot " << root << "/www\n"
      << "DavLockDB " << root << "/lock/dav\n"
      << "<Directory />\n  AllowOverride None\n  Require all denied\n</Directory>\n"
      << "<Directory " << root << "/www>\n  Require all granted\n</Directory>\n"
      << "<Directory " << root << "/www/dav>\n"
      << "  Dav On\n  AuthType Basic\n  AuthName team\n"
      << "  AuthBasicProvider file\n  AuthUserFile " << root << "/htpasswd\n"
      << "  Require valid-user\n</Directory>\n";
    return c.str();
}

} // namespace

WebDavServer::WebDavServer()
{
    const bool as_root = geteuid() == 0;
    if (as_root) {
        const passwd* user = getpwnam(kServerUser);
        if (user == nullptr)
            throw std::runtime_error(std::string("no user ") + kServerUser);
        server_uid_ = user->pw_uid;
        server_gid_ = user->pw_gid;
        // The workers pass through the test's folder to what they serve.
        chmod(dir_.path().c_str(), 0711);
    }
    for (const char* folder : {"run", "lock", "www", "www/dav"}) {
        fs::create_directories(dir_.file(folder));
        give_to_server(dir_.file(folder));
    }
    add_user(kUser, kPassword);
    for (int attempt = 0; attempt < kPortTries; ++attempt)
        if (start(free_port()))
            return;
    throw std::runtime_error("Apache did not start: " + whole_file(dir_.file("error.log")));
}

WebDavServer::~WebDavServer()
{
    stop();
}

bool WebDavServer::start(int port)
{
    const std::string config = dir_.write_file(
        "apache.conf", configuration(dir_.path(), port, server_uid_ != static_cast<uid_t>(-1)));
    const std::string output = dir_.file("error.log");
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // Ends with the test even when the test dies first.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDONLY);
        const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(null, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close_range(3, ~0U, 0);
        execl(kApache, kApache, "-f", config.c_str(), "-DFOREGROUND", nullptr);
        _exit(127);
    }
    const auto give_up = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < give_up) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false; // the port was taken meanwhile, or the configuration is refused
        if (accepts(port)) {
            pid_ = child;
            port_ = port;
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

void WebDavServer::stop()
{
    if (pid_ < 0)
        return;
    kill(pid_, SIGTERM);
    const auto give_up = std::chrono::steady_clock::now() + kPatience;
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= give_up) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(kPoll);
    }
    pid_ = -1;
}

std::string WebDavServer::url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void WebDavServer::add_user(std::string_view user, std::string_view password)
{
    const std::string file = dir_.file("htpasswd");
    std::vector<std::string> arguments{kHtpasswd, "-i", "-B", "-C", "4"};
    if (!fs::exists(file))
        arguments.emplace_back("-c");
    arguments.push_back(file);
    arguments.emplace_back(user);
    if (run_with_input(arguments, password) != 0)
        throw std::runtime_error("htpasswd could not add " + std::string(user));
    give_to_server(file);
}

void WebDavServer::write_served(std::string_view path, std::string_view bytes) const
{
    const fs::path full = fs::path(dir_.file("www")) / path;
    fs::create_directories(full.parent_path());
    for (fs::path folder = full.parent_path(); folder != fs::path(dir_.file("www"));
         folder = folder.parent_path())
        give_to_server(folder);
    write_whole_file(full, bytes);
    give_to_server(full);
}

std::string WebDavServer::read_served(std::string_view path) const
{
    return whole_file(dir_.file("www/" + std::string(path)));
}

bool WebDavServer::served_exists(std::string_view path) const
{
    std::error_code ec;
    return fs::exists(dir_.file("www/" + std::string(path)), ec);
}

std::vector<std::string> WebDavServer::requests(std::size_t at_least) const
{
    return logged_lines<std::string>(dir_.file("requests.log"), at_least,
                                     [](std::istream& log, std::string& line) {
                                         return static_cast<bool>(std::getline(log, line));
                                     });
}

std::vector<WebDavServer::Traffic> WebDavServer::traffic(std::size_t at_least) const
{
    return logged_lines<Traffic>(
        dir_.file("traffic.log"), at_least, [](std::istream& log, Traffic& line) {
            return static_cast<bool>(log >> line.status >> line.received >> line.sent);
        });
}

void WebDavServer::give_to_server(const std::string& path) const
{
    if (server_uid_ != static_cast<uid_t>(-1) && chown(path.c_str(), server_uid_, server_gid_) != 0)
        throw std::runtime_error("cannot give " + path + " to " + kServerUser);
}
