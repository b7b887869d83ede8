/*
 * Splits CIInput::path at byte 512 between the source path and an added audio path; the upper half
 * counts only while the lower one holds a zero byte.
 */
#include "ciinput.h"

#include "fixedtext.h"

#include <algorithm>
#include <cstring>

bool writeInputPath(CIInput &record, const QByteArray &text)
{
    const std::size_t length = std::size_t(text.size());
    const std::size_t copied = std::min(length, kCIInputPathCopyLimit);
    std::memcpy(record.path, text.constData(), copied);
    std::memset(record.path + copied, 0, kCIInputPathCopyLimit - copied);
    // Exactly 512 bytes are copied whole yet give false, as no terminator fits; an inner zero
    // would end the path early.
    return length < kCIInputPathCopyLimit && !text.contains('\0');
}

bool writeExternalAudioPath(CIInput &record, const QByteArray &text)
{
    if (!std::memchr(record.path, 0, kCIInputExternalAudioOffset))
        return false;
    return FixedText::write(record.path + kCIInputExternalAudioOffset,
                            sizeof(record.path) - kCIInputExternalAudioOffset, text);
}

QByteArray externalAudioPath(const CIInput &record)
{
    // Without a zero below 512, the bytes from there on may be the source path's tail.
    if (!std::memchr(record.path, 0, kCIInputExternalAudioOffset))
        return QByteArray();
    return FixedText::read(record.path + kCIInputExternalAudioOffset,
                           sizeof(record.path) - kCIInputExternalAudioOffset);
}
