#pragma once

#include <cstddef>

class DDataField;
class DDriverDataExchange;
class DLogger;
class DMacroKey;
class DPassword;
class DTimeChannel;

// What the data exchanges, data loggers, macro steps, passwords and time channels of the model ask
// of their terminal adapters: the check of a whole object, and of a time channel its longest text.
// Each adapter derives from TObject and from the matching interface; the model finds it with
// dynamic_cast from the adapter the terminal hands out. Every check gives the first failing code,
// with its field in failing.

class TDataExchangeRules
{
public:
    virtual ~TDataExchangeRules() = default;

    virtual int ValidateDDX(DDriverDataExchange& exchange, DDataField*& failing) const = 0;
};

class TLoggerRules
{
public:
    virtual ~TLoggerRules() = default;

    virtual int ValidateLogger(DLogger& logger, DDataField*& failing) const = 0;
};

class TMacroKeyRules
{
public:
    virtual ~TMacroKeyRules() = default;

    virtual int ValidateMacroKey(DMacroKey& step, DDataField*& failing) const = 0;
};

class TPasswordRules
{
public:
    virtual ~TPasswordRules() = default;

    virtual int ValidatePasswords(DPassword& password, DDataField*& failing) const = 0;
};

class TTimeChannelRules
{
public:
    virtual ~TTimeChannelRules() = default;

    virtual int ValidateTimeChannel(DTimeChannel& channel, DDataField*& failing) const = 0;
    virtual std::size_t GetMaxTextLength() const = 0;
};
