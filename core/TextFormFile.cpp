/*
 * Begins and ends the reading and writing of the object text form; the line readers and writers
 * work on memory in between. Open for reading and OpenText both lead to StartReading, which resets
 * the parse state over a whole text, while Open for writing puts an AtomicFileWriter beside the
 * empty buffer of OpenMemory. Text reaches the file only in Close, which converts it with InForm
 * where needed, so SetForm has to come before Close.
 */
#include "core/TextFormFile.h"

#include "core/Archive.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// text, whose lines end in LF (or in CR LF, as a kept part of a file read has them), in form.
std::string InForm(std::string_view text, TextFileForm form)
{
    std::string out;
    // The sixteenth is room for added CRs: 1600 characters in 100 lines grow by 100.
    out.reserve(text.size() + text.size() / 16 + kUtf8ByteOrderMark.size());
    if (form.byteOrderMark)
        out.append(kUtf8ByteOrderMark);
    const std::string_view lineEnd = form.crLf ? "\r\n" : "\n";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last piece without a line feed is copied as it stands and gets no line end.
        if (end == std::string_view::npos) {
            out.append(text);
            break;
        }
        std::string_view line = text.substr(0, end);
        // Without this, a kept line ending in CR LF would come out as CR CR LF.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        out.append(line).append(lineEnd);
        text.remove_prefix(end + 1);
    }
    return out;
}

} // namespace

TextFormFile::TextFormFile() = default;
TextFormFile::~TextFormFile() = default;

void TextFormFile::Open(const std::string& path, bool forReading)
{
    if (forReading) {
        StartReading(ReadWholeFile(path), path);
        return;
    }
    m_writer = std::make_unique<AtomicFileWriter>(path);
    OpenMemory();
    m_path = path;
}

void TextFormFile::OpenText(std::string text, const std::string& path)
{
    StartReading(std::move(text), path);
}

// Leaves m_writer and m_form alone: Open sets the writer just before this call, and a form set
// earlier still holds at Close.
void TextFormFile::OpenMemory()
{
    m_buffer.clear();
    m_fileBuffer.reset();
    m_out = nullptr;
    m_room = 0;
    m_written = 0;
    m_reading = false;
    m_level = 0;
    m_pendingBlankLines = 0;
    m_keptFrames.clear();
    m_keptLinesOf = nullptr;
}

void TextFormFile::StartReading(std::string text, const std::string& path)
{
    m_path = path;
    m_buffer = std::move(text);
    m_cursor = 0;
    m_line = {};
    m_lineStart = 0;
    m_lineNumber = 0;
    m_nextProgress = 0;
    // Starting at the limit makes IsProgressDue true for the very first line.
    m_linesSinceProgress = kProgressLines;
    m_level = 0;
    m_reading = true;
    m_end = false;
    m_parsed = ParsedLine{};
    m_report = {};
    m_seenKeys.Clear();  // its keys point into the text read before
    if (std::string_view(m_buffer).starts_with(kUtf8ByteOrderMark))
        m_cursor = kUtf8ByteOrderMark.size();
    // Every line the writer makes ends with a line feed: a file without one at its end was cut off.
    if (!m_buffer.empty() && m_buffer.back() != '\n') {
        const std::size_t lastLine = m_buffer.rfind('\n') + 1;  // 0 when there is no line feed
        // For "a\nb" one line feed is counted, so the cut-off line is number 2.
        const std::size_t line = std::size_t(std::count(m_buffer.begin(), m_buffer.end(), '\n')) + 1;
        m_report.NoteSkipped(TextFormLoadReport::Skip::EndsInsideSection, line,
                             std::string_view(m_buffer).substr(lastLine));
    }
}

const std::string& TextFormFile::Text()
{
    if (!m_reading) {
        FinishWriting();
        if (m_fileBuffer)
            m_buffer.assign(m_out, m_written);
    }
    return m_buffer;
}

void TextFormFile::Close()
{
    if (m_writer) {
        FinishWriting();
        // Taken out of the member first, so m_writer is empty even when Commit throws.
        std::unique_ptr<AtomicFileWriter> writer = std::move(m_writer);
        const std::string_view text = m_fileBuffer ? std::string_view(m_out, m_written) : std::string_view(m_buffer);
        // Kept parts hold the line ends of the file they were read from.
        if (m_form == TextFileForm{} && text.find('\r') == std::string_view::npos)
            writer->Commit(text);
        else
            writer->Commit(InForm(text, m_form));
    }
    m_reading = false;
}

// Looks at the whole input wherever the cursor stands. Call it after StartReading, which clears
// the report, and once per read, as each call on mixed line ends notes the line again.
TextFileForm TextFormFile::ReadForm()
{
    const std::string_view text = m_buffer;
    TextFileForm form;
    form.byteOrderMark = text.starts_with(kUtf8ByteOrderMark);
    std::size_t crLf = 0;
    std::size_t lf = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', end + 1))
        ++(end > 0 && text[end - 1] == '\r' ? crLf : lf);
    form.crLf = crLf > lf;
    if (crLf == 0 || lf == 0)
        return form;
    std::size_t number = 1;
    for (std::size_t start = 0, end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start), ++number) {
        const bool endsInCr = end > start && text[end - 1] == '\r';
        if (endsInCr != form.crLf) {
            m_report.NoteChanged(TextFormLoadReport::Change::MixedLineEnds, number,
                                 text.substr(start, end - start - (endsInCr ? 1 : 0)));
            break;
        }
    }
    return form;
}

void TextFormFile::Abort()
{
    if (m_writer)
        m_writer->Discard();
    m_writer.reset();
    m_reading = false;
}

void TextFormFile::Enter()
{
    // Checked before counting up, so level kMaxNesting itself can be reached and a refused call
    // leaves m_level unchanged. Writing has no such limit.
    if (m_reading && m_level >= unsigned(Archive::kMaxNesting))
        throw FileError(m_path, FileError::Cause::Generic,
                        "sections nested too deeply at line " + std::to_string(m_lineNumber));
    ++m_level;
}
