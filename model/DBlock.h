#pragma once

#include "core/DContainer.h"
#include "core/DFColor.h"
#include "core/DIOValue.h"
#include "model/RuledField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DKeyField;
class ObjectAdapter;
class PrintSelection;
class TBlockRules;

// One screen of the terminal: a numbered, named container of block objects with the header
// settings that show, print and mail it, its password, colours, background block, cursor and
// options, and its own function keys and key field. What a header field may hold and whether the
// terminal offers it is the current terminal's block adapter's decision.
class DBlock : public DContainer, protected FieldJudge
{
public:
    // The header fields by their index in the field table.
    enum Field : int {
        kNo, kName, kIODisplay, kIOPrinter, kIOPrCompl, kPrComplIOReset, kStatusWord, kPassword, kBgColor,
        kFgColor, kSecurityLevel, kPreloadBlock, kPreloadBlockNo, kCursorColor, kCursorThickness,
        kMailToSignal, kIOMailCompl, kMailComplIOReset, kMailTo, kMailAttach, kRecipeDirectory,
        kFieldCount
    };

    // Status word bits: option k is bit 1 << (k - 1) up to option 7; options 8 and 9 take the bit one
    // lower, so options 7 and 8 share 0x40.
    static constexpr std::uint32_t kStatusCursorOff = 0x01;
    static constexpr std::uint32_t kStatusRemoveUnusedOrNoPrev = 0x40;
    static constexpr std::uint32_t kStatusNoEnter = 0x80;

    class NoField : public RuledField<DUnsigned>
    {
    public:
        using RuledField::RuledField;
        void Increment() { SetValue(GetValue() + 1); }
    };

    class BlockNameField : public RuledText<DString, kKindName>
    {
    public:
        using RuledText::RuledText;
        // Sets the text and answers it in the stored form.
        std::string ReformatText(std::string_view text) { return SetTextNormalized(text); }
    };

    // The I/O signals of the header.
    using IOField = RuledField<DIOValue>;

    static const RuntimeClass kRuntimeClass;

    DBlock();
    explicit DBlock(std::uint32_t number);
    ~DBlock() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    bool Verify(std::uint32_t context) override;
    bool IsEquivalent(const DBase& other) const override;
    // The block's section: fields, then one level deeper the key container, the key field (where
    // the terminal has key fields) and the objects.
    bool WriteText(TextFormFile& file) override;
    // Nested sections of other types than keys, key field and accepted objects are skipped.
    bool ReadText(TextFormFile& file) override;
    // The adapter of the block's kind writes the block and its objects.
    bool WriteToTerminal(TransferMessage& message) override { return DBase::WriteToTerminal(message); }
    bool ReadFromTerminal(TransferMessage& message) override { return DBase::ReadFromTerminal(message); }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DBlock>(); }
    // "<type> <number>".
    std::string GetTypeDisplayName() const override;
    bool PurgeUnsupported(bool apply) override;
    FieldEnumerator GetFieldEnumerator(int level) const override;
    // The block's own I/O, its objects', then its keys'; stops at the first that fails.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    // The block's own addresses, its objects', its keys' and its key field's, each re-expressed in
    // the current driver's notation.
    bool CheckIOAddresses() override;
    // The objects' block jumps, then the block's function keys'.
    bool LinkMacroEvents(BlockReferenceSink& sink) override;
    // The block listing: the header, its signals and options, then the keys and the key field.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // "PrintAll" 1 selects every block, 0 none, any other value the numbers "PrintFrom" to "PrintTo".
    bool IsSelectedForPrint(PrintContext& context, const PrintSelection& selection) override;
    // The block's own size counts whether it holds objects: once measured, it is measured again
    // when the first object comes or the last one goes, and the holder is told.
    void AdjustChildrenSize(int delta) override;
    void RecalcSize() override;

    // Copies the header of another block (fields, keys, key field); the number and objects stay.
    virtual void CopyBlock(const DBlock& source);
    virtual bool IsGraphicBlock() const { return false; }
    virtual bool IsTextBlock() const { return false; }
    virtual bool IsSystemBlock() const { return false; }
    // Re-measures the texts and fonts of the block's objects after a language or model change;
    // true when any object changed. The block kinds with text objects fill it.
    virtual bool RefreshTexts() { return false; }
    // Applies the current language's texts again: a text block sorts its objects, forgets its
    // cursor and selection and adjusts all its texts; the other kinds re-measure them.
    virtual void AdjustLanguageTexts() { RefreshTexts(); }
    // Lays the block out anew when the project's texts move into the text library: a text block
    // forgets its cursor and selection, re-splits its static strings and renumbers its objects,
    // and while converting adjusts its text objects to the layout.
    virtual void RelayoutTexts(bool /*converting*/) {}
    std::uint32_t GetBlockNumber() const override { return GetNumber(); }

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    // No check, no modified mark.
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }

    // The function keys of the block; null when they could not be made (the block is then marked
    // not valid). Any container of type 22 the object registry makes.
    DContainer* GetKeyContainer() const { return m_keyContainer.get(); }
    DKeyField* GetKeyField() const { return m_keyField.get(); }
    // The key field's texts are the block's own: they travel with it.
    DBase* GetHeldTextObject() override;

    // The current terminal's block adapter; null without a terminal or when the model has none.
    static const TBlockRules* GetBlockAdapter();
    // The block rules an adapter answers (the base rules when it answers none); null for no adapter.
    // The rules an adapter answers; the base rules for a model whose adapter is not built here.
    static const TBlockRules* RulesOf(const ObjectAdapter* adapter, bool modelHasKind);
    // Characters of a number entry in the block dialogs ("No", "PreloadBlockNo", "CursorThickness").
    static int GetNumberEntryWidth();
    // Sets a field from a text and answers the field's resulting text.
    static std::string ReformatFieldText(DDataField& field, std::string_view text);


    // The header field table (this class's level of the field enumerator).
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
    DDataField& GetHeaderField(Field field) const;
    // Copies the header fields of another block, whatever the kinds of the two blocks.
    void CopyHeaderFields(const DBlock& source);
    // The header fields, the key list and the key field of another block.
    void CopyHeaderParts(const DBlock& source);
    // The header comparison (fields, keys, key field) without the report of the result.
    bool CompareBody(const DBlock& other) const;

    NoField& GetNoField() { return m_no; }
    BlockNameField& GetNameField() { return m_name; }
    const DDataField& GetIODisplayField() const { return m_ioDisplay; }
    std::uint32_t GetStatusWord() const { return m_statusWord.GetValue(); }
    DFColor& GetBgColorField() { return m_bgColor; }
    DFColor& GetFgColorField() { return m_fgColor; }

