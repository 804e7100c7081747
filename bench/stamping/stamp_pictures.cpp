// Stamps picture files with the program's own stamping code, as 加水印 does
// for a post's pictures, each copy written as FOLDER/<name>.jpg. The exit
// code tells whether every copy was written.
// Usage: stamp_pictures FOLDER LINE ADDRESS PERCENT FILE...
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/freed_memory.hpp"
#include "platform/qt_stamp_files.hpp"

int main(int argc, char** argv)
{
    constexpr int kFirstFile = 5;
    keep_freed_memory_for_reuse();   // the heap as the program keeps it
    QGuiApplication app(argc, argv); // the stamp's font
    if (argc < kFirstFile) {
        std::fputs("usage: stamp_pictures FOLDER LINE ADDRESS PERCENT FILE...\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::vector<StampJob> jobs;
    for (int i = kFirstFile; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        jobs.push_back({source, folder + "/" + QFileInfo(source).completeBaseName() + ".jpg"});
    }
    const StampContent stamp{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                             material::Corner::BottomRight, QString(argv[4]).toInt()};
    const std::vector<StampOutcome> outcomes = stamp_picture_files(jobs, stamp);
    return std::all_of(outcomes.begin(), outcomes.end(),
                       [](const StampOutcome& outcome) { return outcome.written; })
               ? 0
               : 1;
}
