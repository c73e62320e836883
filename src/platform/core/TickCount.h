#pragma once
#include <QtGlobal>
#include <functional>

// Milliseconds since an arbitrary start, 32 bits, wrapping like the system
// tick count the timing code was written against.
quint32 GetTickCount();
// Tests replace the clock; pass nullptr to restore it.
void SetTickCountSource(std::function<quint32()> source);

// Lets the event loop run once (pending paints, timers, clicks).
void DoEvents();
// Tests watch every yield; pass nullptr to remove the observer.
void SetDoEventsObserver(std::function<void()> observer);
