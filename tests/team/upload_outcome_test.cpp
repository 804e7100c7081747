// What the upline is told of each answer to a pack's upload, from the fetch
// helper's report: one line per kind, and a report that is no report is no
// answer (never taken for a success).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/charset.hpp"
#include "team/upload_outcome.hpp"

using namespace team;

TEST(UploadOutcome, TellsEachAnswerApart)
{
    const Text address = "https://dav.example/team/pack.txt";
    struct Case {
        std::string report;
        UploadProblem problem;
        std::string line; // UTF-8
    };
    const std::vector<Case> cases{
        {"201\n\n", UploadProblem::None, ""},
        {"204\n\n", UploadProblem::None, ""},
        {"0\n\n", UploadProblem::NoAnswer,
         "WebDAV 服务器没有回应（地址不对或网络不通），没有发布。"},
        {"401\n\n", UploadProblem::Refused,
         "WebDAV 用户名或应用密码不对，服务器拒绝了（401），没有发布。"},
        {"403\n\n", UploadProblem::Forbidden,
         "这个 WebDAV 用户不能写入这个文件夹（403），没有发布。"},
        {"404\n\n", UploadProblem::NoFolder,
         "WebDAV 文件夹不存在，也无法新建（404），请检查地址，没有发布。"},
        {"409\n\n", UploadProblem::NoFolder,
         "WebDAV 文件夹不存在，也无法新建（404），请检查地址，没有发布。"},
        {"503\n\n", UploadProblem::ServerError, "WebDAV 服务器出错（503），没有发布，请稍后再试。"},
        {"302\nhttp://dav.example/team/pack.txt\n", UploadProblem::OtherScheme,
         "WebDAV 地址被转到了另一种协议（http 与 https 之间），为安全起见没有发布，请填写新地址。"},
        {"301\nHTTPS://other.example/pack.txt\n", UploadProblem::Moved,
         "WebDAV 地址已转到别处，没有发布，请检查地址。"},
        {"418\n\n", UploadProblem::OtherStatus,
         "WebDAV 服务器没有接受团队话术包（418），没有发布。"},
        // Not a report: no answer, whatever it holds.
        {"", UploadProblem::NoAnswer, "WebDAV 服务器没有回应（地址不对或网络不通），没有发布。"},
        {"201", UploadProblem::NoAnswer, "WebDAV 服务器没有回应（地址不对或网络不通），没有发布。"},
        {"20x\n\n", UploadProblem::NoAnswer,
         "WebDAV 服务器没有回应（地址不对或网络不通），没有发布。"},
        {"-201\n\n", UploadProblem::NoAnswer,
         "WebDAV 服务器没有回应（地址不对或网络不通），没有发布。"},
    };
    for (const Case& c : cases) {
        const UploadOutcome outcome = upload_outcome(c.report, address);
        EXPECT_EQ(outcome.problem, c.problem) << c.report;
        EXPECT_EQ(upload_problem_message(outcome), gbk(c.line)) << c.report;
    }
}
