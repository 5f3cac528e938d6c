/*
 * Carries out copy, cut, paste and delete for what is selected in the block diagram, on the
 * project and the diagram together. The Can... queries decide whether a command has anything to
 * work on, and Cut and Delete both end in DeleteSelection. That one deletes the objects behind
 * selected arrows first and the selected blocks second. An arrow holds a plain pointer to the
 * object that reports it, so the arrow leaves the diagram before that object is deleted from the
 * project.
 */
#include "blockmanager/BlockDiagramEditing.h"

#include "blockmanager/BlockDiagram.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGrGroup.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "platform/UserInteraction.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"
#include "uikit/ProjectClipboard.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "views/BlockClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

enum : unsigned {
    kStringNoClipboard = 611,
    kStringDeleteQuestion = 10086,
    kStringDeleteCaption = 11010,
    kStringCutNotCopied = 27015,
    kStringCutCaption = 27016,
};

bool IsCopyable(const DBlock* block)
{
    // Null answers false, so the result of a lookup can be passed in unchecked.
    return block && !block->IsSystemBlock();
}

std::string GroupName(DGrGroup& group)
{
    FieldRef ref;
    for (int index = 0; DGrGroup::EnumFields(group, index, ref); ++index)
        if (std::strcmp(ref.field->GetKeyName(), "Name") == 0)
            return ref.field->GetText();
    // A group without a "Name" field gives an empty name.
    return {};
}

// The group among members (nested groups searched) that holds object directly, and the group
// holding that one (null when it is a member of the block itself).
DGrGroup* FindHolder(DGrGroup& group, const DBase* object, DGrGroup*& holderOfGroup)
{
    std::ptrdiff_t position = 0;
    for (DGrObject* member = group.GetFirstObject(position); member; member = group.GetNextObject(position)) {
        if (member == object)
            return &group;
        if (auto* inner = dynamic_cast<DGrGroup*>(member); inner && member->IsGroup())
            if (DGrGroup* found = FindHolder(*inner, object, holderOfGroup)) {
                // Set only on the level directly above the group found. With object in C, C in B
                // and B in A, a search from A returns C and sets the holder to B; back in A the
                // inner group is B, not C, so nothing changes. The caller must pass the holder in
                // as null.
                if (found == inner && !holderOfGroup)
                    holderOfGroup = &group;
                return found;
            }
    }
    return nullptr;
}

// A group left with only its static text: the text was the label of the deleted object.
bool HoldsOnlyStaticText(const DGrGroup& group)
{
    std::ptrdiff_t position = 0;
    const DGrObject* first = group.GetFirstObject(position);
    // An empty group answers false, as it has no first object.
    return first && group.GetRecords().size() == 1 && first->GetType() == kTypeGrStaticText;
}

} // namespace

BlockDiagramEditing::BlockDiagramEditing(DProject& project, BlockDiagram& diagram, QWidget& view)
    : m_project(project), m_diagram(diagram), m_view(view)
{
}

DBlockContainer* BlockDiagramEditing::Blocks() const
{
    // Null when the project has no such part or it is of another type.
    return dynamic_cast<DBlockContainer*>(m_project.GetPart(ProjectContents::kBlockList));
}

bool BlockDiagramEditing::IsDeletableBlock(const DBlock* block) const
{
    // Stricter than copying: the block must also be an ordinary member.
    return IsCopyable(block) && block->IsOrdinaryBlockMember();
}

bool BlockDiagramEditing::IsDeletableReference(const BlockReference& reference) const
{
    // An arrow without a source has no object to delete, and macro event jumps stay even though
    // they may have one.
    return reference.source && reference.kind != BlockReferenceSink::kMacroEventJump;
}

bool BlockDiagramEditing::CanCopy() const
{
    const DBlockContainer* blocks = Blocks();
    for (const auto& node : m_diagram.Nodes())
        if (node->selected && node->block && blocks && IsCopyable(blocks->FindBlock(node->number)))
            return true;
    return false;
}

