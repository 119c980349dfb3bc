#pragma once

// The game-wide identity of an object: type 4712 plus the type of the
// machine that made it, and that machine's counter. {0, 0} names no object.
class CID
{
public:
    unsigned int type = 0;
    unsigned int number = 0;

    // The next id of this machine (the identity system, morvanelib/tokens/id.h).
    static CID New();
    // The first of count + 1 consecutive ids, which New will not give out.
    static CID Reserve(unsigned int count);

    friend bool operator==(const CID& a, const CID& b)
    {
        return a.type == b.type && a.number == b.number;
    }
};
