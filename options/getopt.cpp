/*
 * Hands out option letters one call at a time, keeping its place in the current word in place
 * between calls. When that word is used up or a reset is asked for, startWord moves to
 * argv[my_optind], and my_optind is advanced only once a word has been fully used. Each letter is
 * looked up in optstring, where a following ':' means it takes an argument: the rest of the word,
 * or else the whole next word. For example, with "l:", "-lfr" gives optarg "fr" and "-l fr" gives
 * "fr" after skipping two words.
 */
#include "getopt.h"

#include <cstring>
#include <iostream>

char* my_optarg = nullptr;
int my_optind = 1;
int my_optreset = 0;

namespace {

char noMoreLetters[] = "";
// Scan position inside the current word.
char* place = noMoreLetters;

int endOfOptions()
{
    place = noMoreLetters;
    return -1;
}

bool startWord(int argc, char* const argv[])
{
    my_optreset = 0;
    if (my_optind >= argc || argv[my_optind][0] != '-')
        return false;
    place = argv[my_optind];
    if (place[1] != '\0' && *++place == '-') {
        // "--" ends the options and is consumed.
        ++my_optind;
        return false;
    }
    return true;
}

void finishWordIfDone()
{
    if (*place == '\0')
        ++my_optind;
}

} // namespace

int my_getopt(int argc, char* const argv[], const char* optstring)
{
    if (my_optreset || *place == '\0') {
        if (!startWord(argc, argv))
            return endOfOptions();
    }
    const bool quiet = optstring[0] == ':';
    const int letter = static_cast<unsigned char>(*place++);
    // ':' marks arguments in optstring, so it is never accepted as an option letter itself.
    const char* spec = letter == ':' ? nullptr : std::strchr(optstring, letter);
    if (spec == nullptr) {
        // A lone "-" is an operand unless '-' is itself an option.
        if (letter == '-')
            return -1;
        finishWordIfDone();
        if (!quiet)
            std::cout << "illegal option -- " << char(letter) << '\n' << std::flush;
        return '?';
    }
    if (spec[1] != ':') {
        my_optarg = nullptr;
        finishWordIfDone();
        return letter;
    }
    // Letters left after the option letter are its argument, as in "-lde".
    if (*place != '\0') {
        my_optarg = place;
    } else if (++my_optind >= argc) {
        place = noMoreLetters;
        if (quiet)
            return ':';
        std::cout << "option requires an argument -- " << char(letter) << '\n' << std::flush;
        return '?';
    } else {
        my_optarg = argv[my_optind];
    }
    // The argument used up the word, so the next call must start a new word.
    place = noMoreLetters;
    ++my_optind;
    return letter;
}

void help(const char* argv0)
{
    std::cerr << "Usage: " << argv0 << std::endl;
    std::cerr << "\t-l <Language> ............ Set display language" << std::endl;
    std::cerr << "\t-h ....................... Print help (this message)" << std::endl;
}
