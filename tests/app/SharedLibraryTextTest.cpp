#include "tests/app/AppTestSupport.h"

#include "adapters/core/TObject.h"
#include "core/DMultiLangString.h"
#include "drivers/DriverSelection.h"
#include "model/DTextLibrary.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/ControlBinding.h"

#include <array>

namespace {

// TARVIK 30 V4.00, a model with the multi-language setup.
constexpr std::uint32_t kMultiLanguageModel = 111;

// The multi-language setup's adapter as far as the language mode asks for it.
class MultiLanguageSetup : public TObject
{
public:
    using TObject::TObject;
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
};

// A dialog whose three bindings show three multi-language texts.
class ThreeTextsDialog : public CDiaGeneral
{
public:
    bool GetBinding(int index, ControlBinding& binding) override
    {
        if (index < 0 || index >= int(texts.size()))
            return false;
        binding.SetField11(*texts[std::size_t(index)]);
        return true;
    }

    std::array<DMultiLangString*, 3> texts{};
};

// Two controls showing one library text in a project with 16-bit texts: a change of either is
// stored as a text of its own.
TEST_F(AppTest, ALibraryTextThatAnotherBindingShowsIsADuplicateName)
{
    const std::unique_ptr<Terminal> model = CreateTerminal(kMultiLanguageModel);
    ScopedCreator<AdapterCreator> multiLanguage(AdapterCreators(),
                                                model->GetAdapterVariantName(AdapterKind::SetupMultiLanguage),
                                                &CreateAdapter<MultiLanguageSetup>);
    StartApp();
    NewProjectOf(kMultiLanguageModel);
    DProject* project = GetProject();
    ASSERT_NE(project, nullptr);
    project->Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.SetValue(true);
    DTextLibraryTable language(true);
    language.SetNumber(DTextLibraryTable::kFirstUserLanguage);
    language.m_uniCode.SetValue(true);
    DTextLibraryTable* table = project->Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language);
    ASSERT_NE(table, nullptr);
    project->BuiltTextIndex().Invalidate();
    ASSERT_TRUE(project->IsUnicodeCharacterSet());
    const std::uint32_t shared = 1;
    const std::uint32_t own = 2;

    DMultiLangString first("First");
    DMultiLangString second("Second");
    DMultiLangString third("Third");
    first.SetTextNumber(shared);
    second.SetTextNumber(shared);
    third.SetTextNumber(own);
    ThreeTextsDialog dialog;
    dialog.texts = {&first, &second, &third};
    const auto duplicate = [&dialog](int index) {
        ControlBinding binding;
        return dialog.GetBinding(index, binding) && dialog.IsDuplicateName(index, binding);
    };
    EXPECT_TRUE(duplicate(0));
    EXPECT_TRUE(duplicate(1));
    EXPECT_FALSE(duplicate(2));

    // Not while multi-language editing shows the index numbers, nor in an 8-bit project, nor for a
    // local text.
    GetMain()->showIndex = true;
    EXPECT_FALSE(duplicate(0));
    GetMain()->showIndex = false;
    table->m_uniCode.SetValue(false);
    EXPECT_FALSE(duplicate(0));
    table->m_uniCode.SetValue(true);
    second.SetTextNumber(0);
    EXPECT_FALSE(duplicate(0));
}

} // namespace
