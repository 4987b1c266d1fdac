#pragma once

// What became of a file the simulator reads: read, refused before it was read (the path names
// no regular file, or one larger than a file of its kind can be), or read but of no use.
enum class ReadOutcome { Read, Refused, Unusable };
