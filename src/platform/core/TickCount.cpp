/*
 * A 32-bit millisecond clock and a single event-loop yield, each with a replaceable hook. An empty
 * hook function means the real clock, or no observer.
 */
#include "TickCount.h"

#include <QCoreApplication>
#include <time.h>

namespace {
std::function<quint32()>& tickSource() {
    static std::function<quint32()> f;
    return f;
}
std::function<void()>& yieldObserver() {
    static std::function<void()> f;
    return f;
}
}  // namespace

quint32 GetTickCount() {
    if (tickSource()) return tickSource()();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The monotonic milliseconds are cut to 32 bits, so the count wraps about every 49.7 days.
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    return quint32(ms);
}

void SetTickCountSource(std::function<quint32()> source) { tickSource() = std::move(source); }

void DoEvents() {
    // The observer runs before the pending events are processed.
    if (yieldObserver()) yieldObserver()();
    QCoreApplication::processEvents();
}

void SetDoEventsObserver(std::function<void()> observer) { yieldObserver() = std::move(observer); }
