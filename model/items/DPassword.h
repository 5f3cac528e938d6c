#pragma once

#include "model/items/DItemClass.h"
#include "model/items/ItemFields.h"

#include <array>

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

    Field<IOValueKind> m_ioLogin{"IOLogin"};
    Field<IOValueKind> m_ioLogout{"IOLogout"};
    std::array<Field<DString>, kLevelCount> m_passwords = MakeFieldGroup<Field<DString>, kLevelCount>("Password", 8);
    std::array<Field<DFName>, kLevelCount> m_names = MakeFieldGroup<Field<DFName>, kLevelCount>("Name", 40);
    Field<DUnsigned> m_timeoutLimit{"TimeoutLimit", 0, 99};
    // A text with a single "ConfirmText" line is read into the first entry.
    std::array<Field<DString>, kLevelCount> m_confirmTexts = MakeFieldGroup<Field<DString>, kLevelCount>("ConfirmText", 20);
    Field<IOValueKind> m_ioCurrentLevel{"IOCurrentLevel"};
    Field<DString> m_passwordRunProg{"PasswordRunProg", 8};
    Field<IOValueKind> m_ioLoginLevel{"IOLoginLevel"};
    Field<DBoolean> m_autoLogin{"AutoLogin"};

    // The level names never make two password objects differ.
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
