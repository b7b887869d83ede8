#pragma once

#include "mediabridge_global.h"

#include <QByteArray>
#include <QString>

//! How many CPUs the calling thread may run on: its affinity mask, lowered to the CPU quota of
//! its cgroup when one is set (a container limited to 2.5 CPUs counts 3). At least 1.
MEDIABRIDGE_EXPORT int ffUsableCpuCount();

//! The CPUs a cgroup v2 "cpu.max" text ("QUOTA PERIOD" or "max PERIOD") allows, rounded up;
//! 0 when it sets no limit or cannot be read.
MEDIABRIDGE_EXPORT int ffCpuQuotaCount(const QByteArray &cpuMax);

//! The CPUs a cgroup v1 quota allows ("cpu.cfs_quota_us" and "cpu.cfs_period_us" texts), rounded
//! up; 0 when the quota is -1 (no limit) or a text cannot be read.
MEDIABRIDGE_EXPORT int ffCfsQuotaCount(const QByteArray &quota, const QByteArray &period);

//! The CPUs the cgroup quotas allow a process whose "/proc/self/cgroup" text is procCgroup, with
//! the cgroup file systems mounted under cgroupRoot: the tightest quota from its group up to the
//! root, in the unified (v2) hierarchy and in a v1 hierarchy holding the cpu controller; 0 when
//! none is set.
MEDIABRIDGE_EXPORT int ffCgroupQuotaCount(const QByteArray &procCgroup, const QString &cgroupRoot);
