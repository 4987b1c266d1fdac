#pragma once

// Tells whoever held a unit or a group across an event loop whether the link it came from still
// runs. In the loop the link may end and take its units and groups along, and "Try again?" may
// start a new one whose units and groups sit at the same addresses and have the same ids.
class LinkGuard
{
public:
    LinkGuard();

    // False once the link that ran at construction began to end, and once any link ended since
    // (a link starts only after an end).
    bool sameLink() const;

private:
    const unsigned generation;
};
