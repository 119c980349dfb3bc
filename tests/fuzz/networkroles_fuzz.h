#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Splits a fuzz input into packets: a channel byte, a length byte and that
// many bytes (fewer at the end of the input), each handed to receive.
inline void ForEachPacket(const std::uint8_t* data, std::size_t size,
                          const std::function<void(int, const unsigned char*, int)>& receive)
{
    std::size_t position = 0;
    while (position + 2 <= size) {
        const int channel = data[position] % 3;
        std::size_t length = data[position + 1];
        position += 2;
        if (length > size - position)
            length = size - position;
        receive(channel, data + position, static_cast<int>(length));
        position += length;
    }
}