bool BlockDiagramEditing::CanCut() const
{
    for (const auto& node : m_diagram.Nodes())
        if (node->selected && IsDeletableBlock(node->block))
            return true;
    return false;
}

bool BlockDiagramEditing::CanDelete() const
{
    if (CanCut())
        return true;
    // The Unref node's own arrows are kept in a separate list and do not count here.
    for (const auto& reference : m_diagram.References())
        if (reference->selected && IsDeletableReference(*reference))
            return true;
    return false;
}

bool BlockDiagramEditing::CanPaste() const
{
    // Only a block container enables pasting; the picture that Copy places does not.
    return ClipboardHasObject(kTypeBlockContainer);
}

bool BlockDiagramEditing::CopyBlocks()
{
    std::vector<std::uint32_t> numbers;
    // Pseudo-nodes have no block and are left out; a selected system block's number is still
    // passed on.
    for (const auto& node : m_diagram.Nodes())
        if (node->selected && node->block)
            numbers.push_back(node->number);
    return CopyBlocksToClipboard(Blocks(), numbers);
}

QImage BlockDiagramEditing::Picture() const
{
    // One diagram unit becomes one pixel. With the default pitches of 250 and 30, maxColumn 3 and
    // rowCount 10 give 4 * 250 = 1000 by 11 * 30 = 330 pixels.
    QImage picture(int((m_diagram.maxColumn + 1) * std::uint32_t(m_diagram.columnPitch)),
                   int((m_diagram.rowCount + 1) * std::uint32_t(m_diagram.rowPitch)), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::white);
    const double dotsPerMeter = 100.0 / 2.54;
    // Set before the painter is opened, because fonts given in points are sized by the image's
    // resolution. At 96 dpi this gives 3780 dots per meter, so texts come out as large as in the
    // view.
    picture.setDotsPerMeterX(int(m_view.logicalDpiX() * dotsPerMeter + 0.5));
    picture.setDotsPerMeterY(int(m_view.logicalDpiY() * dotsPerMeter + 0.5));
    QPainter painter(&picture);
    m_diagram.DrawAll(painter);
    return picture;
}

bool BlockDiagramEditing::PlacePicture(bool besideBlocks)
{
    auto data = std::make_unique<QMimeData>();
    data->setImageData(Picture());
    // Beside copied blocks the clipboard keeps them; otherwise the picture replaces its content.
    if (besideBlocks)
        if (const QMimeData* held = QApplication::clipboard()->mimeData())
            for (const QString& format : held->formats())
                if (!data->hasFormat(format))
                    data->setData(format, held->data(format));
    if (PlaceOnClipboard(std::move(data)))
        return true;
    QApplication::beep();
    ShowMessage(LoadResString(kStringNoClipboard), FromQt(QApplication::applicationName()),
                MessageIcon::Exclamation);
    return false;
}

bool BlockDiagramEditing::Copy()
{
    const bool withBlocks = CanCopy();
    // The blocks go first, since PlacePicture merges what the clipboard already holds into its own
    // data.
    const bool copied = withBlocks && CopyBlocks();
    // A failed picture beside the blocks may have taken them off the clipboard as well.
    const bool placed = PlacePicture(copied);
    // With blocks selected both steps must succeed, which is what Cut relies on. Without blocks
    // the answer is true even if the picture failed; PlacePicture has then told the user.
    return withBlocks ? copied && placed : true;
}

void BlockDiagramEditing::Cut()
{
    if (!CanCut())
        return;
    // Only what reached the clipboard may go from the project.
    if (!Copy()) {
        ShowMessage(LoadResString(kStringCutNotCopied), LoadResString(kStringCutCaption), MessageIcon::Exclamation);
        return;
    }
    // Cut takes blocks only, so selected arrows are released before the deletion. DeleteSelection
    // may select those leading to the deleted blocks again when editDelRef is set.
    for (const auto& reference : m_diagram.References())
        reference->selected = false;
    DeleteSelection();
}

int BlockDiagramEditing::Paste()
{
    return CanPaste() ? PasteBlocksFromClipboard(nullptr, &m_view) : 0;
}

