#pragma once

// A job that a worker thread runs.
class TRunnable
{
public:
    virtual ~TRunnable() = default;
    virtual void Run() = 0;
};
