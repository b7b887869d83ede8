#include "ffcpucount.h"

#include <QFile>
#include <QList>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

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
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// The tightest quota on the way from this process's cgroup up to the root: a parent's limit
// binds its children too.
int cgroupQuotaCount()
{
    QByteArray group;
    const QList<QByteArray> lines = readSmallFile(QStringLiteral("/proc/self/cgroup")).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("0::")) // the unified (v2) hierarchy
            group = line.mid(3).trimmed();
    }
    if (group.isEmpty())
        return 0;
    int tightest = 0;
    QString path = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(group);
    for (;;) {
        const int quota = ffCpuQuotaCount(readSmallFile(path + QStringLiteral("/cpu.max")));
        if (quota > 0)
            tightest = tightest > 0 ? std::min(tightest, quota) : quota;
        if (path == QStringLiteral("/sys/fs/cgroup"))
            break;
        path = path.left(path.lastIndexOf(QLatin1Char('/')));
    }
    return tightest;
}

} // namespace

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
    return std::max(1, int(std::ceil(quota / period)));
}

int ffUsableCpuCount()
{
    int count = affinityCount();
    if (count <= 0)
        count = int(std::thread::hardware_concurrency());
    const int quota = cgroupQuotaCount();
    if (quota > 0)
        count = count > 0 ? std::min(count, quota) : quota;
    return std::max(1, count);
}
