/*
 * Works out how many CPUs the calling thread can really use by combining two limits the kernel
 * keeps apart. The scheduler's affinity mask gives a starting count, and the cgroup files under
 * /proc and /sys may lower it. The cgroup text is parsed into group paths, each path is walked up
 * to its root, and the smallest quota found wins. Throughout, 0 means "unknown or no limit", so an
 * unreadable source drops out instead of failing the count.
 */
#include "ffcpucount.h"

#include <QFile>
#include <QList>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Bits in the affinity mask. sched_getaffinity fails when the mask is smaller than the kernel's
// own, so this is larger than the 1024 CPUs of a plain cpu_set_t.
constexpr int kMaxCpus = 4096;

int affinityCount()
{
    cpu_set_t *set = CPU_ALLOC(kMaxCpus);
    if (!set)
        return 0;
    const size_t size = CPU_ALLOC_SIZE(kMaxCpus);
    CPU_ZERO_S(size, set);
    const int count = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    return count;
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, which the quota parsers turn into 0.
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// The tightest quota on the way from a cgroup folder up to the hierarchy's root: a parent's
// limit binds its children too. quotaOf reads one folder's quota (0: none).
template <typename QuotaOf>
int tightestQuota(const QString &root, const QByteArray &group, QuotaOf quotaOf)
{
    int tightest = 0;
    QString path = root + QString::fromUtf8(group);
    // For the group "/" this leaves just the root, so the walk below reads it once and stops.
    while (path.endsWith(QLatin1Char('/')) && path.size() > root.size())
        path.chop(1);
    for (;;) {
        const int quota = quotaOf(path);
        if (quota > 0)
            tightest = tightest > 0 ? std::min(tightest, quota) : quota;
        if (path.size() <= root.size())
            break;
        // Group "/a/b" is read at root/a/b, then root/a, then the root itself.
        path = path.left(path.lastIndexOf(QLatin1Char('/')));
    }
    return tightest;
}

} // namespace

int ffCgroupQuotaCount(const QByteArray &procCgroup, const QString &cgroupRoot)
{
    QByteArray unified;
    QByteArray cpuGroup;
    QString cpuRoot;
    const QList<QByteArray> lines = procCgroup.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3)
            continue;
        // Cut from the whole line, not taken from fields[2], because a group path may itself
        // contain colons: "0::/a:b" gives "/a:b".
        const QByteArray group = line.mid(fields[0].size() + fields[1].size() + 2).trimmed();
        if (fields[0] == "0" && fields[1].isEmpty()) {
            unified = group;
        } else if (fields[1].split(',').contains("cpu")) {
            // A v1 hierarchy holding the cpu controller, mounted under its controller names.
            cpuGroup = group;
            cpuRoot = cgroupRoot + QLatin1Char('/') + QString::fromUtf8(fields[1]);
            if (!QFile::exists(cpuRoot))
                cpuRoot = cgroupRoot + QStringLiteral("/cpu");
        }
    }
    int tightest = 0;
    auto take = [&tightest](int quota) {
        if (quota > 0)
            tightest = tightest > 0 ? std::min(tightest, quota) : quota;
    };
    if (!unified.isEmpty())
        take(tightestQuota(cgroupRoot, unified, [](const QString &path) {
            return ffCpuQuotaCount(readSmallFile(path + QStringLiteral("/cpu.max")));
        }));
    if (!cpuGroup.isEmpty())
        take(tightestQuota(cpuRoot, cpuGroup, [](const QString &path) {
            return ffCfsQuotaCount(readSmallFile(path + QStringLiteral("/cpu.cfs_quota_us")),
                                   readSmallFile(path + QStringLiteral("/cpu.cfs_period_us")));
        }));
    return tightest;
}

int ffCpuQuotaCount(const QByteArray &cpuMax)
{
    const QList<QByteArray> fields = cpuMax.simplified().split(' ');
    if (fields.size() != 2 || fields[0] == "max")
        return 0;
    bool quotaOk = false;
    bool periodOk = false;
    const double quota = fields[0].toDouble(&quotaOk);
    const double period = fields[1].toDouble(&periodOk);
    if (!quotaOk || !periodOk || quota <= 0 || period <= 0)
        return 0;
    // "50000 100000" is half a CPU and gives 1.
    return std::max(1, int(std::ceil(quota / period)));
}

int ffCfsQuotaCount(const QByteArray &quota, const QByteArray &period)
{
    // A quota of -1 sets no limit; ffCpuQuotaCount reads it as none.
    return ffCpuQuotaCount(quota.trimmed() + ' ' + period.trimmed());
}

int ffUsableCpuCount()
{
    int count = affinityCount();
    // hardware_concurrency may also return 0; the final max then still gives 1.
    if (count <= 0)
        count = int(std::thread::hardware_concurrency());
    const int quota = ffCgroupQuotaCount(readSmallFile(QStringLiteral("/proc/self/cgroup")),
                                         QStringLiteral("/sys/fs/cgroup"));
    // A quota can only lower a known count: 8 CPUs with quota 3 give 3, with quota 16 they stay 8.
    if (quota > 0)
        count = count > 0 ? std::min(count, quota) : quota;
    return std::max(1, count);
}
