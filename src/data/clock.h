#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Every "now" of the system comes from here, so tests can set the time.
namespace Clock
{

QDateTime now();
QDate today();
QTime timeNow();

// Tests: freeze the clock at a moment (an invalid QDateTime returns it to the real time).
void setNow(const QDateTime& moment);
void reset();

} // namespace Clock
