/*
 * Each delivery saves the signal it hides and restores it when it ends, so nested deliveries
 * unwind as a stack.
 */
#include "signaldelivery.h"

const char* SignalDelivery::innermost = nullptr;

SignalDelivery::SignalDelivery(const char* signal)
    : outer(innermost)
{
    innermost = signal;
}

SignalDelivery::~SignalDelivery()
{
    innermost = outer;
}

const char* SignalDelivery::current()
{
    return innermost;
}
