#pragma once

#include <cstdint>

class DDataField;

// Field-level helpers that checks and records share: register checks of an address field, the plain
// number behind a number, switch or enumerated field, and the range checks of scaled values.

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

// The scale check of scaled objects. With range = |maximum - minimum|: a tic greater than the range
// gives 1051, more than mostMarks tics 1053 (failing: the tic field); a division greater than the
// range 1050, more than mostMarks divisions 1052 (failing: the division field); a division smaller
// than the tic 1064 (failing: the tic field). The last failing step counts; failing is left as it
// was when every step passes.
int CheckScale(DDataField& division, DDataField& tic, const DDataField& minimum, const DDataField& maximum,
               DDataField*& failing, int mostMarks);
// The range check of single-precision values: 1042 above 3.4e38 in magnitude, 1041 for a value
// other than 0 below 1e-37 in magnitude, else 0.
int CheckFloatRange(double value);
