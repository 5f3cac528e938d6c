#pragma once

#include "terminals/AdapterCreators.h"
#include "terminals/NamedCreators.h"

#include <memory>
#include <string_view>
#include <vector>

// Adapter creators a test replaces by stand-ins. They are given back newest first, so that a variant
// replaced twice ends with its own creator again and no stand-in outlives the test.
class StandInCreators
{
public:
    StandInCreators() = default;
    StandInCreators(const StandInCreators&) = delete;
    StandInCreators& operator=(const StandInCreators&) = delete;
    ~StandInCreators()
    {
        while (!m_replaced.empty())
            m_replaced.pop_back();
    }

    void Replace(std::string_view variant, AdapterCreator creator)
    {
        m_replaced.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(AdapterCreators(), variant, creator));
    }

private:
    std::vector<std::unique_ptr<ScopedCreator<AdapterCreator>>> m_replaced;
};