protected:
    bool IsFieldOffered(int fieldId) const override;
    bool CheckFieldValue(int fieldId, const DDataField& candidate) const override;
    std::size_t GetFieldMaxLength(int fieldId) const override;

protected:
    // Clears the status-word bits of options the block adapter does not offer for the block; true
    // when one was cleared.
    bool ClearUnofferedOptions();
    // The project test's message when the block holds more dynamic objects than the model allows per
    // block; empty within the limit or when the model sets none.
    std::string TooManyObjectsMessage(std::size_t dynamicCount) const;
    // The block listing's screen size line; only the text block has one.
    virtual bool PrintScreenSize(PrintContext&) { return true; }

private:
    void InitializeBlock();
    // Makes the key container and key field anew, owned by this block.
    void CreateSubObjects();
    void AdoptSubObjects(std::unique_ptr<DBase> keyContainer, std::unique_ptr<DBase> keyField);

    NoField m_no{*this, kNo, "No"};
    BlockNameField m_name{*this, kName, "Name"};
    RuledField<DFIODisplay> m_ioDisplay{*this, kIODisplay};
    RuledField<DFIOPrinter> m_ioPrinter{*this, kIOPrinter};
    IOField m_ioPrCompl{*this, kIOPrCompl, "IOPrCompl"};
    RuledField<DBoolean> m_prComplIOReset{*this, kPrComplIOReset, "PrComplIOReset"};
    RuledField<DUnsigned> m_statusWord{*this, kStatusWord, "StatusWord"};
    RuledText<DString, kKindPassword> m_password{*this, kPassword, "Password"};
    RuledField<DFBgColor> m_bgColor{*this, kBgColor, 15u};
    RuledField<DFFgColor> m_fgColor{*this, kFgColor, 0u};
    RuledField<DUnsigned, kKindSecurityLevel> m_securityLevel{*this, kSecurityLevel, "SecurityLevel"};
    RuledField<DBoolean> m_preloadBlock{*this, kPreloadBlock, "PreloadBlock"};
    RuledField<DUnsigned> m_preloadBlockNo{*this, kPreloadBlockNo, "PreloadBlockNo"};
    RuledField<DFColor> m_cursorColor{*this, kCursorColor, "CursorColor", 15u};
    RuledField<DUnsigned> m_cursorThickness{*this, kCursorThickness, "CursorThickness", 0u, 65535u, 1u};
    IOField m_mailToSignal{*this, kMailToSignal, "MailToSignal"};
    IOField m_ioMailCompl{*this, kIOMailCompl, "IOMailCompl"};
    RuledField<DBoolean> m_mailComplIOReset{*this, kMailComplIOReset, "MailComplIOReset"};
    RuledText<DString> m_mailTo{*this, kMailTo, "MailTo"};
    RuledText<DString> m_mailAttach{*this, kMailAttach, "MailAttach"};
    RuledField<DUnsigned> m_recipeDirectory{*this, kRecipeDirectory, "RecipeDirectory"};

    std::unique_ptr<DContainer> m_keyContainer;
    std::unique_ptr<DKeyField> m_keyField;
    std::optional<bool> m_measuredWithObjects;  // unset until the block's own size is measured
};
