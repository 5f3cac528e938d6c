// The report of a read: what it kept, skipped and changed, as a message and as the lines of a log.
#include "core/TextFormFile.h"

#include "core/StringTable.h"
#include "core/TextFormFileParts.h"

#include <algorithm>
#include <iterator>
#include <utility>

using namespace TextFormFileParts;

namespace {

// Gathers notes while a text form is read and later turns them into wording from the string table.
// Skips and changes go to capped lists beside counts that run on past the cap, so the formatters
// can still say how many entries were left out. Rewind returns to an earlier Mark by cutting lists
// and counts, which works because the Note methods add at the end. Describe joins short lists into
// one message, while DescribeLines gives one string per log line; both share the entry formatters,
// but only the log can be worded for a print.
constexpr unsigned kIdsKeptSections = 9001;
constexpr unsigned kIdsSkippedParts = 9002;
constexpr unsigned kIdsSkipWrongLevel = 9004;
constexpr unsigned kIdsSkipDamagedName = 9005;
constexpr unsigned kIdsSkipEndsInsideSection = 9006;
constexpr unsigned kIdsMoreSkipped = 9007;
constexpr unsigned kIdsChangedValues = 9040;
constexpr unsigned kIdsChangeReplaced = 9041;
constexpr unsigned kIdsChangeRefused = 9042;
constexpr unsigned kIdsChangeRepeatedKey = 9043;
constexpr unsigned kIdsChangeRepeatedSection = 9044;
constexpr unsigned kIdsChangeNotSaved = 9049;
constexpr unsigned kIdsChangeNulInKey = 60701;
constexpr unsigned kIdsChangeRepeatedBlockNumber = 9051;
constexpr unsigned kIdsChangeBlockNumberOutOfRange = 9058;
constexpr unsigned kIdsChangeSectionNotRead = 9060;
constexpr unsigned kIdsChangeMissingFromRun = 9062;
constexpr unsigned kIdsChangeUnknownBesideDefault = 62700;
constexpr unsigned kIdsChangeRepeatedNumber = 62702;
constexpr unsigned kIdsChangeOutOfOrder = 62704;
constexpr unsigned kIdsChangeMixedLineEnds = 62706;
constexpr unsigned kIdsChangeClockNotGivenByDriver = 62100;
constexpr unsigned kIdsKeptKeys = 9046;
constexpr unsigned kIdsMissingColorScheme = 9047;
constexpr unsigned kIdsColorSchemeProblems = 9050;
// The texts that say what a save writes, and those that say the same of a print.
constexpr std::pair<unsigned, unsigned> kPrintWordings[] = {
    {kIdsKeptSections, 9052}, {kIdsKeptKeys, 9053},   {kIdsChangeReplaced, 9054},
    {kIdsChangeRefused, 9055}, {kIdsChangeNotSaved, 9056}, {kIdsChangeRepeatedBlockNumber, 9057},
    {kIdsChangeBlockNumberOutOfRange, 9059}, {kIdsChangeSectionNotRead, 9061}, {kIdsChangeMissingFromRun, 9063},
    {kIdsChangeUnknownBesideDefault, 62701}, {kIdsChangeRepeatedNumber, 62703}, {kIdsChangeOutOfOrder, 62705},
    {kIdsChangeMixedLineEnds, 62707}, {kIdsChangeClockNotGivenByDriver, 62101}};
constexpr std::size_t kLinesShown = 10;       // skipped lines named in the message
constexpr std::size_t kLineTextShown = 60;    // characters of a skipped line quoted

// A name as a message quotes it: whole when short, else its first bytes and its length, so that a
// line of a message stays readable whatever a file holds.
std::string QuotedName(std::string_view name)
{
    // A name of 60 bytes stays whole; one of 75 becomes its first 60 bytes followed by "... (75
    // bytes)".
    if (name.size() <= kLineTextShown)
        return std::string(name);
    return std::string(name.substr(0, kLineTextShown)) + "... (" + std::to_string(name.size()) + " bytes)";
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsBlankOrTab(text.front()))
        text.remove_prefix(1);
    return text;
}

} // namespace

