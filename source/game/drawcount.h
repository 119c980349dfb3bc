#pragma once

#include <cstdint>

class CTokenReader;
class CTokenWriter;

// A count of the shared generator's draws as saves and commands carry it:
// the part below 2^31 under the count's own key, as counts were always
// written, and the rest in units of 2^31 under "count_high", written only
// when there is any, so that the binary form's 32-bit numbers hold it.
struct CDrawCount
{
    static constexpr int64_t kUnit = int64_t{1} << 31;

    // From 0 to kUnit - 1 in a sound count.
    int low = 0;
    unsigned int high = 0;

    // A negative count gives an unsound one.
    static CDrawCount Of(int64_t count);
    int64_t Get() const { return static_cast<int64_t>(high) * kUnit + low; }
    bool IsSound() const { return low >= 0; }

    void WriteHigh(CTokenWriter& writer) const;
    void ReadHigh(CTokenReader& reader);
};
