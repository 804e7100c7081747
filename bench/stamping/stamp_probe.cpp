// Stamping nine 12-megapixel JPEGs with a text line and a QR code at a
// corner: the program's own stamping code (stamp_pictures, one process for
// the nine) against ImageMagick's convert doing the same composite from the
// command line (one process a picture, two at a time as the program uses two
// cores), in alternating rounds on the same nine pictures, each timed from
// outside as the wall time from the first start to the last exit, and the CPU
// time of all their processes.
// Usage: stamp_probe ROUNDS STAMP_PICTURES CONVERT
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "host/qr_matrix.hpp"
#include "material/stamp_layout.hpp"
#include "platform/qt_qr_code_view.hpp"
#include "platform/qt_stamp.hpp"
#include "materials/photo_like.hpp"
#include "probe/figures.hpp"

extern char** environ;

namespace {

constexpr int kPictures = 9;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kPercent = 20;
constexpr int kJpegQuality = 92; // the program's copies
constexpr int kAtOnce = 2;
const QString kLine = QStringLiteral("微信：seller_123");
const QString kAddress = QStringLiteral("https://tv.example/shop/seller-123");

// A photograph of a few MB at 12 megapixels.
QImage photo_like(int index)
{
    std::mt19937 random(static_cast<unsigned>(index) + 1);
    return photo_like({kWidth, kHeight, 400, 20, 700, 220, 0.7, 12},
                      QColor::fromHsv((index * 40) % 360, 90, 230),
                      QColor::fromHsv((index * 40 + 150) % 360, 160, 60), random,
                      2463534242U + static_cast<std::uint32_t>(index));
}

std::optional<pid_t> spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return pid;
}

// The CPU seconds (user and system) of the ended children so far.
double children_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Took {
    double seconds = 0;     // from the first start to the last exit; NaN when one failed
    double cpu_seconds = 0; // of all the commands together
};

// Runs the commands, `at_once` at a time.
Took run_timed(const std::vector<std::vector<std::string>>& commands, int at_once)
{
    const double cpu_before = children_cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    std::size_t next = 0;
    int running = 0;
    bool failed = false;
    while (next < commands.size() || running > 0) {
        while (running < at_once && next < commands.size()) {
            if (spawn(commands[next++]))
                ++running;
            else
                failed = true;
        }
        int status = 0;
        if (running > 0 && waitpid(-1, &status, 0) > 0) {
            --running;
            failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {failed ? std::nan("") : took.count(), children_cpu_seconds() - cpu_before};
}

// Every copy there, full size; then gone for the next round.
bool copies_whole(const QString& folder, const QStringList& names)
{
    bool whole = true;
    for (const QString& name : names) {
        const QString path = folder + "/" + name;
        whole = whole && QImageReader(path).size() == QSize(kWidth, kHeight);
        QFile::remove(path);
    }
    return whole;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: stamp_probe ROUNDS STAMP_PICTURES CONVERT\n", stderr);
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    QTemporaryDir work;
    const QString in = work.path() + "/in";
    const QString ours = work.path() + "/program";
    const QString theirs = work.path() + "/imagemagick";
    for (const QString& folder : {in, ours, theirs})
        QDir().mkpath(folder);

    std::fprintf(stderr, "making %d photo-like %d×%d JPEGs…\n", kPictures, kWidth, kHeight);
    QStringList names;
    qint64 bytes = 0;
    for (int i = 0; i < kPictures; ++i) {
        names << QStringLiteral("photo-%1.jpg").arg(i + 1);
        const QString path = in + "/" + names.back();
        if (!photo_like(i).save(path, "JPEG", 90))
            return 1;
        bytes += QFileInfo(path).size();
    }

    // ImageMagick gets the stamp as the program lays it out: the QR code's
    // pixels, the text's size and the same margins.
    const std::optional<QrMatrix> matrix = encode_qr(kAddress.toStdString());
    const QImage modules = qr_code_image(*matrix, 1);
    const material::StampRequest request{
        kWidth, kHeight, modules.width(), true, material::Corner::BottomRight, kPercent};
    QFont font;
    font.setPixelSize(material::stamp_text_pixel_size(request));
    font.setBold(true);
    const material::StampLayout layout =
        material::stamp_layout(request, QFontMetrics(font).horizontalAdvance(kLine));
    const QString qr_png = work.path() + "/qr.png";
    qr_code_image(*matrix, layout.qr_scale).save(qr_png, "PNG");
    const int qr_right = kWidth - layout.qr->x - layout.qr->width;
    const int qr_bottom = kHeight - layout.qr->y - layout.qr->height;
    const int text_right = kWidth - layout.text->x - layout.text->width;
    const int text_bottom = kHeight - layout.text->y - layout.text->height;

    std::vector<std::string> program{argv[2], ours.toStdString(), kLine.toStdString(),
                                     kAddress.toStdString(), std::to_string(kPercent)};
    std::vector<std::vector<std::string>> convert;
    for (const QString& name : names) {
        program.push_back((in + "/" + name).toStdString());
        convert.push_back({argv[3],
                           (in + "/" + name).toStdString(),
                           "-auto-orient",
                           "-strip",
                           qr_png.toStdString(),
                           "-gravity",
                           "SouthEast",
                           "-geometry",
                           "+" + std::to_string(qr_right) + "+" + std::to_string(qr_bottom),
                           "-composite",
                           "-font",
                           "DejaVu-Sans-Bold",
                           "-pointsize",
                           std::to_string(layout.text_pixel_size),
                           "-fill",
                           "white",
                           "-undercolor",
                           "#00000096",
                           "-annotate",
                           "+" + std::to_string(text_right + layout.text_pixel_size / 2) + "+" +
                               std::to_string(text_bottom + layout.text_pixel_size / 4),
                           kLine.toStdString(),
                           "-quality",
                           std::to_string(kJpegQuality),
                           (theirs + "/" + name).toStdString()});
    }

    Series program_series{"program (stamp_picture_files)", {}};
    Series convert_series{"ImageMagick convert, 2 at a time", {}};
    Series program_cpu{program_series.label, {}};
    Series convert_cpu{convert_series.label, {}};
    const std::string load_before = load_average();
    for (int round = 0; round < rounds; ++round) {
        // Alternating which goes first, so that neither always meets a warm cache.
        for (int turn = 0; turn < 2; ++turn) {
            if ((round + turn) % 2 == 0) {
                const Took took = run_timed({program}, 1);
                program_series.values.push_back(copies_whole(ours, names) ? took.seconds
                                                                          : std::nan(""));
                program_cpu.values.push_back(took.cpu_seconds);
            } else {
                const Took took = run_timed(convert, kAtOnce);
                convert_series.values.push_back(copies_whole(theirs, names) ? took.seconds
                                                                            : std::nan(""));
                convert_cpu.values.push_back(took.cpu_seconds);
            }
        }
        std::fprintf(stderr, "round %d: program %.3f s, ImageMagick %.3f s\n", round + 1,
                     program_series.values.back(), convert_series.values.back());
    }
    std::printf("Stamping %d JPEGs of %d×%d (%.1f MB in all) with a text line and a QR code, "
                "%d rounds\nload average before: %s, after: %s\n",
                kPictures, kWidth, kHeight, static_cast<double>(bytes) / 1e6, rounds,
                load_before.c_str(), load_average().c_str());
    print_measure("seconds for the nine, from outside", {program_series, convert_series}, 3, true);
    // On a machine shared with other work the wall time stretches; the CPU
    // time much less.
    print_measure("CPU seconds for the nine (user and system, every process)",
                  {program_cpu, convert_cpu}, 2, true);
    return 0;
}
