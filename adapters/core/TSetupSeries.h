#pragma once

class Terminal;

// What the adapters below the setup adapter ask of it: whether the model's setup records are the J
// series' records, which end their rows themselves. The setup adapter derives from TObject and from
// this interface; the other adapters find it with dynamic_cast from the terminal's setup adapter.
class TSetupSeries
{
public:
    virtual ~TSetupSeries() = default;
    virtual bool IsJSeries() const = 0;

    // Whether the model's text-block records leave a block's line-end characters out: its setup
    // records are the J series' ones.
    static bool LeavesLineEndsOut(const Terminal& terminal);
};
