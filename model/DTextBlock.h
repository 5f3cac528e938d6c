#pragma once

#include "core/DFScreenSize.h"
#include "model/DBlock.h"
#include "model/DTxObject.h"
#include "model/StaticTextEdit.h"

#include <memory>
#include <string>
#include <vector>

class DTxStaticChar;
class DTxStaticString;
class TextBlockTyping;
class TTextBlockRules;

// A screen of character cells: text-block objects stand at a row and a column. It adds the row
// width (0: rows of free length, each ended by a line end) to the block header, and lays its
// objects out: they are kept in row and column order, never overlap, and adjacent fixed text is
// kept as few static strings as the merge limits allow.
class DTextBlock : public DBlock
{
public:
    // The limits of the static text normal form: the widest gap of blanks that two pieces of
    // fixed text are joined over, and the longest static string.
    struct MergeLimits
    {
        std::uint32_t gap = 8;
        std::uint32_t longest = 255;
    };

    // Sets the merge limits for a scope and puts the previous ones back at its end.
    class ScopedMergeLimits
    {
    public:
        explicit ScopedMergeLimits(MergeLimits limits) : m_previous(s_limits) { s_limits = limits; }
        ~ScopedMergeLimits() { s_limits = m_previous; }
        ScopedMergeLimits(const ScopedMergeLimits&) = delete;
        ScopedMergeLimits& operator=(const ScopedMergeLimits&) = delete;

    private:
        MergeLimits m_previous;
    };

    // Offered and checked by the terminal's text-block adapter.
    class BlockWidthField : public DUnsigned
    {
    public:
        BlockWidthField() : DUnsigned("Blockwidth") {}
        bool IsAvailable() const override;
        bool IsValid() const override;
        bool IsValidText(std::string_view text) const override;
    };

    // The terminal text screen the block is made for; offered where IsScreenSizeOffered says so.
    class ScreenSizeField : public DFScreenSize
    {
    public:
        bool IsAvailable() const override;
    };

    static const RuntimeClass kRuntimeClass;

    DTextBlock();
    explicit DTextBlock(std::uint32_t number);

