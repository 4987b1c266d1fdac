#pragma once

// Every test program fails as soon as an event loop waits beneath a signal of the link or of the
// site map (loopbeneathsignalcheck.cpp). A test of how a sender copes with a receiver that does
// run a loop inside its signal allows that while this object lives.
class LoopBeneathSignalAllowed
{
public:
    LoopBeneathSignalAllowed();
    ~LoopBeneathSignalAllowed();
    LoopBeneathSignalAllowed(const LoopBeneathSignalAllowed&) = delete;
    LoopBeneathSignalAllowed& operator=(const LoopBeneathSignalAllowed&) = delete;
};
