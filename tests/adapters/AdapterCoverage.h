#pragma once

#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

// Every adapter variant that a terminal model names for one of the kinds has a creator; the
// adapter issues call it with the kinds they build, naming the variants still to come.
inline void ExpectCreatorsForKinds(std::initializer_list<AdapterKind> kinds,
                                   std::initializer_list<std::string_view> toCome = {})
{
    int models = 0;
    for (std::uint32_t id = 0; id < 256; ++id) {
        const auto model = CreateTerminal(id);
        if (!model)
            continue;
        ++models;
        for (const AdapterKind kind : kinds) {
            const char* variant = model->GetAdapterVariantName(kind);
            if (variant && std::find(toCome.begin(), toCome.end(), variant) == toCome.end()) {
                EXPECT_NE(AdapterCreators().Find(variant), nullptr) << model->GetModelName() << ": " << variant;
            }
        }
    }
    EXPECT_GT(models, 0);
}

// The same over model classes that no model id builds (the root line and the J-series the later
// models derive from).
inline void ExpectCreatorsForKindsOn(std::initializer_list<TerminalCreator> models,
                                     std::initializer_list<AdapterKind> kinds)
{
    for (const TerminalCreator create : models) {
        const auto model = create();
        for (const AdapterKind kind : kinds)
            if (const char* variant = model->GetAdapterVariantName(kind)) {
                EXPECT_NE(AdapterCreators().Find(variant), nullptr) << model->GetModelName() << ": " << variant;
            }
    }
}
