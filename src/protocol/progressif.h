#pragma once

// One-number progress sink: the protocol stores the fraction done of a bulk
// transfer, the user interface polls it.
class CProgressIF
{
public:
    virtual ~CProgressIF() = default;
    virtual void SetProgress(float fraction) = 0;
    virtual float GetProgress() = 0;
};
