#pragma once

#include <string_view>

// What the trend adapter of a model decides that other kinds ask: the number of plot curves.
// A family's adapter derives from TObject and from these rules and overrides what it changes;
// an adapter that does not answers as the base adapter.
class TGrTrendRules
{
public:
    virtual ~TGrTrendRules() = default;
    virtual unsigned GetMaxCurves() const { return 2; }
    // The name rule that trends and data loggers share; the base rule does not check (1001).
    virtual int CheckName(std::string_view) const { return 1001; }

    // The current model's trend rules; null when the model has no trend kind.
    static const TGrTrendRules* Current();
};
