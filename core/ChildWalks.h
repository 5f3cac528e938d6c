#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class BlockReferenceSink;
class CPageData;
class DBase;
class IOReferenceCollector;
class PrintContext;
class PrintSelection;
class TransferMessage;

// The walks that the list and the keyed container do alike over their children, given in the
// container's order.
namespace ChildWalks {

// Adds delta to the children's total of owner (kept at 0 or above) and passes the change of the
// owner's size on to its parent; nothing while size accounting is off.
void AdjustTotal(DBase& owner, int& childrenSize, int delta);
// Every child's check; the first failure ends the walk unless a project test collects them all.
bool VerifyAll(const std::vector<DBase*>& children, std::uint32_t context);
// Every child's download; false at the first failure.
bool WriteAll(const std::vector<DBase*>& children, TransferMessage& message);
// Every child's I/O references; false at the first failure.
bool CollectAll(const std::vector<DBase*>& children, IOReferenceCollector& collector);
// Prints every child that exists on the terminal and is selected, each into the next child record
// of pageData; stops when printing stops.
bool PrintAll(const std::vector<DBase*>& children, PrintContext& context, CPageData& pageData,
              const PrintSelection& selection);
// Asks for the first few hundred bytes of a child that is about to be destroyed or walked: by the
// time a long list gets there its children have long left the cache, and destroying one reads and
// writes each of its fields.
void PrefetchChild(const DBase& child);
// How many children ahead the walks that destroy children ask for them.
constexpr std::size_t kPrefetchAhead = 8;
// Recomputes every child's size without passing it up, and answers the children's total.
int RecalcAll(DBase& owner, const std::vector<DBase*>& children);
// Every child's I/O address check, all of them; true when all passed.
bool CheckIOAll(const std::vector<DBase*>& children);
// Every child's block jumps; true when any child answered true.
bool LinkMacroEventsAll(const std::vector<DBase*>& children, BlockReferenceSink& sink);
// Adapts the children to a new model: with apply, every unsupported child is handed to remove;
// without, the walk ends at the first child that would change. True when anything changes.
bool PurgeAll(const std::vector<DBase*>& children, bool apply, const std::function<void(DBase&)>& remove);

} // namespace ChildWalks
