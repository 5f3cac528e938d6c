/*
 * Lets tests make terminal models of every class, whether or not the factory builds them by id.
 * Two sources are joined: the ids 0 to 255 tried against CreateTerminal, and a fixed list of class
 * names with creator functions. MakeEveryModelClass walks both and returns owned models, while
 * MakeModelClass looks a single name up in the same order.
 */
#pragma once

#include "terminals/TARVIK20_100.h"
#include "terminals/TARVIK30_100.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "terminals/ZAV50_230.h"
#include "terminals/ZAV50_300.h"
#include "terminals/ZAV90_100.h"
#include "terminals/ZAV90_110.h"
#include "terminals/ZAVJ100_400.h"
#include "terminals/ZAVJ200_100.h"
#include "terminals/ZAVJ200_400.h"
#include "terminals/ZAVJ300_100.h"
#include "terminals/ZAVJ300_110.h"
#include "terminals/ZAVJ300_400.h"
#include "terminals/ZAVJ50_100.h"
#include "terminals/ZAVJ600_400.h"
#include "terminals/ZAVJ700_100.h"
#include "terminals/ZAVJ700_110.h"
#include "terminals/ZAVJ700_120.h"
#include "terminals/ZAVJ700_120z.h"
#include "terminals/ZAVJ700_121p.h"
#include "terminals/ZAVJ700_200.h"
#include "terminals/ZAVJ700_400.h"
#include "terminals/ZAVJ710_200.h"
#include "terminals/ZAVJ710_400.h"
#include "terminals/ZAVJ900_100.h"
#include "terminals/ZAVJ900_400.h"
#include "terminals/ZAVJ910_400.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The model classes the factory does not build by id yet, which the tests make themselves.
inline std::span<const std::pair<std::string_view, TerminalCreator>> UnlistedModelClasses()
{
    // Each row pairs a class name with a function that makes a new model when called, so the table
    // itself holds no models. A class that gains a factory id should leave the list, or
    // MakeEveryModelClass returns it twice.
    static const std::pair<std::string_view, TerminalCreator> kUnlisted[] = {
        {"ZAV50_230", &CreateModel<ZAV50_230>},       {"ZAV50_300", &CreateModel<ZAV50_300>},
        {"ZAV90_100", &CreateModel<ZAV90_100>},       {"ZAV90_110", &CreateModel<ZAV90_110>},
        {"ZAVJ50_100", &CreateModel<ZAVJ50_100>},     {"ZAVJ100_400", &CreateModel<ZAVJ100_400>},
        {"ZAVJ200_100", &CreateModel<ZAVJ200_100>},   {"ZAVJ200_400", &CreateModel<ZAVJ200_400>},
        {"ZAVJ300_100", &CreateModel<ZAVJ300_100>},   {"ZAVJ300_110", &CreateModel<ZAVJ300_110>},
        {"ZAVJ300_400", &CreateModel<ZAVJ300_400>},   {"ZAVJ600_400", &CreateModel<ZAVJ600_400>},
        {"ZAVJ700_100", &CreateModel<ZAVJ700_100>},   {"ZAVJ700_110", &CreateModel<ZAVJ700_110>},
        {"ZAVJ700_120", &CreateModel<ZAVJ700_120>},   {"ZAVJ700_120z", &CreateModel<ZAVJ700_120z>},
        {"ZAVJ700_121p", &CreateModel<ZAVJ700_121p>}, {"ZAVJ700_200", &CreateModel<ZAVJ700_200>},
        {"ZAVJ700_400", &CreateModel<ZAVJ700_400>},   {"ZAVJ710_200", &CreateModel<ZAVJ710_200>},
        {"ZAVJ710_400", &CreateModel<ZAVJ710_400>},   {"ZAVJ900_100", &CreateModel<ZAVJ900_100>},
        {"ZAVJ900_400", &CreateModel<ZAVJ900_400>},   {"ZAVJ910_400", &CreateModel<ZAVJ910_400>},
        {"TARVIK20_100", &CreateModel<TARVIK20_100>}, {"TARVIK30_100", &CreateModel<TARVIK30_100>},
    };
    // The span takes its length from the array, so a new row needs no count. The array is static,
    // which keeps the view valid after the return.
    return kUnlisted;
}

// Every terminal model class with its class name, hidden models included.
inline std::vector<std::pair<std::string, std::unique_ptr<Terminal>>> MakeEveryModelClass()
{
    std::vector<std::pair<std::string, std::unique_ptr<Terminal>>> models;
    // Ids without a model give null and are skipped. An id that does build a model must also have
    // a class name, since a std::string is made from it.
    for (std::uint32_t id = 0; id < 256; ++id)
        if (auto model = CreateTerminal(id))
            models.emplace_back(GetTerminalClassName(id), std::move(model));
    // create() makes a new object on each pass, so no two results share a model.
    for (const auto& [name, create] : UnlistedModelClasses())
        models.emplace_back(name, create());
    return models;
}

// One model class by its class name; null for an unknown name.
inline std::unique_ptr<Terminal> MakeModelClass(std::string_view name)
{
    // GetTerminalClassName may give null for an id, and comparing a string_view with a null
    // pointer is undefined, so the pointer is tested first. A model is built only for the id whose
    // name matches.
    for (std::uint32_t id = 0; id < 256; ++id)
        if (const char* className = GetTerminalClassName(id); className && name == className)
            return CreateTerminal(id);
    // Reached only when no factory id has the name, so the factory wins if both know a class.
    for (const auto& [className, create] : UnlistedModelClasses())
        if (className == name)
            return create();
    return nullptr;
}
