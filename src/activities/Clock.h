#pragma once

#include <memory>

// A local date and time, broken down.
struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The source of the current local time. The program uses the system clock; tests set a fixed time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime localNow() const = 0;
};

// The system clock in the local time zone.
class SystemClock : public Clock {
public:
    LocalDateTime localNow() const override;
};

// A clock that always tells the time it was last set to.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalDateTime time = {}) : m_time(time) {}
    void set(LocalDateTime time) { m_time = time; }
    LocalDateTime localNow() const override { return m_time; }

private:
    LocalDateTime m_time;
};

// The process-wide system clock.
const Clock& systemClock();
