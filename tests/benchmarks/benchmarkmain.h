// The start of a benchmark program: widgets on the offscreen platform, and quiet logs that
// leave the figures readable.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// To be called before the QApplication is made.
inline void prepareOffscreenApplication()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "*.debug=false");
}

namespace BenchmarkMain {

// The option of the test suite's run: each case at its first (smallest) size, for the least
// time that the case allows, so that a case that breaks is seen.
constexpr char smallestSizes[] = "--smallest-sizes";

// The report that the flags ask for, which also remembers whether a case failed.
class CheckedReporter : public benchmark::BenchmarkReporter
{
public:
    bool anyFailed = false;

    bool ReportContext(const Context& context) override { return shown->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                anyFailed = true;
                std::cerr << run.benchmark_name() << " failed: " << run.error_message << '\n';
            }
        }
        shown->ReportRuns(runs);
    }

    void Finalize() override { shown->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown{benchmark::CreateDefaultDisplayReporter()};
};

inline std::string escapedForRegex(const std::string& name)
{
    std::string escaped;
    for (const char c : name) {
        if (std::strchr(".^$|()[]{}*+?\\", c) != nullptr)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// The names of all cases, in their order, as --benchmark_list_tests prints them.
inline std::vector<std::string> caseNames(char* program)
{
    std::string listFlag = "--benchmark_list_tests=true";
    char* listing[] = {program, listFlag.data(), nullptr};
    int count = 2;
    benchmark::Initialize(&count, listing);
    std::ostringstream out;
    benchmark::ConsoleReporter lister;
    lister.SetOutputStream(&out);
    lister.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&lister);
    std::vector<std::string> names;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// A case's name without its first argument, the size, and without its settings such as
// "iterations:3": "disconnectSite/500/1/iterations:3" gives "disconnectSite/1".
inline std::string caseWithoutSize(const std::string& name)
{
    std::istringstream parts(name);
    std::string part;
    std::getline(parts, part, '/');
    std::string key = part;
    for (bool sizeSeen = false; std::getline(parts, part, '/');) {
        const bool number = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        if (number && !sizeSeen)
            sizeSeen = true;
        else if (part.find(':') == std::string::npos)
            key += '/' + part;
    }
    return key;
}

// A filter of the first size of every case, for each of its other arguments: sizes are
// registered smallest first.
inline std::string smallestSizesFilter(char* program)
{
    std::set<std::string> cases;
    std::string filter;
    for (const std::string& name : caseNames(program)) {
        if (!cases.insert(caseWithoutSize(name)).second)
            continue;
        filter += (filter.empty() ? "^(" : "|") + escapedForRegex(name);
    }
    return filter.empty() ? filter : filter + ")$";
}

// Takes the option out of the arguments; whether it was there.
inline bool takeOption(int& argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            return true;
        }
    }
    return false;
}

// The flags of a run of each case's smallest size, then those of the arguments.
inline void initializeForSmallestSizes(int argc, char** argv)
{
    const std::string filter = smallestSizesFilter(argv[0]);
    std::string listOff = "--benchmark_list_tests=false";
    std::string shortest = "--benchmark_min_time=0.000001";
    std::vector<char*> arguments{argv[0], listOff.data(), shortest.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    benchmark::SetBenchmarkFilter(filter);
}

} // namespace BenchmarkMain

// Runs the cases the arguments select; fails when none matches or one failed. With
// --smallest-sizes, runs each case at its smallest size only.
inline int runBenchmarks(int& argc, char** argv)
{
    if (BenchmarkMain::takeOption(argc, argv, BenchmarkMain::smallestSizes))
        BenchmarkMain::initializeForSmallestSizes(argc, argv);
    else
        benchmark::Initialize(&argc, argv);
    BenchmarkMain::CheckedReporter reporter;
    if (benchmark::RunSpecifiedBenchmarks(&reporter) == 0) {
        std::cerr << "no benchmark matches\n";
        return 1;
    }
    return reporter.anyFailed ? 1 : 0;
}
