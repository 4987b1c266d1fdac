#pragma once

class MainWindow;
class QTranslator;
class Settings;

// Start-up of the main program: the single-instance guard, the command line, then passes of
// application, settings, translators, splash and main window until an event loop ends with
// another code than restartCode.
class Startup
{
public:
    static constexpr int restartCode = -1234567890;
    static constexpr const char* optionString = "c:dl:h";
    static constexpr int splashMinimumMs = 3999;

    // The whole program; returns its exit code.
    static int run(int argc, char* argv[]);

    // Reads the options once per process into lang and developerMode; false after -h.
    static bool readOptions(int argc, char* argv[]);
    static int runPasses(int& argc, char* argv[]);
    static int runPass(int& argc, char* argv[]);

    // A failure is shown as "Fatal error"; the pass goes on with what was read.
    static void loadSettings(Settings& settings);
    // The -l language, else the stored one, else "en".
    static void chooseLanguage(const Settings& settings);
    static void installTranslators(QTranslator& appTranslator, QTranslator& qtTranslator);
    // Keeps the splash screen up for more than splashMinimumMs, bringing it back when
    // clicked away, then hands over to the window; a request to end the program hands over
    // at once.
    static void showSplash(MainWindow& window);
};
