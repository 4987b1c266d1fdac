// A scenario file as the import reads it, its scenarios then added to a group's list.
#include "group.h"
#include "scenariofile.h"
#include "scenerylist.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    const int grId = Group::idOf(1, 0);
    try {
        SceneryList list;
        for (const Scenario& scenario : ScenarioFile::read(text, grId))
            list.insert(scenario);
        ScenarioFile::write(list);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