void TextFormLoadReport::NoteKept(std::string_view kind)
{
    // A kind is listed once, in the order of first appearance, however many sections of it are
    // kept.
    if (std::find(keptKinds.begin(), keptKinds.end(), kind) == keptKinds.end())
        keptKinds.emplace_back(kind);
}

void TextFormLoadReport::NoteKeptKey(std::string_view key)
{
    // Keys are listed as they are shown, cut short: a long key is compared in that form too.
    std::string shown = QuotedName(key);
    // The insert fails for a form already listed, so two long keys with the same first 60 bytes
    // and the same length count as one. List and index must hold the same strings, because Rewind
    // erases from the index by the text in the list.
    if (keptKeyIndex.insert(shown).second)
        keptKeys.push_back(std::move(shown));
}

void TextFormLoadReport::NoteSkipped(Skip reason, std::size_t line, std::string_view text)
{
    // Counted even when the list is full: the count less the lines shown gives the number in the
    // "more" line.
    ++skippedCount;
    // Each skip and each change adds exactly one line number here, with no cap, so the size equals
    // skippedCount + changedCount. Rewind depends on that sum.
    notedLines.push_back(line);
    if (skipped.size() < kMaxListed)
        skipped.push_back({reason, line, std::string(text.substr(0, kLineTextShown))});
}

void TextFormLoadReport::NoteChanged(Change reason, std::size_t line, std::string_view text, std::string_view saved)
{
    ++changedCount;
    notedLines.push_back(line);
    // Leading blanks are dropped before the cut, so an indented line still gets its full 60
    // characters. NoteSkipped stores its text with the blanks, and SkippedLine drops them later.
    if (changed.size() < kMaxListed)
        changed.push_back({reason, line, std::string(SkipBlanks(text).substr(0, kLineTextShown)),
                           std::string(saved.substr(0, kLineTextShown))});
}

// Undoes what was noted since mark was taken. Each size is the smaller of the present one and the
// marked one, because a plain resize to a larger mark would add empty entries.
void TextFormLoadReport::Rewind(const Mark& mark)
{
    keptKinds.resize(std::min(keptKinds.size(), mark.kept));
    // Keys are removed one by one from the end so that each also leaves the index; a key left
    // there would be taken for listed when it is read again.
    while (keptKeys.size() > mark.keys) {
        keptKeyIndex.erase(keptKeys.back());
        keptKeys.pop_back();
    }
    skipped.resize(std::min(skipped.size(), mark.listed));
    skippedCount = std::min(skippedCount, mark.skipped);
    changed.resize(std::min(changed.size(), mark.listedChanges));
    changedCount = std::min(changedCount, mark.changes);
    // Must follow the two counts above, whose new sum is the length to keep. With 2 skips and 1
    // change at the mark and 3 more notes since, the 6 line numbers are cut back to 3.
    notedLines.resize(std::min(notedLines.size(), skippedCount + changedCount));
    keptLines.resize(std::min(keptLines.size(), mark.keptLineCount));
}

