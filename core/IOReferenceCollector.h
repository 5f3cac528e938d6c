#pragma once

class DBase;
class DIOValue;

// Where data objects record the controller addresses they use: the I/O cross reference, filled
// by CollectIOReferences walks.
class IOReferenceCollector
{
public:
    virtual ~IOReferenceCollector() = default;

    // Records that object uses the address of its field; an empty address or one outside the
    // collector's range is ignored. False only when the reference could not be recorded.
    virtual bool AddReference(DBase& object, DIOValue& field) = 0;
    // The same for another address that object reaches through its field (a register of a run that
    // starts at the field's address). A collector that records only the fields' own addresses
    // refuses it.
    virtual bool AddReference(const DIOValue&, DBase&, DIOValue&) { return false; }
    // Whether objects that use a run of registers record each register of the run.
    virtual bool ExpandsRegisterRuns() const { return false; }
};

// The references of what the active view has selected (its selected rows' or objects' I/O). The
// application installs its answer; without one nothing is selected.
class SelectedIOReferences
{
public:
    virtual ~SelectedIOReferences() = default;
    // False when the active view collects nothing (no view, or a view without a selection of
    // project objects).
    virtual bool CollectSelectedIOReferences(IOReferenceCollector& collector) = 0;
};

// Installs source (borrowed; null: none) and returns the one it replaces.
SelectedIOReferences* InstallSelectedIOReferences(SelectedIOReferences* source);
// The installed source's answer; false without one.
bool CollectSelectedIOReferences(IOReferenceCollector& collector);
