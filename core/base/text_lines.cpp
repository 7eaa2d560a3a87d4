/*
 * Reads small files within a bound and decodes their bytes to text. A byte-order mark picks the
 * decoder; otherwise UTF-8 is tried, and Windows-1252 is used after any decoding error.
 * readTextLines chains readSmallFile, decodeText and line splitting.
 */
#include "core/base/text_lines.h"

#include "core/base/app_error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t cp1252High[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Each byte maps to the same code point, except 0x80 to 0x9F, which go through the table at index
// byte minus 0x80.
QString fromWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text.append(code >= 0x80 && code < 0xA0 ? QChar(cp1252High[code - 0x80]) : QChar(char16_t(code)));
    }
    return text;
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // skips the byte-order mark
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    // A single invalid sequence anywhere discards the whole UTF-8 result, and every byte is
    // decoded again from the start.
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QByteArray readSmallFile(const QString &path, qint64 bound)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    if (!info.exists())
        throw AppError(Said::Kind::FileMissing, { absolute });
    // These checks run on the file's information before opening, so a folder or a special file
    // never reaches open.
    if (!info.isFile())
        throw AppError(Said::Kind::FileNotRegular, { absolute });
    if (info.size() > bound)
        throw AppError(Said::Kind::FileTooLarge, { absolute, info.size(), bound });
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Said::Kind::FileUnreadable, { absolute }, file.errorString());
    // Read within the bound even if the file grows meanwhile.
    const QByteArray bytes = file.read(bound + 1);
    // Reading one byte past the bound tells a file that grew beyond it from one that exactly fits.
    if (bytes.size() > bound)
        throw AppError(Said::Kind::FileTooLargeNow, { absolute, bound });
    return bytes;
}

QStringList readTextLines(const QString &path)
{
    QString text = decodeText(readSmallFile(path, settingsFileBound));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // For "a\nb\n", split gives a, b and an empty string; the empty last entry is dropped here.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast(); // a final line break ends the last line, it opens no new one
    // An empty file would otherwise yield one empty line.
    if (text.isEmpty())
        lines.clear();
    return lines;
}
