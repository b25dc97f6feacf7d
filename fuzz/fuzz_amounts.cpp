// The number reader: never crashes; what it holds is finite and within the limit; the printed form
// of a number it holds reads back as the same number; the whole text and its start agree.
#include "data/amounts.h"
#include "data/formats.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkHeld(const Amounts::Reading& reading)
{
    if (!reading.held()) {
        check(!reading.why().isEmpty());
        return;
    }
    check(std::isfinite(reading.value));
    check(Amounts::fits(reading.value));
    const QString printed = Formats::numberText(reading.value);
    const Amounts::Reading again = Amounts::read(printed);
    check(again.held());
    check(again.value == reading.value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Amounts::Reading whole = Amounts::read(text);
    const Amounts::Reading leading = Amounts::readLeading(text);
    checkHeld(whole);
    checkHeld(leading);
    check(whole.typed == text && leading.typed == text);
    // A text that is a number as a whole starts with that very number.
    if (whole.held())
        check(leading.held() && leading.value == whole.value);
    return 0;
}
