#pragma once

#include "ffconvertcommon.h"
#include "ffconvertsettings.h"
#include "mediabridge_global.h"

#include <QRect>
#include <QString>

extern "C" {
#include <libavutil/frame.h>
}

#include <memory>
#include <vector>

struct SwsContext;

// What is put on every output picture besides the source: the colour tables and the watermark.
// Built once per conversion and shared, read-only, by every picture thread.
struct MEDIABRIDGE_EXPORT FfPictureLook
{
    bool adjustLuma = false;
    bool adjustChroma = false;
    std::vector<uint8_t> luma;   // 256 entries
    std::vector<uint8_t> chroma; // 65536 pairs (u, v), indexed by u * 256 + v

    QRect markRect;                                 // output pixels, even position and size
    std::vector<uint8_t> markY, markA;              // markRect size
    std::vector<uint8_t> markU, markV, markChromaA; // half size

    //! Builds the tables and loads the watermark picture; false with the reason when the picture
    //! cannot be read.
    bool build(const FfConvertSettings &settings, QString *reason);
};

// Turns one decoded source picture into one output picture: turned upright, crop, fit by the
// zoom mode into the output frame, colour changes, watermark. One object per thread (the scaler is not shared).
class MEDIABRIDGE_EXPORT FfPictureMapper
{
public:
    FfPictureMapper(const FfConvertSettings &settings, std::shared_ptr<const FfPictureLook> look);
    ~FfPictureMapper();
    FfPictureMapper(const FfPictureMapper &) = delete;
    FfPictureMapper &operator=(const FfPictureMapper &) = delete;

    //! Fills target (yuv420p, output size, writable). Fields are scaled apart when interlaced.
    bool render(const AVFrame *source, AVFrame *target, bool interlaced, QString *reason);

private:
    struct Placement
    {
        QRect source; // part of the source picture shown
        QRect target; // where it lands in the output frame
    };
    Placement place(const AVFrame *source, bool interlaced) const;
    void applyLook(AVFrame *target) const;
    //! The source turned upright by the settings' rotation (yuv420p), or null with the reason.
    FfFramePtr upright(const AVFrame *source, QString *reason);

    FfConvertSettings m_settings;
    std::shared_ptr<const FfPictureLook> m_look;
    SwsContext *m_scaler = nullptr;
    SwsContext *m_planarScaler = nullptr; // to yuv420p before turning
    std::vector<uint8_t> m_halfChroma;    // both colour planes of a 4:4:4 field, halved
};
