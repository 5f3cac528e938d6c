#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

#include <array>

class TPasswordRules;

// The project's login settings: the passwords, names and confirmation texts of the eight security
// levels, the login and logout signals, the automatic logout time, the RUN->DIVA password and the
// automatic login. The model's password adapter says which fields exist and checks them.
class DPassword final : public DFieldItem<DPassword, DBase, kTypePassword>
{
public:
    static constexpr int kLevelCount = 8;
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypePassword>;
    template <class Kind>
    using TextField = DAdapterTextField<Kind, kTypePassword>;
    using IOField = DAdapterIOField<IOValueKind, kTypePassword>;

    // The RUN->DIVA password: as long as a level password, checked as a confirmation text.
    class PasswordRunProgField : public Field<DString>
    {
    public:
        PasswordRunProgField() : Field<DString>("PasswordRunProg", 8) {}
        bool IsValidText(std::string_view text) const override;
    };

    // The password adapter's defaults where the model has one.
    DPassword();

    // Blank signals, passwords, names and confirmation texts, no timeout.
    void SetDefaults();

    IOField m_ioLogin{"IOLogin"};
    IOField m_ioLogout{"IOLogout"};
    std::array<TextField<DString>, kLevelCount> m_passwords =
        MakeFieldGroup<TextField<DString>, kLevelCount>("Password", 8);
    std::array<Field<DFName>, kLevelCount> m_names = MakeFieldGroup<Field<DFName>, kLevelCount>("Name", 40);
    Field<DUnsigned> m_timeoutLimit{"TimeoutLimit", 0, 99};
    // A text with a single "ConfirmText" line is read into the first entry.
    std::array<TextField<DString>, kLevelCount> m_confirmTexts =
        MakeFieldGroup<TextField<DString>, kLevelCount>("ConfirmText", 20);
    IOField m_ioCurrentLevel{"IOCurrentLevel"};
    PasswordRunProgField m_passwordRunProg;
    IOField m_ioLoginLevel{"IOLoginLevel"};
    Field<DBoolean> m_autoLogin{"AutoLogin"};

    // The current model's password adapter; null without one.
    static TPasswordRules* GetPasswordAdapter();
    // The levels in use: the adapter's, 0 without one.
    static int GetLevelCount();

    void Initialize() override;
    // The adapter's check; passes without an adapter. A failure names the object.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    // Lists the passwords as a fixed mask: the project file keeps them for the download only.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    // The level names never make two password objects differ.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
