/*
 * Maps each mode to its getCS answer and setCS letter through one table whose row index is the
 * mode.
 */
#include "controlsource.h"

namespace {

struct Word
{
    const char* answer;
    const char* letter;
};

// Indexed by mode.
const Word words[] = {{"ABC", "B"}, {"ASC", "S"}, {"AKC", "K"}, {"AMC", "M"}};
constexpr int modeCount = int(sizeof(words) / sizeof(words[0]));

} // namespace

namespace ControlSource {

int modeOfAnswer(const QString& answer)
{
    for (int mode = 0; mode < modeCount; ++mode) {
        if (answer == QLatin1String(words[mode].answer))
            return mode;
    }
    return -1;
}

QString letterOf(int mode)
{
    // Values outside the table give empty text instead of reading past it.
    if (mode < 0 || mode >= modeCount)
        return QString();
    return QLatin1String(words[mode].letter);
}

} // namespace ControlSource