void BlockDiagramEditing::Delete()
{
    if (!CanDelete())
        return;
    if (ShowMessage(LoadResString(kStringDeleteQuestion), LoadResString(kStringDeleteCaption),
                    MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::No) == MessageResult::Yes)
        DeleteSelection();
}

void BlockDiagramEditing::ForgetSource(const DBase* source)
{
    // One object can report several jumps, so all arrows with this source go. RemoveReference
    // hands over ownership and the result is dropped here, which destroys the arrow: a caller's
    // BlockReference with this source is dangling afterwards. The list has changed too, hence the
    // new scan after each hit.
    for (bool removed = true; removed;) {
        removed = false;
        for (const auto& reference : m_diagram.References())
            if (reference->source == source) {
                m_diagram.RemoveReference(reference.get());
                removed = true;
                break;
            }
    }
}

void BlockDiagramEditing::ClearKeyFieldLabels(DBlock& block, std::uint32_t keyNumber)
{
    const Terminal* terminal = GetCurrentTerminal();
    const TFKey* keys = terminal ? terminal->GetKeyFieldKeys() : nullptr;
    DKeyField* field = block.GetKeyField();
    // A key outside the terminal's key field range has no entry; the label groups below are still
    // looked for.
    if (field && keys && DKeyField::GetKeyFieldAdapter() && int(keyNumber) >= keys->GetFirst() &&
        int(keyNumber) < keys->GetFirst() + keys->GetCount()) {
        // Entries count from the first key: with GetFirst() 1 and GetCount() 24, key 5 is entry 4,
        // and key 25 fails the test above.
        const int entry = int(keyNumber) - keys->GetFirst();
        // Detached from the text library first, so that emptying them changes no library text.
        for (DKeyField::TextField* text : {field->GetLower(entry), field->GetUpper(entry)})
            if (text)
                text->SetTextNumber(0);
        field->ReformatLowerText(entry, "");
        field->ReformatUpperText(entry, "");
    }
    char name[32];
    // Key 5 gives "BDiaKFld_F5". The whole name is compared, so clearing key 1 leaves the group of
    // key 12 alone.
    std::snprintf(name, sizeof name, "BDiaKFld_F%u", keyNumber);
    for (bool deleted = true; deleted;) {
        deleted = false;
        DContainer::Position position;
        for (DBase* child = block.GetFirst(position); child; child = block.GetNext(position)) {
            auto* group = dynamic_cast<DGrGroup*>(child);
            if (group && child->GetType() == kTypeGrGroup && GroupName(*group) == name) {
                // The walk is given up after a deletion and starts over, so no position is used
                // past a change of the container.
                DContainer::Position at = block.Find(child);
                block.DeleteAt(at);
                deleted = true;
                break;
            }
        }
    }
}

bool BlockDiagramEditing::DeleteKeyJump(BlockReference& reference, DBlock& block)
{
    // Key and number are read out now because ForgetSource destroys the reference. The cast relies
    // on DeleteSourceOf having checked the type.
    const DBase* key = reference.source;
    const std::uint32_t number = static_cast<const DKey*>(key)->GetNumber();
    if (m_diagram.Options().editDelKeyField)
        ClearKeyFieldLabels(block, number);
    // Only a key held by this block's own container is removed; otherwise the arrow stays and the
    // answer is false.
    auto* keys = dynamic_cast<DKeyContainer*>(block.GetKeyContainer());
    if (!keys || !keys->Find(key))
        return false;
    ForgetSource(key);
    keys->RemoveByNumber(number);
    return true;
}

