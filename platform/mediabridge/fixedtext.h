#pragma once

#include "mediabridge_global.h"

#include <QByteArray>

#include <cstddef>

// Text fields of the fixed records: a field always holds its text followed by zero bytes up to
// its size. A text that does not fit whole is refused, never cut: a cut path names another file.
namespace FixedText {

//! Writes text and zero-fills the rest of the field; false (field unchanged) when the text
//! needs more than size - 1 bytes or holds a zero byte.
MEDIABRIDGE_EXPORT bool write(char *field, std::size_t size, const QByteArray &text);
//! The text of a field up to its first zero byte, never reading past size.
MEDIABRIDGE_EXPORT QByteArray read(const char *field, std::size_t size);

template <std::size_t N>
bool write(char (&field)[N], const QByteArray &text)
{
    return write(field, N, text);
}

template <std::size_t N>
QByteArray read(const char (&field)[N])
{
    return read(field, N);
}

} // namespace FixedText