namespace {

// The text of id as the log of a run for purpose words it.
std::string WordedFor(TextFormLoadReport::Purpose purpose, unsigned id)
{
    // Only texts that speak of saving have a row in kPrintWordings; an id without one, such as
    // that of a repeated key, reads the same for both purposes.
    if (purpose == TextFormLoadReport::Purpose::Print)
        for (const auto& [saved, printed] : kPrintWordings)
            if (saved == id)
                return LoadResString(printed);
    return LoadResString(id);
}

std::string SkippedLine(const TextFormLoadReport::Skipped& entry)
{
    using Skip = TextFormLoadReport::Skip;
    // A reason other than the two tested gets the text for ending inside a section, so a new Skip
    // value needs its own branch here.
    const unsigned reason = entry.reason == Skip::WrongLevel    ? kIdsSkipWrongLevel
                            : entry.reason == Skip::DamagedName ? kIdsSkipDamagedName
                                                                : kIdsSkipEndsInsideSection;
    std::string text = std::to_string(entry.line) + ": " + LoadResString(reason);
    // Without text the line ends after the reason, instead of showing an empty pair of quotes.
    if (!entry.text.empty())
        text.append(" \"").append(SkipBlanks(entry.text)).append("\"");
    return text;
}

std::string ChangedLineFor(TextFormLoadReport::Purpose purpose, const TextFormLoadReport::Changed& entry)
{
    using Change = TextFormLoadReport::Change;
    // Each Change value needs a row here, since the lookup below uses the row it finds without
    // testing for the end of the table.
    static constexpr std::pair<Change, unsigned> kReasons[] = {
        {Change::ValueReplaced, kIdsChangeReplaced},         {Change::ValueRefused, kIdsChangeRefused},
        {Change::RepeatedKey, kIdsChangeRepeatedKey},        {Change::RepeatedSection, kIdsChangeRepeatedSection},
        {Change::NotSaved, kIdsChangeNotSaved},            {Change::NulInKey, kIdsChangeNulInKey},
        {Change::RepeatedBlockNumber, kIdsChangeRepeatedBlockNumber},
        {Change::BlockNumberOutOfRange, kIdsChangeBlockNumberOutOfRange},
        {Change::SectionNotRead, kIdsChangeSectionNotRead}, {Change::MissingFromRun, kIdsChangeMissingFromRun},
        {Change::UnknownBesideDefault, kIdsChangeUnknownBesideDefault},
        {Change::RepeatedNumber, kIdsChangeRepeatedNumber},  {Change::OutOfOrder, kIdsChangeOutOfOrder},
        {Change::MixedLineEnds, kIdsChangeMixedLineEnds},
        {Change::ClockNotGivenByDriver, kIdsChangeClockNotGivenByDriver}};
    const auto* reason = std::find_if(std::begin(kReasons), std::end(kReasons),
                                      [&entry](const auto& row) { return row.first == entry.reason; });
    std::string text = entry.line ? std::to_string(entry.line) + ": " : std::string();
    std::string said = WordedFor(purpose, reason->second);
    // This reason carries the saved value inside its sentence, in place of "%1", rather than
    // quoted at the end.
    if (entry.reason == Change::BlockNumberOutOfRange)
        if (const std::size_t at = said.find("%1"); at != std::string::npos)
            said.replace(at, 2, entry.saved);
    text.append("\"").append(entry.text).append("\" ").append(said);
    // For these four reasons the sentence leads up to the saved value, as in: 12: "text" reason
    // "saved". For the remaining reasons, apart from the block number above, entry.saved is not
    // shown.
    if (entry.reason == Change::ValueReplaced || entry.reason == Change::ValueRefused ||
        entry.reason == Change::UnknownBesideDefault || entry.reason == Change::ClockNotGivenByDriver)
        text.append(" \"").append(entry.saved).append("\"");
    return text;
}

// Gives AppendListed a formatter that takes the entry alone; the message is worded for a save.
std::string ChangedLine(const TextFormLoadReport::Changed& entry)
{
    return ChangedLineFor(TextFormLoadReport::Purpose::Resave, entry);
}

// Replaces the first "%1" only, and returns a text without one unchanged.
std::string WithArgument(unsigned id, const std::string& argument)
{
    std::string text = LoadResString(id);
    if (auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

// "and N more" for the entries of a list not shown.
std::string MoreLine(std::size_t notShown)
{
    return WithArgument(kIdsMoreSkipped, std::to_string(notShown));
}

// The formatter for entries that are already in their final form. Kept keys need it because
// NoteKeptKey has shortened them: QuotedName would cut a shortened key a second time and give the
// length of the short form.
std::string Same(const std::string& text)
{
    return text;
}

// One list of the message: its heading (none: 0) and its first kLinesShown of count lines, the last
// one saying how many more there are.
template <typename Entry, typename Format>
void AppendListed(std::string& text, unsigned heading, const std::vector<Entry>& entries, std::size_t count,
                  Format format)
{
    // An empty list leaves out its heading too, and the blank line before it.
    if (count == 0)
        return;
    if (!text.empty())
        text.append("\n\n");
    // Entries under a heading are indented; without a heading they start at the margin.
    const std::string indent = heading ? "\n    " : "\n";
    if (heading)
        text.append(LoadResString(heading));
    // The count may exceed the entries stored, since noting stops at kMaxListed. With 13 kept
    // kinds, 10 are shown and the last line speaks of 3 more.
    const std::size_t shown = std::min({entries.size(), count, kLinesShown});
    // Without a heading the first entry gets no line break, as the blank line above already
    // separates it from earlier text.
    for (std::size_t i = 0; i < shown; ++i)
        text.append(heading || i > 0 ? indent : "").append(format(entries[i]));
    if (count > shown)
        text.append(indent).append(MoreLine(count - shown));
}

// One list of the log: a line for each of its first kMaxListed of count entries, the heading on
// each when it is not part of the entry's line, and a last line with the heading saying how many
// more there are.
template <typename Entry, typename Format>
void AddLines(std::vector<std::string>& lines, const std::string& heading, bool headingOnEach,
              const std::vector<Entry>& entries, std::size_t count, Format format)
{
    // The log shows as many entries as are stored up to kMaxListed, not just the kLinesShown of
    // the message.
    const std::size_t listed = std::min({entries.size(), count, TextFormLoadReport::kMaxListed});
    for (std::size_t i = 0; i < listed; ++i)
        lines.push_back(headingOnEach ? heading + " " + format(entries[i]) : format(entries[i]));
    // The heading is put on this line even when the entries go without it, because a log line has
    // to make sense by itself.
    if (count > listed)
        lines.push_back(heading + " " + MoreLine(count - listed));
}

} // namespace

// Returns an empty string when there is nothing to tell. The order of the calls is the order of
// the lists in the message.
std::string TextFormLoadReport::Describe() const
{
    std::string text;
    AppendListed(text, kIdsKeptSections, keptKinds, keptKinds.size(), QuotedName);
    AppendListed(text, kIdsKeptKeys, keptKeys, keptKeys.size(), Same);
    AppendListed(text, kIdsSkippedParts, skipped, skippedCount, SkippedLine);
    AppendListed(text, kIdsChangedValues, changed, changedCount, ChangedLine);
    if (!missingColorScheme.empty()) {
        if (!text.empty())
            text.append("\n\n");
        text.append(WithArgument(kIdsMissingColorScheme, missingColorScheme));
    }
    // Heading 0 makes the problems follow as plain lines after a blank one.
    AppendListed(text, 0, colorSchemeProblems, colorSchemeProblems.size(), Same);
    return text;
}

// Purpose changes the wording of the kept lists and of the changes; skipped parts and the color
// scheme read the same for either.
std::vector<std::string> TextFormLoadReport::DescribeLines(Purpose purpose) const
{
    std::vector<std::string> lines;
    const auto changedLine = [purpose](const Changed& entry) { return ChangedLineFor(purpose, entry); };
    // Kept names say nothing by themselves, so each carries the heading; skipped and changed
    // entries state their own reason.
    AddLines(lines, WordedFor(purpose, kIdsKeptSections), true, keptKinds, keptKinds.size(), QuotedName);
    AddLines(lines, WordedFor(purpose, kIdsKeptKeys), true, keptKeys, keptKeys.size(), Same);
    AddLines(lines, LoadResString(kIdsSkippedParts), false, skipped, skippedCount, SkippedLine);
    AddLines(lines, LoadResString(kIdsChangedValues), false, changed, changedCount, changedLine);
    if (!missingColorScheme.empty())
        lines.push_back(WithArgument(kIdsMissingColorScheme, missingColorScheme));
    AddLines(lines, LoadResString(kIdsColorSchemeProblems), false, colorSchemeProblems, colorSchemeProblems.size(),
             Same);
    return lines;
}
