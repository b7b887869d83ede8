#pragma once

//! Settings keys the title list reads.
namespace CliploomKey {
inline constexpr char CudaEnabled[] = "Conversion/CUDAEnabled";
} // namespace CliploomKey
