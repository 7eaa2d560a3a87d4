#pragma once

#include <QString>
#include <QStringList>

// The whole of a small file the program reads (settings, language, catalog,
// layout, password): only an ordinary file, of at most `bound` bytes. A pipe,
// a device or a folder by that name would block or never end: it is refused
// without being opened. Throws AppError with a French message; a missing file
// is said as such.
inline constexpr qint64 settingsFileBound = 8 * 1024 * 1024;
inline constexpr qint64 documentFileBound = 16 * 1024 * 1024;
QByteArray readSmallFile(const QString &path, qint64 bound);

// Reads a small text file as a list of lines (readSmallFile, at most
// settingsFileBound): CR LF, LF or CR end a line and nothing is trimmed. A
// byte-order mark names the encoding; without one, text that is valid UTF-8 is
// read as such, anything else as Windows-1252.
QStringList readTextLines(const QString &path);

// The same decoding, for bytes already read.
QString decodeText(const QByteArray &bytes);
