// The WebDAV server the team tests publish to: a real Apache that stores what
// is put, refuses whoever does not know a password, and tells unchanged files
// by their ETag, so that those tests test the client and not the server.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <optional>
#include <string>
#include <vector>

#include "support/process_state.hpp"
#include "support/webdav_server.hpp"

namespace {

struct Answer {
    long status = 0;
    std::string body;
    std::string etag;
    // As the client counted them: what it sent and what came back, head and
    // body each.
    long long sent = 0;
    long long received = 0;
};

struct Request {
    std::string method = "GET";
    std::string path;
    std::optional<std::string> user_password; // "user:password"
    std::string body;
    std::string if_none_match;
};

std::size_t append(char* data, std::size_t size, std::size_t count, void* into)
{
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

std::size_t take_etag(char* data, std::size_t size, std::size_t count, void* into)
{
    const std::string line(data, size * count);
    if (line.starts_with("ETag: "))
        *static_cast<std::string*>(into) = line.substr(6, line.find_last_not_of("\r\n") - 5);
    return size * count;
}

Answer send(const WebDavServer& server, const Request& request)
{
    Answer answer;
    CURL* curl = curl_easy_init();
    const std::string address = server.url(request.path);
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_slist* headers = nullptr;
    if (request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    if (!request.if_none_match.empty()) {
        const std::string header = "If-None-Match: " + request.if_none_match;
        headers = curl_slist_append(headers, header.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.user_password) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERPWD, request.user_password->c_str());
    }
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &take_etag);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.etag);
    if (curl_easy_perform(curl) == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        // The body given as POSTFIELDS goes out with the head and is
        // counted in the request's size.
        long request = 0;
        long head_received = 0;
        curl_off_t body_received = 0;
        curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &request);
        curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &head_received);
        curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &body_received);
        answer.sent = request;
        answer.received = head_received + body_received;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

std::string upline()
{
    return std::string(WebDavServer::kUser) + ":" + std::string(WebDavServer::kPassword);
}

} // namespace

TEST(WebDavServer, StoresWhatTheRightUserPutsAndRefusesTheRest)
{
    WebDavServer server;
    server.add_user("helper", "second-password");
    struct Case {
        Request request;
        long status;
        bool stored; // dav/pack.txt holds the body afterwards
    };
    const std::vector<Case> cases{
        {{"PUT", "/dav/pack.txt", std::nullopt, "anyone", ""}, 401, false},
        {{"PUT", "/dav/pack.txt", upline() + "x", "wrong password", ""}, 401, false},
        {{"PUT", "/dav/pack.txt", "nobody:" + std::string(WebDavServer::kPassword), "no user", ""},
         401,
         false},
        {{"PUT", "/dav/pack.txt", upline(), "the upline's", ""}, 201, true},
        {{"PUT", "/dav/pack.txt", "helper:second-password", "the second user's", ""}, 204, true},
        {{"PUT", "/open.txt", upline(), "outside the folder", ""}, 405, false},
    };
    for (const Case& c : cases) {
        const std::string before = server.read_served("dav/pack.txt");
        EXPECT_EQ(send(server, c.request).status, c.status) << c.request.body;
        EXPECT_EQ(server.read_served("dav/pack.txt"), c.stored ? c.request.body : before)
            << c.request.body;
    }
    EXPECT_FALSE(server.served_exists("open.txt"));
}

TEST(WebDavServer, ServesTheFolderToItsUsersAndPlainFilesToAnyone)
{
    WebDavServer server;
    server.write_served("dav/team/pack.txt", "in the folder");
    server.write_served("pack.txt", "on the open server");

    EXPECT_EQ(send(server, {"GET", "/dav/team/pack.txt", std::nullopt, "", ""}).status, 401);
    const Answer inside = send(server, {"GET", "/dav/team/pack.txt", upline(), "", ""});
    EXPECT_EQ(inside.status, 200);
    EXPECT_EQ(inside.body, "in the folder");
    const Answer outside = send(server, {"GET", "/pack.txt", std::nullopt, "", ""});
    EXPECT_EQ(outside.status, 200);
    EXPECT_EQ(outside.body, "on the open server");

    // An unchanged file by its ETag: no body; changed bytes: a new ETag.
    ASSERT_FALSE(outside.etag.empty());
    const Answer unchanged = send(server, {"GET", "/pack.txt", std::nullopt, "", outside.etag});
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_EQ(unchanged.body, "");
    server.write_served("pack.txt", "tampered on the server");
    const Answer changed = send(server, {"GET", "/pack.txt", std::nullopt, "", outside.etag});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "tampered on the server");

    const std::vector<std::string> logged = server.requests(5);
    ASSERT_EQ(logged.size(), 5U);
    EXPECT_EQ(logged[3].substr(0, logged[3].rfind(' ')), "GET /pack.txt 304 0");
}

TEST(WebDavServer, CountsEachRequestsBytesAsTheClientDid)
{
    WebDavServer server;
    server.write_served("dav/pack.txt", std::string(3000, 'p'));
    const Answer first = send(server, {"GET", "/dav/pack.txt", upline(), "", ""});
    // Each request's line is waited for before the next is sent: workers log
    // in the order they finish, after their answers went out.
    server.traffic(1);
    const std::vector<Request> requests{
        {"GET", "/dav/pack.txt", std::nullopt, "", ""},
        {"GET", "/dav/pack.txt", upline(), "", ""},
        {"GET", "/dav/pack.txt", upline(), "", first.etag},
        {"PUT", "/dav/other.txt", upline(), std::string(500, 'q'), ""},
    };
    std::vector<Answer> answers;
    std::vector<WebDavServer::Traffic> counted;
    for (const Request& request : requests) {
        answers.push_back(send(server, request));
        counted = server.traffic(answers.size() + 1);
    }

    ASSERT_EQ(counted.size(), requests.size() + 1);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const WebDavServer::Traffic& logged = counted[i + 1];
        EXPECT_EQ(logged.status, answers[i].status) << i;
        EXPECT_EQ(logged.received, answers[i].sent) << i;
        EXPECT_EQ(logged.sent, answers[i].received) << i;
    }
    EXPECT_GT(counted[2].sent, 3000) << "the body is counted";
    EXPECT_GT(counted[4].received, 500) << "the body is counted";
}

TEST(WebDavServer, MakesFoldersAndLeavesNoProcessBehind)
{
    std::vector<pid_t> processes;
    {
        WebDavServer server;
        EXPECT_EQ(send(server, {"MKCOL", "/dav/new", upline(), "", ""}).status, 201);
        EXPECT_EQ(send(server, {"PUT", "/dav/new/pack.txt", upline(), "x", ""}).status, 201);
        EXPECT_EQ(server.read_served("dav/new/pack.txt"), "x");
        EXPECT_EQ(send(server, {"PUT", "/dav/missing/pack.txt", upline(), "x", ""}).status, 409);
        processes = children_named(server.pid(), "apache2");
        processes.push_back(server.pid());
        ASSERT_GE(processes.size(), 2U) << "a worker under the main process";
    }
    for (const pid_t pid : processes)
        EXPECT_FALSE(process_stat(pid) && process_stat(pid)->name == "apache2") << pid;
}
