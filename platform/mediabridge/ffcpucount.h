#pragma once

#include "mediabridge_global.h"

#include <QByteArray>

//! How many CPUs the calling thread may run on: its affinity mask, lowered to the CPU quota of
//! its cgroup when one is set (a container limited to 2.5 CPUs counts 3). At least 1.
MEDIABRIDGE_EXPORT int ffUsableCpuCount();

//! The CPUs a cgroup v2 "cpu.max" text ("QUOTA PERIOD" or "max PERIOD") allows, rounded up;
//! 0 when it sets no limit or cannot be read.
MEDIABRIDGE_EXPORT int ffCpuQuotaCount(const QByteArray &cpuMax);
