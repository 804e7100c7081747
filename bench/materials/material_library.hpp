#pragma once
// A material library of many posts for the benchmarks, made once into a
// cache folder and kept there: photo-like JPEGs of a phone's size, each one
// different, nine a post, the posts file that lists them, and the thumbnails
// the program keeps of them, made by the program's own code.
#include <QString>
#include <QStringList>
#include <vector>

struct MaterialLibrary {
    QString posts_file;        // 素材.ini
    QString pictures_folder;   // 图片/
    QString thumbnails_folder; // the thumbnails kept (缩略图/ of a library opened before)
    // Each post's thumbnail files, newest post first, as the window lists them.
    std::vector<QStringList> post_thumbnails;
    double picture_megabytes = 0; // all the pictures together
};

// Makes the library in `cache` unless a whole one is there already.
MaterialLibrary material_library(const QString& cache, int posts, int pictures_per_post);