bool BlockDiagramEditing::DeleteSourceOf(BlockReference& reference)
{
    // Looks for the source in turn among the project's function keys, the block's keys, the
    // block's direct members and its nested groups. Source and block are copied to locals, as the
    // reference no longer exists once ForgetSource has run. False means that the source was not
    // removed.
    DBase* source = reference.source;
    DBlock* block = reference.fromNode ? reference.fromNode->block : nullptr;
    if (!block) {
        // Only the Global node's function keys are the project's own.
        auto* keys = dynamic_cast<DKeyContainer*>(m_project.GetPart(ProjectContents::kKeys));
        if (reference.fromNode != m_diagram.Global() || source->GetType() != kTypeKey || !keys || !keys->Find(source))
            return false;
        const std::uint32_t number = static_cast<const DKey*>(source)->GetNumber();
        ForgetSource(source);
        keys->RemoveByNumber(number);
        return true;
    }
    if (source->GetType() == kTypeKey)
        return DeleteKeyJump(reference, *block);
    // Comparing the object at the position confirms that Find really hit the source.
    if (DContainer::Position position = block->Find(source); block->GetAt(position) == source) {
        ForgetSource(source);
        block->DeleteAt(position);
        return true;
    }
    if (!block->IsGraphicBlock())
        return false;
    DContainer::Position position;
    for (DBase* child = block->GetFirst(position); child; child = block->GetNext(position)) {
        auto* top = dynamic_cast<DGrGroup*>(child);
        if (!top || !top->IsGroup())
            continue;
        DGrGroup* holderOfGroup = nullptr;
        // The search covers one top-level group with everything nested in it, and the first group
        // that holds the source ends the loop.
        DGrGroup* group = FindHolder(*top, source, holderOfGroup);
        if (!group)
            continue;
        ForgetSource(source);
        group->RemoveMember(static_cast<const DGrObject*>(source));
        // If a group held a button and its label, removing the button leaves the text alone and
        // the group goes too: from the block when it is the top group, otherwise from its holder.
        // The holder itself is not checked again.
        if (HoldsOnlyStaticText(*group)) {
            if (group == top) {
                DContainer::Position at = block->Find(top);
                block->DeleteAt(at);
            } else if (holderOfGroup) {
                holderOfGroup->RemoveMember(group);
            }
        }
        return true;
    }
    return false;
}

void BlockDiagramEditing::DeleteSelection()
{
    DBlockContainer* blocks = Blocks();
    // The jumps that lead to a deleted block go with it.
    if (m_diagram.Options().editDelRef)
        for (const auto& node : m_diagram.Nodes())
            if (node->selected && IsDeletableBlock(node->block))
                for (const auto& reference : m_diagram.References())
                    if (reference->source && reference->toNode == node.get())
                        reference->selected = true;

    // A removal changes the list: every removal starts the scan again.
    for (bool removed = true; removed;) {
        // This runs while the blocks still exist, because DeleteSourceOf reaches the source
        // through the from node's block. The loop ends: a successful deletion has taken the arrow
        // off the list, and a failed one only moves on to the next arrow.
        removed = false;
        for (const auto& reference : m_diagram.References())
            if (reference->selected && IsDeletableReference(*reference) && DeleteSourceOf(*reference)) {
                removed = true;
                break;
            }
    }

    for (bool removed = true; removed && blocks;) {
        removed = false;
        for (const auto& node : m_diagram.Nodes()) {
            if (!node->selected || !IsDeletableBlock(node->block))
                continue;
            // Kept in a local, as the node belongs to the diagram and is not touched after
            // RemoveBlock.
            const std::uint32_t number = node->number;
            DBlock* block = blocks->FindBlock(number);
            m_diagram.RemoveBlock(number);
            if (block) {
                // The views receive the block's pointer, so they are told before the container
                // removes it.
                Host().UpdateActiveDocumentViews(&m_view, kHintBlockRemoving, block);
                if (IsReferenceViewOpen())
                    Host().UpdateActiveDocumentViews(&m_view, kHintObjectRemoving, block);
                blocks->RemoveBlock(number);
            }
            removed = true;
            break;
        }
    }

    // The closing notifications go out once for the whole selection, when diagram and project
    // agree again.
    Host().SetActiveDocumentModified(true);
    Host().UpdateActiveDocumentViews(nullptr, kHintObjectsDeleted, nullptr);
    Host().UpdateActiveDocumentViews(nullptr, kHintTextStripsChanged, nullptr);
    Host().UpdateActiveDocumentViews(&m_view, kHintProjectChanged, nullptr);
    m_view.update();
}
