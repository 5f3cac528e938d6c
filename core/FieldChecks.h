#pragma once

#include <cstdint>

class DDataField;

// Field-level helpers that checks and records share: register checks of an address field and the
// plain number behind a number, switch or enumerated field.

// The register checks: a blank address passes, one that the controller's driver rejects (or without
// a driver) gives 1009, then the driver must call it a word (1012) or a bit (1010).
int CheckWordIO(DDataField& field);
// The same without the kind: a blank address or one the driver accepts (else 1009).
int CheckIO(DDataField& field);
int CheckBitIO(DDataField& field);
// The field holds an address; the controller's driver calls it a bit or a word.
bool HasIO(const DDataField& field);
bool IsDigitalIO(const DDataField& field);
bool IsAnalogIO(const DDataField& field);
// The value of a number, switch or enumerated field; 0 for other kinds.
std::int64_t FieldValue(const DDataField& field);
// Sets a number, switch (non-zero is on) or enumerated field; other kinds are left alone.
void SetFieldValue(DDataField& field, std::int64_t value);
// For the object checks that stop at the first failing field: true when code is a failure, which
// names field in failing. 1001 ("not checked here") lets the checks go on.
bool FailsAt(int code, DDataField& field, DDataField*& failing);
