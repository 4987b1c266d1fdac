#pragma once

// Marks the delivery of a signal beneath which no event loop may wait: the link's and the site
// map's. Their senders go on with their work once the receivers return, and in a loop the link
// may end and take the units, groups and map items along; so receivers post whatever opens a
// loop. Held around the emit; the test build fails any test whose event loop waits beneath one.
class SignalDelivery
{
public:
    // signal: "Class::signal", a string that outlives the delivery.
    explicit SignalDelivery(const char* signal);
    ~SignalDelivery();
    SignalDelivery(const SignalDelivery&) = delete;
    SignalDelivery& operator=(const SignalDelivery&) = delete;

    // The innermost signal in delivery on the GUI thread; null while none is.
    static const char* current();

private:
    const char* const outer;
    static const char* innermost;
};
