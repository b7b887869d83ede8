#pragma once

// Facts about the media library as a whole.
namespace Mediabridge {

//! Whether encoding on an NVIDIA GPU through CUDA is available. Our converter encodes on the
//! CPU with FFmpeg's encoders only.
inline bool isCUDASystemSupported()
{
    return false;
}

} // namespace Mediabridge
