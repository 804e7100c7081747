#include "materials/material_library.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>

#include "host/charset.hpp"
#include "materials/photo_like.hpp"
#include "material/material_texts.hpp"
#include "material/material_window_texts.hpp"
#include "material/posts_file.hpp"
#include "platform/qt_thumbnails.hpp"

namespace {

// A phone photo as a chat app passes it on.
constexpr int kWidth = 1080;
constexpr int kHeight = 1440;
constexpr int kQuality = 85;
constexpr int kShapes = 24;
constexpr std::uint64_t kFirstCreated = 1765000000;
const QString kManifest = QStringLiteral("posts.txt"); // one post a line, its pictures' names

QString utf8_name(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// A phone photo: each picture differs and compresses as a photograph does.
QByteArray photo_jpeg(int index)
{
    std::mt19937 random(static_cast<unsigned>(index) * 7919U + 1U);
    std::uniform_int_distribution<int> hue(0, 359);
    const QColor from = QColor::fromHsv(hue(random), 80, 235);
    const QColor to = QColor::fromHsv(hue(random), 150, 70);
    const QImage image = photo_like({kWidth, kHeight, kShapes, 10, 400, 230, 0.8, 4}, from, to,
                                    random, 2463534242U + static_cast<std::uint32_t>(index));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", kQuality);
    return bytes;
}

// Stored as the program stores a picture: under the hash of its content.
QString store_photo(const QString& folder, int index)
{
    const QByteArray bytes = photo_jpeg(index);
    QString name =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) +
        ".jpg";
    QFile file(folder + "/" + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return name;
}

// Runs `work(i)` for i in [0, count) on every core.
template <typename Work>
void on_every_core(int count, Work work)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < std::max(1U, std::thread::hardware_concurrency()); ++t)
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                work(i);
        });
    for (std::thread& thread : threads)
        thread.join();
}

// A seller's post: two short lines and a price, each a little different.
Text post_text(int number)
{
    static const char* const kGoods[] = {"羊毛大衣", "真丝围巾", "手工皂", "蜂蜜柚子茶",
                                         "儿童绘本", "运动鞋",   "保温杯", "面膜"};
    const std::string utf8 = "【新品上架】" + std::string(kGoods[number % 8]) + " 第" +
                             std::to_string(number) + "款\r\n限时特价 " +
                             std::to_string(39 + number % 200) + " 元，私聊下单，包邮到家";
    return gbk(utf8);
}

void make_library(const QString& cache, int posts, int per_post)
{
    const QString pictures = cache + "/" + utf8_name(material::kPicturesFolderName);
    const QString thumbnails = cache + "/" + utf8_name(material::kThumbnailsFolderName);
    QDir().mkpath(pictures);
    QDir().mkpath(thumbnails);
    const int count = posts * per_post;
    std::vector<QString> names(static_cast<std::size_t>(count));
    std::atomic<int> done{0};
    on_every_core(count, [&](int i) {
        names[static_cast<std::size_t>(i)] = store_photo(pictures, i);
        // The thumbnail as the window makes it the first time it shows the picture.
        const QString name = names[static_cast<std::size_t>(i)];
        thumbnail_of(pictures + "/" + name,
                     thumbnails + "/" + QFileInfo(name).completeBaseName() + ".png");
        if (const int made = ++done; made % 500 == 0)
            std::fprintf(stderr, "  %d of %d pictures\n", made, count);
    });
    // Newest first, as the posts file keeps them; the list of names last, as
    // the mark of a whole library.
    std::vector<material::Post> list;
    QString manifest;
    for (int post = posts; post >= 1; --post) {
        material::Post made{static_cast<std::uint64_t>(post),
                            kFirstCreated + static_cast<std::uint64_t>(post) * 3600,
                            post_text(post),
                            {}};
        for (int p = 0; p < per_post; ++p) {
            const QString& name =
                names[static_cast<std::size_t>(post - 1) * per_post + static_cast<std::size_t>(p)];
            made.pictures.push_back(name.toStdString());
            manifest += name + (p + 1 < per_post ? ' ' : '\n');
        }
        list.push_back(std::move(made));
    }
    const std::string text = material::posts_file_text(list);
    QFile posts_file(cache + "/" + utf8_name(material::kPostsFileName));
    QFile manifest_file(cache + "/" + kManifest);
    if (posts_file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        posts_file.write(text.data(), static_cast<qint64>(text.size())) ==
            static_cast<qint64>(text.size()) &&
        manifest_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        manifest_file.write(manifest.toUtf8());
}

} // namespace

MaterialLibrary material_library(const QString& cache, int posts, int pictures_per_post)
{
    if (!QFile::exists(cache + "/" + kManifest)) {
        std::fprintf(stderr, "making a library of %d posts × %d pictures in %s (once)…\n", posts,
                     pictures_per_post, qPrintable(cache));
        make_library(cache, posts, pictures_per_post);
    }
    MaterialLibrary library{cache + "/" + utf8_name(material::kPostsFileName),
                            cache + "/" + utf8_name(material::kPicturesFolderName),
                            cache + "/" + utf8_name(material::kThumbnailsFolderName),
                            {},
                            0};
    QFile manifest(cache + "/" + kManifest);
    if (!manifest.open(QIODevice::ReadOnly))
        return library;
    while (!manifest.atEnd()) {
        QStringList files;
        for (const QString& name : QString::fromUtf8(manifest.readLine()).trimmed().split(' ')) {
            files << library.thumbnails_folder + "/" + QFileInfo(name).completeBaseName() + ".png";
            library.picture_megabytes +=
                static_cast<double>(QFileInfo(library.pictures_folder + "/" + name).size()) / 1e6;
        }
        library.post_thumbnails.push_back(files);
    }
    return library;
}
