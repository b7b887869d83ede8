#pragma once

#include "profilary_global.h"

#include <QSize>
#include <QString>

//! One output profile: what a title is converted into. Text fields are as FFmpeg names them
//! ("mpeg2video", "mp2", "ac3").
class PROFILARY_EXPORT ProfilaryItem
{
public:
    //! The identity compared by the low 16 bits of model indexes: unique, 1..0xFFFF.
    quint16 id() const { return m_id; }
    void setId(quint16 id) { m_id = id; }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString description() const { return m_description; }
    void setDescription(const QString &text) { m_description = text; }
    bool isUserProfile() const { return m_userProfile; }
    void setUserProfile(bool user) { m_userProfile = user; }

    //! With the dot: ".m2v", ".mp2".
    QString fileExtension() const { return m_fileExtension; }
    void setFileExtension(const QString &ext) { m_fileExtension = ext; }
    //! Container name; "mpeg2video" is a raw MPEG-2 video stream.
    QString formatName() const { return m_formatName; }
    void setFormatName(const QString &name) { m_formatName = name; }
    bool isAudioOnly() const { return m_audioOnly; }
    void setAudioOnly(bool audioOnly) { m_audioOnly = audioOnly; }

    QString videoCodec() const { return m_videoCodec; }
    void setVideoCodec(const QString &codec) { m_videoCodec = codec; }
    QSize outputSize() const { return m_outputSize; }
    int outputWidth() const { return m_outputSize.width(); }
    int outputHeight() const { return m_outputSize.height(); }
    void setOutputSize(const QSize &size) { m_outputSize = size; }
    //! Frames per second times 1000: 25000, 29970.
    int frameRate() const { return m_frameRate; }
    void setFrameRate(int thousandths) { m_frameRate = thousandths; }
    //! Bits per second.
    int videoBitRate() const { return m_videoBitRate; }
    void setVideoBitRate(int bitsPerSecond) { m_videoBitRate = bitsPerSecond; }
    //! Display aspect: 4:3 or 16:9.
    QSize aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(const QSize &aspect) { m_aspectRatio = aspect; }

    QString audioCodec() const { return m_audioCodec; }
    void setAudioCodec(const QString &codec) { m_audioCodec = codec; }
    //! Hertz.
    int sampleRate() const { return m_sampleRate; }
    void setSampleRate(int hertz) { m_sampleRate = hertz; }
    int channels() const { return m_channels; }
    void setChannels(int channels) { m_channels = channels; }
    //! Bits per second.
    int audioBitRate() const { return m_audioBitRate; }
    void setAudioBitRate(int bitsPerSecond) { m_audioBitRate = bitsPerSecond; }

    //! Further encoder options, " -name value" pairs.
    QString extraOptions() const { return m_extraOptions; }
    void setExtraOptions(const QString &options) { m_extraOptions = options; }

    //! True when a DVD player can play the result: MPEG-2 PAL or NTSC frames, 48 kHz MP2 or
    //! AC-3 sound within the DVD's rates.
    bool isDVDCompliant() const;

private:
    quint16 m_id = 0;
    QString m_name;
    QString m_description;
    bool m_userProfile = false;
    QString m_fileExtension;
    QString m_formatName;
    bool m_audioOnly = false;
    QString m_videoCodec;
    QSize m_outputSize;
    int m_frameRate = 0;
    int m_videoBitRate = 0;
    QSize m_aspectRatio;
    QString m_audioCodec;
    int m_sampleRate = 0;
    int m_channels = 0;
    int m_audioBitRate = 0;
    QString m_extraOptions;
};
