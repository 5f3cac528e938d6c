#pragma once

#include "core/DIOValue.h"
#include "uikit/BindingSource.h"
#include "uikit/CTabCtrlDialogGeneral.h"
#include "uikit/IOFieldBinder.h"

#include <array>
#include <cstdint>

class CIOEdit;
class DBase;
class DFunc;
class DFuncContainer;
class QLineEdit;
struct PageValidationResult;

// Where a value edit of a move or size tab starts when the object has no such function yet.
enum class FuncDefault { Zero, Hundred, ObjectX, ObjectY, ObjectXHalfDisplay, ObjectYHalfDisplay, Width, Height };

// One value edit of a move or size tab, in binding order after the two signals.
struct FuncTabRow
{
    const char* key;
    int control;
    const char* label;
    int axis;  // 0 X (width), 1 Y (height)
    FuncDefault byDefault;
    bool valueRange;  // one of the four signal value edits
};

// What a move or size tab shows.
struct FuncTabLayout
{
    int templateId;
    std::uint32_t funcType;
    const char* groupX;
    const char* groupY;
    std::array<FuncTabRow, 8> rows;
};

// A tab of the Dynamics page that edits at most one function of the object's working container,
// driven by one signal per axis: the function exists exactly while a signal is set. Its own table
// of bindings ties the value variables to the fields of the function.
class CPropertyPageFunc : public CTabCtrlDialogGeneral, public BindingSource
{
    Q_OBJECT
public:
    static constexpr int kSignalCount = 2;
    static constexpr int kValueCount = 8;

    CPropertyPageFunc(const FuncTabLayout& layout, DBase& object, QWidget* parent = nullptr);
    ~CPropertyPageFunc() override;

    // Attaches the signal controls and loads the function.
    virtual void OnInitDialog();
    // Finds the function in the object's container and shows it, or the defaults without one.
    virtual void Load();
    // Creates or deletes the function as the signals say and checks it; false with the failing
    // control in the result and the message pending.
    virtual bool Check(PageValidationResult& result);
    // Stores the tab's input into the function (creating or deleting it first).
    void OnOK() override;
    // Controls into the value variables; false when a value is refused (the message left pending).
    bool SaveControls() { return SaveForCheck(); }
    // The tab stops acting on the container (it goes away with a cancelled sheet).
    void Detach();

    bool GetBinding(int index, ControlBinding& binding) override;
    DFunc* GetFunction() const { return m_function; }
    QLineEdit* GetValueEdit(int row) const { return m_edits[std::size_t(row)]; }
    CIOEdit* GetSignalEdit(int axis) const { return m_signalEdits[std::size_t(axis)]; }
    const DIOValue& GetSignalCopy(int axis) const { return m_signals[std::size_t(axis)]; }
    std::uint32_t GetValue(int row) const { return m_values[std::size_t(row)]; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    // The function's fields into the variables, and back.
    virtual void DataToVariables();
    virtual void VariablesToData();
    virtual void SetDefaults();
    // The binders' controls into the signal copies, the copies into the controls.
    void SignalsFromControls();
    void ShowSignals();
    bool BothSignalsEmpty() const;
    // The first child of the type in the object's container; null when none.
    DFunc* FindInContainer(std::uint32_t type) const;
    void AssignSignals();
    void DeleteFunction();
    // A new function of the tab's type with the current input, appended to the container.
    void CreateFunction();
    virtual void FunctionCreated() {}
    virtual void FunctionDeleted() {}

    const FuncTabLayout& m_layout;
    DBase* m_object;
    DFuncContainer* m_container = nullptr;
    DFunc* m_function = nullptr;
    std::array<DIOValue, kSignalCount> m_signals;
    std::array<IOFieldBinder, kSignalCount> m_binders;
    std::array<std::uint32_t, kValueCount> m_values{};
    std::array<QLineEdit*, kValueCount> m_edits{};
    std::array<CIOEdit*, kSignalCount> m_signalEdits{};

private:
    void Build();
    void OnValueEdited(int axis);
};
