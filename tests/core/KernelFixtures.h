#pragma once

#include "core/CheckListViews.h"
#include "core/DBase.h"
#include "core/DContainer.h"
#include "core/DEnumerated.h"
#include "core/FontSize.h"
#include "core/GlobalSwitches.h"
#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

// An adapter whose answers a test sets: the memory size of every object, the fields the model
// lacks, the validation code, and how many objects it wrote.
// Base is the adapter root the model hands out (a terminal's adapters derive from its own root).
template <class Base = ObjectAdapter>
class BasicFakeAdapter : public Base
{
public:
    using Base::Base;

    int WriteObject(TransferMessage&, DBase&) override { return ++written, writeResult; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    int ValidateField(DDataField&) override { return code; }
    bool IsFieldUsed(const DDataField& field) override { return !unused.contains(field.GetKeyName()); }
    std::uint32_t GetMemorySize(const DBase&) override { return size; }

    std::uint32_t size = 0;
    int code = kValid;
    int writeResult = 1;
    int written = 0;
    std::set<std::string> unused;
};
using FakeAdapter = BasicFakeAdapter<>;

// A terminal model with adapters for the types a test gives it; it has exactly those kinds.
class FakeModel : public ModelQueries
{
public:
    FakeAdapter& Add(std::uint32_t type)
    {
        auto& adapter = m_adapters[type];
        adapter = std::make_unique<FakeAdapter>();
        return *adapter;
    }
    ObjectAdapter* FindAdapter(std::uint32_t type) override
    {
        auto found = m_adapters.find(type);
        return found != m_adapters.end() ? found->second.get() : nullptr;
    }
    bool HasObjectKind(std::uint32_t type) override { return FindAdapter(type) != nullptr; }
    bool HasScalableFonts() const override { return false; }
    int ValidateFontSize(const FontSize&) const override { return kValid; }
    int ValidateFixedFontSize(const FontSize&) const override { return kValid; }
    bool IsIODataTypeAllowed(std::uint32_t) const override { return true; }
    int GetMaxColorIndex() const override { return maxColorIndex; }
    bool GetDisplayModelFlag() const override { return displayModelFlag; }
    bool SupportsDriverDownload() const override { return false; }

    int maxColorIndex = 15;
    bool displayModelFlag = false;

private:
    std::map<std::uint32_t, std::unique_ptr<FakeAdapter>> m_adapters;
};

// A leaf data object with one field of several kinds. Type 6 (an alarm) stands in for any leaf kind.
class DTestItem : public DBase
{
public:
    // A field that exists only where the item's adapter uses it.
    class LevelField : public DUnsigned
    {
    public:
        LevelField() : DUnsigned("Level", 0, 100, 5) {}
        bool IsAvailable() const override { return IsUsedByAdapter(kTypeAlarm, *this); }
    };

    std::uint32_t GetType() const override { return kTypeAlarm; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTestItem>(); }
    void CopyFrom(const DBase& source) override
    {
        DBase::CopyFrom(source);
        CopyFields(source, &EnumFields);
    }
    bool IsEquivalent(const DBase& other) const override
    {
        return CompareFields(other, &EnumFields) && IsSameType(other);
    }
    void Serialize(Archive& archive) override
    {
        DBase::Serialize(archive);
        SerializeFields(archive, &EnumFields);
    }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }
    bool Verify(std::uint32_t) override { return ReportCheckResult(m_valid); }

    DUnsigned m_count{"Count"};
    DString m_name{"Name", 8};
    DFParity m_parity;
    LevelField m_level;
    DBoolean m_note{"Note"};  // never compared
    bool m_valid = true;

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& item = static_cast<DTestItem&>(object);
        DDataField* const fields[] = {&item.m_count, &item.m_name, &item.m_parity, &item.m_level, &item.m_note};
        if (!ref.Select(fields, index))
            return false;
        ref.inComparison = index != 4;
        return true;
    }
};

// Resets the process-wide state the kernel touches, so each test starts clean.
class KernelTest : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        SetSizeAccounting(true);
        SetVerifyMode(false);
        DeleteVerifyList();
        ResetTestErrorCount();
        DeleteTestList();
        ClearPendingMessage();
    }

    // Starting a test run is what begins a new error count: start one out of sight of any check
    // list view and end it quietly.
    static void ResetTestErrorCount()
    {
        CheckListViews* views = InstallCheckListViews(nullptr);
        SetProjectTestActive(true, false);
        SetProjectTestActive(false, true);
        InstallCheckListViews(views);
    }

    // A new item of the given size in terminal memory (counted by the fake model's adapter).
    std::unique_ptr<DTestItem> Item(std::uint32_t size)
    {
        m_model.Add(kTypeAlarm).size = size;
        auto item = std::make_unique<DTestItem>();
        item->RecalcSize();
        return item;
    }

    FakeModel m_model;
    ScopedCurrentModel m_current{&m_model};
};
