#pragma once

class CByteBuffer;

// Told of the numbered events of a session (see ESessionEvent).
class CSessionInfoObserver
{
public:
    virtual ~CSessionInfoObserver() = default;
    virtual void OnSessionEvent(int event) = 0;
    virtual void OnApplicationMessage(CByteBuffer*) {}
};

class CSessionClassObservable;