    ~DTextBlock() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    // Loading repairs overlapping objects (and says so); storing changes nothing.
    void Serialize(Archive& archive) override;
    void CopyFrom(const DBase& source) override;
    // Reads as a block does: a failing part fails the read. Overlaps are repaired.
    bool ReadText(TextFormFile& file) override;
    bool IsSupportedByTerminal() const override;
    bool Verify(std::uint32_t context) override;
    // After the block purge: fits the width and screen size to the display and clears the options
    // the terminal does not offer for the block.
    bool PurgeUnsupported(bool apply) override;
    std::unique_ptr<DBase> DetachAt(Position& position) override;
    bool DeleteAll() override;
    std::uint32_t GetType() const override { return kTypeTextBlock; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DTextBlock>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override;
    bool AcceptsChildType(std::uint32_t type) const override;
    // An archive may give a text block only text-block objects.
    bool HoldsChildType(std::uint32_t type) const override { return AcceptsChildType(type); }
    bool IsTextBlock() const override { return true; }
    // The block header and the screen size; the row width and the objects stay.
    void CopyBlock(const DBlock& source) override;
    bool RefreshTexts() override { return RemeasureObjects(); }
    void AdjustLanguageTexts() override { UpdateLanguageTexts(); }
    void RelayoutTexts(bool converting) override;
    // The block listing, the picture of its rows as text lines, then the objects' listings.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // Unless the listing is compact, a text block starts a page and stays on it.
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;

    // Whether the terminal lets a text block choose its screen size: its text-block adapter offers
    // it where the display has a large text grid.
    static bool IsScreenSizeOffered();

    // The rules of the current terminal's text-block adapter; null when the model has none.
    static const TTextBlockRules* GetTextBlockRules();
    // Whether the current project keeps a language in the Unicode character set: the block then lays
    // its texts out by the Unicode rules, whichever language is current.
    static bool IsUnicodeProject();
    // Whether the language now current is 16-bit: an object goes into a fixed text, or over one,
    // only where it is not.
    static bool IsUnicodeLanguageCurrent();
    static MergeLimits GetMergeLimits() { return s_limits; }

    std::uint32_t GetBlockWidth() const { return m_blockWidth.GetValue(); }
    // The field itself: setting it moves no object (SetBlockWidth does).
    BlockWidthField& GetBlockWidthField() { return m_blockWidth; }
    const BlockWidthField& GetBlockWidthField() const { return m_blockWidth; }
    ScreenSizeField& GetScreenSizeField() { return m_screenSize; }
    const ScreenSizeField& GetScreenSizeField() const { return m_screenSize; }
    // Compares the objects: fixed text character by character (blanks skipped), other objects by
    // their own comparison. Reports the first difference with the check-all switch on.
    bool CompareContents(const DTextBlock& other) const;

    // ---- Layout: queries ----
    bool IsValidPosition(int row, int col) const;
    // The first object that does not end before the cell; null when none. Leaves the block's list
    // position on it (at the end when null), where the editing operations insert.
    DTxObject* FindAtOrAfter(std::uint32_t row, std::uint32_t col);
    // Where the last FindAtOrAfter left the list: a walk from the object found goes on from here.
    Position GetFoundPosition() const { return m_listPosition; }
    DTxObject* GetObjectAt(std::uint32_t row, std::uint32_t col);
    // The characters of a row in columns col1 to col2, trailing blanks cut (dynamic objects show
    // their placeholders); false, with an empty text, once the last object ends before the cell.
    bool GetRowText(std::uint32_t row, std::uint32_t col1, std::uint32_t col2, std::string& text);
    // The column after the last character of a row (a line end not counted); 0 for an empty row.
    std::uint32_t GetRowLength(std::uint32_t row);
    void MovePosition(TxCell& cell, int n);
    TxCell GetNextCell(TxCell cell, char typed) const;
    bool CanInsertAt(std::uint32_t row, std::uint32_t col, bool asStaticText);
    bool CanOverwriteAt(std::uint32_t row, std::uint32_t col, bool asStaticText);
    bool HasTooManyRows() const;
    // The editor's warning: true (after the message) when the block has too many rows.
    bool WarnTooManyRows() const;
    std::size_t CountDynamicObjects() const;
    static bool IsAllowedChar(char character);
    // Terminal bytes of the padding that reaching a cell would add.
    std::uint32_t EstimateFillSize(std::uint32_t row, std::uint32_t col);

    // ---- Layout: editing (positions come back as the cell after the inserted text) ----
    bool InsertObject(std::unique_ptr<DTxObject> object);
    bool InsertObjectAt(TxCell& cell, std::unique_ptr<DTxObject> object);
    bool MoveObject(std::unique_ptr<DTxObject> object);
    bool PlaceObject(TxCell& cell, std::unique_ptr<DTxObject> object);
    // The text in the terminal's 8-bit characters; a 16-bit language typed in takes the letters as
    // given instead, where there are as many.
    bool InsertString(TxCell& cell, std::string_view text, std::u16string_view letters = {});
    bool InsertChar(TxCell& cell, char character);
    bool TypeChar(TxCell& cell, char character);
    // The end cell is not included.
    bool DeleteRange(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2, std::uint32_t col2);
    // Before typing over the cells start to end: the fixed texts there lose their letters of the
    // language typed in and keep every other language's, as any edit in one language does; the
    // first of them reaches back to start, so that what is typed there goes into it. False, with
    // nothing changed, unless texts are typed in several languages and the cells hold fixed text and
    // blanks only, on one row of free length, every later text's letters of the language typed in
    // ending among them.
    bool ClearForTyping(TxCell start, TxCell end);
    bool DeleteChar(std::uint32_t row, std::uint32_t col);
    // A new block holding the range's objects from (0, 0) on, closed by an end-of-block marker.
    // While typing, its fixed texts hold every language's letters and refer to no entry. This block's
    // fixed text is normalised at (0, 0) afterwards.
    std::unique_ptr<DTextBlock> CopyRange(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2, std::uint32_t col2);
    // The same copy with this block's layout left as it is: a look at the range that changes nothing.
    std::unique_ptr<DTextBlock> CopyRangeAsIs(std::uint32_t row1, std::uint32_t col1, std::uint32_t row2,
                                              std::uint32_t col2);
    bool PasteBlock(TxCell& cell, DTextBlock& source);
    bool ShiftObjects(std::uint32_t row, std::uint32_t col, int rows, int cols);
    bool PrepareCell(std::uint32_t row, std::uint32_t col);
    bool RemoveAt(Position& position);
    bool RemoveObject(DTxObject* object);
    // Changes the row width and moves the objects; carried follows the objects.
    void SetBlockWidth(std::uint32_t width);
    void SetBlockWidth(std::uint32_t width, TxCell& carried);

    // ---- Layout: whole block ----
    void NormalizeAt(std::uint32_t row, std::uint32_t col);
    // Mode 0 breaks the run of static text at position into characters; mode 1 merges it.
    bool MergeStaticText(Position position, int mode);
    bool AdjustAllText(int mode);

    // Fills the block from its section of a text-block description (the file stands on the
    // section line): header keys, the function keys, the screen text with its "#handle" references
    // and the object sections. Answers the stream's state at the end (0 at the end of input), or 1 when the
    // section is not a text block's or the import stops early (a special block places no object).
    int ImportDescription(TextFormFile& file);
    void SortObjects();
    bool RemeasureObjects();
    // Deletes every object that starts before the end of the one before it in every language;
    // answers how many.
    int RemoveOverlaps();
    // Ends each row of free length that no line end ends with one (16-bit texts end their rows with
    // none); a line end moves the rest of its row to the next.
    void InsertLineEnds();
    // After a change of language or a read: sorts the objects and lays all fixed text out again.
    void UpdateLanguageTexts();
    void RemoveLineEnds();
    void RemoveLineEndChars();
    void PaintRange(TextCellSink& sink, int row1, int col1, int row2, int col2);

    // The editor's hints where searches start: the object before a cell.
    void SetCursorReference(std::uint32_t row, std::uint32_t col);
    void SetSelectionReference(std::uint32_t row, std::uint32_t col);
    // Clears the hints that name object (every hint for null).
    void ForgetObject(const DBase* object);
    // The editor that hears of removed objects (not owned).
    void SetListener(TextBlockListener* listener) { m_listener = listener; }

    // ---- Typing by the text block editor (see TextBlockTyping) ----
    // Begins it unless it is going on; nothing where the project keeps no texts in languages.
    void BeginTyping();
    // The text library takes what was typed; nothing when no typing is going on.
    void EndTyping();
    TextBlockTyping* GetTyping() const { return m_typing.get(); }
    // How the block lays its fixed texts out now.
    TextGeometry GetGeometry() const;

protected:
    bool PrintScreenSize(PrintContext& context) override;

private:
    static bool EnumTextBlockFields(DBase& object, int index, FieldRef& ref);
    void InitializeTextBlock();
    void StoreWidth(std::uint32_t width) { m_blockWidth.SetValue(width); }

    DTxObject* Tx(Position position) const { return static_cast<DTxObject*>(GetAt(position)); }
    // Inserts before position (at the end for none) and answers the new child's position.
    Position InsertChild(Position before, std::unique_ptr<DBase> child);
    void RemoveChild(Position position);
    // The used length of a string's row as a column; -1 when the string has no text there.
    int GetStringRowLength(const DTxStaticString& string, std::uint32_t row) const;
    bool CanMerge(const DTxObject& first, const DTxObject& next) const;
    std::int64_t GetGap(const DTxObject& first, const DTxObject& next) const;
    void InsertIntoList(std::uint32_t row, std::uint32_t col, std::unique_ptr<DTxObject> object);
    bool MergeRun(Position& position);
    void BreakRun(Position& position);

    // ---- While typing (m_typing): fixed text in every language
    // Fixed text the layout makes: while typing, text typed now.
    std::unique_ptr<DTxStaticChar> MakeChar(char character, TxCell cell) const;
    std::unique_ptr<DTxStaticString> MakeString(std::string_view text, TxCell cell, std::u16string_view letters = {}) const;
    static std::unique_ptr<DTxStaticString> MakeString(std::unique_ptr<StaticTextEdit> edit, TxCell cell);
    StaticTextEdit& EditOf(DTxObject& text);
    // Whether the character typed over the character at the index is that character already.
    bool IsTypedOver(DTxObject& text, std::size_t index, char character);
    // The normal form of a run of fixed text, each step made in every language or not at all.
    bool MergeTypedRun(Position& position);
    bool TrimTyped(DTxStaticString& string);
    bool SplitTypedRun(Position position, DTxStaticString& string);
    bool JoinTyped(Position& position, Position next, DTxObject& object, DTxObject& following);
    bool ContinueTypedText(DTxObject* following, TxCell& cell, bool inserting);
    // As the typing ends, the blanks at either end of a typed string go (ContinueTypedText kept them).
    void TrimTypedTexts();
    // A fixed text typed into a string changes the string in the language typed in; what follows
    // moves by the cells the string grew. False when no string holds the cell.
    bool InsertIntoTypedString(TxCell& cell, DTxObject& typed);
    // A range inside one string, not the whole of it, is deleted from the language typed in; false
    // for any other range.
    bool DeleteInTypedString(TxCell start, TxCell end);
    // Cuts a string where an object goes in: the string keeps the head, the answer holds the tail at
    // the cell of the index (null when it has no text).
    std::unique_ptr<DTxStaticString> CutForObject(DTxStaticString& string, std::size_t index, TxCell objectCell);
    // Objects that a text reaches into after a change move on past its cells, in every language.
    void KeepApart(TxCell from);
    // Keeps the objects apart from a cell on at the end of a scope.
    class KeptApart
    {
    public:
        KeptApart(DTextBlock& block, TxCell from) : m_block(block), m_from(from) {}
        ~KeptApart() { m_block.KeepApart(m_from); }
        KeptApart(const KeptApart&) = delete;
        KeptApart& operator=(const KeptApart&) = delete;

    private:
        DTextBlock& m_block;
        TxCell m_from;
    };
    // Breaks the static text into pieces that keep their cells whatever the width: into single
    // characters, or, while typing, into each text's rows and line ends in every language.
    void BreakStaticText();
    void BreakTypedRun(Position& position);
    // Typing goes on while the whole block changes, so that every language's text comes along:
    // begun for the scope unless it was going on, and then ended at its end.
    class EveryLanguage
    {
    public:
        explicit EveryLanguage(DTextBlock& block) : m_block(block), m_began(!block.m_typing) { m_block.BeginTyping(); }
        ~EveryLanguage()
        {
            if (m_began)
                m_block.EndTyping();
        }
        EveryLanguage(const EveryLanguage&) = delete;
        EveryLanguage& operator=(const EveryLanguage&) = delete;

    private:
        DTextBlock& m_block;
        bool m_began;
    };
    void RestoreLostLineEnds();
    void FreeToFixed(std::uint32_t width, TxCell& carried);
    void FixedToFree(TxCell& carried);
    void RepairOverlaps();
    bool VerifyLayout();
    void PurgeWidth();

    static MergeLimits s_limits;

    BlockWidthField m_blockWidth;
    ScreenSizeField m_screenSize;
    Position m_listPosition;        // where FindAtOrAfter left the list
    Position m_cursorReference;     // hints, never stored
    Position m_selectionReference;
    TextBlockListener* m_listener = nullptr;  // not owned
    std::unique_ptr<TextBlockTyping> m_typing;
    bool m_layingOut = false;  // AdjustAllText lays every text out again: nothing is being typed
};
