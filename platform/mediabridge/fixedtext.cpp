/*
 * Copies text into and out of fixed-size char fields, checking the length before a byte is
 * written.
 */
#include "fixedtext.h"

#include <cstring>

namespace FixedText {

bool write(char *field, std::size_t size, const QByteArray &text)
{
    const std::size_t length = std::size_t(text.size());
    // One byte stays free for the terminator: a field of 8 takes 7 bytes and refuses 8.
    if (size == 0 || length >= size || text.contains('\0'))
        return false;
    std::memcpy(field, text.constData(), length);
    std::memset(field + length, 0, size - length);
    return true;
}

QByteArray read(const char *field, std::size_t size)
{
    const void *end = std::memchr(field, 0, size);
    const std::size_t length = end ? std::size_t(static_cast<const char *>(end) - field) : size;
    return QByteArray(field, qsizetype(length));
}

} // namespace FixedText
