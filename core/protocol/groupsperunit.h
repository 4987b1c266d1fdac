#pragma once

// The lamp groups of every controller unit, with the indexes 0 to groupsPerUnit - 1; on the wire
// they are the group numbers 1 to groupsPerUnit. An index of groupsPerUnit stands for none.
constexpr int groupsPerUnit = 16;
