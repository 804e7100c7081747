#include "platform/qt_picture_reader.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <variant>

#include "platform/qt_background.hpp"
#include "platform/qt_picture_copy.hpp"

namespace {

const char* qt_format_name(material::PictureFormat format)
{
    switch (format) {
    case material::PictureFormat::Jpeg: return "jpeg";
    case material::PictureFormat::Png: return "png";
    case material::PictureFormat::WebP: return "webp";
    case material::PictureFormat::Gif: break;
    }
    return "gif";
}

DecodedPicture refused(material::PictureRefusal refusal)
{
    return DecodedPicture{QImage(), refusal};
}

DecodedPicture
decode_checked(std::variant<material::CheckedPicture, material::PictureRefusal> checked)
{
    if (const auto* refusal = std::get_if<material::PictureRefusal>(&checked))
        return refused(*refusal);
    auto& picture = std::get<material::CheckedPicture>(checked);
    // Qt's own bound (256 MB by default in Qt 6) is set to ours, so the
    // decoder refuses what the header check might let pass. Set once: the
    // pictures of a stamp are decoded on several threads at once.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(material::kPictureAllocationLimitMb);
        return true;
    }();
    (void)limited;
    QByteArray bytes = QByteArray::fromStdString(picture.bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qt_format_name(picture.format));
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return refused(material::PictureRefusal::UnsupportedFormat);
    const QSize claimed = reader.size();
    if (claimed.isValid() && !material::dimensions_allowed(claimed.width(), claimed.height()))
        return refused(material::PictureRefusal::TooManyPixels);
    QImage image = reader.read(); // a GIF's first frame
    if (image.isNull())
        return refused(material::PictureRefusal::Damaged);
    return DecodedPicture{without_metadata(image), std::nullopt};
}

} // namespace

DecodedPicture decode_picture_file(const QString& path)
{
    return decode_checked(material::read_picture_file(path.toStdString()));
}

DecodedPicture decode_picture_bytes(std::string bytes)
{
    return decode_checked(material::check_picture_bytes(std::move(bytes)));
}

void decode_picture_file_in_background(QObject* receiver, const QString& path,
                                       std::function<void(DecodedPicture)> done)
{
    run_in_background<DecodedPicture>(
        receiver, [path] { return decode_picture_file(path); }, std::move(done));
}
