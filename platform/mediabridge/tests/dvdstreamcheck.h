#pragma once

// Reading an MPEG-2 video elementary stream back the way a DVD player's decoder sees it: the
// pictures' sizes, the GOP headers, the declared buffer and rate, and a model of the decoder
// buffer over the pictures. Shared by the rate control test and the converter benchmark.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>

struct CodedStream
{
    QList<qint64> pictureBits; // in decoding order, each with the headers before it
    QList<int> gopStarts;      // index of each GOP's first picture
    int openGops = 0;          // GOP headers without the closed flag
    qint64 vbvBits = -1;       // declared decoder buffer
    qint64 peakRate = -1;      // declared bit rate (the peak of a variable-rate stream)
    int vbvDelay = -1;         // of the first picture
};

// Walks the start codes of an MPEG-2 elementary stream. A picture's bits run from the first
// header before it (sequence, GOP) to the next picture's first header.
inline CodedStream readPictures(const QString &path)
{
    QFile file(path);
    CodedStream stream;
    if (!file.open(QIODevice::ReadOnly))
        return stream;
    const QByteArray data = file.readAll();
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    QList<qsizetype> starts;
    bool headerOpen = false;
    for (qsizetype i = 0; i + 8 < data.size(); ++i) {
        if (bytes[i] || bytes[i + 1] || bytes[i + 2] != 1)
            continue;
        const uchar code = bytes[i + 3];
        const uchar *p = bytes + i + 4;
        if (code == 0xB3) {
            if (stream.peakRate < 0) {
                stream.peakRate = qint64((p[4] << 10) | (p[5] << 2) | (p[6] >> 6)) * 400;
                stream.vbvBits = qint64(((p[6] & 0x1F) << 5) | (p[7] >> 3)) * 16384;
            }
        } else if (code == 0xB8) {
            stream.gopStarts << int(starts.size()) + (headerOpen ? -1 : 0);
            // 25 bits of time code, then closed_gop.
            if (!(p[3] & 0x40))
                ++stream.openGops;
        } else if (code == 0x00 && stream.vbvDelay < 0) {
            stream.vbvDelay = ((p[1] & 0x07) << 13) | (p[2] << 5) | (p[3] >> 3);
        }
        if (code == 0xB3 || code == 0xB8) {
            if (!headerOpen)
                starts << i;
            headerOpen = true;
        } else if (code == 0x00) {
            if (!headerOpen)
                starts << i;
            headerOpen = false;
        }
        i += 3;
    }
    for (int n = 0; n < starts.size(); ++n) {
        const qsizetype end = n + 1 < starts.size() ? starts[n + 1] : data.size();
        stream.pictureBits << qint64(end - starts[n]) * 8;
    }
    return stream;
}

struct BufferCheck
{
    int underflows = 0;
    int firstUnderflow = -1;
    qint64 worstShortfall = 0; // bits
};

// The decoder buffer of a variable-rate stream (vbv_delay 0xFFFF): it fills at the declared
// rate until full, the first picture leaves once it is full, then one picture every frame
// period; a picture larger than what the buffer holds at its time breaks the stream.
inline BufferCheck simulateBuffer(const CodedStream &stream, double framesPerSecond)
{
    BufferCheck check;
    const double fill = stream.peakRate / framesPerSecond;
    double fullness = double(stream.vbvBits);
    for (int n = 0; n < stream.pictureBits.size(); ++n) {
        const double size = double(stream.pictureBits[n]);
        if (size > fullness) {
            if (check.underflows++ == 0)
                check.firstUnderflow = n;
            check.worstShortfall = std::max(check.worstShortfall, qint64(size - fullness));
            fullness = 0;
        } else {
            fullness -= size;
        }
        fullness = std::min(double(stream.vbvBits), fullness + fill);
    }
    return check;
}

// The most bits any second of pictures holds.
inline qint64 peakSecond(const CodedStream &stream, int framesPerSecond)
{
    qint64 window = 0;
    qint64 peak = 0;
    for (int n = 0; n < stream.pictureBits.size(); ++n) {
        window += stream.pictureBits[n];
        if (n >= framesPerSecond)
            window -= stream.pictureBits[n - framesPerSecond];
        peak = std::max(peak, window);
    }
    return peak;
}
