#pragma once

// Command-line option scanner of both programs, in the manner of the BSD getopt.
// The scanner keeps its place between calls; set my_optreset before scanning a new vector.

// Argument of the option returned last; null for an option without an argument.
extern char* my_optarg;
// Index of the next word of the argument vector to scan; starts at 1.
extern int my_optind;
// Non-zero: the next call starts afresh at my_optind.
extern int my_optreset;

// The next option letter, '?' for an unknown letter or a missing argument (':' for the
// latter when optstring starts with ':'), -1 when the options end. Messages go to stdout.
int my_getopt(int argc, char* const argv[], const char* optstring);

// Writes the usage text to stderr.
void help(const char* argv0);
